#pragma once

#include "engine/model/Controls.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Brasmote
{

/** The tempo display beside the tempo knob (the editor's BpmReadout): shows the tempo, types a
    new one in an inline editor on a click, and nudges it by 1 BPM per wheel event. */
class BpmReadout : public juce::Component, public juce::SettableTooltipClient
{
public:
    static constexpr int minBpm = (int) Controls::bpm.controlFrom;
    static constexpr int maxBpm = (int) Controls::bpm.controlTo();
    static constexpr int defaultBpm = (int) Controls::bpm.resetDefault;

    BpmReadout();
    ~BpmReadout() override;

    /** Called with a tempo typed in or nudged by the wheel, always 20..400. */
    std::function<void (float)> onBpmCommitted;
    /** Called when the inline editor closes, committed or not. */
    std::function<void()> onEditingFinished;

    juce::TextEditor bpmEditor;
    int displayedBpm = defaultBpm;
    bool hovered = false;

    /** Opens the inline editor on the shown tempo, all of it selected. */
    void beginEdit();
    /** Takes what was typed: an empty text commits nothing, digits are clamped to 20..400. */
    void commitEdit();
    /** Closes the inline editor without committing. */
    void cancelEdit();
    bool isEditing() const { return bpmEditor.isVisible(); }

    /** Shows the tempo rounded and clamped to 20..400, repainting only when the text changes. */
    void setDisplayedBpm (double bpm);

    /** The tempo to show for a model value: rounded half away from zero, clamped to 20..400. */
    static int clampBpm (double bpm) noexcept;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Rectangle<int> editorBounds() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BpmReadout)
};

} // namespace Brasmote
