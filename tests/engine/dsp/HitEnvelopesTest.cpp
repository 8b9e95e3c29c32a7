#include "engine/dsp/HitEnvelopes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using Brasmote::Dsp::HitEnvelopes;

namespace
{
/** Largest relative error of the stepped envelope against exp over numSamples; values too small
    for a float to hold are held to an absolute bound instead. */
double worstError (HitEnvelopes& e, float tau, double rate, int firstAge, int numSamples)
{
    double worst = 0.0;
    for (int n = firstAge; n < firstAge + numSamples; ++n)
    {
        e.beginSample();
        const double got = e.next (n, tau, rate);
        const double want = std::exp (-(double) n / (rate * (double) tau));
        const double err = want > 1.0e-30 ? std::abs (got - want) / want : std::abs (got - want) / 1.0e-30;
        worst = std::max (worst, err);
    }
    return worst;
}
} // namespace

TEST (HitEnvelopes, StaysWithinAMillionthOfExpForTenSecondsAtEveryRate)
{
    // The shortest and longest decay constants the stages use, and some between.
    for (const double rate : { 22050.0, 48000.0, 192000.0 })
        for (const float tau : { 0.0007f, 0.0045f, 0.035f, 0.3f, 3.4f })
        {
            HitEnvelopes e;
            EXPECT_LT (worstError (e, tau, rate, 0, (int) (10.0 * rate)), 1.0e-6) << "tau " << tau << " at " << rate;
        }
}

TEST (HitEnvelopes, ReanchorsWhenASampleIsSkippedOrTauChanges)
{
    HitEnvelopes e;
    EXPECT_LT (worstError (e, 0.1f, 48000.0, 0, 100), 1.0e-6);
    EXPECT_LT (worstError (e, 0.1f, 48000.0, 5000, 100), 1.0e-6); // ages 100..4999 skipped
    EXPECT_LT (worstError (e, 0.02f, 48000.0, 5100, 100), 1.0e-6); // another tau at this entry
    EXPECT_LT (worstError (e, 0.02f, 48000.0, 0, 10), 1.0e-6); // a new hit from age 0
}

TEST (HitEnvelopes, EachEnvelopeOfASampleKeepsItsOwnTauEvenBeyondTheEntries)
{
    constexpr int count = HitEnvelopes::numEntries + 3;
    HitEnvelopes e;
    for (int n = 0; n < 2000; ++n)
    {
        e.beginSample();
        for (int k = 0; k < count; ++k)
        {
            const float tau = 0.001f * (float) (k + 1);
            const double want = std::exp (-(double) n / (48000.0 * (double) tau));
            ASSERT_NEAR (e.next (n, tau, 48000.0), want, 1.0e-6 * want + 1.0e-30) << "envelope " << k << " at " << n;
        }
    }
}
