#pragma once

#include "engine/dsp/FxSlotProcessor.h"

#include <cmath>
#include <cstring>
#include <xmmintrin.h>

namespace BrasmoteTests
{

/** Stereo output frame of the effects tests. */
struct Frame
{
    float l, r;
};

/** Lane k of v. */
inline float laneOf (__m128 v, int k)
{
    alignas (16) float values[4];
    _mm_store_ps (values, v);
    return values[k];
}

/** v with lane k set to x. */
inline void setLane (__m128& v, int k, float x)
{
    alignas (16) float values[4];
    _mm_store_ps (values, v);
    values[k] = x;
    v = _mm_load_ps (values);
}

/** Calls f with every float of the slot's effect states: filters, envelopes, followers, phases. */
template <typename F>
void forEachEffectStateValue (const Brasmote::FxSlotRunState& s, F&& f)
{
    for (const float v : { s.microChop.gateEnv, (float) s.microChop.clock, (float) s.stutterGlitch.clock, s.stutterGlitch.readPos, (float) s.pulseGate.clock, s.pulseGate.gateEnv, (float) s.stepFilter.clock, (float) s.wornTape.modPhase, s.crystals.grainPhase, s.crystals.grainPhase2, (float) s.prismPhaser.modPhase, (float) s.dopplerOrbit.modPhase, (float) s.noirSpace.modPhase, s.transientSnap.fast, s.transientSnap.slow })
        f (v);

    for (int k = 0; k < 2; ++k)
        for (const __m128 v : { s.clickCrush.held, s.combResonator.damp, s.stepFilter.low1, s.stepFilter.low2, s.wornTape.tone, s.prismPhaser.feedback, s.prismPhaser.allpass[0], s.prismPhaser.allpass[1], s.prismPhaser.allpass[2], s.prismPhaser.allpass[3] })
            f (laneOf (v, k));

    for (int k = 0; k < 4; ++k)
        f (laneOf (s.noirSpace.damp, k));
}

/** True when every filter, envelope and phase state of the slot is a finite number. */
inline bool slotStateIsFinite (const Brasmote::FxSlotState& s)
{
    float sum = 0.0f;
    forEachEffectStateValue (s, [&sum] (float v)
        { sum += v; });
    return std::isfinite (sum);
}

inline bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }

} // namespace BrasmoteTests
