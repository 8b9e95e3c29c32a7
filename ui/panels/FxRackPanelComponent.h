#pragma once

#include "engine/MidiMap.h"
#include "ui/overlays/MidiMapTargetItem.h"
#include "ui/theme/XeltoKnob.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace Brasmote
{

class BrasmoteAudioProcessor;

/** The four effect slots of the "MASTER & FX" page. (The slot cards come with the master page
    work; this holds what the editor touches.) */
class FxRackPanelComponent : public juce::Component
{
public:
    explicit FxRackPanelComponent (BrasmoteAudioProcessor& p) : processor (p) {}

    std::function<void()> onChanged;
    std::function<void (MidiTarget)> onLearnRequest;
    std::function<void (int knobIndex, const juce::String& title, Theme::XeltoKnob& knob)> onKnobLfoRequest;

    BrasmoteAudioProcessor& processor;

    void syncFromProcessor() {}
    void appendMidiTargets (juce::Component&, std::vector<MidiMapTargetItem>&) {}

    /** Knob k (0..3) of effect slot s (0..3), or nullptr when there is none; the editor keeps its
        LFO badge current. */
    Theme::XeltoKnob* getSlotKnob (int, int) noexcept { return nullptr; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxRackPanelComponent)
};

} // namespace Brasmote
