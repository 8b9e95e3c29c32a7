/*
 * Tests the generator that rolls a voice's sound from a seed and the signal and warp amounts.
 * Fixed seeds pin exact results, sweeps then check the ranges, the reachable models and one
 * model's frequency per family, and the last test covers the call that treats a whole voice array.
 * That last test rebuilds its expected voices with the single-voice function, so it relies on the
 * earlier tests for the sound itself and adds the seed formula, the skipping of voices and the
 * clamped count.
 */
#include "engine/generators/VoiceGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace Brasmote;

namespace
{
// Neighbouring seeds give neighbouring first draws with this generator, so sweeps spread them.
constexpr std::uint32_t spread (std::uint32_t i) noexcept { return i * 2654435761u; }
} // namespace

TEST (VoiceSound, MatchesHandComputedDraws)
{
    struct Case
    {
        const char* what;
        int role;
        std::uint32_t seed;
        float signal, warp;
        int model;
        float material, tension, pitch, decay, tone, drift, pan, level;
    };
    const Case cases[] = {
        // Signal-led SNAP: h = 0.0574 < 0.72 -> model 5; pitch round (0.1044 * 18) = 2.
        { "signal-led snap", 1, 12345, 0.8f, 0.1f, 5, 0.3077500f, 0.6015817f, 2.0f, 0.3125597f, 0.7493355f, 0.1426400f, -0.1720776f, 0.7384833f },
        // Signal 0.5 but warp 0.6 is higher: texture-led RESONATOR, model trunc (0.3894 * 8) = 3.
        { "texture-led resonator", 3, 777, 0.5f, 0.6f, 3, 0.8700755f, 0.5078741f, -1.0f, 0.7183645f, 0.4122926f, 0.2858507f, 0.3311193f, 0.7985502f },
    };

    for (const auto& c : cases)
    {
        VoiceParams v;
        v.role = c.role;
        // Non-default marks on fields the generator must leave alone; the checks after the call
        // expect them unchanged, along with the role it reads.
        v.fxSend = 0.42f;
        v.muted = true;
        v.locked = true; // the generator itself does not look at the flag
        randomizeVoiceSound (v, c.seed, c.signal, c.warp);

        EXPECT_EQ (v.model, c.model) << c.what;
        EXPECT_NEAR (v.material, c.material, 1e-6) << c.what;
        EXPECT_NEAR (v.tension, c.tension, 1e-6) << c.what;
        // Pitch is rounded to a whole number, so it can be compared exactly; the other floats get
        // a small tolerance.
        EXPECT_EQ (v.pitch, c.pitch) << c.what;
        EXPECT_NEAR (v.decay, c.decay, 1e-6) << c.what;
        EXPECT_NEAR (v.tone, c.tone, 1e-6) << c.what;
        EXPECT_NEAR (v.drift, c.drift, 1e-6) << c.what;
        EXPECT_NEAR (v.pan, c.pan, 1e-6) << c.what;
        EXPECT_NEAR (v.level, c.level, 1e-6) << c.what;
        EXPECT_EQ (v.role, c.role);
        EXPECT_EQ (v.fxSend, 0.42f);
        EXPECT_TRUE (v.muted && v.locked && ! v.soloed);
    }
}

TEST (VoiceSound, RangesAndModelsPerFamily)
{
    struct Range
    {
        float pitch, decayLo, decayHi, pan, levelLo, levelHi;
    };
    // Per family: largest |pitch|, decay range over both leads, largest |pan|, level range.
    const Range ranges[] = {
        { 5, 0.2f, 0.74f, 0.05f, 0.82f, 0.96f },
        { 9, 0.1f, 0.58f, 0.2f, 0.72f, 0.9f },
        { 10, 0.06f, 0.44f, 0.425f, 0.64f, 0.86f },
        { 11, 0.16f, 0.84f, 0.37f, 0.68f, 0.88f },
        { 8, 0.12f, 0.78f, 0.41f, 0.62f, 0.82f },
        { 12, 0.12f, 0.8f, 0.45f, 0.64f, 0.84f },
    };
    // Indexed by family, like the ranges above. These are the models a signal-led roll may pick.
    const std::set<int> signalLedModels[] = { { 0, 5 }, { 2, 5 }, { 0, 5 }, { 2, 6, 7 }, { 4, 5 }, { 1, 5 } };

    for (int family = 0; family < 6; ++family)
    {
        std::set<int> signalModels, textureModels;
        for (std::uint32_t seed = 0; seed < 800; ++seed)
        {
            for (bool signalLed : { true, false })
            {
                VoiceParams v;
                v.role = family;
                // The larger of signal and warp decides the lead: 0.9 against 0.3 is signal-led,
                // 0.2 against 0.3 is texture-led.
                randomizeVoiceSound (v, spread (seed), signalLed ? 0.9f : 0.2f, 0.3f);
                (signalLed ? signalModels : textureModels).insert (v.model);

                const auto& r = ranges[family];
                const float massTexturePitch = (family == 0 && ! signalLed) ? 5.0f : r.pitch;
                EXPECT_LE (std::abs (v.pitch), massTexturePitch);
                EXPECT_EQ (v.pitch, std::round (v.pitch));
                EXPECT_GE (v.decay, r.decayLo);
                EXPECT_LE (v.decay, r.decayHi);
                // The slack absorbs float rounding at the edge of the pan range.
                EXPECT_LE (std::abs (v.pan), r.pan + 1e-6f);
                EXPECT_GE (v.level, r.levelLo);
                EXPECT_LE (v.level, r.levelHi);
                EXPECT_GE (v.material, 0.08f);
                EXPECT_LE (v.material, 0.96f);
                EXPECT_GE (v.drift, 0.04f);
                EXPECT_LE (v.drift, 0.8f);
            }
        }
        // Comparing whole sets fails on a model outside the list and also on a listed model that
        // 800 seeds never reach.
        EXPECT_EQ (signalModels, signalLedModels[family]) << family;
        // For texture-led rolls just the number of distinct models is checked: eight for family 3,
        // six for the others.
        EXPECT_EQ ((int) textureModels.size(), family == 3 ? 8 : 6) << family;
    }
}

TEST (VoiceSound, SignalLedMassPicksTheSubSineAtItsRate)
{
    int sub = 0;
    const int runs = 4000;
    for (int seed = 0; seed < runs; ++seed)
    {
        VoiceParams v;
        // The role stays at its default of 0, the MASS family, and signal 0.7 over warp 0.1 makes
        // the roll signal-led.
        randomizeVoiceSound (v, (std::uint32_t) seed * 2654435761u, 0.7f, 0.1f);
        sub += v.model == 5 ? 1 : 0;
    }
    // With 4000 runs the standard error is about 0.0065, so 0.03 allows for chance but still
    // catches a changed threshold.
    EXPECT_NEAR ((double) sub / runs, 0.78, 0.03);
}

TEST (VoiceSound, AllVoicesUsePerVoiceSeedsAndSkipLockedAndInactive)
{
    std::array<VoiceParams, numVoices> voices {};
    for (int i = 0; i < numVoices; ++i)
        voices[(size_t) i].role = i % 6;
    voices[1].locked = true;

    const auto before = voices;
    // Four active voices, with a base seed close enough to 2^32 that adding the offset wraps.
    randomizeAllVoiceSounds (voices, 4, 0xfffffff0u, 0.6f, 0.2f);

    for (int i = 0; i < numVoices; ++i)
    {
        auto expected = before[(size_t) i];
        // Each seed comes from the voice's own index, so the locked voice 1 does not shift the
        // results of voices 2 and 3. Voice 0 gets 0xfffffff0 + 31, which wraps to 15; voice 2 gets
        // 15838 + 15 = 15853.
        if (i < 4 && i != 1)
            randomizeVoiceSound (expected, (std::uint32_t) i * 7919u + 0xfffffff0u + 31u, 0.6f, 0.2f);
        EXPECT_EQ (voices[(size_t) i], expected) << i;
    }

    auto clamped = before;
    // A count of -3 is raised to one, so voice 0 changes. Voice 2 shows where the range ends,
    // since voice 1 is locked and would stay the same anyway.
    randomizeAllVoiceSounds (clamped, -3, 9, 0.6f, 0.2f);
    EXPECT_FALSE (clamped[0] == before[0]);
    EXPECT_EQ (clamped[2], before[2]);
}
