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

/** True when every filter, envelope and phase state of the slot is a finite number. */
inline bool slotStateIsFinite (const Brasmote::FxSlotState& s)
{
    float sum = s.gateEnv + s.heldL + s.heldR + s.svfL1 + s.svfL2 + s.svfR1 + s.svfR2 + s.memL + s.memR + s.fast
                + s.slow + s.grainPhase + s.grainPhase2 + s.readPos + (float) s.clock + (float) s.modPhase;

    for (size_t i = 0; i < 4; ++i)
        sum += s.allpassL[i] + s.allpassR[i] + s.damp[i];

    return std::isfinite (sum);
}

inline bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }

} // namespace BrasmoteTests
