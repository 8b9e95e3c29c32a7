#pragma once

#include <juce_core/juce_core.h>

namespace Brasmote::KnobFormatters
{

/** The value times 100, rounded half away from zero, and "%": 0.305 reads 31%. */
juce::String percent (double value);
/** The value rounded to whole semitones with "st", positive values signed: 4.6 reads +5st. */
juce::String semitones (double value);
/** Pan as L/R and a 0..50 amount; within one step of the centre "C": -0.5 reads L25. */
juce::String pan (double value);

} // namespace Brasmote::KnobFormatters
