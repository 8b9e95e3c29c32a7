/*
 * Checks what computeMasterModulation returns for a block and what it leaves in
 * MasterModulationState, against values worked out by hand. The values start at the knobs, pass
 * through the orbit, then LFO A, then LFO B, and the result is also kept in lastModulation.
 * Phases, held values and the random generator live in the state, so a case that needs known
 * phases starts from a fresh one, and successive blocks on one state continue each other.
 */
#include "engine/dsp/MasterModulator.h"
#include "engine/dsp/LfoShapes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace Brasmote;

namespace
{
constexpr double sampleRate = 48000.0;

// At 120 BPM, speed 1 and 48 kHz a source of rate index 2 moves one phase unit per 24000 samples.
int samplesForPhase (double phase) { return (int) std::lround (phase * 24000.0); }

// Fields left alone keep the GlobalParams defaults, and later cases count on some of them: signal
// 0.2, warp 0.22 and tightness 0.5 are starting points of the LFO target table. Changing a default
// shifts those expected values.
GlobalParams tempo120()
{
    GlobalParams g;
    g.bpm = 120.0f;
    g.speed = 1;
    return g;
}

MasterLfo masterLfo (int shape, int target, float depth, int rate = 2) { return { true, shape, rate, target, depth }; }
} // namespace

TEST (MasterModulation, WithEverythingOffTheBlockTakesTheKnobs)
{
    MasterFxParams fx;
    fx.sculptCutoff = 0.4f;
    fx.sculptMorph = 0.6f;
    GlobalParams g = tempo120();
    g.globalSignal = 0.3f;
    g.globalAlien = 0.1f;
    g.tightness = 0.7f;

    MasterModulationState state;
    const auto mod = computeMasterModulation (state, fx, g, 512, sampleRate);

    EXPECT_EQ (mod.cutoff, 0.4f);
    EXPECT_EQ (mod.morph, 0.6f);
    EXPECT_EQ (mod.signal, 0.3f);
    EXPECT_EQ (mod.warp, 0.1f);
    EXPECT_EQ (mod.tightness, 0.7f);
    EXPECT_EQ (mod.fxScale, 1.0f);
    EXPECT_EQ (mod.lfoA, 0.0f);
    EXPECT_EQ (mod.lfoB, 0.0f);
    EXPECT_EQ (state.lastModulation.cutoff, 0.4f);
    EXPECT_EQ (state.lastModulation.tightness, 0.7f);

    // Switched-off sources do not move.
    EXPECT_EQ (state.orbitPhase, 0.0);
    EXPECT_EQ (state.lfoPhase[0], 0.0);
    EXPECT_EQ (state.lfoPhase[1], 0.0);
}

TEST (MasterModulation, OrbitCirclesTheMorphPointInsideTheTriangle)
{
    struct Case
    {
        float signal, warp, radius;
        // Phase runs over two units: the cosine repeats after 1 and the sine after 2/3, so both
        // are back at their start together only at 2.
        double phase;
        // First row: the centre stays at 0.34 because it already sits on the pull point; at phase
        // 0.5 the cosine and the sine are both -1, giving 0.34 - 0.31 = 0.03 and 0.34 - 0.29 =
        // 0.05.
        double expectSignal, expectWarp;
    };

    // Centre pulled 0.42 r towards (0.34, 0.34); 0.62 r cos(2 pi phase) and 0.58 r sin(3 pi phase) around it;
    // a point beyond the triangle's long side is scaled back onto it.
    const Case cases[] {
        { 0.34f, 0.34f, 0.5f, 0.5, 0.03, 0.05 },
        { 0.2f, 0.22f, 0.46f, 1.0 / 6.0, 0.369648, 0.509984 },
        { 0.2f, 0.22f, 0.0f, 0.25, 0.207056, 0.2752626 }, // radius floor 0.12
        { 0.34f, 0.34f, 0.85f, 2.0, 0.7183099, 0.2816901 }, // a full figure back to phase 0, renormalised
        { 0.9f, 0.1f, 1.0f, 2.0, 0.8433979, 0.1566021 }, // radius ceiling 0.85
        { 0.0f, 0.0f, 0.85f, 1.0, 0.64838, 0.12138 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "s " << c.signal << " w " << c.warp << " r " << c.radius << " phase " << c.phase);
        MasterFxParams fx;
        fx.orbitOn = true;
        fx.orbitRate = 2;
        fx.orbitRadius = c.radius;
        GlobalParams g = tempo120();
        g.globalSignal = c.signal;
        g.globalAlien = c.warp;

        MasterModulationState state;
        const auto mod = computeMasterModulation (state, fx, g, samplesForPhase (c.phase), sampleRate);
        // Each coordinate is limited before the pair is scaled back. In the row with radius 1 the
        // signal comes to 0.70008 + 0.527 = 1.22708 and is cut to 1, the warp is 0.18568, and 1 /
        // 1.18568 = 0.8433979.
        EXPECT_NEAR (mod.signal, c.expectSignal, 1e-5);
        EXPECT_NEAR (mod.warp, c.expectWarp, 1e-5);
        EXPECT_NEAR (state.orbitPhase, std::fmod (c.phase, 2.0), 1e-9);
    }
}

TEST (MasterModulation, OrbitRadiusSetsTheSweep)
{
    // Results go out through references because the ASSERT macros need a function returning void.
    // A failed one leaves only this lambda, and the checks after the call still run.
    auto sweep = [] (float radius, float& minS, float& maxS, float& minW, float& maxW)
    {
        MasterFxParams fx;
        fx.orbitOn = true;
        fx.orbitRate = 2;
        fx.orbitRadius = radius;
        GlobalParams g = tempo120();
        MasterModulationState state;
        minS = minW = 1.0f;
        maxS = maxW = 0.0f;

        // Two phase units in 200 blocks: the whole figure.
        for (int block = 0; block < 200; ++block)
        {
            const auto mod = computeMasterModulation (state, fx, g, 240, sampleRate);
            ASSERT_GE (mod.signal, 0.0f);
            ASSERT_GE (mod.warp, 0.0f);
            ASSERT_LE (mod.signal + mod.warp, 1.0f + 1e-6f);
            minS = std::min (minS, mod.signal);
            maxS = std::max (maxS, mod.signal);
            minW = std::min (minW, mod.warp);
            maxW = std::max (maxW, mod.warp);
        }
    };

    float minS, maxS, minW, maxW;
    sweep (0.12f, minS, maxS, minW, maxW);
    EXPECT_LT (maxS - minS, 0.16f);
    EXPECT_LT (maxW - minW, 0.15f);

    sweep (0.85f, minS, maxS, minW, maxW);
    EXPECT_GT (maxS - minS, 0.7f);
    EXPECT_GT (maxW - minW, 0.7f);
}

TEST (MasterModulation, OrbitKeepsItsPhaseWhileOffAndWrapsAtAnyStep)
{
    MasterFxParams fx;
    fx.orbitOn = true;
    fx.orbitRate = 2;
    GlobalParams g = tempo120();
    MasterModulationState state;

    computeMasterModulation (state, fx, g, samplesForPhase (0.75), sampleRate);
    fx.orbitOn = false;
    const auto off = computeMasterModulation (state, fx, g, samplesForPhase (0.75), sampleRate);
    EXPECT_EQ (off.signal, g.globalSignal);
    EXPECT_EQ (off.warp, g.globalAlien);
    EXPECT_NEAR (state.orbitPhase, 0.75, 1e-12);

    fx.orbitOn = true;
    computeMasterModulation (state, fx, g, samplesForPhase (1.5), sampleRate);
    EXPECT_NEAR (state.orbitPhase, 0.25, 1e-12); // 2.25 comes round to 0.25

    // Damaged rates clamp to the table's ends for the orbit; huge blocks never leave [0, 2).
    fx.orbitRate = 99;
    // A new state makes the phase come from this block alone. 48000 samples are 1 s and the
    // slowest rate takes 16 s a cycle, so the phase is 1 / 16 = 0.0625.
    MasterModulationState slow;
    computeMasterModulation (slow, fx, g, 48000, sampleRate);
    EXPECT_NEAR (slow.orbitPhase, 0.0625, 1e-12);

    fx.orbitRate = -5;
    g.bpm = 400.0f;
    g.speed = 3;
    for (int block = 0; block < 50; ++block)
    {
        // One call covers far more than a full figure, so taking 2 off once would not bring the
        // phase back into range.
        computeMasterModulation (state, fx, g, INT_MAX - block, 8000.0);
        ASSERT_GE (state.orbitPhase, 0.0);
        ASSERT_LT (state.orbitPhase, 2.0);
    }
}

TEST (MasterModulation, MasterLfosPushTheirTargets)
{
    struct Case
    {
        int target;
        float depth;
        // Each row gives all six outputs, so a push that also reaches a wrong target fails. First
        // row: 0.3 + 0.5 * 0.55 = 0.575; in the second, 0.3 - 0.55 is below zero and stops at
        // 0.02.
        float cutoff, morph, signal, warp, tightness, fxScale;
    };

    // A saw that has just wrapped gives m = 1, so t = 0.55 depth. Start: cutoff 0.3, morph 0.5,
    // signal 0.2, warp 0.22, tightness 0.5.
    const Case cases[] {
        { 0, 0.5f, 0.575f, 0.5f, 0.2f, 0.22f, 0.5f, 1.0f },
        { 0, -1.0f, 0.02f, 0.5f, 0.2f, 0.22f, 0.5f, 1.0f }, // the cutoff floor
        { 0, 1.0f, 0.85f, 0.5f, 0.2f, 0.22f, 0.5f, 1.0f },
        { 1, 1.0f, 0.3f, 1.0f, 0.2f, 0.22f, 0.5f, 1.0f },
        { 2, -0.2f, 0.3f, 0.5f, 0.09f, 0.22f, 0.5f, 1.0f },
        { 3, 1.0f, 0.3f, 0.5f, 0.2f, 0.77f, 0.5f, 1.0f },
        { 4, -1.0f, 0.3f, 0.5f, 0.2f, 0.22f, 0.0f, 1.0f },
        { 5, 1.0f, 0.3f, 0.5f, 0.2f, 0.22f, 0.5f, 1.45f }, // the effects scale ceiling
        { 5, -1.0f, 0.3f, 0.5f, 0.2f, 0.22f, 0.5f, 0.45f },
        { 6, 1.0f, 0.3f, 0.5f, 0.2f, 0.22f, 0.5f, 1.0f }, // output only
        { -1, 1.0f, 0.3f, 0.5f, 0.2f, 0.22f, 0.5f, 1.0f },
    };

    for (int which = 0; which < 2; ++which)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "lfo " << which << " target " << c.target << " depth " << c.depth);
            MasterFxParams fx;
            fx.sculptCutoff = 0.3f;
            fx.sculptMorph = 0.5f;
            fx.lfos[(size_t) which] = masterLfo (Dsp::lfoSaw, c.target, c.depth);
            GlobalParams g = tempo120();

            MasterModulationState state;
            const auto mod = computeMasterModulation (state, fx, g, samplesForPhase (1.0), sampleRate);
            EXPECT_NEAR (mod.cutoff, c.cutoff, 1e-5f);
            EXPECT_NEAR (mod.morph, c.morph, 1e-5f);
            EXPECT_NEAR (mod.signal, c.signal, 1e-5f);
            EXPECT_NEAR (mod.warp, c.warp, 1e-5f);
            EXPECT_NEAR (mod.tightness, c.tightness, 1e-5f);
            EXPECT_NEAR (mod.fxScale, c.fxScale, 1e-5f);
            // The reported LFO value is the raw m, before depth and target: it is 1 even where the
            // depth is -1 or the target is out of range.
            EXPECT_NEAR (which == 0 ? mod.lfoA : mod.lfoB, 1.0f, 1e-6f);
            EXPECT_EQ (which == 0 ? mod.lfoB : mod.lfoA, 0.0f);
        }
}

TEST (MasterModulation, LfoBActsOnAsResultAfterTheOrbit)
{
    MasterFxParams fx;
    fx.sculptCutoff = 0.72f;
    fx.lfos[0] = masterLfo (Dsp::lfoSaw, 0, 1.0f); // +0.55: clamps at 0.99
    fx.lfos[1] = masterLfo (Dsp::lfoSaw, 0, -1.0f); // then -0.55 from there
    GlobalParams g = tempo120();

    MasterModulationState state;
    auto mod = computeMasterModulation (state, fx, g, samplesForPhase (1.0), sampleRate);
    // 0.44 fits only one course: 0.72 + 0.55 cut to 0.99, then minus 0.55. Without the cut in
    // between, or with B first (0.17, then up), the result would be 0.72.
    EXPECT_NEAR (mod.cutoff, 0.44f, 1e-5f);

    // The LFOs come after the orbit's renormalisation and do not redo it.
    fx = MasterFxParams {};
    fx.orbitOn = true;
    fx.orbitRate = 2;
    fx.orbitRadius = 0.85f;
    fx.lfos[0] = masterLfo (Dsp::lfoSaw, 2, 1.0f);
    g.globalSignal = 0.34f;
    g.globalAlien = 0.34f;
    MasterModulationState orbiting;
    mod = computeMasterModulation (orbiting, fx, g, samplesForPhase (2.0), sampleRate);
    // Had the pair been scaled again after the LFO, the warp would have dropped to 0.2816901 /
    // 1.2816901, about 0.22.
    EXPECT_NEAR (mod.warp, 0.2816901f, 1e-5f);
    EXPECT_NEAR (mod.signal, 1.0f, 1e-6f); // 0.718 + 0.55, clamped, sum above 1
}

TEST (MasterModulation, MasterLfoShapesRatesAndRandomDraws)
{
    // The periodic shapes and the rate table are the knob LFOs'.
    struct Case
    {
        int shape;
        int rate;
        // Lengths pick a point of the cycle: at rate 2 a cycle is 24000 samples, so 6000 is the
        // sine's peak, 18000 the triangle's trough and 12000 the middle of the saw.
        int samples;
        float m;
    };

    const Case cases[] {
        { Dsp::lfoSine, 2, 6000, 1.0f }, { Dsp::lfoTriangle, 2, 18000, -1.0f }, { Dsp::lfoSaw, 2, 12000, 0.0f }, { Dsp::lfoSine, 0, 1500, 1.0f }, // 4 cycles per beat
        { Dsp::lfoTriangle, 7, 192000, 1.0f }, // 16 s a cycle
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "shape " << c.shape << " rate " << c.rate);
        MasterFxParams fx;
        fx.lfos[0] = masterLfo (c.shape, 6, 0.0f, c.rate);
        MasterModulationState state;
        EXPECT_NEAR (computeMasterModulation (state, fx, tempo120(), c.samples, sampleRate).lfoA, c.m, 1e-6f);
    }

    // Sample and hold draws int32(x) 2^-31 from the master generator on its first block and on each
    // wrap; landing on exactly 0 by a quarter-cycle step must not draw a second time.
    Dsp::Lcg g { 0x73e2a91du };
    const float d0 = g.signedUniform(), d1 = g.signedUniform(), d2 = g.signedUniform();
    // Phases run 0.25, 0.5, 0.75, then 1.0, which wraps: the fourth block already has d1. The
    // fifth starts from phase 0 and still holds d1, so a phase of 0 cannot serve as the sign of a
    // first block.
    const float expected[] { d0, d0, d0, d1, d1, d1, d1, d2 };

    MasterFxParams fx;
    fx.lfos[1] = masterLfo (Dsp::lfoSampleAndHold, 6, 0.0f);
    MasterModulationState state;

    for (int block = 0; block < 8; ++block)
        EXPECT_EQ (computeMasterModulation (state, fx, tempo120(), samplesForPhase (0.25), sampleRate).lfoB,
            expected[block])
            << "block " << block + 1;

    // Smoothed random approaches its target by clamp(3.8 step, 0.002, 0.35) per block.
    MasterFxParams smooth;
    smooth.lfos[0] = masterLfo (Dsp::lfoSmoothRandom, 6, 0.0f);
    MasterModulationState s;
    const float m1 = computeMasterModulation (s, smooth, tempo120(), samplesForPhase (0.05), sampleRate).lfoA;
    // The smoothed value starts at 0 and the step is 0.05, so the share is 3.8 * 0.05 = 0.19,
    // inside the clamp. The second block does not wrap and keeps d0 as its target.
    EXPECT_FLOAT_EQ (m1, d0 * 0.19f);
    EXPECT_FLOAT_EQ (computeMasterModulation (s, smooth, tempo120(), samplesForPhase (0.05), sampleRate).lfoA,
        m1 + (d0 - m1) * 0.19f);
}

TEST (MasterModulation, ResetRestartsSourcesButKeepsGeneratorAndLastModulation)
{
    MasterFxParams fx;
    fx.orbitOn = true;
    fx.lfos[0] = masterLfo (Dsp::lfoSampleAndHold, 1, 1.0f);
    fx.lfos[1] = masterLfo (Dsp::lfoSmoothRandom, 2, 1.0f);
    MasterModulationState state;

    // 3000 samples are an eighth of a cycle, so neither LFO wraps and each draws just once, A
    // before B.
    const auto before = computeMasterModulation (state, fx, tempo120(), 3000, sampleRate);
    resetMasterModulation (state);

    EXPECT_EQ (state.orbitPhase, 0.0);
    EXPECT_EQ (state.lfoPhase[0], 0.0);
    EXPECT_EQ (state.lfoPhase[1], 0.0);
    EXPECT_EQ (state.lfoHeld[0], 0.0f);
    EXPECT_EQ (state.lfoSmooth[1], 0.0f);
    EXPECT_EQ (state.lfoTarget[1], 0.0f);
    EXPECT_EQ (state.lastModulation.signal, before.signal);
    EXPECT_EQ (state.lastModulation.morph, before.morph);

    // Both LFOs draw again on the first block after the reset, continuing the generator.
    Dsp::Lcg g { 0x73e2a91du };
    // These two skip the draws made before the reset. If the reset put the seed back, lfoA would
    // equal the first draw instead.
    g.signedUniform();
    g.signedUniform();
    const float nextA = g.signedUniform();
    EXPECT_EQ (computeMasterModulation (state, fx, tempo120(), 3000, sampleRate).lfoA, nextA);
}
