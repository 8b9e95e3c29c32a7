#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Brasmote
{

class BrasmoteAudioProcessor;

/** The master recorder's button in the header (the editor's RecordButton). (Its dot, elapsed time
    and menu come with the recording work; this holds what the editor touches.) */
class RecordButton : public juce::Component, public juce::SettableTooltipClient
{
public:
    explicit RecordButton (BrasmoteAudioProcessor& p) : processor (p) {}

    std::function<void()> onClick;
    std::function<void()> onRevealFolder;

    BrasmoteAudioProcessor& processor;
    bool hovered = false;

    void mouseDown (const juce::MouseEvent&) override
    {
        if (onClick)
            onClick();
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecordButton)
};

} // namespace Brasmote
