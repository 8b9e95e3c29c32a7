/*
 * Measures fastTanh against the double-precision std::tanh in units of the float spacing at the
 * exact result, over a dense sweep from -8 to 8 and at a few tiny arguments, then checks
 * saturation, zero and NaN separately.
 */
#include "engine/dsp/FastTanh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using Brasmote::Dsp::fastTanh;

TEST (FastTanh, StaysWithinAnUlpOfTheExactTanhAndSaturatesCleanly)
{
    double worstUlps = 0.0;
    for (int i = -4000000; i <= 4000000; ++i)
    {
        const float x = 8.0f * (float) i / 4000000.0f;
        const double want = std::tanh ((double) x);
        // The floor keeps ilogb away from zero at i = 0, where the spacing becomes 2^-53.
        const double scale = std::max (std::abs (want), std::ldexp (1.0, -30));
        const double ulp = std::ldexp (1.0, std::ilogb (scale) - 23);
        worstUlps = std::max (worstUlps, std::abs ((double) fastTanh (x) - want) / ulp);
    }
    for (const float tiny : { 1.0e-9f, -3.0e-6f, 9.9e-4f, 1.0e-3f })
        worstUlps = std::max (worstUlps, std::abs ((double) fastTanh (tiny) - std::tanh ((double) tiny)) / std::ldexp (1.0, std::ilogb (std::abs (std::tanh ((double) tiny))) - 23));
    EXPECT_LE (worstUlps, 1.0);

    EXPECT_EQ (fastTanh (25.0f), 1.0f);
    EXPECT_EQ (fastTanh (-std::numeric_limits<float>::infinity()), -1.0f);
    EXPECT_EQ (fastTanh (0.0f), 0.0f);
    EXPECT_TRUE (std::isnan (fastTanh (std::numeric_limits<float>::quiet_NaN())));
}
