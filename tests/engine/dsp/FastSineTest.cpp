#include "engine/dsp/FastSine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using Brasmote::Dsp::fastSine;
using Brasmote::Dsp::fastSineInPlace;

namespace
{
/** The error in units of the float spacing at the exact result, with results below 2^-20 held to
    the spacing at 2^-20. */
double ulpsFromExact (float x, float got)
{
    const double want = std::sin ((double) x);
    const double scale = std::max (std::abs (want), std::ldexp (1.0, -20));
    const double ulp = std::ldexp (1.0, std::ilogb (scale) - 23);
    return std::abs ((double) got - want) / ulp;
}

double worstUlps (float from, float to, int steps)
{
    double worst = 0.0;
    for (int i = 0; i <= steps; ++i)
    {
        const float x = from + (to - from) * (float) ((double) i / steps);
        worst = std::max (worst, ulpsFromExact (x, fastSine (x)));
    }
    return worst;
}

bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof a) == 0; }
} // namespace

TEST (FastSine, StaysWithinAFewUlpsOfTheExactSineOverEveryRangeTheVoicesReach)
{
    // A phase (one turn and its overshoot), and the folds and frequency-modulated phases.
    EXPECT_LE (worstUlps (-0.1f, 6.5f, 4000000), 3.0);
    EXPECT_LE (worstUlps (-64.0f, 64.0f, 4000000), 3.0);

    // The time-based sines of a hit's whole life: there the argument's own float spacing is far
    // coarser than the result's near a zero, so the error is held absolutely, to two ulps of 1.
    double worst = 0.0;
    for (int i = 0; i <= 8000000; ++i)
    {
        const float x = -2000.0f + 10192.0f * (float) ((double) i / 8000000.0);
        worst = std::max (worst, std::abs ((double) fastSine (x) - std::sin ((double) x)));
    }
    EXPECT_LE (worst, 2.0 * std::ldexp (1.0, -23));
}

TEST (FastSine, TheRunFormsGiveTheSameBitsAsOneAtATime)
{
    std::vector<float> xs;
    for (int i = 0; i < 1003; ++i) // not a multiple of eight or four: the tails take the narrower forms
        xs.push_back (-40.0f + 0.0797f * (float) i);
    xs[17] = 1.0e6f; // beyond the reduced range: the library's sine, in every form
    xs[18] = std::numeric_limits<float>::quiet_NaN();

    // The processor's own form (eight wide where it has AVX2) and the four-wide one it falls back on.
    auto run = xs;
    fastSineInPlace (run.data(), (int) run.size());
    auto fourWide = xs;
    Brasmote::Dsp::FastSine::inPlaceFourWide (fourWide.data(), (int) fourWide.size());

    for (const auto* form : { &run, &fourWide })
    {
        for (size_t i = 0; i < xs.size(); ++i)
            if (! std::isnan (xs[i]))
            {
                EXPECT_TRUE (sameBits ((*form)[i], fastSine (xs[i]))) << "at " << xs[i];
            }

        EXPECT_EQ ((*form)[17], std::sin (1.0e6f));
        EXPECT_TRUE (std::isnan ((*form)[18]));
    }
}
