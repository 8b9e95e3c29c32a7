#pragma once

#include "engine/model/RateDivision.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace Brasmote::Dsp
{

/** The engine-wide 32-bit linear congruential generator: x <- 1664525 x + 1013904223. */
struct Lcg
{
    std::uint32_t state = 0;

    constexpr explicit Lcg (std::uint32_t seed = 0) noexcept : state (seed) {}

    constexpr std::uint32_t step() noexcept
    {
        state = state * 1664525u + 1013904223u;
        return state;
    }

    /** r = (x >> 8) / 2^24, in [0, 1): the read-out of the sequencer, generators, effects and randomisers. */
    constexpr float unit24() noexcept { return (float) (step() >> 8) * (1.0f / 16777216.0f); }

    /** The voice engine's signed uniform: the new state as a signed int times 2^-31, in [-1, 1). */
    constexpr float signedUniform() noexcept { return (float) (std::int32_t) step() * (1.0f / 2147483648.0f); }

    /** The voice engine's unit uniform: signedUniform() * 0.5 + 0.5, in [0, 1). */
    constexpr float unitUniform() noexcept { return signedUniform() * 0.5f + 0.5f; }

    /** The modulation read-out: (x >> 8) / 2^23 - 1, in [-1, 1). */
    constexpr float bipolar23() noexcept { return (float) (step() >> 8) * (1.0f / 8388608.0f) - 1.0f; }
};

/** One unit24() draw from a generator kept as a bare state word, which it moves on. */
constexpr float drawUnit24 (std::uint32_t& state) noexcept
{
    Lcg rng { state };
    const float r = rng.unit24();
    state = rng.state;
    return r;
}

/** One signedUniform() draw from a generator kept as a bare state word, which it moves on. */
constexpr float drawSigned (std::uint32_t& state) noexcept
{
    Lcg rng { state };
    const float u = rng.signedUniform();
    state = rng.state;
    return u;
}

/** One unitUniform() draw from a generator kept as a bare state word, which it moves on. */
constexpr float drawUnitUniform (std::uint32_t& state) noexcept
{
    Lcg rng { state };
    const float u = rng.unitUniform();
    state = rng.state;
    return u;
}

/** Soft clip: v = clamp(x, -4, 4), then v (v^2 + 27) / (9 v^2 + 27). */
inline float sc (float x) noexcept
{
    const float v = std::clamp (x, -4.0f, 4.0f);
    const float v2 = v * v;
    return v * (v2 + 27.0f) / (9.0f * v2 + 27.0f);
}

/** A value below this counts as silence where an effect or the master chain decides to rest: 200 dB
    under full scale, far under a float's resolution at any level that can be heard. */
inline constexpr float quietLevel = 1.0e-10f;

constexpr bool isQuiet (float v) noexcept { return v < quietLevel && v > -quietLevel; }

/** True when the first numFrames samples of both channels are exactly zero. */
inline bool isSilence (const float* left, const float* right, int numFrames) noexcept
{
    for (int i = 0; i < numFrames; ++i)
        if (left[i] != 0.0f || right[i] != 0.0f)
            return false;

    return true;
}

/** Limits v to lo..hi; NaN gives lo, so a damaged value can never reach a filter or a square root. */
constexpr float clampSafe (float v, float lo, float hi) noexcept
{
    return v > lo ? (v < hi ? v : hi) : lo;
}

/** Coefficients of the topology-preserving state-variable filter: g = tan(pi fc / sr), k the damping. */
struct SvfCoefficients
{
    float k = 0.0f, a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
};

constexpr SvfCoefficients makeSvf (float g, float k) noexcept
{
    const float a1 = 1.0f / (1.0f + g * (g + k));
    const float a2 = g * a1;
    return { k, a1, a2, g * a2 };
}

struct SvfOutputs
{
    float band = 0.0f, low = 0.0f;
};

/** One step of the state-variable filter on its two states; the high-pass is x - k band - low. */
constexpr SvfOutputs svfStep (const SvfCoefficients& c, float x, float& s1, float& s2) noexcept
{
    const float b3 = x - s2;
    const float b1 = c.a1 * s1 + c.a2 * b3;
    const float b2 = s2 + c.a2 * s1 + c.a3 * b3;
    s1 = 2.0f * b1 - s1;
    s2 = 2.0f * b2 - s2;
    return { b1, b2 };
}

/** Sequencer speed: 0 half, 1 normal, 2 one and a half, 3 double; anything else normal. */
constexpr double speedMultiplier (int speed) noexcept
{
    switch (speed)
    {
        case 0:
            return 0.5;
        case 2:
            return 1.5;
        case 3:
            return 2.0;
        default:
            return 1.0;
    }
}

/** Tempo in beats per minute after the speed multiplier, clamped to 10..800. */
inline double effectiveTempo (double bpm, int speed) noexcept
{
    return std::clamp (bpm * speedMultiplier (speed), 10.0, 800.0);
}

/** Key-lock scale masks by scale index: bit k set = the pitch class k semitones above the key root is allowed. */
inline constexpr std::array<int, 8> scaleMasks { 4095, 1453, 2741, 1709, 1451, 2773, 1193, 2477 };

/** Key lock of a whole note: with a non-zero scale the nearest allowed note within six semitones
    (of two equal distances the lower), then limited to 24..108. */
inline int keyLockNote (int note, int scale, int keyRoot) noexcept
{
    // Far-out notes end on a range limit either way; bounding them first keeps the sums from overflowing.
    int n = std::clamp (note, -1000, 1000);

    if (scale != 0)
    {
        const int mask = scaleMasks[(std::size_t) std::clamp (scale, 0, 7)];
        const int root = ((keyRoot % 12) + 12) % 12;

        int best = n;
        int bestDistance = 99;

        for (int i = -6; i <= 6; ++i)
        {
            const int c = n + i;
            const int pitchClass = (((c - root) % 12) + 12) % 12;

            if ((mask >> pitchClass) & 1)
            {
                const int distance = i < 0 ? -i : i;

                if (distance < bestDistance)
                {
                    best = c;
                    bestDistance = distance;
                }
            }
        }

        n = best;
    }

    return std::clamp (n, 24, 108);
}

/** Cycles per beat of a rate division; an index outside them (a damaged record) runs at one cycle a
    bar, not at an end of the table. */
constexpr double cyclesPerBeat (int rateIndex) noexcept
{
    return rateIndex >= 0 && rateIndex < numRateDivisions ? rateDivisionCyclesPerBeat[(std::size_t) rateIndex]
                                                          : rateDivisionCyclesPerBeat[RateDivision::oneBar];
}

} // namespace Brasmote::Dsp
