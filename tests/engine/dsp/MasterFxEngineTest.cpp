/*
 * Feeds synthetic noise, tones and silence through the master effects chain and checks both the
 * stereo frames that come out and the engine's own state fields. Settings that must act alike are
 * compared bit for bit on two engines fed from their first sample; where only a gain or a recovery
 * is expected, RMS levels are compared instead. An engine keeps its filters, delay lines and
 * meters between calls, so successive runs on one engine form one continuous signal. Preparing
 * comes before any processing, because a constructed engine's slots hold no buffers yet.
 */
#include "engine/dsp/MasterFxEngine.h"
#include "engine/dsp/DspCommon.h"

#include "FxTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

using namespace Brasmote;
using namespace BrasmoteTests;

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();
constexpr double pi = 3.14159265358979323846;

// One sample for the chain: the send pair goes through the effect slots, the direct pair joins
// behind them and is scaled by the dry level.
struct Input
{
    float sendL, sendR, directL, directR;
};

// Gives each run its own engine in the same starting state. Bitwise comparisons depend on this,
// since leftover filter or delay contents from an earlier run would change the output.
std::unique_ptr<MasterFxEngine> preparedEngine (double rate = 48000.0)
{
    auto e = std::make_unique<MasterFxEngine>();
    e->prepareMasterFx (rate);
    return e;
}

/** A plain chain: no slot in use, sculpt and punch off, dry level 1. */
MasterFxParams plainChain()
{
    MasterFxParams fx;
    // Slot fields are type, enabled, p1, p2, p3 and mix. Both ways of being idle are covered:
    // slots 0 and 2 hold an effect but are switched off, slot 1 is switched on but has type 0, and
    // slot 3 is neither.
    fx.slots[0] = { 5, false, 0.5f, 0.5f, 0.5f, 1.0f };
    fx.slots[1] = { 0, true, 0.5f, 0.5f, 0.5f, 1.0f };
    fx.slots[2] = { 12, false, 0.5f, 0.5f, 0.5f, 1.0f };
    fx.slots[3] = { 0, false, 0.5f, 0.5f, 0.5f, 1.0f };
    fx.sculptOn = false;
    fx.punch = 0.0f;
    fx.dryLevel = 1.0f;
    return fx;
}

// Processes the input frame by frame with the same parameters throughout. State stays in e
// afterwards, so a second call continues the signal, and callers can inspect the fields the last
// frame left behind.
std::vector<Frame> run (MasterFxEngine& e,
    const std::vector<Input>& in,
    const MasterFxParams& fx,
    const GlobalParams& globals = {},
    const MasterModulation* mod = nullptr)
{
    std::vector<Frame> out;
    out.reserve (in.size());

    for (const auto& i : in)
    {
        Frame f {};
        e.processMasterSample (i.sendL, i.sendR, i.directL, i.directR, f.l, f.r, fx, globals, mod);
        out.push_back (f);
    }

    return out;
}

/** Independent noise on all four inputs, scaled. */
std::vector<Input> noise (int length, float sendLevel, float directLevel, std::uint32_t seed = 99u)
{
    // The generator is seeded anew on each call, so equal arguments give the same noise again. The
    // braces below evaluate left to right, which fixes the draw order as send left, send right,
    // direct left, direct right.
    Dsp::Lcg g { seed };
    std::vector<Input> in;

    for (int n = 0; n < length; ++n)
        in.push_back ({ sendLevel * g.signedUniform(), sendLevel * g.signedUniform(), directLevel * g.signedUniform(), directLevel * g.signedUniform() });

    return in;
}

// The same sine on left and right, starting at phase 0, with a separate level for each bus. The
// frequency is right only for an engine at 48 kHz, because that rate is written into the phase.
std::vector<Input> tone (double hz, int length, float sendLevel, float directLevel)
{
    std::vector<Input> in;

    for (int n = 0; n < length; ++n)
    {
        const auto v = (float) std::sin (2.0 * pi * hz * n / 48000.0);
        in.push_back ({ sendLevel * v, sendLevel * v, directLevel * v, directLevel * v });
    }

    return in;
}

// Level over frames from up to but not including to, averaged over both channels; a sine of
// amplitude a on both sides gives a / sqrt(2). The range must not be empty, as its length is the
// divisor. A late start leaves out the settling of the filters.
double rms (const std::vector<Frame>& f, size_t from, size_t to)
{
    double sum = 0.0;

    for (size_t i = from; i < to; ++i)
        sum += 0.5 * ((double) f[i].l * f[i].l + (double) f[i].r * f[i].r);

    return std::sqrt (sum / (double) (to - from));
}

// Compares bit patterns, so +0 and -0 count as different while two identical NaNs count as equal;
// callers that may meet NaN check for finite output separately. A failed assertion here leaves
// only this helper, not the calling test.
void expectSameOutput (const std::vector<Frame>& a, const std::vector<Frame>& b, const char* what)
{
    ASSERT_EQ (a.size(), b.size());

    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_TRUE (sameBits (a[i].l, b[i].l) && sameBits (a[i].r, b[i].r))
            << what << ": sample " << i << " " << a[i].l << " vs " << b[i].l;
}
} // namespace

// Checks that odd sample rates are held to a usable range, then that a reset silences the audio
// state without undoing the preparation.
TEST (MasterFxLifecycle, PrepareSizesEverySlotAndResetClearsTheChain)
{
    struct Case
    {
        double rate, engineRate;
        // The expected lengths follow 1.6 times the engine's rate plus 16 samples: 44100 gives
        // 70560 + 16 = 70576, and 8000, raised to 22050, gives 35280 + 16 = 35296.
        int bufferLength;
    };

    // Rates no host should give are held to the floor or the highest supported rate, so the lines stay allocatable.
    const Case cases[] = { { 8000.0, 22050.0, 35296 }, { 44100.0, 44100.0, 70576 }, { 192000.0, 192000.0, 307216 }, { 1.0e300, 768000.0, 1228816 }, { (double) NAN, 22050.0, 35296 } };
    for (const Case c : cases)
    {
        MasterFxEngine e;
        EXPECT_EQ (e.slots[0].bufferLength, 0) << "constructed slots hold no buffers";
        e.prepareMasterFx (c.rate);
        EXPECT_EQ (e.sampleRate, c.engineRate);

        for (const auto& s : e.slots)
        {
            EXPECT_EQ (s.bufferLength, c.bufferLength);
            EXPECT_EQ ((int) s.bufferL.size(), c.bufferLength);
            EXPECT_EQ ((int) s.bufferR.size(), c.bufferLength);
        }
    }

    auto e = preparedEngine();
    MasterFxParams fx;
    fx.sculptOn = true;
    // Set by hand so that the reset meets nonzero values in both: the orbit phase must return to
    // 0, while the last modulation must survive.
    e->modulation.lastModulation.cutoff = 0.3f;
    e->modulation.orbitPhase = 1.5;
    run (*e, noise (4000, 0.8f, 0.8f), fx);
    // Read after the run, just before the reset, so the later comparison shows that the reset
    // itself leaves the random sequence where it was.
    const auto seed = e->modulation.modSeed.state;

    e->resetMasterFx();
    // One NaN among the summed fields would fail the comparison as well, since a sum with NaN in
    // it is never equal to 0.
    EXPECT_EQ (e->dcInL + e->dcInR + e->dcOutL + e->dcOutR, 0.0f);
    EXPECT_EQ (e->sculptL1 + e->sculptL2 + e->sculptR1 + e->sculptR2, 0.0f);
    EXPECT_EQ (e->punchFast + e->punchSlow + e->peakL + e->peakR, 0.0f);
    EXPECT_EQ (e->modulation.orbitPhase, 0.0);
    EXPECT_EQ (e->slots[2].writeIndex, 0);
    EXPECT_EQ (laneOf (e->slots[3].noirSpace.damp, 0), 0.0f);
    // From here on come the things a reset keeps: the random seed, the last modulation and the
    // buffers, whose 76816 samples are 1.6 * 48000 + 16.
    EXPECT_EQ (e->modulation.modSeed.state, seed);
    EXPECT_EQ (e->modulation.lastModulation.cutoff, 0.3f);
    EXPECT_EQ (e->slots[0].bufferLength, 76816);
}

// With no effect in use the whole send counts as untouched, so it must behave exactly like more
// direct signal.
TEST (MasterFxRack, EmptyAndDisabledSlotsPassTheBusUnchanged)
{
    const auto fx = plainChain();
    const auto in = noise (3000, 0.4f, 0.3f);
    std::vector<Input> summed;

    // Adds the buses in float before the engine sees them. The outputs can match bit for bit only
    // if the chain forms the same plain sum, with no gain or rounding step in between.
    for (const auto& i : in)
        summed.push_back ({ 0.0f, 0.0f, i.sendL + i.directL, i.sendR + i.directR });

    auto a = preparedEngine();
    auto b = preparedEngine();
    expectSameOutput (run (*a, in, fx), run (*b, summed, fx), "send and direct sum with an idle rack");

    // Dry level 0 removes the direct pair and the untouched send alike, and with an idle rack
    // those two are the entire signal.
    auto muted = fx;
    muted.dryLevel = 0.0f;
    auto c = preparedEngine();

    for (const auto& f : run (*c, in, muted))
        ASSERT_TRUE (f.l == 0.0f && f.r == 0.0f) << "dry level 0 with an idle rack is silence";
}

// Separates what the dry level may scale from what it must leave alone, by comparing pairs of runs
// whose inputs or settings should cancel out.
TEST (MasterFxRack, DryLevelScalesOnlyTheDirectBusAndTheUntouchedSend)
{
    // Slot 0 is a TRANSIENT SNAP at mix 1: none of the send passes it untouched.
    auto fx = plainChain();
    fx.slots[0] = { 13, true, 0.8f, 0.6f, 0.5f, 1.0f };
    const auto in = noise (3000, 0.4f, 0.3f);
    std::vector<Input> sendOnly, halfDirect;

    for (const auto& i : in)
    {
        sendOnly.push_back ({ i.sendL, i.sendR, 0.0f, 0.0f });
        halfDirect.push_back ({ i.sendL, i.sendR, 0.5f * i.directL, 0.5f * i.directR });
    }

    // A copy of fx that differs in the dry level alone; fx itself stays unchanged for the blocks
    // below.
    auto dry = [&fx] (float level)
    {
        auto f = fx;
        f.dryLevel = level;
        return f;
    };

    {
        auto a = preparedEngine();
        auto b = preparedEngine();
        expectSameOutput (run (*a, in, dry (0.0f)), run (*b, sendOnly, dry (0.0f)), "dry 0 mutes the direct pair");
    }
    {
        // At mix 1 the send has no untouched share and the direct pair is silent, so the dry level
        // has nothing left to act on and 0 and 1 must agree.
        auto a = preparedEngine();
        auto b = preparedEngine();
        expectSameOutput (run (*a, sendOnly, dry (0.0f)), run (*b, sendOnly, dry (1.0f)), "the wet share is never scaled");
    }
    {
        // Multiplying by 0.5 only lowers a float's exponent, so halving inside the chain and
        // halving the input beforehand give the same bits.
        auto a = preparedEngine();
        auto b = preparedEngine();
        expectSameOutput (run (*a, in, dry (0.5f)), run (*b, halfDirect, dry (1.0f)), "dry 0.5 halves the direct pair");
    }
    {
        // The effects mix scale multiplies the mix, and the product stops at 1.
        auto scaled = dry (0.0f);
        // 0.8 * 1.45 = 1.16, which is held to 1, so the result must equal the unscaled run whose
        // mix is already 1.
        scaled.slots[0].mix = 0.8f;
        MasterModulation mod;
        mod.fxScale = 1.45f;
        auto a = preparedEngine();
        auto b = preparedEngine();
        expectSameOutput (run (*a, in, scaled, {}, &mod), run (*b, in, dry (0.0f)), "mix 0.8 scaled by 1.45");
    }

    // At mix 0.5 half the send passes untouched, and dry 0 removes that half: what is left is half
    // of the wet signal (small levels keep the chain linear enough to compare).
    const auto quiet = noise (6000, 0.01f, 0.0f);
    auto full = preparedEngine();
    auto half = preparedEngine();
    auto halfMix = dry (0.0f);
    halfMix.slots[0].mix = 0.5f;
    halfMix.slots[0].p1 = 0.0f;
    halfMix.slots[0].p3 = 0.0f;
    auto fullMix = halfMix;
    fullMix.slots[0].mix = 1.0f;
    const auto wet = run (*full, quiet, fullMix);
    const auto halfWet = run (*half, quiet, halfMix);

    // The bound is absolute, a thousandth of the 0.01 send level. Equal bits cannot be asked for
    // here, because the later stages see signals of different size in the two runs.
    for (size_t i = 0; i < wet.size(); ++i)
        ASSERT_NEAR (halfWet[i].l, 0.5f * wet[i].l, 1.0e-5f) << i;
}

// Puts a NaN or an infinity into one part of a running chain at a time, then requires finite
// output at once, audible sound soon after and no trace of the fault in any state.
TEST (MasterFxGuard, ABrokenSampleAnywhereIsFollowedBySoundAgain)
{
    struct Case
    {
        // The label appears in failure messages; inject writes straight into the engine's fields
        // between two runs.
        const char* where;
        std::function<void (MasterFxEngine&)> inject;
    };

    const Case cases[] {
        { "DC blocker", [] (MasterFxEngine& e)
            { e.dcOutL = notANumber; } },
        { "DC blocker input", [] (MasterFxEngine& e)
            { e.dcInR = infinity; } },
        { "sculpt filter", [] (MasterFxEngine& e)
            { e.sculptL1 = notANumber; } },
        { "sculpt filter, infinite", [] (MasterFxEngine& e)
            { e.sculptR2 = infinity; } },
        { "punch follower", [] (MasterFxEngine& e)
            { e.punchSlow = notANumber; } },
        { "delay line", [] (MasterFxEngine& e)
            { std::fill (e.slots[2].bufferL.begin(), e.slots[2].bufferL.end(), notANumber); } },
        { "reverb damping", [] (MasterFxEngine& e)
            { setLane (e.slots[3].noirSpace.damp, 1, infinity); } },
        { "phaser stage", [] (MasterFxEngine& e)
            { setLane (e.slots[0].prismPhaser.allpass[0], 0, infinity); } },
        { "phaser memory", [] (MasterFxEngine& e)
            { setLane (e.slots[0].prismPhaser.feedback, 1, notANumber); } },
        { "meters", [] (MasterFxEngine& e)
            { e.peakL = notANumber; } },
    };

    MasterFxParams fx; // bounce delay and reverb in slots 2 and 3
    fx.slots[0] = { 10, true, 0.5f, 0.6f, 0.9f, 0.5f };
    // Sculpt and punch are switched on so that the filter and follower states broken by the cases
    // belong to stages in use.
    fx.sculptOn = true;
    fx.sculptMorph = 0.3f;
    fx.punch = 0.6f;
    // Fills the filters and delay lines with sound first, so the fault lands in a chain at work
    // and not in one still at zero.
    const auto warmUp = tone (220.0, 2000, 0.3f, 0.3f);
    const auto after = tone (330.0, 6000, 0.3f, 0.3f);

    auto expectRecovery = [&] (MasterFxEngine& e, const std::vector<Input>& input, const char* where)
    {
        // The fault is already in place when this run starts, so the very first frame has to be
        // finite too.
        const auto out = run (e, input, fx);

        for (const auto& f : out)
            ASSERT_TRUE (std::isfinite (f.l) && std::isfinite (f.r)) << where;

        // Only the second half of the 6000 frames is measured, which gives the chain 3000 frames,
        // or 62.5 ms, to come back. Output muted for good would pass the finite check but fail
        // here.
        EXPECT_GT (rms (out, 3000, 6000), 0.05) << where << ": silent after the fault";
        EXPECT_TRUE (std::isfinite (e.peakL) && std::isfinite (e.peakR)) << where;

        // Whatever produced the fault has been cleared, not just its sample.
        EXPECT_TRUE (std::isfinite (e.dcInL + e.dcInR + e.dcOutL + e.dcOutR + e.sculptL1 + e.sculptL2 + e.sculptR1
                                    + e.sculptR2 + e.punchFast + e.punchSlow))
            << where;

        // The slot check adds up the effect states, so a single NaN or infinity spoils the sum.
        // The delay lines are not part of it and are scanned from end to end, including samples
        // not yet due to be read.
        for (const auto& s : e.slots)
        {
            EXPECT_TRUE (slotStateIsFinite (s)) << where;
            EXPECT_TRUE (std::all_of (s.bufferL.begin(), s.bufferL.end(), [] (float v)
                { return std::isfinite (v); }))
                << where;
            EXPECT_TRUE (std::all_of (s.bufferR.begin(), s.bufferR.end(), [] (float v)
                { return std::isfinite (v); }))
                << where;
        }
    };

    for (const auto& c : cases)
    {
        auto e = preparedEngine();
        run (*e, warmUp, fx);
        c.inject (*e);
        expectRecovery (*e, after, c.where);
    }

    // A broken sample arriving from the voices.
    auto e = preparedEngine();
    run (*e, warmUp, fx);
    auto input = after;
    // Breaks all four inputs of one frame and leaves the rest of the tone intact. Either channel's
    // sum is NaN here, since infinity plus NaN stays NaN.
    input[0] = { notANumber, infinity, -infinity, notANumber };
    expectRecovery (*e, input, "input");
}

TEST (MasterFxChain, DcBlockerRemovesAnOffset)
{
    auto e = preparedEngine();
    // Two seconds of constant input. With dry level 1 the buses add up to 0.1 + 0.25 = 0.35 on the
    // left and -0.2 + 0.3 = 0.1 on the right.
    const std::vector<Input> offset (96000, { 0.1f, -0.2f, 0.25f, 0.3f });
    const auto out = run (*e, offset, plainChain());

    // The first sample of the step must still pass, which shows that the later near-zero values
    // come from a decay and not from a muted chain.
    EXPECT_GT (out.front().l, 0.2f);
    EXPECT_LT (std::abs (out.back().l), 1.0e-3f);
    EXPECT_LT (std::abs (out.back().r), 1.0e-3f);
}

TEST (MasterFxChain, SculptMorphMovesFromLowPassThroughBandPassToHighPass)
{
    // Cutoff 0.5 puts the corner at 52 * 340^0.5, about 960 Hz; resonance 0 keeps it flat.
    struct Case
    {
        // Position between the three responses: 0 is low-pass, 0.5 band-pass and 1 high-pass. The
        // gain limits are wide because they tell the shapes apart without fixing the exact curve.
        float morph;
        double hz;
        double minGain, maxGain;
    };

    const Case cases[] {
        { 0.0f, 60.0, 0.8, 1.2 },
        { 0.0f, 10000.0, 0.0, 0.05 },
        { 0.5f, 60.0, 0.0, 0.2 },
        { 0.5f, 960.0, 0.5, 1.2 },
        { 0.5f, 10000.0, 0.0, 0.2 },
        { 1.0f, 60.0, 0.0, 0.05 },
        { 1.0f, 10000.0, 0.8, 1.2 },
    };

    auto fx = plainChain();
    fx.sculptReso = 0.0f;
    fx.sculptDrive = 0.0f;

    for (const auto& c : cases)
    {
        // Cutoff and morph reach the filter through the modulation record, so they are set here
        // and not in the effect parameters.
        MasterModulation mod;
        mod.cutoff = 0.5f;
        mod.morph = c.morph;
        const auto in = tone (c.hz, 24000, 0.0f, 0.05f);

        auto on = fx;
        on.sculptOn = true;
        auto filtered = preparedEngine();
        auto open = preparedEngine();
        // Dividing by the same tone through a chain with sculpt off cancels the master gain and
        // the other stages, leaving the filter's own gain. The window skips 8000 frames of
        // settling and spans 20 whole cycles of the 60 Hz tone.
        const double gain = rms (run (*filtered, in, on, {}, &mod), 8000, 24000) / rms (run (*open, in, fx, {}, &mod), 8000, 24000);

        EXPECT_GE (gain, c.minGain) << "morph " << c.morph << " at " << c.hz << " Hz";
        EXPECT_LE (gain, c.maxGain) << "morph " << c.morph << " at " << c.hz << " Hz";
    }

    // The cutoff follows the block's modulation from one block to the next.
    auto on = fx;
    on.sculptOn = true;
    // One engine serves both runs, so the filter has to move its corner while it holds state. By
    // the formula above, cutoff 0.1 is about 93 Hz and 0.99 about 16.7 kHz, which puts the 5 kHz
    // tone far above the first corner and well below the second.
    auto e = preparedEngine();
    const auto in = tone (5000.0, 12000, 0.0f, 0.05f);
    MasterModulation low, high;
    low.cutoff = 0.1f;
    high.cutoff = 0.99f;
    const double closed = rms (run (*e, in, on, {}, &low), 4000, 12000);
    const double opened = rms (run (*e, in, on, {}, &high), 4000, 12000);
    EXPECT_GT (opened, 20.0 * closed);
}

// Holds out-of-range and NaN settings to the exact output of the nearest valid setting, so a
// damaged record can neither break the sound nor take a path of its own.
TEST (MasterFxChain, DamagedFieldsActLikeTheirLimits)
{
    struct Case
    {
        const char* what;
        // The two setters of a case change separate copies of the same base, one to the bad value
        // and one to the value it must act like.
        std::function<void (MasterFxParams&, GlobalParams&, MasterModulation&)> damaged, limited;
    };

    using F = MasterFxParams&;
    using G = GlobalParams&;
    using M = MasterModulation&;

    // In the NaN pairs the value acts as the lower limit: cutoff 0.01, tempo 10 BPM, the others 0.
    // The last pair is a tempo rule and not damage: 60 BPM at speed 3 runs doubled, like 120 BPM
    // at the default speed.
    const Case cases[] {
        { "drive -3", [] (F f, G, M)
            { f.sculptDrive = -3.0f; },
            [] (F f, G, M)
            { f.sculptDrive = 0.0f; } },
        { "drive 4", [] (F f, G, M)
            { f.sculptDrive = 4.0f; },
            [] (F f, G, M)
            { f.sculptDrive = 1.0f; } },
        { "drive NaN", [] (F f, G, M)
            { f.sculptDrive = notANumber; },
            [] (F f, G, M)
            { f.sculptDrive = 0.0f; } },
        { "morph -1", [] (F, G, M m)
            { m.morph = -1.0f; },
            [] (F, G, M m)
            { m.morph = 0.0f; } },
        { "morph 3", [] (F, G, M m)
            { m.morph = 3.0f; },
            [] (F, G, M m)
            { m.morph = 1.0f; } },
        { "morph NaN", [] (F, G, M m)
            { m.morph = notANumber; },
            [] (F, G, M m)
            { m.morph = 0.0f; } },
        { "cutoff 5", [] (F, G, M m)
            { m.cutoff = 5.0f; },
            [] (F, G, M m)
            { m.cutoff = 0.99f; } },
        { "cutoff NaN", [] (F, G, M m)
            { m.cutoff = notANumber; },
            [] (F, G, M m)
            { m.cutoff = 0.01f; } },
        { "resonance 2", [] (F f, G, M)
            { f.sculptReso = 2.0f; },
            [] (F f, G, M)
            { f.sculptReso = 0.96f; } },
        { "punch -2", [] (F f, G, M)
            { f.punch = -2.0f; },
            [] (F f, G, M)
            { f.punch = 0.0f; } },
        { "punch 5", [] (F f, G, M)
            { f.punch = 5.0f; },
            [] (F f, G, M)
            { f.punch = 1.0f; } },
        { "dry 3", [] (F f, G, M)
            { f.dryLevel = 3.0f; },
            [] (F f, G, M)
            { f.dryLevel = 1.0f; } },
        { "dry -1", [] (F f, G, M)
            { f.dryLevel = -1.0f; },
            [] (F f, G, M)
            { f.dryLevel = 0.0f; } },
        { "dry NaN", [] (F f, G, M)
            { f.dryLevel = notANumber; },
            [] (F f, G, M)
            { f.dryLevel = 0.0f; } },
        { "gain NaN", [] (F f, G, M)
            { f.masterGain = notANumber; },
            [] (F f, G, M)
            { f.masterGain = 0.0f; } },
        { "slot mix 4", [] (F f, G, M)
            { f.slots[2].mix = 4.0f; },
            [] (F f, G, M)
            { f.slots[2].mix = 1.0f; } },
        { "slot p2 -9", [] (F f, G, M)
            { f.slots[3].p2 = -9.0f; },
            [] (F f, G, M)
            { f.slots[3].p2 = 0.0f; } },
        { "mix scale NaN", [] (F, G, M m)
            { m.fxScale = notANumber; },
            [] (F, G, M m)
            { m.fxScale = 0.0f; } },
        { "tempo NaN", [] (F, G g, M)
            { g.bpm = notANumber; },
            [] (F, G g, M)
            { g.bpm = 10.0f; } },
        { "tempo 5000", [] (F, G g, M)
            { g.bpm = 5000.0f; },
            [] (F, G g, M)
            { g.bpm = 800.0f; } },
        { "double speed", [] (F, G g, M)
            { g.bpm = 60.0f; g.speed = 3; },
            [] (F, G g, M)
            { g.bpm = 120.0f; } },
    };

    MasterFxParams base; // bounce delay and reverb in slots 2 and 3
    base.slots[0] = { 4, true, 1.0f, 1.0f, 0.0f, 1.0f }; // a pulse gate shows the effects tempo
    // Sculpt, punch and a dry level below 1 keep each stage at work, so that a change to its
    // setting can show in the output.
    base.sculptOn = true;
    base.sculptMorph = 0.7f;
    base.punch = 0.5f;
    base.dryLevel = 0.6f;
    const auto in = noise (20000, 0.6f, 0.6f);

    for (const auto& c : cases)
    {
        auto fxA = base, fxB = base;
        GlobalParams gA, gB;
        MasterModulation mA, mB;
        // Both sides need the same valid cutoff and morph before the setters run, or cases that
        // touch other fields would differ for the wrong reason.
        mA.cutoff = mB.cutoff = 0.6f;
        mA.morph = mB.morph = 0.7f;
        c.damaged (fxA, gA, mA);
        c.limited (fxB, gB, mB);

        auto a = preparedEngine();
        auto b = preparedEngine();
        const auto damaged = run (*a, in, fxA, gA, &mA);
        const auto limited = run (*b, in, fxB, gB, &mB);

        // Needed besides the bit comparison, which would accept the same NaN on both sides.
        for (const auto& f : damaged)
            ASSERT_TRUE (std::isfinite (f.l) && std::isfinite (f.r)) << c.what;

        expectSameOutput (damaged, limited, c.what);
    }
}

TEST (MasterFxChain, GainAndClipBoundTheOutput)
{
    struct Case
    {
        float masterGain;
        // Expected gain, 1.15 times the master gain up to the ceiling: 0.5 gives 0.575, while 1.3
        // would give 1.495 and is held to 1.45.
        double gain;
    };

    // A small tone stays in the clipper's linear range: the chain's gain is 1.15 times the master gain, at most 1.45.
    for (const Case c : { Case { 0.5f, 0.575 }, Case { 0.85f, 0.9775 }, Case { 1.2f, 1.38 }, Case { 1.3f, 1.45 } })
    {
        auto fx = plainChain();
        fx.masterGain = c.masterGain;
        auto e = preparedEngine();
        const auto out = run (*e, tone (1000.0, 9600, 0.0f, 0.001f), fx);
        // The tone's amplitude is 0.001, so its RMS is 0.001 / sqrt(2), and the ratio to it is the
        // chain's gain. The window holds 100 whole cycles of 48 samples.
        EXPECT_NEAR (rms (out, 4800, 9600) / (0.001 / std::sqrt (2.0)), c.gain, 0.01 * c.gain) << c.masterGain;
    }

    // However loud the input and however hot the chain, no sample exceeds 172/171, the clipper's
    // ceiling, which a bare chain driven hard reaches.
    MasterFxParams hot;
    hot.masterGain = 1.2f;
    hot.punch = 1.0f;
    hot.sculptOn = true;
    hot.sculptDrive = 1.0f;
    hot.sculptReso = 0.96f;
    auto bare = plainChain();
    bare.masterGain = 1.2f;

    for (const auto& fx : { hot, bare })
    {
        auto e = preparedEngine();
        const auto out = run (*e, noise (48000, 40.0f, 40.0f), fx);
        float peak = 0.0f;

        for (const auto& f : out)
            peak = std::max ({ peak, std::abs (f.l), std::abs (f.r) });

        EXPECT_LE (peak, 172.0f / 171.0f);

        // Tells the bare chain from the hot one. Only the bare one must reach the ceiling; for the
        // other the upper bound is enough.
        if (! fx.sculptOn)
        {
            EXPECT_FLOAT_EQ (peak, 172.0f / 171.0f);
        }
    }
}

TEST (MasterFxChain, PeakMetersFollowTheOutputAndDecay)
{
    // A 500 Hz cycle lasts 96 samples at 48 kHz. The meter may have decayed since the last crest,
    // but by no more than 0.9985^96, about 0.866, hence the factor 0.86 below.
    auto e = preparedEngine();
    const auto burst = run (*e, tone (500.0, 4800, 0.0f, 0.5f), plainChain());
    float peakL = 0.0f;

    for (const auto& f : burst)
        peakL = std::max (peakL, std::abs (f.l));

    EXPECT_GE (e->peakL, 0.86f * peakL); // at most 96 samples (0.9985^96) after the last crest
    EXPECT_LE (e->peakL, peakL);

    const float before = e->peakL;
    // Silent input leaves the meter to its decay alone: 0.9985^1000 is about 0.223 of the value
    // before.
    run (*e, std::vector<Input> (1000, { 0.0f, 0.0f, 0.0f, 0.0f }), plainChain());
    EXPECT_NEAR (e->peakL, before * std::pow (0.9985f, 1000.0f), 0.01f * before);
}

// Runs the block and the single-frame entry points side by side and requires equal bits, so
// splitting the audio differently can never change the sound.
TEST (MasterFxChain, BlocksGiveTheSameBitsAsSingleFrames)
{
    // Every block length from 1 to past two chunks, with the records moving between blocks, broken
    // input samples on the way and the output written over the input buffers.
    auto in = noise (40000, 0.6f, 0.4f);
    // The two faults hit different buses and channels, at places that fall inside blocks of
    // varying length, so the block path must recover on the same frame as the single path.
    in[5000].sendL = notANumber;
    in[12345].directR = infinity;

    MasterFxParams fx;
    fx.slots = { { { 12, true, 0.5f, 0.5f, 0.5f, 0.6f }, { 9, true, 0.2f, 0.5f, 0.7f, 0.5f }, { 11, true, 0.7f, 0.4f, 0.6f, 0.5f }, { 13, true, 0.6f, 0.6f, 0.8f, 0.7f } } };
    fx.sculptOn = true;
    fx.punch = 0.6f;
    fx.dryLevel = 0.7f;
    GlobalParams globals;
    MasterModulation mod;

    auto single = preparedEngine();
    auto blocked = preparedEngine();
    std::vector<float> sendL, sendR, directL, directR;

    // Lengths run 1, 2, up to 150 and then start again at 1. The start moves on by the length just
    // processed before the next length is worked out, so no frame is skipped or repeated.
    for (size_t start = 0, length = 1, block = 0; start < in.size(); start += length, length = length % 150 + 1, ++block)
    {
        // The last block is cut to the frames that remain.
        const size_t n = std::min (length, in.size() - start);
        // The settings change only between blocks and repeat after different numbers of blocks
        // (13, 11, 7, 10, 17 and 40), so many combinations meet many block lengths. Both engines
        // get the same values for the same frames.
        mod.cutoff = 0.2f + 0.05f * (float) (block % 13);
        mod.morph = 0.1f * (float) (block % 11);
        mod.fxScale = 0.5f + 0.05f * (float) (block % 7);
        fx.slots[(block / 5) % 4].p1 = 0.1f * (float) (block % 10);
        fx.sculptOn = block % 17 != 0;
        globals.bpm = 100.0f + (float) (block % 40);
        sendL.resize (n);
        sendR.resize (n);
        directL.resize (n);
        directR.resize (n);

        for (size_t i = 0; i < n; ++i)
        {
            const auto& f = in[start + i];
            sendL[i] = f.sendL;
            sendR[i] = f.sendR;
            directL[i] = f.directL;
            directR[i] = f.directR;
        }

        // The send buffers are also the output, so the chain has to read each input sample before
        // it writes over it.
        blocked->processMasterBlock (sendL.data(), sendR.data(), directL.data(), directR.data(), sendL.data(), sendR.data(), (int) n, fx, globals, &mod);

        for (size_t i = 0; i < n; ++i)
        {
            // Taken from the original input, because the send buffers now hold the block's output.
            const auto& f = in[start + i];
            Frame out {};
            single->processMasterSample (f.sendL, f.sendR, f.directL, f.directR, out.l, out.r, fx, globals, &mod);
            ASSERT_TRUE (sameBits (out.l, sendL[i]) && sameBits (out.r, sendR[i])) << "sample " << start + i;
        }

        // The meters are compared after every block as well, since the next block decays them from
        // the values left here.
        ASSERT_TRUE (sameBits (single->peakL, blocked->peakL) && sameBits (single->peakR, blocked->peakR));
    }
}

TEST (MasterFxChain, SilenceLetsTheChainRestAndSoundResumes)
{
    // Sound, twelve seconds of silence, sound again through a rack whose slots all may rest: blocks
    // and single frames rest at different frames, and stay within 200 dB under full scale of each
    // other; by the end of the silence the chain has come to rest with its states silent.
    MasterFxParams fx;
    fx.slots = { { { 5, true, 0.6f, 0.5f, 0.7f, 0.5f }, { 8, true, 0.6f, 0.5f, 0.0f, 0.5f }, { 12, true, 0.7f, 0.3f, 0.6f, 0.5f }, { 6, true, 0.5f, 0.6f, 0.4f, 0.5f } } };
    fx.sculptOn = true;
    fx.punch = 0.8f;

    // One second of sound and twelve of silence end at frame 624000, which is 9750 blocks of 64,
    // so the check at the end of the silence falls exactly on a block boundary.
    const int silenceEnd = 48000 + 12 * 48000;
    auto in = tone (220.0, 48000, 0.4f, 0.3f);
    in.resize ((size_t) silenceEnd, { 0.0f, 0.0f, 0.0f, 0.0f });
    const auto again = tone (330.0, 24000, 0.4f, 0.3f);
    in.insert (in.end(), again.begin(), again.end());

    auto single = preparedEngine();
    auto blocked = preparedEngine();
    // Must divide both the end of the silence and the whole length of 648000 frames; otherwise the
    // check at rest would be skipped or the copy loop would read past the input.
    constexpr int block = 64;
    float l[block], r[block], sl[block], sr[block], dl[block], dr[block];

    for (size_t start = 0; start < in.size(); start += block)
    {
        for (int i = 0; i < block; ++i)
        {
            const auto& f = in[start + (size_t) i];
            sl[i] = f.sendL;
            sr[i] = f.sendR;
            dl[i] = f.directL;
            dr[i] = f.directR;
        }

        blocked->processMasterBlock (sl, sr, dl, dr, l, r, block, fx, {});

        for (int i = 0; i < block; ++i)
        {
            const auto& f = in[start + (size_t) i];
            Frame out {};
            single->processMasterSample (f.sendL, f.sendR, f.directL, f.directR, out.l, out.r, fx, {});
            // 1.0e-10 is 200 dB under full scale. Equal bits are not required, because the two
            // paths may stop computing a fading tail at different frames.
            ASSERT_NEAR (out.l, l[i], 1.0e-10f) << "sample " << start + (size_t) i;
            ASSERT_NEAR (out.r, r[i], 1.0e-10f) << "sample " << start + (size_t) i;
        }

        ASSERT_NEAR (single->peakL, blocked->peakL, 1.0e-10f);

        if (start + block == (size_t) silenceEnd)
        {
            for (auto* e : { single.get(), blocked.get() })
            {
                EXPECT_EQ (l[block - 1], 0.0f);
                // Exactly 0, not merely small: a resting chain has its states cleared, where a
                // filter left to decay would still hold tiny values.
                EXPECT_EQ (e->dcOutL + e->sculptL1 + e->sculptR2 + e->punchFast + e->punchSlow, 0.0f);
                EXPECT_EQ (laneOf (e->slots[2].noirSpace.damp, 0) + laneOf (e->slots[3].combResonator.damp, 0) + laneOf (e->slots[1].wornTape.tone, 1), 0.0f);
            }
        }
    }

    // The single-frame engine carries on from the loop above, so this also covers sound that
    // follows a rest. The first half is left out to let the level settle.
    EXPECT_GT (rms (run (*single, tone (330.0, 4800, 0.4f, 0.3f), fx), 2400, 4800), 0.05) << "sound resumes";
}
