#pragma once

#include "engine/dsp/CompilerHints.h"
#include "engine/dsp/FastSine.h"

namespace Brasmote::Dsp
{

/** The quarter turn fastCosine adds to its argument. */
constexpr float fastCosineQuarterTurn = 1.57079632679489662f;

/** cos(x) as the fast sine a quarter turn on. Adding the quarter turn rounds the argument by at most
    half its float spacing, so over the few turns a modulation phase covers the result stays within
    a few ulps of 1 of the exact cosine. */
BRASMOTE_ALWAYS_INLINE inline float fastCosine (float x) noexcept { return fastSine (x + fastCosineQuarterTurn); }

} // namespace Brasmote::Dsp
