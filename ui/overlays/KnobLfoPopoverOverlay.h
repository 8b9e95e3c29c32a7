#pragma once

#include "ui/overlays/OverlayComponent.h"

namespace Brasmote
{

class BrasmoteAudioProcessor;

/** The card that edits one knob's LFO. (Its controls come with the knob-LFO work; this holds what
    the editor touches.) */
class KnobLfoPopoverOverlay : public OverlayComponent
{
public:
    explicit KnobLfoPopoverOverlay (BrasmoteAudioProcessor& p) : processor (&p) {}

    /** Called after every change of the edited knob LFO. */
    std::function<void()> onChange;

    /** Re-reads the edited knob LFO into the controls. */
    void syncLfoControls() {}

    BrasmoteAudioProcessor* processor = nullptr;
    int knobIndex = 0;
    juce::String title;
    juce::Rectangle<int> anchorArea, cardArea, previewArea;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobLfoPopoverOverlay)
};

} // namespace Brasmote
