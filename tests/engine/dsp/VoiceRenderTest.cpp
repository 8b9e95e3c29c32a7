#include "VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

using namespace Brasmote;
using namespace VoiceTests;

namespace
{
constexpr float softClipBound = 172.0f / 171.0f;

struct FamilyModel
{
    int role;
    int model;
};

std::vector<FamilyModel> everyModel()
{
    std::vector<FamilyModel> all;

    for (int role = 0; role < 6; ++role)
        for (int model = 0; model < (role == 3 ? 8 : 6); ++model)
            all.push_back ({ role, model });

    return all;
}

std::string nameOf (const FamilyModel& fm)
{
    return "family " + std::to_string (fm.role) + " model " + std::to_string (fm.model);
}
} // namespace

TEST (VoiceRender, EveryModelAtKnobExtremesStaysFiniteAndWithinTheSoftClip)
{
    // Each knob and the morph point at an end of its range, in combinations picked by a fixed
    // generator, plus all-minimum and all-maximum; full drift pushes the humanised values into
    // their clamps.
    struct Corner
    {
        float material, tension, decay, tone, pitch, tightness, signal, warp;
        bool keyLock;
    };

    std::vector<Corner> corners { { 0, 0, 0, 0, -24, 0, 0, 0, true }, { 1, 1, 1, 1, 24, 1, 1, 1, false } };
    Dsp::Lcg pick { 0x5eed };
    const float morphs[4][2] { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 0.5f, 0.5f } };

    for (int i = 0; i < 8; ++i)
    {
        auto bit = [&pick]()
        { return pick.unit24() < 0.5f ? 0.0f : 1.0f; };
        const auto& morph = morphs[i % 4];
        corners.push_back ({ bit(), bit(), bit(), bit(), bit() * 48.0f - 24.0f, bit(), morph[0], morph[1], i % 3 != 0 });
    }

    for (const auto& fm : everyModel())
    {
        for (const auto& c : corners)
        {
            VoiceParams v;
            v.role = fm.role;
            v.model = fm.model;
            v.material = c.material;
            v.tension = c.tension;
            v.decay = c.decay;
            v.tone = c.tone;
            v.pitch = c.pitch;
            v.drift = 1.0f;

            GlobalParams g;
            g.globalDrift = 1.0f;
            g.tightness = c.tightness;
            g.globalSignal = c.signal;
            g.globalAlien = c.warp;
            g.keyLock = c.keyLock;

            auto slot = triggeredSlot (v, g);
            const int maxAge = slot->maxAge;
            const auto out = renderUntilEnd (*slot, 48000.0);

            ASSERT_LE ((int) out.size(), maxAge) << nameOf (fm);
            float worst = 0.0f;

            for (float y : out)
            {
                ASSERT_TRUE (std::isfinite (y)) << nameOf (fm);
                worst = std::max (worst, std::abs (y));
            }

            EXPECT_LE (worst, softClipBound) << nameOf (fm);
            EXPECT_GT (worst, 1.0e-3f) << nameOf (fm) << " stays silent";
        }
    }
}

TEST (VoiceRender, DamagedFamilyAndModelFallToTheDefaultBranches)
{
    // Out-of-range roles are silent cores under the signal layer; out-of-range models clamp.
    const FamilyModel damaged[] { { 6, 0 }, { -1, 3 }, { 99, -7 }, { 3, 12 }, { 0, -4 }, { 5, 40 } };

    for (const auto& fm : damaged)
    {
        VoiceParams v = steadyVoice (fm.role, fm.model);
        GlobalParams g = steadyGlobals();
        g.scale = 31;
        g.keyRoot = -5;

        auto slot = triggeredSlot (v, g);
        EXPECT_GE (slot->model, 0);
        EXPECT_LE (slot->model, fm.role == 3 ? 7 : 5);

        const auto out = renderUntilEnd (*slot, 48000.0);
        ASSERT_FALSE (out.empty());

        for (float y : out)
            ASSERT_TRUE (std::isfinite (y) && std::abs (y) <= softClipBound) << nameOf (fm);
    }

    // A role outside the families plays its base note 60, which D minor keeps.
    auto slot = triggeredSlot (steadyVoice (6, 0), steadyGlobals());
    EXPECT_NEAR (slot->frequency, 261.6256f, 0.01f);
}

TEST (VoiceRender, HitsEndAtTheirAgeLimitOrWhenQuietAfterTheFirst1200Samples)
{
    // A sustained test tone rings until its age limit cuts it; a short click falls quiet and ends early.
    VoiceParams tone = steadyVoice (3, 7);
    tone.decay = 1.0f;
    GlobalParams longGlobals = steadyGlobals();
    longGlobals.tightness = 1.0f;

    auto longSlot = triggeredSlot (tone, longGlobals);
    const int maxAge = longSlot->maxAge;
    EXPECT_NEAR (maxAge, 3.6 * 48000.0, 1.0);
    EXPECT_EQ (renderUntilEnd (*longSlot, 48000.0).size(), (size_t) maxAge);

    VoiceParams click = steadyVoice (2, 5);
    click.decay = 1.0f;
    GlobalParams dry = steadyGlobals();
    dry.globalSignal = 1.0f;
    dry.globalAlien = 0.0f;
    auto clickSlot = triggeredSlot (click, dry);
    const auto out = renderUntilEnd (*clickSlot, 48000.0);
    EXPECT_GT (out.size(), 1200u);
    EXPECT_LT ((int) out.size(), clickSlot->maxAge);
    EXPECT_EQ (clickSlot->peak, 0.0f);
}

TEST (VoiceRender, HeartbeatKeepsSoundingThroughThePauseToItsSecondBeat)
{
    // The pause between the two beats is silent (no foley, no warp): the quiet-end test must wait
    // for the second beat, and the age limit must not cut it at the shortest decays either.
    struct Case
    {
        double rate;
        float velocity, tension, decay, tightness;
    };

    const Case cases[] {
        { 48000.0, 0.05f, 0.0f, 0.0f, 0.5f },
        { 96000.0, 1.0f, 0.0f, 0.0f, 0.5f },
        { 192000.0, 0.3f, 0.2f, 0.1f, 0.3f },
        { 48000.0, 1.0f, 0.37f, 0.0f, 0.0f }, // the second beat ends after the plain age limit
    };

    for (const auto& c : cases)
    {
        VoiceParams v = steadyVoice (3, 6);
        v.material = 0.6f;
        v.tension = c.tension;
        v.decay = c.decay;
        GlobalParams g = steadyGlobals();
        g.globalSignal = 1.0f;
        g.globalAlien = 0.0f;
        g.tightness = c.tightness;

        auto slot = triggeredSlot (v, g, c.rate, c.velocity);
        const float L = std::clamp (0.38f * slot->decaySeconds, 0.018f, 0.24f);
        const double start = 0.075 * (1.0 - c.tension) + 0.045 + L;
        const size_t beatFrom = (size_t) (start * c.rate);
        const size_t beatTo = (size_t) ((start + 0.68 * L) * c.rate);

        const auto out = renderUntilEnd (*slot, c.rate);
        ASSERT_GE (out.size(), beatTo) << "rate " << c.rate;
        EXPECT_GT (rms (out, beatFrom, beatTo), 0.1 * rms (out, 0, (size_t) (L * c.rate))) << "rate " << c.rate;
        EXPECT_LT (rms (out, (size_t) (L * c.rate) + 400, beatFrom), 1.0e-4) << "the pause should be silent";
    }

    // At or below material 0.22 it beats once.
    VoiceParams once = steadyVoice (3, 6);
    once.material = 0.2f;
    once.tension = 0.0f;
    GlobalParams g = steadyGlobals();
    g.globalSignal = 1.0f;
    g.globalAlien = 0.0f;
    auto slot = triggeredSlot (once, g);
    const float L = std::clamp (0.38f * slot->decaySeconds, 0.018f, 0.24f);
    const auto out = renderUntilEnd (*slot, 48000.0);
    const double start = 0.12 + L;
    ASSERT_GT (rms (out, 0, (size_t) (L * 48000)), 0.1);
    EXPECT_LT (rms (out, (size_t) (start * 48000), (size_t) ((start + 0.68 * L) * 48000)), 1.0e-4);
}

TEST (VoiceRender, ResonatorStringsDecayAtDefaultSettings)
{
    // At the default warp the loop saturates; it must still lose energy every round trip.
    for (int model = 0; model <= 4; ++model)
    {
        VoiceParams v;
        v.role = 3;
        v.model = model;
        auto slot = triggeredSlot (v, GlobalParams {});
        const int maxAge = slot->maxAge;
        const auto out = renderUntilEnd (*slot, 48000.0);

        const size_t tenth = (size_t) maxAge / 10;
        const double early = rms (out, 0, tenth);
        const double late = rms (out, (size_t) maxAge - tenth, (size_t) maxAge);
        EXPECT_LT (late, 0.03 * early) << "model " << model;
    }
}

TEST (VoiceRender, ToneRaisesTheSpectralCentroid)
{
    // In the MASS shell models tone also brings up the low resonators, which outweighs the
    // brighter tone stage; every other model gets brighter.
    for (const auto& fm : everyModel())
    {
        if (fm.role == 0 && fm.model < 5)
            continue;

        double centroid[2] {};

        for (int i = 0; i < 2; ++i)
        {
            VoiceParams v = steadyVoice (fm.role, fm.model);
            v.tone = i == 0 ? 0.1f : 0.9f;
            v.decay = 0.7f;
            centroid[i] = spectralCentroid (renderHit (v, steadyGlobals()), 2048, 48000.0);
        }

        EXPECT_GT (centroid[1], 1.1 * centroid[0]) << nameOf (fm);
    }
}

TEST (VoiceRender, BurstsFollowEachFamilysSchedule)
{
    const double rate = 48000.0;

    // Spring tank: six bursts, each 0.76 of the one before, the first two 0.0045 s apart.
    VoiceParams spring = steadyVoice (3, 3);
    auto slot = triggeredSlot (spring, steadyGlobals(), rate);
    ASSERT_EQ (slot->burstCount, 6);
    EXPECT_EQ (slot->burstOffset[0], 0);
    EXPECT_EQ (slot->burstOffset[1], (int) (0.0045f * (float) rate));

    for (int i = 1; i < 6; ++i)
    {
        EXPECT_NEAR (slot->burstAmp[(size_t) i], slot->burstAmp[(size_t) i - 1] * 0.76f, 1.0e-6f);
        EXPECT_GT (slot->burstOffset[(size_t) i], slot->burstOffset[(size_t) i - 1]);
    }

    // Counts by family and model; SNAP's free models draw three to six.
    const struct
    {
        int role, model, low, high;
    } counts[] { { 1, 0, 3, 6 }, { 1, 3, 2, 2 }, { 1, 4, 2, 2 }, { 2, 0, 2, 2 }, { 2, 1, 1, 1 }, { 2, 2, 4, 4 }, { 2, 3, 5, 5 }, { 3, 0, 0, 0 }, { 0, 0, 0, 0 } };

    for (const auto& c : counts)
    {
        auto engine = preparedEngine (rate);
        const VoiceParams v = steadyVoice (c.role, c.model);

        for (int hit = 0; hit < 12; ++hit)
        {
            engine->triggerVoice (1, 1.0f, v, steadyGlobals(), 0.0f, 0.0f);
            const auto& s = engine->getSlot (2 + (hit % 2));
            EXPECT_GE (s.burstCount, c.low) << c.role << "/" << c.model;
            EXPECT_LE (s.burstCount, c.high) << c.role << "/" << c.model;

            for (int i = 0; i < s.burstCount; ++i)
                EXPECT_LT (s.burstOffset[(size_t) i], s.maxAge);
        }
    }
}

TEST (VoiceRender, RunsOfAnyLengthGiveTheSamplesOfOneAtATime)
{
    // Each run path carries its state (phases, the hold stage, the shared partials, the tone stage)
    // from one run to the next: runs of changing lengths must give the bits one sample at a time
    // gives. The morph points reach the foley layer, the warp layer's hold and the signal layer.
    const float morphs[3][2] { { 0.0f, 0.0f }, { 0.1f, 0.85f }, { 0.45f, 0.3f } };
    const int lengths[] { 64, 5, 17, 1, 33, 64, 2 };
    constexpr size_t limit = 20000;

    for (const auto& fm : everyModel())
    {
        for (const auto& morph : morphs)
        {
            VoiceParams v = steadyVoice (fm.role, fm.model);
            v.material = 0.7f;
            GlobalParams g = steadyGlobals();
            g.globalSignal = morph[0];
            g.globalAlien = morph[1];

            auto single = triggeredSlot (v, g);
            auto inRuns = std::make_unique<VoiceSlot> (*single);
            const auto expected = renderUntilEnd (*single, 48000.0, limit);

            std::vector<float> got;
            float run[64];

            for (size_t k = 0; inRuns->active && got.size() < expected.size(); ++k)
            {
                const int want = std::min (lengths[k % std::size (lengths)], (int) (expected.size() - got.size()));
                const int done = Dsp::renderVoiceSamples (*inRuns, 48000.0f, run, want);
                got.insert (got.end(), run, run + done);
            }

            ASSERT_EQ (got.size(), expected.size()) << nameOf (fm) << " warp " << morph[1];
            EXPECT_EQ (std::memcmp (got.data(), expected.data(), got.size() * sizeof (float)), 0) << nameOf (fm) << " warp " << morph[1];
        }
    }
}

TEST (VoiceRender, SlotsRenderedSideBySideGiveTheSamplesEachGivesAlone)
{
    // Two rumbles pair (their runs interleave); a rumble beside a string renders each alone. One
    // hit of each pair ends inside a run while the other goes on, and the warp decides whether a
    // rumble folds.
    struct Side
    {
        int role, model;
        float decay, warp;
    };
    const struct
    {
        Side a, b;
        bool pairs;
    } cases[] { { { 0, 4, 0.0f, 0.1f }, { 0, 4, 1.0f, 0.1f }, true },
        { { 0, 4, 0.8f, 0.6f }, { 0, 4, 0.3f, 0.1f }, true },
        { { 0, 4, 0.4f, 0.3f }, { 3, 0, 0.4f, 0.3f }, false } };
    const int lengths[] { 64, 7, 64, 33 };

    for (const auto& c : cases)
    {
        const auto slotOf = [] (const Side& side)
        {
            VoiceParams v = steadyVoice (side.role, side.model);
            v.decay = side.decay;
            GlobalParams g = steadyGlobals();
            g.globalAlien = side.warp;
            return triggeredSlot (v, g);
        };
        auto a = slotOf (c.a);
        auto b = slotOf (c.b);
        EXPECT_EQ (Dsp::voicePairKind (*a) != 0 && Dsp::voicePairKind (*a) == Dsp::voicePairKind (*b), c.pairs);

        auto aloneA = std::make_unique<VoiceSlot> (*a);
        auto aloneB = std::make_unique<VoiceSlot> (*b);
        std::vector<float> pairA, pairB, soloA, soloB;
        float runA[64], runB[64];

        for (size_t k = 0; (a->active || b->active) && k < 4000; ++k)
        {
            const int want = lengths[k % std::size (lengths)];
            const auto done = Dsp::renderVoiceSamplePair (*a, *b, 48000.0f, runA, runB, want);
            pairA.insert (pairA.end(), runA, runA + done.first);
            pairB.insert (pairB.end(), runB, runB + done.second);
            soloA.insert (soloA.end(), runA, runA + Dsp::renderVoiceSamples (*aloneA, 48000.0f, runA, want));
            soloB.insert (soloB.end(), runB, runB + Dsp::renderVoiceSamples (*aloneB, 48000.0f, runB, want));
        }

        EXPECT_NE (pairA.size(), pairB.size()); // one ended first
        EXPECT_EQ (pairA, soloA);
        EXPECT_EQ (pairB, soloB);
        EXPECT_FALSE (a->active || b->active);
    }
}
