// Needs a real X display (run under xvfb-run -a): keys typed through the X server reach the editor
// after a mouse click.

#include "../support/EditorFixture.h"

#include "ScreenReader.h"

#include <cstdlib>

namespace
{
using namespace BrasmoteTests;

class KeyboardWindowTest : public EditorTest
{
protected:
    bool showOnScreen() { return juce::File ("/usr/bin/xdotool").existsAsFile() && screen.showAtOrigin (ed()); }

    /** Runs xdotool while the message loop keeps going, so the editor sees the events as they come. */
    bool xdotool (const juce::StringArray& arguments, const std::function<void()>& whileRunning = {})
    {
        juce::ChildProcess tool;
        auto commandLine = arguments;
        commandLine.insert (0, "/usr/bin/xdotool");
        if (! tool.start (commandLine, 0))
            return false;
        const auto end = juce::Time::getMillisecondCounter() + 10000;
        while (tool.isRunning() && juce::Time::getMillisecondCounter() < end)
        {
            pumpFor (10);
            if (whileRunning)
                whileRunning();
        }
        pumpFor (100);
        if (whileRunning)
            whileRunning();
        return ! tool.isRunning() && tool.getExitCode() == 0;
    }

    ScreenReader screen;
};

TEST_F (KeyboardWindowTest, KeysWorkAfterAClickAndAHeldKeyPlaysOnce)
{
    makeXErrorsNonFatal();
    if (! showOnScreen())
        GTEST_SKIP() << "needs a 24-bit X display and xdotool: run under xvfb-run -a";

    // A click on a header button must not keep the keyboard from the editor.
    const auto kit = ed().kitPageButton.getScreenBounds().getCentre();
    ASSERT_TRUE (xdotool ({ "mousemove", juce::String (kit.x), juce::String (kit.y), "click", "1" }));
    ASSERT_FALSE (proc().isPlaying());
    ASSERT_TRUE (xdotool ({ "key", "space" }));
    EXPECT_TRUE (pumpUntil ([this]
        { return proc().isPlaying(); }))
        << "Space did not reach the editor after a click";
    ASSERT_TRUE (xdotool ({ "key", "space" }));
    pumpUntil ([this]
        { return ! proc().isPlaying(); });

    // Holding S for a second: the keyboard repeats, the voice plays once.
    Brasmote::ProcessorTestAccess::takeAudition (proc(), 1);
    int hits = 0;
    ASSERT_TRUE (xdotool ({ "keydown", "s", "sleep", "1", "keyup", "s" }, [&]
        { hits += Brasmote::ProcessorTestAccess::takeAudition (proc(), 1) > 0.0f ? 1 : 0; }));
    EXPECT_EQ (hits, 1);

    // Released, it plays again.
    ASSERT_TRUE (xdotool ({ "key", "s" }, [&]
        { hits += Brasmote::ProcessorTestAccess::takeAudition (proc(), 1) > 0.0f ? 1 : 0; }));
    EXPECT_EQ (hits, 2);
}

} // namespace
