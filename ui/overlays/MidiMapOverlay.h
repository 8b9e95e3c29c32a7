#pragma once

#include "engine/MidiMap.h"
#include "ui/overlays/MidiMapTargetItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace Brasmote
{

/** The MIDI-learn layer over the whole editor while map mode is on. (The outlines, badges, learn
    arming and mapping menu come with the MIDI map work; this holds what the editor connects.) */
class MidiMapOverlay : public juce::Component
{
public:
    using TargetItem = MidiMapTargetItem;

    explicit MidiMapOverlay (MidiMap& map) : midiMap (&map) { setWantsKeyboardFocus (true); }

    std::function<std::vector<TargetItem>()> getTargets;
    std::function<std::vector<juce::Rectangle<int>>()> getPassThroughAreas;
    std::function<void()> onChange;

    MidiMap* midiMap = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiMapOverlay)
};

} // namespace Brasmote
