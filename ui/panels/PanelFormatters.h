#pragma once

#include <juce_core/juce_core.h>

namespace Brasmote::PanelFormat
{

/** The sculpt filter's cutoff value (0..1) in Hz: 52 x 340^value, the filter's own mapping. */
float cutoffHz (float value) noexcept;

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
