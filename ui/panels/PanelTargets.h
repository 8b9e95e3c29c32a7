#pragma once

#include "ui/common/MidiMapTargetItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Brasmote
{

/** A panel's learnable control for the MIDI map overlay: the area r, in owner's coordinates,
    taken into the editor's. */
inline MidiMapTargetItem panelTarget (juce::Component& editor,
    const juce::Component& owner,
    juce::Rectangle<int> r,
    int kind,
    int sub,
    const juce::String& label,
    float cornerRadius,
    bool compact)
{
    return { editor.getLocalArea (&owner, r).toFloat(), kind, sub, label, cornerRadius, compact };
}

} // namespace Brasmote
