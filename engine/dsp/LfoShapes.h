#pragma once

#include <algorithm>
#include <cmath>

namespace Brasmote::Dsp
{

/** The block-rate LFO shapes shared by the knob LFOs and the master LFOs. */
enum LfoShape
{
    lfoSine = 0,
    lfoTriangle = 1,
    lfoSaw = 2,
    lfoSampleAndHold = 3,
    lfoSmoothRandom = 4 // also every shape number outside 0..3
};

struct PhaseAdvance
{
    double phase = 0.0; // in [0, 1)
    bool wrapped = false;
};

/** Moves a phase in [0, 1) on by a non-negative step. Whole cycles are removed with floor, so a
    step of any size (a huge block at the fastest rate) still leaves the phase inside [0, 1). */
inline PhaseAdvance advancePhase (double phase, double step) noexcept
{
    const double next = phase + step;
    return { next - std::floor (next), next >= 1.0 };
}

/** Value of a deterministic shape (sine, triangle, saw) at phase p, in [-1, 1]. */
inline float periodicLfoValue (int shape, double p) noexcept
{
    constexpr double twoPi = 6.283185307179586476925286766559;

    switch (shape)
    {
        case lfoSine:
            return (float) std::sin (twoPi * p);
        case lfoTriangle:
            return (float) (p < 0.25 ? 4.0 * p : (p < 0.75 ? 2.0 - 4.0 * p : 4.0 * p - 4.0));
        case lfoSaw:
            return (float) (1.0 - 2.0 * p);
        default:
            return 0.0f;
    }
}

inline bool isPeriodicLfoShape (int shape) noexcept { return shape >= lfoSine && shape <= lfoSaw; }

/** Share of the remaining distance a smoothed-random LFO covers in one block. */
inline float smoothRandomRate (double step) noexcept
{
    return (float) std::clamp (3.8 * step, 0.002, 0.35);
}

/** Seconds of one block of n samples: a block of 0 still moves the LFOs by one sample. */
inline double blockSeconds (int numSamples, double sampleRate) noexcept
{
    return (double) std::max (numSamples, 1) / sampleRate;
}

} // namespace Brasmote::Dsp
