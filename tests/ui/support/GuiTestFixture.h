#pragma once

#include "ui/theme/BrasmoteLookAndFeel.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#if ! JUCE_MODAL_LOOPS_PERMITTED
    #error "UI tests pump the message loop with runDispatchLoopUntil, which needs JUCE_MODAL_LOOPS_PERMITTED=1"
#endif

namespace BrasmoteTests
{

/** Runs the message loop in short slices until the condition holds or the time is up, so
    asynchronous callbacks (callAsync, menu results, repaints) can be awaited. */
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 3000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    return true;
}

/** Runs the message loop for a while (to let pending messages and repaints through). */
inline void pumpFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** Base of the UI tests: JUCE's GUI side is up and the theme is the default look-and-feel, as
    the standalone program sets it. */
class GuiTest : public ::testing::Test
{
protected:
    GuiTest() { juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel); }
    ~GuiTest() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    juce::ScopedJuceInitialiser_GUI juceGui;
    Brasmote::Theme::BrasmoteLookAndFeel lookAndFeel;
};

} // namespace BrasmoteTests
