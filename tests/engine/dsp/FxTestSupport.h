#pragma once

#include "engine/dsp/FxSlotProcessor.h"

#include <cmath>
#include <cstring>

namespace BrasmoteTests
{

/** Stereo output frame of the effects tests. */
struct Frame
{
    float l, r;
};

/** Calls f with every float of the slot's effect states: filters, envelopes, followers, phases. */
template <typename F>
void forEachEffectStateValue (const Brasmote::FxSlotRunState& s, F&& f)
{
    for (const float v : { s.microChop.gateEnv, (float) s.microChop.clock, (float) s.stutterGlitch.clock, s.stutterGlitch.readPos, s.clickCrush.heldL, s.clickCrush.heldR, (float) s.pulseGate.clock, s.pulseGate.gateEnv, s.combResonator.dampL, s.combResonator.dampR, (float) s.stepFilter.clock, s.stepFilter.lowL1, s.stepFilter.lowL2, s.stepFilter.lowR1, s.stepFilter.lowR2, (float) s.wornTape.modPhase, s.wornTape.toneL, s.wornTape.toneR, s.crystals.grainPhase, s.crystals.grainPhase2, (float) s.prismPhaser.modPhase, s.prismPhaser.feedbackL, s.prismPhaser.feedbackR, (float) s.dopplerOrbit.modPhase, (float) s.noirSpace.modPhase, s.transientSnap.fast, s.transientSnap.slow })
        f (v);

    for (size_t i = 0; i < 4; ++i)
        for (const float v : { s.prismPhaser.allpassL[i], s.prismPhaser.allpassR[i], s.noirSpace.damp[i] })
            f (v);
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
