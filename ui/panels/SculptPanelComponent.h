#pragma once

#include "engine/MidiMap.h"
#include "engine/UiMeterSnapshot.h"
#include "ui/overlays/MidiMapTargetItem.h"
#include "ui/theme/XeltoKnob.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace Brasmote
{

class BrasmoteAudioProcessor;

/** The morph and sculpt-filter panel of the "MASTER & FX" page. (Its columns come with the master
    page work; this holds what the editor touches.) */
class SculptPanelComponent : public juce::Component
{
public:
    explicit SculptPanelComponent (BrasmoteAudioProcessor& p) : processor (p) {}

    std::function<void()> onMorphChanged;
    std::function<void()> onChanged;
    std::function<void (MidiTarget)> onLearnRequest;
    std::function<void (int knobIndex, const juce::String& title, Theme::XeltoKnob& knob)> onKnobLfoRequest;

    BrasmoteAudioProcessor& processor;
    UiMeterSnapshot meters;

    void syncFromProcessor() {}
    void setMeterSnapshot (const UiMeterSnapshot& snapshot) { meters = snapshot; }
    void appendMidiTargets (juce::Component&, std::vector<MidiMapTargetItem>&) {}

    /** Filter knob k (0 CUTOFF .. 3 DRIVE), or nullptr when there is none; the editor keeps its LFO
        badge current. */
    Theme::XeltoKnob* getFilterKnob (int) noexcept { return nullptr; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SculptPanelComponent)
};

} // namespace Brasmote
