#pragma once

#include <algorithm>

namespace Brasmote::Dsp
{

/** The sample rates the instrument runs at. Outside them a host's rate is refused or played as
    silence: the effect lines grow with the rate, and far above it they would not fit in memory
    or in an int. */
inline constexpr double lowestSampleRate = 8000.0;
inline constexpr double highestSampleRate = 768000.0;

/** False for NaN too. */
constexpr bool isSupportedSampleRate (double rate) noexcept
{
    return rate >= lowestSampleRate && rate <= highestSampleRate;
}

/** The rate an engine computes with: its own floor below it (and for NaN), the highest
    supported rate above that, so no caller can push its sizes or counts out of range. */
constexpr double flooredEngineRate (double rate, double floor) noexcept
{
    return rate >= floor ? std::min (rate, highestSampleRate) : floor;
}

} // namespace Brasmote::Dsp
