#pragma once

#include "processor/BrasmoteAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Brasmote::EditGestures
{

/** Makes each drag of the slider (and its double-click reset and wheel step, which the slider
    reports as drags too) one gesture of the host parameters it moves. */
inline void bracketDrags (juce::Slider& slider, BrasmoteAudioProcessor& processor)
{
    slider.onDragStart = [&processor]
    { processor.beginEditGesture(); };
    slider.onDragEnd = [&processor]
    { processor.endEditGesture(); };
}

} // namespace Brasmote::EditGestures
