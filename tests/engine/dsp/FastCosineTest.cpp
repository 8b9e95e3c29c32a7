#include "engine/dsp/FastCosine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using Brasmote::Dsp::fastCosine;

TEST (FastCosine, StaysWithinAFewUlpsOfOneOfTheExactCosineOverAModulationTurn)
{
    // The effects sweep their cosines over one turn of a phase (and a little past it): the error is
    // held absolutely, as near a zero the argument's own float spacing is coarser than the result's.
    double worst = 0.0;

    for (int i = 0; i <= 4000000; ++i)
    {
        const float x = -0.1f + 6.5f * (float) ((double) i / 4000000.0);
        worst = std::max (worst, std::abs ((double) fastCosine (x) - std::cos ((double) x)));
    }

    EXPECT_LE (worst, 2.0 * std::ldexp (1.0, -23));
}
