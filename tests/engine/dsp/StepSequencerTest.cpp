/*
 * Drives StepSequencer block by block and checks when, how loud and at which pitch its hits come
 * out. Rig holds the sequencer with its parameters and pattern banks; a case writes steps into the
 * banks, then run advances the internal clock over many blocks, or runHost passes one block at a
 * given host position. processSequencerBlock reports each hit through a callback, and the helpers
 * turn these into Hit lists for comparison. Position, random seed and waiting hits stay in the
 * sequencer between calls, so a case that needs a fresh start builds a new Rig.
 */
#include "engine/dsp/StepSequencer.h"
#include "engine/dsp/DspCommon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace Brasmote;

namespace
{
// From run, the time counts from the start of that run call; from runHost it is the offset inside
// the single block, as the position there is given anew on each call.
struct Hit
{
    std::int64_t at; // absolute sample
    int voice;
    float velocity;
    float pitchOffset;
};

struct Rig
{
    StepSequencer seq;
    GlobalParams globals;
    std::array<PatternBank, numBanks> banks {};

    // Swing is off and nothing is thinned out by default, so steps land on the plain grid, 60 *
    // 48000 / 120 / 4 = 6000 samples apart. Cases that depend on gravity, density or another rate
    // set it themselves.
    Rig()
    {
        globals.bpm = 120.0f;
        globals.speed = 1;
        globals.gravity = 0.0f;
        globals.density = 1.0f;
        globals.activeVoiceCount = 10;
        seq.prepareSequencer (48000.0);
    }

    Step& step (int voice, int index, int bank = 0) { return banks[(size_t) bank].lanes[(size_t) voice].steps[(size_t) index]; }

    void setStep (int voice, int index, int level, int ratchet = 1, float timing = 0.0f, float probability = 1.0f, int bank = 0)
    {
        auto& s = step (voice, index, bank);
        s.level = (std::uint8_t) level;
        s.ratchet = (std::uint8_t) ratchet;
        s.timing = timing;
        s.probability = probability;
    }

    /** Runs the internal clock in blocks of blockSize for totalSamples; hits come back in absolute samples. */
    std::vector<Hit> run (int blockSize, std::int64_t totalSamples)
    {
        std::vector<Hit> hits;
        // The count begins at 0 on each call although the sequencer carries on from where it was,
        // so a second run reports times relative to itself.
        for (std::int64_t start = 0; start < totalSamples; start += blockSize)
        {
            const int n = (int) std::min<std::int64_t> (blockSize, totalSamples - start);
            auto collect = [&] (const StepTriggerEvent& e)
            {
                EXPECT_GE (e.sampleOffset, 0);
                EXPECT_LT (e.sampleOffset, n);
                hits.push_back ({ start + e.sampleOffset, e.voice, e.velocity, e.pitchOffset });
            };
            seq.processSequencerBlock (n, globals, banks, false, 0.0, false, collect);
        }
        return hits;
    }

    std::vector<Hit> runHost (int blockSize, double ppq, bool playing = true)
    {
        std::vector<Hit> hits;
        auto collect = [&] (const StepTriggerEvent& e)
        { hits.push_back ({ e.sampleOffset, e.voice, e.velocity, e.pitchOffset }); };
        seq.processSequencerBlock (blockSize, globals, banks, true, ppq, playing, collect);
        return hits;
    }
};

std::vector<std::int64_t> timesOf (const std::vector<Hit>& hits, int voice = -1)
{
    std::vector<std::int64_t> t;
    for (const auto& h : hits)
        if (voice < 0 || h.voice == voice)
            t.push_back (h.at);
    return t;
}
} // namespace

TEST (StepSequencer, StepsLandOnExactSamplesWhateverTheBlockSize)
{
    struct Case
    {
        float bpm;
        int speed;
        double rate;
        std::int64_t num;
        std::int64_t den;
    };
    // Step k lands at floor (k * num / den): the exact step length as a fraction.
    const Case cases[] = {
        { 120.0f, 1, 48000.0, 6000, 1 },
        { 120.0f, 3, 48000.0, 3000, 1 },
        { 120.0f, 0, 48000.0, 12000, 1 },
        { 90.0f, 1, 44100.0, 7350, 1 },
        { 133.0f, 1, 48000.0, 720000, 133 },
        { 100.0f, 2, 48000.0, 720000, 150 },
    };

    for (const auto& c : cases)
    {
        for (const int blockSize : { 1, 32, 480, 512, 4096 })
        {
            Rig rig;
            rig.seq.prepareSequencer (c.rate);
            rig.globals.bpm = c.bpm;
            rig.globals.speed = c.speed;
            for (int s = 0; s < 16; ++s)
                rig.setStep (0, s, 2);

            const std::int64_t steps = 20;
            const auto times = timesOf (rig.run (blockSize, steps * c.num / c.den + 1));
            ASSERT_EQ ((std::int64_t) times.size(), steps + 1) << c.bpm << " bpm, block " << blockSize;
            // The floor is taken of the whole product, so rounding must not add up. At 133 BPM a
            // step is 5413.53 samples: step 2 is due at 10827, not at 2 * 5413 = 10826.
            for (std::int64_t k = 0; k <= steps; ++k)
                EXPECT_EQ (times[(size_t) k], k * c.num / c.den) << c.bpm << " bpm speed " << c.speed << ", block " << blockSize << ", step " << k;
        }
    }
}

TEST (StepSequencer, EveryStepPlaysOnceInTheBlockHoldingItsSampleAtAnyTempoAndBlockSize)
{
    // Tempos and block sizes where a step due a fraction of a sample before a block's end was once
    // lost, then a sweep of tempos; block size 1 runs a sparser sweep, as it takes a call per sample.
    struct Case
    {
        float bpm;
        int blockSize;
    };
    std::vector<Case> cases { { 100.446434f, 512 }, { 141.83f, 1001 }, { 283.66f, 1001 } };
    for (const int blockSize : { 1, 32, 333, 512, 1001, 4096 })
        for (double bpm = 20.0; bpm <= 400.0; bpm += blockSize == 1 ? 13.7 : 1.37)
            cases.push_back ({ (float) bpm, blockSize });

    constexpr int bars = 2;
    for (const auto& c : cases)
    {
        Rig rig;
        rig.globals.bpm = c.bpm;
        for (int s = 0; s < numSteps; ++s)
            rig.setStep (0, s, 2);

        const double samplesPerStep = 60.0 * 48000.0 / (double) c.bpm / 4.0;
        // The run ends where the first step of the next bar would begin, at 120 BPM after 192000
        // samples, so that step stays out and 32 hits are expected.
        const auto times = timesOf (rig.run (c.blockSize, (std::int64_t) (samplesPerStep * bars * numSteps)), 0);

        ASSERT_EQ ((int) times.size(), bars * numSteps) << c.bpm << " bpm, block " << c.blockSize;
        for (size_t k = 0; k < times.size(); ++k)
            ASSERT_NEAR ((double) times[k], (double) k * samplesPerStep, 1.0) << c.bpm << " bpm, block " << c.blockSize << ", step " << k;
    }
}

TEST (StepSequencer, SwingTimingAndRatchetsPlaceHitsWithinTheStep)
{
    struct Case
    {
        const char* what;
        int voice;
        int step;
        // At gravity 0.5 an odd step is late by 0.14 of a step for voice 0 (840 samples), 0.17 for
        // voice 1 and 0.20 for voices 2 and 5. Step 2 of voice 2 also moves, by 0.045, while that
        // of voice 1 stays.
        float gravity;
        // A fraction of the step, limited to -0.25 to 0.45: 0.9 gives 2700 samples late and -0.9
        // gives 1500 early.
        float timing;
        // Repeats split the step evenly and are limited to 4: 3 gives hits 2000 samples apart, 9
        // gives 4 hits 1500 apart. Pitch climbs by 1.5 a repeat, except on voice 1 in this table.
        int ratchet;
        std::vector<std::int64_t> times;
        std::vector<float> pitches;
    };
    // 120 BPM at 48 kHz: 6000 samples a step.
    const Case cases[] = {
        { "even step unswung", 0, 0, 0.5f, 0.0f, 1, { 0 }, { 0.0f } },
        { "odd step, voice 0", 0, 1, 0.5f, 0.0f, 1, { 6000 + 840 }, { 0.0f } },
        { "odd step, voice 1", 1, 1, 0.5f, 0.0f, 1, { 6000 + 1020 }, { 0.0f } },
        { "odd step, voice 5", 5, 3, 0.5f, 0.0f, 1, { 18000 + 1200 }, { 0.0f } },
        { "step 2 of voice 2", 2, 2, 0.5f, 0.0f, 1, { 12000 + 270 }, { 0.0f } },
        { "step 2 of voice 1", 1, 2, 0.5f, 0.0f, 1, { 12000 }, { 0.0f } },
        { "late timing", 0, 4, 0.0f, 0.25f, 1, { 24000 + 1500 }, { 0.0f } },
        { "early timing", 0, 4, 0.0f, -0.1f, 1, { 24000 - 600 }, { 0.0f } },
        { "timing limited late", 0, 4, 0.0f, 0.9f, 1, { 24000 + 2700 }, { 0.0f } },
        { "timing limited early", 0, 4, 0.0f, -0.9f, 1, { 24000 - 1500 }, { 0.0f } },
        { "early on the first step", 0, 0, 0.0f, -0.2f, 1, { 0 }, { 0.0f } },
        { "ratchet 3, voice 5", 5, 0, 0.0f, 0.0f, 3, { 0, 2000, 4000 }, { 0.0f, 1.5f, 3.0f } },
        { "ratchet 4, voice 1", 1, 0, 0.0f, 0.0f, 4, { 0, 1500, 3000, 4500 }, { 0.0f, 0.0f, 0.0f, 0.0f } },
        { "ratchet above 4", 3, 0, 0.0f, 0.0f, 9, { 0, 1500, 3000, 4500 }, { 0.0f, 1.5f, 3.0f, 4.5f } },
        { "ratchet on a swung step", 2, 1, 0.5f, 0.0f, 2, { 6000 + 1200, 6000 + 1200 + 3000 }, { 0.0f, 1.5f } },
    };

    for (const auto& c : cases)
    {
        for (const int blockSize : { 1, 480, 4096 })
        {
            Rig rig;
            rig.globals.gravity = c.gravity;
            rig.setStep (c.voice, c.step, 3, c.ratchet, c.timing);
            const auto hits = rig.run (blockSize, 16 * 6000);
            ASSERT_EQ (hits.size(), c.times.size()) << c.what << ", block " << blockSize;
            // An early hit moves only within its step's block: it cannot reach back into a block already rendered.
            const std::int64_t stepBlockStart = (c.step * 6000 / blockSize) * blockSize;
            for (size_t h = 0; h < hits.size(); ++h)
            {
                // With blocks of 480, step 4 begins a block at 24000, so a hit meant for 23400
                // sounds at 24000; with 4096 the block starts at 20480 and 23400 is reached.
                const auto expected = h == 0 ? std::max (c.times[h], stepBlockStart) : c.times[h];
                EXPECT_EQ (hits[h].at, expected) << c.what << ", block " << blockSize << ", hit " << h;
                EXPECT_EQ (hits[h].voice, c.voice);
                EXPECT_FLOAT_EQ (hits[h].pitchOffset, c.pitches[h]) << c.what;
                // Compared with the first hit because that one contains a random part; each repeat
                // is 0.76 of the one before, so the third has about 0.578.
                EXPECT_NEAR (hits[h].velocity, hits[0].velocity * std::pow (0.76f, (float) h), 1e-6f) << c.what;
            }
        }
    }
}

TEST (StepSequencer, VelocityDrawsFollowTheLevelAndProbabilityOneDrawsNothing)
{
    Rig rig;
    rig.setStep (0, 0, 1);
    rig.setStep (0, 1, 2);
    rig.setStep (0, 2, 3);
    rig.setStep (0, 3, 2, 1, 0.0f, 1.0f);
    const auto hits = rig.run (512, 4 * 6000);

    // A second generator with the sequencer's starting seed replays the draws, so the hits have to
    // be checked in the order they were drawn. A level 1 hit lies between 0.34 and 0.34 + 0.14 =
    // 0.48.
    Dsp::Lcg expected (0x51a7f31du);
    const float base[] = { 0.34f, 0.72f, 0.94f, 0.72f };
    const float spread[] = { 0.14f, 0.12f, 0.06f, 0.12f };
    ASSERT_EQ (hits.size(), 4u);
    for (size_t h = 0; h < 4; ++h)
        EXPECT_FLOAT_EQ (hits[h].velocity, base[h] + spread[h] * expected.unit24()) << h;
    EXPECT_EQ (rig.seq.seed, expected.state) << "one draw per hit, none for probability 1";
}

TEST (StepSequencer, ProbabilityPlaysAboutHalfTheTimeAtOneHalf)
{
    Rig rig;
    for (int s = 0; s < 16; ++s)
        rig.setStep (3, s, 2, 1, 0.0f, 0.5f);
    const auto played = rig.run (4096, 64 * 16 * 6000).size(); // 1024 steps
    // Half of 1024 is 512, with a standard deviation of 16, so the limits allow about 5 of these
    // each way. The seed is fixed, so the count does not vary between runs.
    EXPECT_GT (played, 430u);
    EXPECT_LT (played, 594u);
}

TEST (StepSequencer, LanesOfDifferentLengthsRunAsPolymeter)
{
    Rig rig;
    rig.banks[0].lanes[1].length = 3;
    rig.banks[0].lanes[2].length = 0; // limited to 1
    for (int s = 0; s < 16; ++s)
    {
        rig.setStep (0, s, 2);
        rig.setStep (1, s, 2);
    }
    rig.setStep (2, 0, 2);

    std::vector<int> lane0, lane1, lane2;
    for (int k = 0; k < 20; ++k)
    {
        rig.run (6000, 6000);
        lane0.push_back (rig.seq.stepPosition[0]);
        lane1.push_back (rig.seq.stepPosition[1]);
        lane2.push_back (rig.seq.stepPosition[2]);
    }

    for (int k = 0; k < 20; ++k)
    {
        EXPECT_EQ (lane0[(size_t) k], k % 16);
        // At k = 16 lane 0 starts over while lane 1 is at step 1: a lane shorter than the bar is
        // not pulled back to its start at the bar line.
        EXPECT_EQ (lane1[(size_t) k], k % 3);
        EXPECT_EQ (lane2[(size_t) k], 0);
    }

    Rig fresh;
    fresh.banks[0].lanes[1].length = 3;
    fresh.setStep (1, 0, 2);
    EXPECT_EQ (timesOf (fresh.run (480, 16 * 6000)), (std::vector<std::int64_t> { 0, 18000, 36000, 54000, 72000, 90000 }));
}

TEST (StepSequencer, DensityThinsWeakStepsTheSameWayEveryPass)
{
    const auto playedWith = [] (float density, int level)
    {
        Rig rig;
        rig.globals.density = density;
        rig.globals.activeVoiceCount = 4;
        for (int v = 0; v < 4; ++v)
            for (int s = 0; s < 16; ++s)
                rig.setStep (v, s, level);
        return rig.run (4096, 2 * 16 * 6000);
    };

    EXPECT_EQ (playedWith (0.96f, 1).size(), 2u * 64u);
    const auto none = playedWith (0.0f, 3);
    ASSERT_EQ (none.size(), 2u) << "only voice 0 step 0 survives, once a bar";
    EXPECT_EQ (none[0].voice, 0);
    EXPECT_EQ (none[1].at, 16 * 6000);

    // Middle density: ghosts thin more than accents, and both bars thin alike.
    const auto ghosts = playedWith (0.7f, 1);
    const auto accents = playedWith (0.7f, 3);
    EXPECT_LT (ghosts.size(), accents.size());
    std::vector<std::int64_t> firstBar, secondBar;
    // The key joins the place in the bar with the voice: voice 3 at sample 6000 gives 60003. With
    // four voices the last digit is the voice, so equal lists mean the same hits in the same
    // order.
    for (const auto& h : ghosts)
        (h.at < 16 * 6000 ? firstBar : secondBar).push_back ((h.at % (16 * 6000)) * 10 + h.voice);
    EXPECT_EQ (firstBar, secondBar);
}

TEST (StepSequencer, ChainModesVisitBanksInTheirOrder)
{
    const auto banksPlayed = [] (int mode, int bars)
    {
        Rig rig;
        rig.globals.chainMode = mode;
        rig.globals.editPattern = 2;
        std::vector<int> order;
        for (int b = 0; b < bars; ++b)
        {
            // One block per bar, so currentBank read afterwards is the bank of that bar. No steps
            // are set, so no velocity draws come between the bank draws that the random modes make
            // from the same generator.
            rig.run (16 * 6000, 16 * 6000);
            order.push_back (rig.seq.currentBank);
        }
        return order;
    };

    EXPECT_EQ (banksPlayed (0, 3), (std::vector<int> { 2, 2, 2 }));
    EXPECT_EQ (banksPlayed (1, 6), (std::vector<int> { 0, 1, 2, 3, 0, 1 }));
    EXPECT_EQ (banksPlayed (2, 5), (std::vector<int> { 3, 2, 1, 0, 3 }));
    // Going back and forth, the end banks 3 and 0 are not played twice in a row.
    EXPECT_EQ (banksPlayed (3, 8), (std::vector<int> { 0, 1, 2, 3, 2, 1, 0, 1 }));
    EXPECT_EQ (banksPlayed (9, 2), (std::vector<int> { 2, 2 }));

    Dsp::Lcg lcg (0x51a7f31du);
    std::vector<int> random, walk;
    for (int b = 0; b < 8; ++b)
        random.push_back (((int) (4.0f * lcg.unit24())) % 4);
    EXPECT_EQ (banksPlayed (4, 8), random);

    lcg = Dsp::Lcg (0x51a7f31du);
    int w = 0;
    for (int b = 0; b < 8; ++b)
    {
        const float r = lcg.unit24();
        // Adding 3 modulo 4 is a step back: from bank 0 a draw of 0.5 leads to 3. From 0.76 up the
        // bank stays as it is.
        w = (w + (r < 0.38f ? 1 : r < 0.76f ? 3
                                            : 0))
            % 4;
        walk.push_back (w);
    }
    EXPECT_EQ (banksPlayed (5, 8), walk);

    // The bank's own lanes are what plays.
    Rig rig;
    rig.globals.chainMode = 1;
    for (int b = 0; b < numBanks; ++b)
        rig.setStep (b, 0, 2, 1, 0.0f, 1.0f, b);
    std::vector<int> voices;
    for (const auto& h : rig.run (4096, 4 * 16 * 6000))
        voices.push_back (h.voice);
    EXPECT_EQ (voices, (std::vector<int> { 0, 1, 2, 3 }));
}

TEST (StepSequencer, HitsBeyondTheBlockWaitInThePendingQueue)
{
    struct Case
    {
        const char* what;
        int blockSize;
        float timing;
        std::int64_t at;
    };
    const Case cases[] = {
        { "several blocks later", 100, 0.1f, 600 },
        { "due at the next block's first sample sounds one late", 600, 0.1f, 601 },
        { "inside the next block", 480, 0.1f, 600 },
    };

    for (const auto& c : cases)
    {
        Rig rig;
        rig.setStep (4, 0, 2, 1, c.timing);
        const auto times = timesOf (rig.run (c.blockSize, 6000));
        EXPECT_EQ (times, (std::vector<std::int64_t> { c.at })) << c.what;
    }

    // A stopped transport holds waiting hits until it runs again.
    Rig rig;
    rig.setStep (4, 0, 2, 1, 0.1f);
    rig.run (100, 100);
    EXPECT_EQ (rig.seq.countPendingHits(), 1);
    rig.seq.running = false;
    EXPECT_TRUE (rig.run (1000, 1000).empty());
    rig.seq.running = true;
    // 100 of the 600 samples had passed before the stop and the 1000 stopped samples do not count,
    // which leaves 500.
    EXPECT_EQ (timesOf (rig.run (1000, 1000)), (std::vector<std::int64_t> { 500 }));
}

TEST (StepSequencer, DenseRatchetsAtDoubleSpeedInTinyBlocksDropNothing)
{
    Rig rig;
    rig.globals.speed = 3;
    rig.globals.gravity = 1.0f;
    for (int v = 0; v < numVoices; ++v)
        for (int s = 0; s < 16; ++s)
            rig.setStep (v, s, 2, 4, 0.2f);

    const auto hits = rig.run (1, 16 * 3000);
    // A hit either came out or still waits, so the two must add up to 16 * numVoices * 4. Some
    // must still wait: the last step starts at 45000 and its timing and repeats reach 47850 before
    // swing is added.
    EXPECT_EQ (hits.size(), (size_t) (16 * numVoices * 4 - rig.seq.countPendingHits()));
    EXPECT_GT (rig.seq.countPendingHits(), 0);
}

TEST (StepSequencer, AFullPendingQueueDropsTheNewestHit)
{
    Rig rig;
    // Voice 9 and a delay far longer than the run mark the slots, so a slot overwritten by the new
    // voice 0 hit would show.
    for (auto& slot : rig.seq.pending)
        slot = PendingHit { true, 9, 1000000, 0.5f, 0.0f };

    rig.setStep (0, 0, 2, 1, 0.1f); // due beyond the first block
    rig.run (100, 100);
    for (const auto& slot : rig.seq.pending)
    {
        EXPECT_TRUE (slot.active);
        EXPECT_EQ (slot.voice, 9);
        EXPECT_EQ (slot.delay, 1000000 - 100);
    }
}

TEST (StepSequencer, HostPositionDrivesStepsAndBackwardJumpsReplay)
{
    Rig rig;
    rig.setStep (0, 0, 2);
    rig.setStep (0, 2, 2);
    rig.setStep (0, 4, 2);
    rig.seq.running = false; // the host's play state wins

    // One beat = 24000 samples; step 4 is beat 1.
    EXPECT_EQ (timesOf (rig.runHost (512, 0.0)), (std::vector<std::int64_t> { 0 }));
    // The jump from beat 0 to almost beat 1 passes over step 2, which must not be made up for;
    // only step 4, due 100 samples into the block, sounds.
    EXPECT_EQ (timesOf (rig.runHost (512, 1.0 - 100.0 / 24000.0)), (std::vector<std::int64_t> { 100 }));
    EXPECT_TRUE (rig.runHost (512, 1.0, false).empty()) << "a stopped host plays nothing";
    EXPECT_TRUE (rig.runHost (512, 1.1).empty()) << "the step already played";

    // Looping back to the bar start replays step 0 at once.
    EXPECT_EQ (timesOf (rig.runHost (512, 0.0)), (std::vector<std::int64_t> { 0 }));
    EXPECT_EQ (rig.seq.currentBank, 0);

    // A jump back of two steps or less is not a loop: nothing replays.
    rig.runHost (512, 1.0);
    // Step 2 is set and would be due at sample 10, but it lies only two steps behind step 4, the
    // last one played.
    EXPECT_TRUE (rig.runHost (512, 0.5 - 10.0 / 24000.0).empty());

    // Double speed: quarter note 0.5 is step 4.
    Rig fast;
    fast.globals.speed = 3;
    fast.setStep (0, 4, 2);
    EXPECT_EQ (timesOf (fast.runHost (512, 0.5 - 20.0 / 24000.0)), (std::vector<std::int64_t> { 20 }));
}

TEST (StepSequencer, AHostStopDropsWaitingHits)
{
    // A hit swung 0.45 of a step (2700 samples) past a 512-sample block waits; the host stops and
    // later starts again where nothing is set: the hit of before must not sound then.
    Rig rig;
    rig.seq.running = false;
    rig.setStep (0, 0, 2, 1, 0.45f);
    EXPECT_TRUE (rig.runHost (512, 0.0).empty());
    ASSERT_EQ (rig.seq.countPendingHits(), 1);

    EXPECT_TRUE (rig.runHost (512, 512.0 / 24000.0, false).empty());
    EXPECT_EQ (rig.seq.countPendingHits(), 0);
    // 2700 - 512 = 2188 samples of the wait were left, and eight blocks cover 4096, so a hit kept
    // over the stop would come out here. Stopping the internal clock differs: there waiting hits
    // are kept.
    for (int block = 0; block < 8; ++block)
        EXPECT_TRUE (rig.runHost (512, 2.0 + block * 512.0 / 24000.0).empty()) << "block " << block;
}

TEST (StepSequencer, AnUnusableHostPositionSchedulesNothingAndTheNextGoodOnePlays)
{
    constexpr double inf = std::numeric_limits<double>::infinity();

    for (const double bad : { std::nan (""), inf, -inf, 1.0e300, -1.0e300 })
    {
        Rig rig;
        rig.setStep (0, 0, 2, 2); // the ratchet's second hit waits in the queue
        rig.setStep (0, 4, 2);

        EXPECT_EQ (timesOf (rig.runHost (512, 0.0)), (std::vector<std::int64_t> { 0 }));
        ASSERT_EQ (rig.seq.countPendingHits(), 1);

        // The second ratchet hit is due at 3000, 2488 samples after the first block, so a block of
        // 4096 is long enough to bring it out.
        const auto during = rig.runHost (4096, bad);
        EXPECT_EQ (during.size(), 1u) << bad << ": only the queued hit comes out";
        EXPECT_EQ (rig.seq.countPendingHits(), 0);

        EXPECT_EQ (timesOf (rig.runHost (512, 1.0 - 100.0 / 24000.0)), (std::vector<std::int64_t> { 100 })) << bad;
    }
}

TEST (StepSequencer, ResetRewindsAndPrepareFloorsTheRate)
{
    Rig rig;
    rig.setStep (0, 0, 2);
    // Due at 36000 + 0.45 * 6000 = 38700, this hit is placed before the run ends at 37000 and is
    // still waiting then.
    rig.setStep (0, 6, 2, 1, 0.45f);
    rig.globals.chainMode = 1;
    rig.run (4096, 37000);
    ASSERT_EQ (rig.seq.countPendingHits(), 1);
    rig.seq.currentBank = 2;
    rig.seq.resetSequencer();
    EXPECT_EQ (rig.seq.position, 0.0);
    EXPECT_EQ (rig.seq.lastStep, -1);
    EXPECT_EQ (rig.seq.lastBar, -1);
    EXPECT_EQ (rig.seq.countPendingHits(), 0);
    EXPECT_EQ (rig.seq.currentBank, 2) << "the bank survives a rewind";
    // The hit is set in bank 0 alone, so the forward chain has to begin at bank 0 again although
    // bank 2 was current.
    EXPECT_EQ (timesOf (rig.run (512, 512)), (std::vector<std::int64_t> { 0 }));

    StepSequencer slow;
    slow.prepareSequencer (8000.0);
    EXPECT_EQ (slow.sampleRate, 22050.0);
    EXPECT_TRUE (slow.running);
}
