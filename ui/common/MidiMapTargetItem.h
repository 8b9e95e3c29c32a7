#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Brasmote
{

/** One learnable control as the MIDI map overlay draws it. A target is the pair (kind, sub): two
    items with the same pair are the same target. */
struct MidiMapTargetItem
{
    /** The control's outline in editor coordinates. */
    juce::Rectangle<float> bounds;
    /** Target kind as in MidiTarget; 0 is no target. */
    int kind = 0;
    /** Target index: voice, slot, knob or bank number, as the kind defines. */
    int sub = 0;
    /** The control's name, shown in the mapping menu's header ("Play / Stop"). */
    juce::String label;
    /** Corner radius of the outline drawn round the control. */
    float cornerRadius = 6.0f;
    /** A small control: its badge uses the short word and the smaller metrics. */
    bool compact = false;
};

} // namespace Brasmote
