#include "engine/dsp/FxSlotProcessor.h"
#include "engine/dsp/DspCommon.h"

#include "FxTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace Brasmote;
using namespace BrasmoteTests;

namespace
{
constexpr float rate48k = 48000.0f;
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr double pi = 3.14159265358979323846;

FxSlotState preparedSlot (double sampleRate = rate48k)
{
    FxSlotState s;
    prepareFxSlot (s, fxSlotBufferLength (sampleRate));
    return s;
}

FxSlot fxSlot (int type, float p1, float p2, float p3, float mix = 1.0f)
{
    return { type, true, p1, p2, p3, mix };
}

/** Runs a stereo input through one slot and returns the output frames. */
std::vector<Frame> render (FxSlotState& s,
    const FxSlot& slot,
    const std::vector<Frame>& input,
    double tempo = 120.0,
    const GlobalParams& globals = {},
    float sampleRate = rate48k)
{
    std::vector<Frame> out;
    out.reserve (input.size());

    for (auto f : input)
    {
        processFxSlot (s, f.l, f.r, slot, tempo, globals, sampleRate);
        out.push_back (f);
    }

    return out;
}

std::vector<Frame> impulse (int length)
{
    std::vector<Frame> in ((size_t) length, { 0.0f, 0.0f });
    in[0] = { 1.0f, 1.0f };
    return in;
}

std::vector<Frame> sine (double hz, int length, float amplitude = 0.5f, float sampleRate = rate48k)
{
    std::vector<Frame> in;

    for (int n = 0; n < length; ++n)
    {
        const auto v = (float) (amplitude * std::sin (2.0 * pi * hz * n / sampleRate));
        in.push_back ({ v, v });
    }

    return in;
}

/** Loud test material: noise at full scale with a +2 spike every 3000 samples. */
std::vector<Frame> loudNoise (int length)
{
    Dsp::Lcg g { 12345u };
    std::vector<Frame> in;

    for (int n = 0; n < length; ++n)
    {
        const float spike = n % 3000 == 0 ? 2.0f : 0.0f;
        in.push_back ({ g.signedUniform() + spike, g.signedUniform() - spike });
    }

    return in;
}

double rmsLeft (const std::vector<Frame>& f, size_t from, size_t to)
{
    double sum = 0.0;

    for (size_t i = from; i < to; ++i)
        sum += (double) f[i].l * f[i].l;

    return std::sqrt (sum / (double) (to - from));
}

} // namespace

TEST (FxSlotLifecycle, PrepareSizesBuffersAndResetKeepsGeneratorAndSizes)
{
    EXPECT_EQ (fxSlotBufferLength (48000.0), 76816);
    EXPECT_EQ (fxSlotBufferLength (44100.0), 70576);
    EXPECT_EQ (fxSlotBufferLength (4000.0), 8192);

    const auto valuesOf = [] (const FxSlotRunState& state)
    {
        std::vector<float> values;
        forEachEffectStateValue (state, [&values] (float v)
            { values.push_back (v); });
        return values;
    };
    const FxSlotRunState fresh;
    const auto freshValues = valuesOf (fresh);
    EXPECT_EQ (fresh.microChop.gateEnv, 1.0f);
    EXPECT_EQ (fresh.pulseGate.gateEnv, 1.0f);
    EXPECT_EQ (fresh.crystals.grainPhase2, 0.5f);
    EXPECT_EQ (fresh.stutterGlitch.repeatLength, 2048);

    auto s = preparedSlot();
    ASSERT_EQ (s.bufferLength, 76816);
    ASSERT_EQ (s.bufferL.size(), 76816u);
    ASSERT_EQ (s.bufferR.size(), 76816u);
    EXPECT_EQ (valuesOf (s), freshValues);
    EXPECT_EQ (s.seed, 0x5a17c321u);

    // Play every type so that each one's states move, then reset.
    const auto noise = loudNoise (20000);
    for (int type = 1; type <= 13; ++type)
        render (s, fxSlot (type, 1.0f, 0.5f, 1.0f), noise);

    const auto seedBefore = s.seed;
    ASSERT_NE (seedBefore, 0x5a17c321u);
    ASSERT_NE (valuesOf (s), freshValues);
    ASSERT_NE (s.clickCrush.counter, 0u);
    resetFxSlot (s);

    EXPECT_EQ (s.seed, seedBefore);
    EXPECT_EQ (s.bufferLength, 76816);
    EXPECT_TRUE (std::all_of (s.bufferL.begin(), s.bufferL.end(), [] (float v)
        { return v == 0.0f; }));
    EXPECT_TRUE (std::all_of (s.bufferR.begin(), s.bufferR.end(), [] (float v)
        { return v == 0.0f; }));
    EXPECT_EQ (s.writeIndex, 0);
    EXPECT_EQ (valuesOf (s), freshValues) << "every effect's own state is fresh";
    EXPECT_EQ (s.clickCrush.counter, 0u);
    EXPECT_EQ (s.clickCrush.dropout, 0);
    EXPECT_FALSE (s.microChop.active);
    EXPECT_FALSE (s.stutterGlitch.repeating);
    EXPECT_EQ (s.stutterGlitch.repeatLength, 2048);
}

TEST (FxSlotProcessing, UnpreparedUnknownOrZeroMixSlotsPassTheSampleUnchanged)
{
    const auto noise = loudNoise (3000);

    auto expectUnchanged = [&noise] (FxSlotState& s, const FxSlot& slot, const char* what)
    {
        const auto out = render (s, slot, noise);

        for (size_t i = 0; i < noise.size(); ++i)
        {
            ASSERT_TRUE (sameBits (out[i].l, noise[i].l) && sameBits (out[i].r, noise[i].r))
                << what << " type " << slot.type << " sample " << i;
        }
    };

    FxSlotState unprepared;
    expectUnchanged (unprepared, fxSlot (5, 0.5f, 0.5f, 0.5f), "unprepared");

    for (int type : { 0, 14, -1, 1000 })
    {
        auto s = preparedSlot();
        expectUnchanged (s, fxSlot (type, 0.5f, 0.5f, 0.5f), "unknown");
    }

    for (int type = 1; type <= 13; ++type)
    {
        auto s = preparedSlot();
        expectUnchanged (s, fxSlot (type, 0.7f, 0.7f, 0.7f, 0.0f), "mix 0");
    }
}

TEST (FxSlotProcessing, EveryTypeStaysFiniteAndBoundedAtParameterExtremes)
{
    struct Setting
    {
        float p1, p2, p3;
    };
    struct Run
    {
        float sampleRate;
        double tempo;
    };

    const auto noise = loudNoise (48000);

    for (const Run run : { Run { 48000.0f, 120.0 }, Run { 22050.0f, 800.0 }, Run { 96000.0f, 10.0 } })
    {
        for (int type = 1; type <= 13; ++type)
        {
            for (const Setting p : { Setting { 0, 0, 0 }, Setting { 1, 1, 1 }, Setting { 1, 0, 1 }, Setting { 0, 1, 0 } })
            {
                auto s = preparedSlot (run.sampleRate);
                const auto out = render (s, fxSlot (type, p.p1, p.p2, p.p3), noise, run.tempo, {}, run.sampleRate);
                float peak = 0.0f;

                for (const auto& f : out)
                {
                    ASSERT_TRUE (std::isfinite (f.l) && std::isfinite (f.r)) << "type " << type;
                    peak = std::max ({ peak, std::abs (f.l), std::abs (f.r) });
                }

                // The input peaks at 3 (a crusher dropout may add a little click); nothing may build up.
                EXPECT_LT (peak, 3.5f) << "type " << type << " p " << p.p1 << p.p2 << p.p3 << " sr " << run.sampleRate;
                EXPECT_TRUE (slotStateIsFinite (s));
            }
        }
    }
}

TEST (FxSlotProcessing, SilenceInGivesSilenceOut)
{
    // Full parameters, so TRANSIENT SNAP has its largest bias; only the crusher's and the tape's
    // crackle (p3) is meant to sound on its own, so theirs is off.
    const std::vector<Frame> silence (48000, { 0.0f, 0.0f });

    for (int type = 1; type <= 13; ++type)
    {
        const float p3 = type == 3 || type == 8 ? 0.0f : 1.0f;
        auto s = preparedSlot();
        const auto out = render (s, fxSlot (type, 1.0f, 1.0f, p3), silence);

        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_TRUE (out[i].l == 0.0f && out[i].r == 0.0f) << "type " << type << " sample " << i << ": " << out[i].l << ", " << out[i].r;
    }
}

TEST (FxSlotProcessing, DamagedParametersActLikeTheirLimits)
{
    const auto noise = loudNoise (6000);
    GlobalParams damagedKey;
    damagedKey.keyRoot = std::numeric_limits<int>::max();
    damagedKey.scale = -7;

    for (int type = 1; type <= 13; ++type)
    {
        auto a = preparedSlot();
        auto b = preparedSlot();
        const auto damaged = render (a, fxSlot (type, -3.0f, 7.0f, notANumber, 5.0f), noise, 120.0, damagedKey);
        const auto limited = render (b, fxSlot (type, 0.0f, 1.0f, 0.0f, 1.0f), noise, 120.0, damagedKey);

        for (size_t i = 0; i < noise.size(); ++i)
        {
            ASSERT_TRUE (std::isfinite (damaged[i].l) && std::isfinite (damaged[i].r)) << "type " << type;
            ASSERT_TRUE (sameBits (damaged[i].l, limited[i].l) && sameBits (damaged[i].r, limited[i].r))
                << "type " << type << " sample " << i;
        }
    }

    // A NaN tempo runs at the slowest tempo instead of stopping the clock.
    auto a = preparedSlot();
    auto b = preparedSlot();
    const auto nanTempo = render (a, fxSlot (4, 1.0f, 1.0f, 0.0f), noise, (double) notANumber);
    const auto slowest = render (b, fxSlot (4, 1.0f, 1.0f, 0.0f), noise, 10.0);

    for (size_t i = 0; i < noise.size(); ++i)
        ASSERT_TRUE (sameBits (nanTempo[i].l, slowest[i].l)) << i;
}

TEST (FxSlotProcessing, GatesFollowTheTempo)
{
    struct Case
    {
        int type;
        float p1;
        double tempo;
        double expectedPeriod; // samples between gate openings
    };

    // 120 BPM at 48 kHz is 24000 samples a beat.
    const Case cases[] {
        { 4, 0.0f, 120.0, 24000.0 }, // PULSE GATE: one pulse per beat
        { 4, 0.0f, 240.0, 12000.0 },
        { 4, 1.0f, 120.0, 3000.0 }, // eight pulses per beat
        { 4, 0.5f, 120.0, 8000.0 }, // three
        { 1, 0.0f, 120.0, 24000.0 }, // MICRO CHOP: one chop per beat
        { 1, 0.4f, 100.0, 28800.0 / 4.0 }, // four chops per beat at 100 BPM
    };

    const std::vector<Frame> ones (120000, { 1.0f, 1.0f });

    for (const auto& c : cases)
    {
        auto s = preparedSlot();
        // p3 = 0: no swing, and the chop never reverses, so the output is the gate itself.
        const auto out = render (s, fxSlot (c.type, c.p1, 0.5f, 0.0f), ones, c.tempo);
        std::vector<size_t> openings;

        for (size_t i = 1; i < out.size(); ++i)
        {
            ASSERT_GE (out[i].l, 0.0f);
            ASSERT_LE (out[i].l, 1.0f);

            if (out[i - 1].l < 0.5f && out[i].l >= 0.5f)
                openings.push_back (i);
        }

        ASSERT_GE (openings.size(), 3u) << "type " << c.type << " p1 " << c.p1;

        for (size_t i = 1; i < openings.size(); ++i)
            EXPECT_NEAR ((double) (openings[i] - openings[i - 1]), c.expectedPeriod, 1.0) << "type " << c.type << " p1 " << c.p1;
    }
}

TEST (FxSlotProcessing, MicroChopReversesOnlyWhenAskedTo)
{
    // A slowly falling input: any sample read from the past is larger than the present one.
    std::vector<Frame> falling;
    for (int n = 0; n < 96000; ++n)
        falling.push_back ({ 1.0f - (float) n * 5.0e-6f, 1.0f - (float) n * 5.0e-6f });

    auto maxRatio = [&falling] (float p3)
    {
        auto s = preparedSlot();
        const auto out = render (s, fxSlot (1, 0.8f, 1.0f, p3), falling);
        float ratio = 0.0f;

        for (size_t i = 0; i < out.size(); ++i)
            ratio = std::max (ratio, out[i].l / falling[i].l);

        return ratio;
    };

    EXPECT_LE (maxRatio (0.0f), 1.0f);
    EXPECT_GT (maxRatio (1.0f), 1.001f);
}

TEST (FxSlotProcessing, StutterRepeatsTwoToSixTimesAndFadesIn)
{
    const auto noise = loudNoise (480000);

    {
        auto s = preparedSlot();
        const auto out = render (s, fxSlot (2, 0.0f, 0.5f, 0.5f), noise);

        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ (out[i].l, noise[i].l) << "p1 = 0 never repeats";
    }

    auto s = preparedSlot();
    const auto slot = fxSlot (2, 1.0f, 0.5f, 0.5f);
    int repeats = 0;
    bool wasRepeating = false;
    int lastTotal = 0;

    for (auto f : noise)
    {
        processFxSlot (s, f.l, f.r, slot, 120.0, {}, rate48k);

        if (s.stutterGlitch.repeating && ! wasRepeating)
        {
            ++repeats;
            EXPECT_GE (s.stutterGlitch.repeatTotal, 2);
            EXPECT_LE (s.stutterGlitch.repeatTotal, 6);
            EXPECT_EQ (f.l, 0.0f) << "a repeat starts faded out";
            lastTotal = s.stutterGlitch.repeatTotal;
        }

        if (! s.stutterGlitch.repeating && wasRepeating)
        {
            EXPECT_EQ (s.stutterGlitch.repeatCount, lastTotal);
        }

        wasRepeating = s.stutterGlitch.repeating;
    }

    EXPECT_GE (repeats, 5);
}

TEST (FxSlotProcessing, RepeatsAndChopsNeverReadAudioWrittenAfterTheirCapture)
{
    // The input is the sample's own index, so a read of the captured past gives at most the index
    // of the capture; anything larger was written later, over the captured region. At these slow
    // tempos the repeats and chops last long enough for the write head to come round to them.
    struct Case
    {
        const char* what;
        int type;
        double tempo;
        float p1, p2, p3;
    };
    const Case cases[] {
        { "STUTTER GLITCH", 2, 60.0, 1.0f, 1.0f, 0.0f },
        { "MICRO CHOP", 1, 20.0, 0.0f, 1.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        auto s = preparedSlot();
        const auto slot = fxSlot (c.type, c.p1, c.p2, c.p3);
        std::int64_t capture = -1;
        int captures = 0;
        bool wasReading = false;
        int lastStart = -1;

        for (std::int64_t n = 0; n < 6000000; ++n)
        {
            float l = (float) n, r = (float) n;
            processFxSlot (s, l, r, slot, c.tempo, {}, rate48k);
            const bool reading = c.type == 2 ? s.stutterGlitch.repeating : s.microChop.active;
            const int readStart = c.type == 2 ? s.stutterGlitch.readStart : s.microChop.readStart;

            if (reading && (! wasReading || readStart != lastStart))
            {
                capture = n;
                ++captures;
            }
            wasReading = reading;
            lastStart = readStart;

            if (reading)
            {
                ASSERT_LE (l, (float) (capture + 1)) << c.what << ": sample " << n << " of the repeat captured at " << capture;
            }
        }

        EXPECT_GE (captures, 20) << c.what;
    }
}

TEST (FxSlotProcessing, CrusherHoldsAndQuantisesAcrossCounterWraps)
{
    // p1 = 0.25 holds every third sample; the counter is started just before where 32-bit
    // counters (signed or unsigned) would wrap and break the hold rhythm.
    for (const std::uint64_t start : { (std::uint64_t) INT32_MAX - 5, (std::uint64_t) UINT32_MAX - 5 })
    {
        auto s = preparedSlot();
        s.clickCrush.counter = start;
        std::vector<Frame> ramp;

        for (int n = 0; n < 30; ++n)
            ramp.push_back ({ 0.01f * (float) (n + 1), 0.0f });

        const auto slot = fxSlot (3, 0.25f, 0.0f, 0.0f);
        float previousHeld = laneOf (s.clickCrush.held, 0);

        for (size_t i = 0; i < ramp.size(); ++i)
        {
            auto f = ramp[i];
            processFxSlot (s, f.l, f.r, slot, 120.0, {}, rate48k);
            const bool holdsNew = (start + i) % 3 == 0;
            EXPECT_EQ (laneOf (s.clickCrush.held, 0) != previousHeld, holdsNew) << "start " << start << " sample " << i;
            previousHeld = laneOf (s.clickCrush.held, 0);
        }
    }

    // Every sample held (p1 = 0) at 2048 steps (p2 = 0): rounded as std::round does, halves away
    // from zero and the sign of a zero kept, on both channels.
    {
        auto s = preparedSlot();
        const auto slot = fxSlot (3, 0.0f, 0.0f, 0.0f);

        for (const float scaled : { 2.5f, -2.5f, 3.5f, -0.5f, 0.5f, -0.3f, 0.49999997f, -1.7f, 5000000.5f, 1.0e7f + 1.0f, -0.0f })
        {
            float l = scaled / 2048.0f, r = -scaled / 2048.0f;
            const float expectedL = std::round (2048.0f * l) / 2048.0f, expectedR = std::round (2048.0f * r) / 2048.0f;
            processFxSlot (s, l, r, slot, 120.0, {}, rate48k);
            EXPECT_TRUE (sameBits (laneOf (s.clickCrush.held, 0), expectedL)) << scaled;
            EXPECT_TRUE (sameBits (laneOf (s.clickCrush.held, 1), expectedR)) << scaled;
        }
    }

    // p2 = 1 keeps 2^2.5 steps per unit.
    auto s = preparedSlot();
    const auto out = render (s, fxSlot (3, 0.0f, 1.0f, 0.0f), sine (300.0, 2000));
    const float steps = std::exp2 (2.5f);

    for (const auto& f : out)
        EXPECT_NEAR (f.l * steps, std::round (f.l * steps), 1.0e-4f);
}

TEST (FxSlotProcessing, BounceDelayTapsCloseInAfterTheSetTime)
{
    // p1 = 0.5: 180 ms, 8640 samples; p2 = 0: each gap is 0.78 of the one before; p3 = 0: no feedback.
    auto s = preparedSlot();
    const auto out = render (s, fxSlot (5, 0.5f, 0.0f, 0.0f), impulse (48000));
    const double d = 0.18 * 48000.0;
    const double h = 0.78;

    auto firstAbove = [&out] (bool left, size_t from)
    {
        for (size_t i = from; i < out.size(); ++i)
            if (std::abs (left ? out[i].l : out[i].r) > 1.0e-3f)
                return (double) i;
        return -1.0;
    };

    EXPECT_NEAR (firstAbove (true, 1), d, 1.0);
    EXPECT_NEAR (out[8640].l, 0.55f * Dsp::sc (1.0f), 0.01f); // the line stores the soft-clipped input
    EXPECT_NEAR (firstAbove (false, 1), (1 + h) * d, 1.0);
    EXPECT_NEAR (firstAbove (true, 9000), (1 + h + h * h) * d, 1.0);
    EXPECT_NEAR (firstAbove (false, 16000), (1 + h + h * h + h * h * h) * d, 1.0);

    // Nothing comes back after the fourth tap without feedback, and with feedback it does.
    EXPECT_LT (firstAbove (true, 21000), 0.0);
    auto fed = preparedSlot();
    const auto echoes = render (fed, fxSlot (5, 0.5f, 0.0f, 1.0f), impulse (48000));
    EXPECT_GT (rmsLeft (echoes, 21000, 48000), 1.0e-3);
}

TEST (FxSlotProcessing, CombResonatorTunesToTheKey)
{
    struct Case
    {
        float p1;
        int keyRoot;
        bool keyLock;
        int scale;
        double note;
    };

    const Case cases[] {
        { 0.0f, 2, true, 1, 38.0 }, // key root + 36: 73.4 Hz
        { 1.0f, 2, true, 1, 62.0 }, // two octaves up
        { 1.0f / 24.0f, 2, false, 1, 39.0 }, // a semitone up, unlocked
        { 1.0f / 24.0f, 2, true, 1, 38.0 }, // D sharp is not in D minor: the lower neighbour wins
        { 1.0f / 24.0f, 2, true, 0, 39.0 }, // chromatic keeps it
        { 0.0f, 11, false, 1, 47.0 },
    };

    for (const auto& c : cases)
    {
        GlobalParams globals;
        globals.keyRoot = c.keyRoot;
        globals.keyLock = c.keyLock;
        globals.scale = c.scale;

        auto s = preparedSlot();
        const auto out = render (s, fxSlot (6, c.p1, 0.0f, 0.0f), impulse (4000), 120.0, globals);
        const double f = 440.0 * std::pow (2.0, (c.note - 69.0) / 12.0);

        auto firstAbove = [&out] (bool left)
        {
            for (size_t i = 1; i < out.size(); ++i)
                if (std::abs (left ? out[i].l : out[i].r) > 0.05f)
                    return (double) i;
            return -1.0;
        };

        EXPECT_NEAR (firstAbove (true), 48000.0 / f, 1.0) << "note " << c.note;
        EXPECT_NEAR (firstAbove (false), 48000.0 / (1.4983 * f), 1.0) << "note " << c.note << ", right a fifth above";
    }

    // Key lock's scale snap, as the voices use it.
    EXPECT_EQ (Dsp::keyLockNote (63, 1, 2), 62);
    EXPECT_EQ (Dsp::keyLockNote (63, 0, 2), 63);
    EXPECT_EQ (Dsp::keyLockNote (61, 6, 2), 60); // pentatonic: 60 and 62 are both a semitone away
    EXPECT_EQ (Dsp::keyLockNote (130, 2, 0), 108);
    EXPECT_EQ (Dsp::keyLockNote (-40, 2, -3), 24);
}

TEST (FxSlotProcessing, StepFilterLowPassesAndStepsItsCutoff)
{
    const double inputRms = 0.2 / std::sqrt (2.0);

    auto render7 = [] (double hz, float p1, float p3, int length)
    {
        auto s = preparedSlot();
        return render (s, fxSlot (7, p1, 0.0f, p3), sine (hz, length, 0.2f));
    };

    // p3 = 0 holds the cutoff at 160 * 45^0.55, about 1.3 kHz.
    EXPECT_GT (rmsLeft (render7 (100.0, 0.0f, 0.0f, 24000), 2000, 24000) / inputRms, 0.9);
    EXPECT_LT (rmsLeft (render7 (10000.0, 0.0f, 0.0f, 24000), 2000, 24000) / inputRms, 0.05);

    // p3 = 1 and p1 = 0.6 step the cutoff four times a beat (every 6000 samples at 120 BPM): a
    // 2 kHz tone comes and goes with the steps.
    const auto stepped = render7 (2000.0, 0.6f, 1.0f, 48000);
    double loudest = 0.0, quietest = 1.0e9;

    for (size_t step = 0; step < 8; ++step)
    {
        const double v = rmsLeft (stepped, step * 6000 + 1000, step * 6000 + 5500);
        loudest = std::max (loudest, v);
        quietest = std::min (quietest, v);
    }

    EXPECT_GT (loudest / quietest, 5.0);
}

TEST (FxSlotProcessing, CrystalsShiftsPitchByTheChosenInterval)
{
    struct Case
    {
        float p1;
        double ratio;
    };

    for (const Case c : { Case { 0.1f, 1.498 }, Case { 0.5f, 2.0 }, Case { 0.9f, 0.5 } })
    {
        auto s = preparedSlot();
        const auto out = render (s, fxSlot (9, c.p1, 1.0f, 0.0f), sine (300.0, 48000));
        int crossings = 0;

        for (size_t i = 8001; i < out.size(); ++i)
            if (out[i - 1].l < 0.0f && out[i].l >= 0.0f)
                ++crossings;

        EXPECT_NEAR (crossings / 300.0 * (48000.0 / 40000.0), c.ratio, 0.1 * c.ratio) << "p1 " << c.p1;
    }
}

namespace
{
/** Parameters, key, scale and tempo for the frame at index i: they move every 512 frames, as a
    block's records do. */
struct MovingSettings
{
    FxSlot slot;
    GlobalParams globals;
    double tempo;
};

MovingSettings movingSettings (int type, size_t i)
{
    const auto block = (float) (i / 512);
    MovingSettings m { fxSlot (type, std::fmod (0.37f * block, 1.0f), std::fmod (0.53f * block, 1.0f), std::fmod (0.71f * block, 1.0f), 0.8f), {}, 90.0 + block };
    m.globals.keyRoot = (int) block % 12;
    m.globals.scale = (int) block % 8;
    m.globals.keyLock = ((int) block % 3) != 0;
    return m;
}
} // namespace

TEST (FxSlotProcessing, PlansMatchFreshOnes)
{
    // Each effect keeps what it derives from its parameters between frames; making that afresh on
    // every frame must give the same bits while parameters, key and tempo move.
    const auto noise = loudNoise (24000);

    for (int type = 1; type <= 13; ++type)
    {
        auto kept = preparedSlot();
        auto fresh = preparedSlot();

        for (size_t i = 0; i < noise.size(); ++i)
        {
            const auto m = movingSettings (type, i);
            auto a = noise[i];
            auto b = noise[i];
            processFxSlot (kept, a.l, a.r, m.slot, m.tempo, m.globals, rate48k);
            fresh.plan.valid = false;
            processFxSlot (fresh, b.l, b.r, m.slot, m.tempo, m.globals, rate48k);
            ASSERT_TRUE (sameBits (a.l, b.l) && sameBits (a.r, b.r)) << "type " << type << " sample " << i;
        }
    }
}

TEST (FxSlotProcessing, BlocksGiveTheSameBitsAsSingleFrames)
{
    // Blocks of every length up to past the rack's chunk, with the parameters moving between them;
    // in a short line too, where the longer reads are held to its end.
    const auto noise = loudNoise (30000);

    for (const int lineLength : { fxSlotBufferLength (rate48k), 600 })
        for (int type = 1; type <= 13; ++type)
        {
            FxSlotState single, blocked;
            prepareFxSlot (single, lineLength);
            prepareFxSlot (blocked, lineLength);
            std::vector<float> left, right;

            for (size_t start = 0, length = 1; start < noise.size(); start += length, length = length % 97 + 1)
            {
                const size_t n = std::min (length, noise.size() - start);
                const auto m = movingSettings (type, start);
                left.resize (n);
                right.resize (n);

                for (size_t i = 0; i < n; ++i)
                {
                    left[i] = noise[start + i].l;
                    right[i] = noise[start + i].r;
                }

                processFxSlotBlock (blocked, left.data(), right.data(), (int) n, m.slot, m.tempo, m.globals, rate48k);

                for (size_t i = 0; i < n; ++i)
                {
                    auto f = noise[start + i];
                    processFxSlot (single, f.l, f.r, m.slot, m.tempo, m.globals, rate48k);
                    ASSERT_TRUE (sameBits (f.l, left[i]) && sameBits (f.r, right[i]))
                        << "type " << type << " line " << lineLength << " sample " << start + i;
                }
            }
        }
}

TEST (FxSlotProcessing, ABlockClearsTheSlotAtAFrameThatGoesWrong)
{
    // A broken line value reaches the output at once. The block clears the slot at that frame and
    // goes on as a slot reset there would, its modulation starting again from the reset phases: the
    // same bits as frame by frame with a reset at that frame.
    const auto noise = loudNoise (300);

    for (const int type : { 8, 9, 11, 12 })
    {
        auto s = preparedSlot();
        const auto slot = fxSlot (type, 0.6f, 0.5f, 0.5f);
        std::vector<float> left (300), right (300);

        for (size_t i = 0; i < noise.size(); ++i)
        {
            left[i] = noise[i].l;
            right[i] = noise[i].r;
        }

        processFxSlotBlock (s, left.data(), right.data(), 100, slot, 120.0, {}, rate48k);
        std::fill (s.bufferL.begin(), s.bufferL.end(), notANumber);
        auto reference = s;
        processFxSlotBlock (s, left.data() + 100, right.data() + 100, 200, slot, 120.0, {}, rate48k);

        bool wentWrong = false;

        for (size_t i = 100; i < 300; ++i)
        {
            auto f = noise[i];
            processFxSlot (reference, f.l, f.r, slot, 120.0, {}, rate48k);

            if (! std::isfinite (f.l + f.r))
            {
                resetFxSlot (reference);
                f = { 0.0f, 0.0f };
                wentWrong = true;
            }

            ASSERT_TRUE (sameBits (f.l, left[i]) && sameBits (f.r, right[i])) << "type " << type << " sample " << i;
        }

        EXPECT_TRUE (wentWrong) << "type " << type;
        EXPECT_TRUE (std::all_of (s.bufferL.begin(), s.bufferL.end(), [] (float v)
            { return std::isfinite (v); }));
        EXPECT_TRUE (slotStateIsFinite (s));
    }
}

TEST (FxSlotProcessing, ASlotRestsThroughSilenceAndTakesUpWhereItWouldHaveBeen)
{
    // Sound, ten seconds of silence, sound again, in blocks: against the same slot run frame by
    // frame (which never rests) the output stays within 200 dB under full scale, the phases and
    // clocks keep their bits, and by the end of the silence the slot rests with silent states.
    struct Case
    {
        int type;
        float p3;
    };

    const int sound = 20000, silence = 480000;
    std::vector<Frame> input = loudNoise (sound);
    input.resize ((size_t) (sound + silence), { 0.0f, 0.0f });
    const auto again = loudNoise (4000);
    input.insert (input.end(), again.begin(), again.end());

    for (const Case c : { Case { 5, 0.5f }, Case { 6, 0.5f }, Case { 7, 0.5f }, Case { 8, 0.0f }, Case { 9, 0.5f }, Case { 10, 0.5f }, Case { 11, 0.5f }, Case { 12, 0.5f }, Case { 13, 0.5f } })
    {
        const auto slot = fxSlot (c.type, 0.6f, 0.5f, c.p3, 0.8f);
        auto exact = preparedSlot();
        auto resting = preparedSlot();
        std::vector<float> left, right;

        for (size_t start = 0; start < input.size(); start += 64)
        {
            const size_t n = std::min<size_t> (64, input.size() - start);
            left.resize (n);
            right.resize (n);

            for (size_t i = 0; i < n; ++i)
            {
                left[i] = input[start + i].l;
                right[i] = input[start + i].r;
            }

            processFxSlotBlock (resting, left.data(), right.data(), (int) n, slot, 120.0, {}, rate48k);

            for (size_t i = 0; i < n; ++i)
            {
                auto f = input[start + i];
                processFxSlot (exact, f.l, f.r, slot, 120.0, {}, rate48k);
                ASSERT_NEAR (f.l, left[i], 1.0e-10f) << "type " << c.type << " sample " << start + i;
                ASSERT_NEAR (f.r, right[i], 1.0e-10f) << "type " << c.type << " sample " << start + i;
            }

            if (start + n == (size_t) (sound + silence))
            {
                const auto& r = resting;
                const float filters[] { laneOf (r.combResonator.damp, 0), laneOf (r.combResonator.damp, 1), laneOf (r.stepFilter.low1, 0), laneOf (r.stepFilter.low2, 1), laneOf (r.wornTape.tone, 0), laneOf (r.wornTape.tone, 1), laneOf (r.prismPhaser.feedback, 0), laneOf (r.prismPhaser.allpass[3], 1), laneOf (r.noirSpace.damp, 0), laneOf (r.noirSpace.damp, 3), r.transientSnap.fast, r.transientSnap.slow };
                EXPECT_TRUE (std::all_of (std::begin (filters), std::end (filters), [] (float v)
                    { return v == 0.0f; }))
                    << "type " << c.type << " has not come to rest";

                // A resting slot writes silence: a line that has rested through its whole length is clear.
                EXPECT_TRUE (std::all_of (resting.bufferL.begin(), resting.bufferL.end(), [] (float v)
                    { return v == 0.0f; }))
                    << "type " << c.type << " has not rested through its line";
            }
        }

        const auto phases = [] (const FxSlotRunState& s)
        {
            return std::vector<double> { s.wornTape.modPhase, s.prismPhaser.modPhase, s.dopplerOrbit.modPhase, s.noirSpace.modPhase, s.stepFilter.clock, (double) s.crystals.grainPhase };
        };
        EXPECT_EQ (phases (exact), phases (resting)) << "type " << c.type;
        EXPECT_EQ (exact.writeIndex, resting.writeIndex) << "type " << c.type;
    }
}

TEST (FxSlotProcessing, CrackleAndClockedEffectsKeepPlayingThroughSilence)
{
    // The tape's crackle and the crusher's clicks sound on silence; the chopper's and the gate's
    // clocks move on. None of them may rest, so block and frame runs agree to the bit.
    const std::vector<Frame> silence (200000, { 0.0f, 0.0f });

    for (int type : { 1, 2, 3, 4, 8 })
    {
        const auto slot = fxSlot (type, 0.6f, 0.5f, 0.9f, 0.8f);
        auto single = preparedSlot();
        auto blocked = preparedSlot();
        std::vector<float> left (64), right (64);
        bool sounded = false;

        for (size_t start = 0; start < silence.size(); start += 64)
        {
            std::fill (left.begin(), left.end(), 0.0f);
            std::fill (right.begin(), right.end(), 0.0f);
            processFxSlotBlock (blocked, left.data(), right.data(), 64, slot, 120.0, {}, rate48k);

            for (size_t i = 0; i < 64; ++i)
            {
                auto f = silence[start + i];
                processFxSlot (single, f.l, f.r, slot, 120.0, {}, rate48k);
                ASSERT_TRUE (sameBits (f.l, left[i]) && sameBits (f.r, right[i])) << "type " << type << " sample " << start + i;
                sounded = sounded || f.l != 0.0f;
            }
        }

        EXPECT_EQ (sounded, type == 3 || type == 8) << "type " << type;
        EXPECT_EQ (single.seed, blocked.seed) << "type " << type;
    }
}
