#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Brasmote
{

/** The preset name pill in the header (the editor's PresetPillButton). (Its heart, save icon,
    inline editor and drawing come with the preset browser work; this holds what the editor touches.) */
class PresetPillButton : public juce::Component, public juce::SettableTooltipClient
{
public:
    PresetPillButton() { addChildComponent (nameEditor); }

    std::function<void()> onNameClick;
    std::function<void()> onHeartClick;
    std::function<void()> onSaveClick;
    std::function<void (const juce::String&)> onRenameCommitted;

    juce::TextEditor nameEditor;
    juce::String presetName;
    bool favourite = false;
    bool modified = false;
    bool userPreset = false;
    bool hovered = false, heartHovered = false, saveHovered = false;
    bool savedFlash = false;
    juce::uint32 savedFlashUntil = 0;

    void startRename (const juce::String&) {}
    void showSavedFlash()
    {
        savedFlash = true;
        savedFlashUntil = juce::Time::getMillisecondCounter() + 1100;
        repaint();
    }

    void mouseDown (const juce::MouseEvent&) override
    {
        if (onNameClick)
            onNameClick();
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetPillButton)
};

} // namespace Brasmote
