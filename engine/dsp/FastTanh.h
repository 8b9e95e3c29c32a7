#pragma once

#include "engine/dsp/CompilerHints.h"
#include <cmath>

namespace Brasmote::Dsp
{

/** tanh(x) in float through one double exp (a short series near zero): the double result rounds to within an ulp of the exact
    value, at a fraction of the float library's cost (which goes through expm1). Beyond |x| = 20 the
    float result is already +-1. */
BRASMOTE_ALWAYS_INLINE inline float fastTanh (float x) noexcept
{
    constexpr float saturated = 20.0f;

    if (! (std::abs (x) < saturated))
        return std::isnan (x) ? x : std::copysign (1.0f, x);

    const double d = (double) x;

    // Near zero e - 1 would cancel: the series is exact there to far below a float ulp.
    if (std::abs (d) < 1.0e-3)
        return (float) (d - d * d * d * (1.0 / 3.0) + d * d * d * d * d * (2.0 / 15.0));

    const double e = std::exp (2.0 * d);
    return (float) ((e - 1.0) / (e + 1.0));
}

} // namespace Brasmote::Dsp
