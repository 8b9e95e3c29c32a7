#include "engine/dsp/KnobLfoEngine.h"
#include "engine/dsp/LfoShapes.h"
#include "engine/model/KnobIndex.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

using namespace Brasmote;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr double bpm = 120.0;

// At 120 BPM, speed 1 and 48 kHz rate index 2 (one cycle per beat) takes 24000 samples a cycle.
int samplesForPhase (double phase) { return (int) std::lround (phase * 24000.0); }

KnobLfo lfo (int shape, int rate = 2, float depth = 1.0f, bool bipolar = true)
{
    return { true, shape, rate, depth, bipolar };
}

// The knob-LFO read-out of the engine-wide generator, for checking random draws.
std::vector<float> knobDraws (int count)
{
    Dsp::Lcg g { 0x5a17c931u };
    std::vector<float> out;

    for (int i = 0; i < count; ++i)
        out.push_back (g.bipolar23());

    return out;
}

// Every modulatable knob of a model, in knob-index order.
float& knobField (EngineState& s, int i)
{
    if (i < 80)
    {
        auto& v = s.voices[(size_t) (i / 8)];
        float* f[] { &v.material, &v.tension, &v.pitch, &v.decay, &v.tone, &v.drift, &v.pan, &v.level };
        return *f[i % 8];
    }

    auto& g = s.globals;
    auto& m = s.masterFx;
    float* f[] { &g.globalSignal, &g.globalAlien, &g.tightness, &g.density, &g.gravity, &m.sculptCutoff, &m.sculptReso, &m.sculptMorph, &m.sculptDrive };

    if (i < 89)
        return *f[i - 80];

    auto& slot = m.slots[(size_t) ((i - 89) / 4)];
    float* p[] { &slot.p1, &slot.p2, &slot.p3, &slot.mix };
    return *p[(i - 89) % 4];
}
} // namespace

TEST (KnobLfoEngine, RateIndicesRunAtTheirTempoDivisions)
{
    struct Case
    {
        int rate;
        double tempo;
        int speed;
        double periodSeconds;
    };

    const Case cases[] {
        { 0, 120, 1, 0.125 },
        { 1, 120, 1, 0.25 },
        { 2, 120, 1, 0.5 },
        { 3, 120, 1, 1.0 },
        { 4, 120, 1, 2.0 },
        { 5, 120, 1, 4.0 },
        { 6, 120, 1, 8.0 },
        { 7, 120, 1, 16.0 },
        { 2, 120, 3, 0.25 }, // double speed
        { 2, 120, 0, 1.0 }, // half speed
        { 2, 400, 3, 0.075 }, // 800 BPM, the tempo ceiling
        { 2, 4, 1, 6.0 }, // 10 BPM, the tempo floor
        { 9, 120, 1, 2.0 }, // a damaged index runs at a quarter cycle per beat
        { -1, 120, 1, 2.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "rate " << c.rate << " tempo " << c.tempo << " speed " << c.speed);
        KnobLfoTable table {};
        table[7] = lfo (Dsp::lfoSaw, c.rate);

        KnobLfoEngine e;
        e.setSampleRate (sampleRate);
        e.tickKnobLfos (table, 480, c.tempo, c.speed);
        EXPECT_NEAR (e.getPhase (7), 0.01 / c.periodSeconds, 1e-12);

        // A block of one whole period brings the phase back round to the start.
        KnobLfoEngine whole;
        whole.setSampleRate (sampleRate);
        whole.tickKnobLfos (table, (int) std::lround (c.periodSeconds * sampleRate), c.tempo, c.speed);
        const double p = whole.getPhase (7);
        EXPECT_LT (std::min (p, 1.0 - p), 1e-9);
    }
}

TEST (KnobLfoEngine, LowOrMissingSampleRatesRunAsAt48k)
{
    KnobLfoTable table {};
    table[0] = lfo (Dsp::lfoSaw);

    for (double rate : { 0.0, 8000.0, -44100.0, std::nan ("") })
    {
        KnobLfoEngine e;
        e.setSampleRate (rate);
        EXPECT_EQ (e.getSampleRate(), 48000.0);
        e.tickKnobLfos (table, 4800, bpm, 1);
        EXPECT_NEAR (e.getPhase (0), 0.2, 1e-12);
    }

    KnobLfoEngine e;
    e.setSampleRate (96000.0);
    e.tickKnobLfos (table, 4800, bpm, 1);
    EXPECT_NEAR (e.getPhase (0), 0.1, 1e-12);
}

TEST (KnobLfoEngine, PeriodicShapesAtKnownPhases)
{
    struct Case
    {
        int shape;
        double phase;
        float value;
    };

    const Case cases[] {
        { Dsp::lfoSine, 0.125, 0.70710678f },
        { Dsp::lfoSine, 0.25, 1.0f },
        { Dsp::lfoSine, 0.75, -1.0f },
        { Dsp::lfoTriangle, 0.125, 0.5f },
        { Dsp::lfoTriangle, 0.25, 1.0f },
        { Dsp::lfoTriangle, 0.5, 0.0f },
        { Dsp::lfoTriangle, 0.625, -0.5f },
        { Dsp::lfoTriangle, 0.75, -1.0f },
        { Dsp::lfoTriangle, 0.875, -0.5f },
        { Dsp::lfoSaw, 0.0, 1.0f },
        { Dsp::lfoSaw, 0.25, 0.5f },
        { Dsp::lfoSaw, 0.875, -0.75f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "shape " << c.shape << " phase " << c.phase);
        KnobLfoTable table {};
        table[40] = lfo (c.shape);

        KnobLfoEngine e;
        e.setSampleRate (sampleRate);
        // Phase 0 is reached by a whole cycle.
        e.tickKnobLfos (table, samplesForPhase (c.phase == 0.0 ? 1.0 : c.phase), bpm, 1);

        // Bipolar depth 1 outputs half the shape value.
        EXPECT_NEAR (e.getCurrentOutput (40), 0.5f * c.value, 1e-6f);
    }
}

TEST (KnobLfoEngine, DepthAndPolarityScaleTheShape)
{
    struct Case
    {
        bool bipolar;
        float depth;
        double phase; // triangle: 1 at phase 0.25, 0 at 0.5, -1 at 0.75
        float output;
    };

    const Case cases[] {
        { false, 1.0f, 0.25, 0.85f },
        { false, 1.0f, 0.5, 0.425f },
        { false, 1.0f, 0.75, 0.0f },
        { true, 1.0f, 0.25, 0.5f },
        { true, 1.0f, 0.75, -0.5f },
        { false, -1.0f, 0.25, -0.85f },
        { false, -1.0f, 0.75, 0.0f },
        { true, -1.0f, 0.25, -0.5f },
        { true, -1.0f, 0.75, 0.5f },
        { true, 0.5f, 0.25, 0.25f },
        { false, 0.0f, 0.25, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "bipolar " << c.bipolar << " depth " << c.depth << " phase " << c.phase);
        KnobLfoTable table {};
        table[0] = lfo (Dsp::lfoTriangle, 2, c.depth, c.bipolar);

        KnobLfoEngine e;
        e.setSampleRate (sampleRate);
        e.tickKnobLfos (table, samplesForPhase (c.phase), bpm, 1);
        EXPECT_NEAR (e.getCurrentOutput (0), c.output, 1e-6f);
    }
}

TEST (KnobLfoEngine, EachKnobIndexModulatesItsOwnKnob)
{
    // Bipolar depth 0.2 on a saw that has just wrapped: every output is +0.1.
    for (int i = 0; i < numKnobLfos; ++i)
    {
        SCOPED_TRACE (testing::Message() << "knob " << i);
        KnobLfoTable table {};
        table[(size_t) i] = lfo (Dsp::lfoSaw, 2, 0.2f);

        KnobLfoEngine e;
        e.setSampleRate (sampleRate);
        e.tickKnobLfos (table, 24000, bpm, 1);
        ASSERT_NEAR (e.getCurrentOutput (i), 0.1f, 1e-6f);

        EngineState before;
        before.globals.activeVoiceCount = 10;
        before.knobLfos = table;
        EngineState after = before;
        e.applyKnobLfos (after);

        const float scale = i < 80 && i % 8 == KnobIndex::pitch ? 24.0f : (i < 80 && i % 8 == KnobIndex::pan ? 2.0f : 1.0f);

        for (int k = 0; k < numKnobLfos; ++k)
        {
            const float expected = knobField (before, k) + (k == i ? 0.1f * scale : 0.0f);
            EXPECT_NEAR (knobField (after, k), expected, 1e-6f) << "knob " << k;
        }
    }
}

TEST (KnobLfoEngine, ModulatedKnobsStayInTheirRanges)
{
    struct Case
    {
        int knob;
        float start;
        float depth;
        float result;
    };

    // A saw that has just wrapped, bipolar: output 0.5 * depth.
    const Case cases[] {
        { KnobIndex::voiceKnob (0, KnobIndex::pitch), 0.0f, 1.0f, 12.0f }, // up to +12 semitones
        { KnobIndex::voiceKnob (0, KnobIndex::pitch), 0.0f, -1.0f, -12.0f },
        { KnobIndex::voiceKnob (0, KnobIndex::pitch), 20.0f, 1.0f, 24.0f },
        { KnobIndex::voiceKnob (1, KnobIndex::pan), 0.5f, 1.0f, 1.0f },
        { KnobIndex::voiceKnob (1, KnobIndex::pan), -0.5f, -1.0f, -1.0f },
        { KnobIndex::voiceKnob (2, KnobIndex::level), 0.8f, 1.0f, 1.0f },
        { KnobIndex::voiceKnob (2, KnobIndex::decay), 0.1f, -1.0f, 0.0f },
        { KnobIndex::sculptCutoff, 0.72f, 1.0f, 0.99f },
        { KnobIndex::sculptCutoff, 0.2f, -1.0f, 0.01f },
        { KnobIndex::sculptReso, 0.7f, 1.0f, 0.96f },
        { KnobIndex::density, 0.85f, 1.0f, 1.0f },
        { KnobIndex::fxSlotKnob (3, 3), 0.24f, -1.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "knob " << c.knob << " depth " << c.depth);
        EngineState s;
        s.knobLfos[(size_t) c.knob] = lfo (Dsp::lfoSaw, 2, c.depth);
        knobField (s, c.knob) = c.start;

        KnobLfoEngine e;
        e.setSampleRate (sampleRate);
        e.tickKnobLfos (s.knobLfos, 24000, bpm, 1);
        e.applyKnobLfos (s);
        EXPECT_NEAR (knobField (s, c.knob), c.result, 1e-5f);
    }
}

TEST (KnobLfoEngine, InactiveVoicesAndDisabledLfosAreLeftAlone)
{
    EngineState s;
    s.globals.activeVoiceCount = 6;
    s.knobLfos[(size_t) KnobIndex::voiceKnob (5, KnobIndex::material)] = lfo (Dsp::lfoSaw, 2, 0.2f);
    s.knobLfos[(size_t) KnobIndex::voiceKnob (6, KnobIndex::material)] = lfo (Dsp::lfoSaw, 2, 0.2f);

    KnobLfoEngine e;
    e.setSampleRate (sampleRate);
    e.tickKnobLfos (s.knobLfos, 24000, bpm, 1);

    // The LFO of voice 6 still runs (the editor shows it) but its voice is not sounding.
    EXPECT_NEAR (e.getCurrentOutput (KnobIndex::voiceKnob (6, KnobIndex::material)), 0.1f, 1e-6f);

    EngineState modulated = s;
    e.applyKnobLfos (modulated);
    EXPECT_NEAR (modulated.voices[5].material, 0.38f, 1e-6f);
    EXPECT_EQ (modulated.voices[6].material, 0.28f);

    // A count below one still sounds voice 0.
    EngineState none = s;
    none.globals.activeVoiceCount = 0;
    none.knobLfos[0] = lfo (Dsp::lfoSaw, 2, 0.2f);
    KnobLfoEngine e0;
    e0.setSampleRate (sampleRate);
    e0.tickKnobLfos (none.knobLfos, 24000, bpm, 1);
    e0.applyKnobLfos (none);
    EXPECT_NEAR (none.voices[0].material, 0.38f, 1e-6f);
    EXPECT_EQ (none.voices[5].material, 0.28f);

    // Switched off, an LFO outputs 0, adds nothing and keeps its phase; back on, it continues.
    KnobLfoTable table {};
    table[3] = lfo (Dsp::lfoSaw);
    KnobLfoEngine p;
    p.setSampleRate (sampleRate);
    p.tickKnobLfos (table, samplesForPhase (0.25), bpm, 1);
    table[3].enabled = false;
    p.tickKnobLfos (table, samplesForPhase (0.25), bpm, 1);
    EXPECT_EQ (p.getCurrentOutput (3), 0.0f);
    EXPECT_NEAR (p.getPhase (3), 0.25, 1e-12);

    EngineState untouched;
    untouched.knobLfos = table;
    EngineState copy = untouched;
    p.applyKnobLfos (copy);
    EXPECT_EQ (copy, untouched);

    table[3].enabled = true;
    p.tickKnobLfos (table, samplesForPhase (0.25), bpm, 1);
    EXPECT_NEAR (p.getPhase (3), 0.5, 1e-12);
}

TEST (KnobLfoEngine, OutputsHoldForTheWholeBlock)
{
    KnobLfoTable table {};
    table[10] = lfo (Dsp::lfoSine);
    table[90] = lfo (Dsp::lfoSmoothRandom);

    KnobLfoEngine e;
    e.setSampleRate (sampleRate);
    e.tickKnobLfos (table, samplesForPhase (0.25), bpm, 1);
    const float sine = e.getCurrentOutput (10);
    const float smooth = e.getCurrentOutput (90);
    EXPECT_NEAR (sine, 0.5f, 1e-6f); // the value at the block's end phase, not an average over it

    // Applying the outputs (as often as the block reads its copy) moves nothing in the engine.
    EngineState s;
    s.knobLfos = table;
    EngineState first = s, second = s;
    e.applyKnobLfos (first);
    e.applyKnobLfos (second);
    EXPECT_EQ (first, second);
    EXPECT_EQ (e.getCurrentOutput (10), sine);
    EXPECT_EQ (e.getCurrentOutput (90), smooth);
    EXPECT_NEAR (e.getPhase (10), 0.25, 1e-12);
}

TEST (KnobLfoEngine, RandomShapesDrawOnTheFirstBlockAndOnEachWrap)
{
    // Two sample-and-hold LFOs share the generator and draw in knob order. A quarter-cycle step
    // lands the phase on exactly 0 at every wrap: it must draw once there, not again a block later.
    KnobLfoTable table {};
    table[3] = lfo (Dsp::lfoSampleAndHold);
    table[50] = lfo (Dsp::lfoSampleAndHold);

    KnobLfoEngine e;
    e.setSampleRate (sampleRate);
    const auto d = knobDraws (6);

    // Blocks 1 to 3 hold the first draw, 4 to 7 the second (the wrap at 4), 8 the third.
    const int drawOfBlock[] { 0, 0, 0, 1, 1, 1, 1, 2, 2 };

    for (int block = 0; block < 9; ++block)
    {
        SCOPED_TRACE (testing::Message() << "block " << block + 1);
        e.tickKnobLfos (table, samplesForPhase (0.25), bpm, 1);
        const int n = drawOfBlock[block];
        EXPECT_EQ (e.getCurrentOutput (3), 0.5f * d[(size_t) (2 * n)]);
        EXPECT_EQ (e.getCurrentOutput (50), 0.5f * d[(size_t) (2 * n + 1)]);
    }

    // Smoothed random: the target is drawn the same way and approached by clamp(3.8 step) per block.
    KnobLfoTable smooth {};
    smooth[0] = lfo (Dsp::lfoSmoothRandom);
    KnobLfoEngine s;
    s.setSampleRate (sampleRate);
    const float target = knobDraws (1)[0];
    const float rate = 0.35f; // 3.8 * 0.25 is above the ceiling
    s.tickKnobLfos (smooth, samplesForPhase (0.25), bpm, 1);
    const float v1 = target * rate;
    EXPECT_FLOAT_EQ (s.getCurrentOutput (0), 0.5f * v1);
    s.tickKnobLfos (smooth, samplesForPhase (0.25), bpm, 1);
    EXPECT_FLOAT_EQ (s.getCurrentOutput (0), 0.5f * (v1 + (target - v1) * rate));

    // A tiny step approaches at the floor rate.
    KnobLfoEngine slow;
    slow.setSampleRate (sampleRate);
    smooth[0].rate = 7;
    slow.tickKnobLfos (smooth, 1, bpm, 1);
    EXPECT_FLOAT_EQ (slow.getCurrentOutput (0), 0.5f * target * 0.002f);
}

TEST (KnobLfoEngine, ResetRestartsPhasesAndDrawsAfreshButKeepsTheGenerator)
{
    KnobLfoTable table {};
    table[1] = lfo (Dsp::lfoTriangle);
    table[2] = lfo (Dsp::lfoSampleAndHold);
    table[4] = lfo (Dsp::lfoSmoothRandom);

    KnobLfoEngine e;
    e.setSampleRate (sampleRate);

    for (int i = 0; i < 3; ++i)
        e.tickKnobLfos (table, samplesForPhase (0.3), bpm, 1);

    e.resetKnobLfoEngine();

    for (int i = 0; i < numKnobLfos; ++i)
    {
        EXPECT_EQ (e.getPhase (i), 0.0);
        EXPECT_EQ (e.getCurrentOutput (i), 0.0f);
    }

    EXPECT_EQ (e.getSampleRate(), sampleRate);

    // The first block after the reset runs as on a new engine, except that the random draws
    // continue the generator's sequence (both random LFOs drew once before the reset, on their
    // first block; none had wrapped yet).
    e.tickKnobLfos (table, samplesForPhase (0.125), bpm, 1);
    EXPECT_NEAR (e.getPhase (1), 0.125, 1e-12);
    EXPECT_NEAR (e.getCurrentOutput (1), 0.25f, 1e-6f);

    const auto d = knobDraws (4);
    EXPECT_EQ (e.getCurrentOutput (2), 0.5f * d[2]);
    EXPECT_FLOAT_EQ (e.getCurrentOutput (4), 0.5f * d[3] * (float) std::clamp (3.8 * 0.125, 0.002, 0.35));
}

TEST (KnobLfoEngine, HugeBlocksAtTheFastestRateKeepPhasesInRange)
{
    KnobLfoTable table {};
    for (auto& l : table)
        l = lfo (Dsp::lfoSampleAndHold, 0);
    table[0] = lfo (Dsp::lfoSine, 0);

    KnobLfoEngine e;
    e.setSampleRate (8001.0);

    for (int block = 0; block < 50; ++block)
    {
        e.tickKnobLfos (table, INT_MAX - block, 400.0, 3);

        for (int i = 0; i < numKnobLfos; ++i)
        {
            ASSERT_GE (e.getPhase (i), 0.0);
            ASSERT_LT (e.getPhase (i), 1.0);
            ASSERT_LE (std::abs (e.getCurrentOutput (i)), 0.5f);
        }
    }

    // An index that names no knob reads as silence.
    EXPECT_EQ (e.getCurrentOutput (-1), 0.0f);
    EXPECT_EQ (e.getCurrentOutput (numKnobLfos), 0.0f);
}
