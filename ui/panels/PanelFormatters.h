#pragma once

#include <juce_core/juce_core.h>

namespace Brasmote::PanelFormat
{

/** The sculpt filter's cutoff value (0..1) in Hz: 52 x 340^value, the filter's own mapping. */
float cutoffHz (float value) noexcept;

/** "6.2k" from 1000 Hz up, else whole hertz ("299Hz"). */
juce::String cutoff (double value);

/** value x 100, rounded half away from zero, then "%". */
juce::String percent (double value);

/** The sculpt morph as filter words: "LP", "LP/BP", "BP", "BP/HP", "HP"; each threshold belongs to the next word. */
juce::String morphWords (double value);

/** A signed depth: "+35%", "0%", "-50%". */
juce::String depth (double value);

/** The rack's dry level: "FX ONLY" at 2 % and below, else the percentage. */
juce::String dry (double value);
/** Whether the dry level counts as "FX ONLY". */
bool isFxOnly (double value) noexcept;

/** The orbit radius (0.15..0.85) as the bar's proportion 0..1. */
float radiusProportion (float orbitRadius) noexcept;
/** "RADIUS  44%". */
juce::String radius (float orbitRadius);

/** The eight tempo divisions of the orbit and the master LFOs; an index outside 0..7 reads its nearest end. */
juce::StringArray rateNames();
juce::String rateName (int rateIndex);

} // namespace Brasmote::PanelFormat
