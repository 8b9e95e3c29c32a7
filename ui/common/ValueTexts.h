#pragma once

#include "engine/model/ControlSpec.h"

#include <juce_core/juce_core.h>

namespace Brasmote::ValueTexts
{

/** The text a control's ValueText names, or nullptr for a knob that shows its own. */
using Formatter = juce::String (*) (double);
Formatter formatterFor (ValueText text) noexcept;

/** The value times 100, rounded half away from zero (JUCE's roundToInt rounds halves to even), and
    "%": 0.305 reads 31%. Non-finite values read 0%. */
juce::String percent (double value);
/** A signed percentage, "+" from 1 % up: "+35%", "0%", "-50%". */
juce::String signedPercent (double value);
/** The value rounded to whole semitones with "st", positive values signed: 4.6 reads +5st. */
juce::String semitones (double value);
/** Pan as L/R and a 0..50 amount; within one step of the centre "C": -0.5 reads L25. */
juce::String pan (double value);
/** The sculpt cutoff in hertz: "6.2k" from 1000 Hz up, else whole hertz ("299Hz"). */
juce::String cutoff (double value);
/** The sculpt morph as filter words: "LP", "LP/BP", "BP", "BP/HP", "HP"; each threshold belongs to the next word. */
juce::String filterMorph (double value);

} // namespace Brasmote::ValueTexts
