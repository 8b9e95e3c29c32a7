/*
 * Drives a VoiceEngine through triggerVoice and one-sample frames, then checks slot state, mixed
 * outputs and meters against values worked out by hand or by a small model. Voice v owns slots 2v
 * and 2v+1, and many checks read those slots directly after a trigger. A hit fixes pitch, length
 * and gains, so tests of these render nothing, while tests of age, mix or metering advance the
 * engine by one renderFrame call per sample. Voice settings and meters belong to the test and go
 * into each frame, so a change to them between frames affects hits already sounding.
 */
#include "VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace Brasmote;
using namespace VoiceTests;

namespace
{
// Inverts the equal-tempered formula and rounds to the nearest semitone, so 65.41 Hz gives 36.
// Small tuning errors and fractional pitches disappear here; a test of fractions must compare
// frequencies instead. The frequency must be above zero for the logarithm.
int noteOf (float frequency)
{
    return (int) std::lround (69.0 + 12.0 * std::log2 ((double) frequency / 440.0));
}

std::array<VoiceParams, numVoices> steadyVoices (int role = 0, int model = 0)
{
    std::array<VoiceParams, numVoices> voices;
    voices.fill (steadyVoice (role, model));
    return voices;
}

struct Frame
{
    float sendL = 0, sendR = 0, directL = 0, directR = 0;
};

// The count is the number of active voices, not of samples: each call yields one sample per
// output. Meters carry their decay from call to call, so the caller has to keep the same object
// across frames.
Frame renderFrame (VoiceEngine& engine, int count, const std::array<VoiceParams, numVoices>& voices, VoiceMeters& meters)
{
    Frame f;
    engine.renderVoiceFrame (f.sendL, f.sendR, f.directL, f.directR, count, voices, meters);
    return f;
}
} // namespace

TEST (VoiceEngine, HitsOfAVoiceAlternateBetweenItsTwoSlots)
{
    auto engine = preparedEngine();
    const auto voices = steadyVoices();
    VoiceMeters meters {};

    engine->triggerVoice (3, 1.0f, voices[3], steadyGlobals(), 0.0f, 0.0f);
    renderFrame (*engine, 10, voices, meters);
    engine->triggerVoice (3, 1.0f, voices[3], steadyGlobals(), 0.0f, 0.0f);
    renderFrame (*engine, 10, voices, meters);

    const auto& first = engine->getSlot (6);
    const auto& second = engine->getSlot (7);
    EXPECT_TRUE (first.active && second.active);
    // The first hit has lived through both frames and the second through only the last one, so the
    // ages also show which slot came first.
    EXPECT_EQ (first.age, 2);
    EXPECT_EQ (second.age, 1);

    // Without drift and scatter both hits share pitch, decay and pan, but not their noise.
    EXPECT_EQ (first.frequency, second.frequency);
    EXPECT_EQ (first.maxAge, second.maxAge);
    EXPECT_EQ (first.gainL, second.gainL);
    EXPECT_NE (first.seed, second.seed);

    // The third hit comes back to slot 6 and restarts it even though it is still sounding. Slot 7
    // keeps its age of 1, as no frame was rendered in between.
    engine->triggerVoice (3, 1.0f, voices[3], steadyGlobals(), 0.0f, 0.0f);
    EXPECT_EQ (engine->getSlot (6).age, 0);
    EXPECT_EQ (engine->getSlot (7).age, 1);

    // allVoicesOff silences everything and starts the alternation over at the first slot.
    engine->allVoicesOff();

    for (int i = 0; i < numVoiceSlots; ++i)
        EXPECT_FALSE (engine->getSlot (i).active);

    // Three hits used slots 6, 7 and 6, so without the reset this one would land in slot 7.
    engine->triggerVoice (3, 1.0f, voices[3], steadyGlobals(), 0.0f, 0.0f);
    EXPECT_TRUE (engine->getSlot (6).active);
    EXPECT_FALSE (engine->getSlot (7).active);
}

TEST (VoiceEngine, TriggersOutsideTheTenVoicesAreIgnored)
{
    auto a = preparedEngine();
    auto b = preparedEngine();
    const auto v = steadyVoice (0, 0);

    a->triggerVoice (-1, 1.0f, v, steadyGlobals(), 0.0f, 0.0f);
    a->triggerVoice (10, 1.0f, v, steadyGlobals(), 0.0f, 0.0f);

    for (int i = 0; i < numVoiceSlots; ++i)
        EXPECT_FALSE (a->getSlot (i).active);

    // Nothing was drawn either: the next real hit matches a fresh engine's.
    a->triggerVoice (0, 1.0f, v, steadyGlobals(), 0.0f, 0.0f);
    b->triggerVoice (0, 1.0f, v, steadyGlobals(), 0.0f, 0.0f);
    EXPECT_EQ (a->getSlot (0).seed, b->getSlot (0).seed);
}

TEST (VoiceEngine, PrepareFloorsTheRateAndScalesTimesWithIt)
{
    auto engine = preparedEngine (0.0);
    EXPECT_EQ (engine->getSampleRate(), 22050.0);

    const auto v = steadyVoice (0, 0);
    const int lowAge = triggeredSlot (v, steadyGlobals(), 22050.0)->maxAge;
    const int highAge = triggeredSlot (v, steadyGlobals(), 96000.0)->maxAge;
    // Ages are whole samples, so their ratio only comes close to 4.354; the tolerance covers the
    // rounding.
    EXPECT_NEAR ((double) highAge / lowAge, 96000.0 / 22050.0, 0.001);
}

TEST (VoiceEngine, MorphPointIsNormalisedWhenSignalAndWarpExceedOne)
{
    GlobalParams g = steadyGlobals();
    g.globalSignal = 0.8f;
    g.globalAlien = 0.6f;
    auto slot = triggeredSlot (steadyVoice (1, 0), g);
    // The two amounts sum to 1.4, so each is divided by that: about 0.571 and 0.429, which again
    // sum to 1.
    EXPECT_NEAR (slot->signalShare, 0.8f / 1.4f, 1.0e-6f);
    EXPECT_NEAR (slot->warpShare, 0.6f / 1.4f, 1.0e-6f);
}

TEST (VoiceEngine, KeyLockSnapsPitchesToTheScale)
{
    // MASS model 0 sits on note 36; pitch moves it. D minor is the default key.
    const struct
    {
        float pitch;
        int scale, root, note;
    } cases[] {
        { 27.0f, 1, 2, 62 }, // D sharp: equally far from D and E, the lower wins
        { 0.5f, 1, 2, 36 }, // rounds to 37, then down to C
        { 0.5f, 0, 2, 37 }, // chromatic: halves round away from zero, not to even
        { 2.5f, 0, 2, 39 },
        { 1.0f, 6, 0, 36 }, // C pentatonic: C sharp falls to C
        { 2.0f, 6, 0, 39 }, // D is nearer D sharp than C
        { 0.0f, 9, 2, 37 }, // an unknown scale uses the last one (harmonic minor has C sharp, not C)
        { -24.0f, 2, 0, 24 }, // snapped notes stay within 24..108
    };

    for (const auto& c : cases)
    {
        VoiceParams v = steadyVoice (0, 0);
        v.pitch = c.pitch;
        GlobalParams g = steadyGlobals();
        g.scale = c.scale;
        g.keyRoot = c.root;
        EXPECT_EQ (noteOf (triggeredSlot (v, g)->frequency), c.note) << "pitch " << c.pitch << " scale " << c.scale;
    }

    // Presses against the upper limit. Note 108 is a C, which D minor contains, so the limit and
    // the scale agree on the result.
    VoiceParams high = steadyVoice (2, 5);
    high.pitch = 24.0f;
    EXPECT_EQ (noteOf (triggeredSlot (high, steadyGlobals())->frequency), 108);

    // Every scale and root: the note is allowed and no allowed note lies nearer the rounded pitch.
    for (int scale = 1; scale < 8; ++scale)
        for (int root = 0; root < 12; ++root)
            for (int pitch = -12; pitch <= 12; ++pitch)
            {
                // This model sits on note 62, so the loop asks for notes 50 to 74, far enough from
                // 24 and 108 that the range limits cannot affect the result.
                VoiceParams v = steadyVoice (1, 0);
                v.pitch = (float) pitch;
                GlobalParams g = steadyGlobals();
                g.scale = scale;
                g.keyRoot = root;

                const int want = 62 + pitch;
                const int got = noteOf (triggeredSlot (v, g)->frequency);
                // Bit k of a mask stands for k semitones above the root: note 61 with root 2 tests
                // bit 11. The second modulo keeps the shift count from going negative if a note
                // lies below the root.
                auto allowed = [&] (int n)
                { return (Dsp::scaleMasks[(size_t) scale] >> (((n - root) % 12 + 12) % 12)) & 1; };

                ASSERT_TRUE (allowed (got)) << scale << "/" << root << "/" << pitch;

                // Stops one short of the distance found, so a tie passes whichever side was taken;
                // the table above pins the lower one. At d = 0 it demands that an allowed note is
                // played unchanged.
                for (int d = 0; d < std::abs (got - want); ++d)
                    ASSERT_FALSE (allowed (want - d) || allowed (want + d)) << scale << "/" << root << "/" << pitch;
            }

    // Without key lock the pitch is played as it is, fractions included.
    VoiceParams free = steadyVoice (0, 0);
    free.pitch = 0.3f;
    GlobalParams g = steadyGlobals();
    g.keyLock = false;
    // Compares in hertz because noteOf would round 36.3 to 36. The expected value is about 66.55
    // Hz, against 65.41 Hz for note 36.
    EXPECT_NEAR (triggeredSlot (free, g)->frequency, 440.0f * std::exp2 ((36.3f - 69.0f) / 12.0f), 0.01f);
}

TEST (VoiceEngine, FreshEnginesRenderIdenticalSamplesForTheSameTriggers)
{
    auto run = [] (float lastVelocity)
    {
        auto engine = preparedEngine (44100.0);
        std::array<VoiceParams, numVoices> voices;

        for (int v = 0; v < numVoices; ++v)
        {
            voices[(size_t) v].role = v % 6;
            // Voice 6 asks family 0 for model 6, one past its last, so an out-of-range model takes
            // part in the comparison too.
            voices[(size_t) v].model = (v * 5) % 8;
            voices[(size_t) v].fxSend = 0.5f;
            voices[(size_t) v].pan = -0.6f + 0.13f * (float) v;
        }

        GlobalParams g;
        g.activeVoiceCount = 10;
        VoiceMeters meters {};
        std::vector<float> out;

        for (int frame = 0; frame < 40000; ++frame)
        {
            if (frame % 997 == 0)
            {
                const int v = (frame / 997) % numVoices;
                // Hits fall every 997 frames, 41 in all, going round the ten voices. The last ten,
                // from frame 30907 on, use lastVelocity, so runs that differ in it share
                // everything before that.
                engine->triggerVoice (v, frame > 30000 ? lastVelocity : 0.8f, voices[(size_t) v], g, 0.36f, frame % 3 == 0 ? 12.0f : 0.0f);
            }

            const auto f = renderFrame (*engine, 10, voices, meters);
            out.insert (out.end(), { f.sendL, f.sendR, f.directL, f.directR });
        }

        return out;
    };

    const auto a = run (0.8f);
    const auto b = run (0.8f);
    ASSERT_EQ (a.size(), b.size());
    // Compares bits rather than values, so even a zero of the other sign counts as a difference.
    // The size check before it keeps the read within both buffers.
    EXPECT_EQ (std::memcmp (a.data(), b.data(), a.size() * sizeof (float)), 0);
    // Rules out two silent runs matching trivially; the changed velocity below shows that the
    // comparison can fail at all.
    EXPECT_GT (rms (a, 0, a.size()), 1.0e-3);
    EXPECT_NE (run (0.4f), a);
}

TEST (VoiceEngine, FrameMixSplitsPanAndSendAsSet)
{
    const struct
    {
        float pan, send, level;
    } cases[] { { 0.0f, 0.0f, 0.8f }, { 0.0f, 1.0f, 0.8f }, { -1.0f, 0.25f, 1.0f }, { 0.5f, 0.6f, 0.4f }, { 1.0f, 0.0f, 0.5f } };

    for (const auto& c : cases)
    {
        auto engine = preparedEngine();
        auto voices = steadyVoices (1, 0);
        voices[2].pan = c.pan;
        voices[2].fxSend = c.send;
        voices[2].level = c.level;

        engine->triggerVoice (2, 1.0f, voices[2], steadyGlobals(), 0.0f, 0.0f);
        // Copied after the trigger and before the first frame, so the copy starts from the same
        // state. It must then advance exactly once per frame to supply the unmixed sample the
        // engine is using.
        auto copy = std::make_unique<VoiceSlot> (engine->getSlot (4));
        VoiceMeters meters {};

        // Equal-power pan: -1 gives angle 0 (left only), 0 gives a quarter of pi (about 0.707 on
        // both sides) and 1 gives half of pi.
        const float theta = (c.pan * 0.5f + 0.5f) * 1.5707963f;
        float meterModel = 0.0f;

        for (int i = 0; i < 400; ++i)
        {
            const float y = Dsp::renderVoiceSample (*copy, 48000.0f) * c.level * 0.72f;
            const auto f = renderFrame (*engine, 6, voices, meters);
            const float tol = 1.0e-6f;

            // With pan 0.5 and send 0.6 the cosine is about 0.383, so sendL gets 0.230 y and
            // directL 0.153 y; the two always add up to the panned sample.
            EXPECT_NEAR (f.sendL, y * std::cos (theta) * c.send, tol);
            EXPECT_NEAR (f.sendR, y * std::sin (theta) * c.send, tol);
            EXPECT_NEAR (f.directL, y * std::cos (theta) * (1.0f - c.send), tol);
            EXPECT_NEAR (f.directR, y * std::sin (theta) * (1.0f - c.send), tol);

            // The meter jumps to a new peak at once and otherwise falls by 0.35 percent per frame.
            // It reads the sample after level but before pan and send, and reaches its cap of 1
            // when y is about 0.357.
            meterModel = std::max (meterModel * 0.9965f, std::min (2.8f * std::abs (y), 1.0f));
            EXPECT_NEAR (meters[2], meterModel, 1.0e-6f);
            EXPECT_EQ (meters[0], 0.0f);
        }

        // A pure send or a pure direct voice leaves the other pair exactly silent.
        auto probe = preparedEngine();
        probe->triggerVoice (2, 1.0f, voices[2], steadyGlobals(), 0.0f, 0.0f);
        const auto f = renderFrame (*probe, 6, voices, meters);

        if (c.send == 0.0f)
        {
            EXPECT_TRUE (f.sendL == 0.0f && f.sendR == 0.0f);
        }

        if (c.send == 1.0f)
        {
            EXPECT_TRUE (f.directL == 0.0f && f.directR == 0.0f);
        }

        // Only hard left is checked for exact silence: the sine of 0 is exactly 0, while the
        // cosine of the float nearest half of pi leaves a tiny remainder.
        if (c.pan == -1.0f)
        {
            EXPECT_TRUE (f.directR == 0.0f && f.sendR == 0.0f);
        }
    }
}

TEST (VoiceEngine, ScatterSpreadsHitsAroundThePan)
{
    auto engine = preparedEngine();
    const auto v = steadyVoice (4, 0);
    float lowest = 1.0f;
    float highest = 0.0f;

    for (int i = 0; i < 40; ++i)
    {
        engine->triggerVoice (0, 1.0f, v, steadyGlobals(), 1.0f, 0.0f);
        // Repeated hits of voice 0 alternate between slots 0 and 1, so i % 2 picks the one just
        // triggered.
        const float gainR = engine->getSlot (i % 2).gainR;
        lowest = std::min (lowest, gainR);
        highest = std::max (highest, gainR);
    }

    EXPECT_LT (lowest, 0.3f);
    EXPECT_GT (highest, 0.9f);
}

TEST (VoiceEngine, MuteSoloAndVoiceCountDecideWhatIsHeard)
{
    auto engine = preparedEngine();
    auto voices = steadyVoices (2, 1);
    voices[0].muted = true; // muted but soloed: heard
    voices[0].soloed = true;
    voices[4].soloed = true; // soloed beyond the voice count: no solo from it
    VoiceMeters meters {};

    for (int v = 0; v < 3; ++v)
        engine->triggerVoice (v, 1.0f, voices[(size_t) v], steadyGlobals(), 0.0f, 0.0f);

    for (int i = 0; i < 50; ++i)
        renderFrame (*engine, 3, voices, meters);

    EXPECT_GT (meters[0], 0.0f);
    EXPECT_EQ (meters[1], 0.0f);
    EXPECT_EQ (meters[2], 0.0f);
    // Slot 2 holds voice 1, which the solo on voice 0 silences; its age still grows by one per
    // frame.
    EXPECT_EQ (engine->getSlot (2).age, 50) << "an unheard voice keeps evolving";

    // Without a solo a muted voice is silent and the rest play.
    voices[0].soloed = false;
    // Cleared so that the readings below come from the next frame alone and not from the 50 soloed
    // ones.
    meters = {};
    renderFrame (*engine, 3, voices, meters);
    EXPECT_EQ (meters[0], 0.0f);
    EXPECT_GT (meters[1], 0.0f);

    // Lowering the voice count ends the now inactive voices' tails at the next frame.
    renderFrame (*engine, 1, voices, meters);
    // A count of 1 keeps only slots 0 and 1. Slot 0 stays active although its voice is muted,
    // since muting does not end a hit.
    EXPECT_FALSE (engine->getSlot (2).active);
    EXPECT_FALSE (engine->getSlot (4).active);
    EXPECT_TRUE (engine->getSlot (0).active);
}
