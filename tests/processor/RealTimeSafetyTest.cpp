// The audio block under real-time rules: no heap traffic on the rendering thread, no non-finite
// samples, and no subnormal numbers in the output or in any engine state, for every factory preset
// and for the heaviest load the instrument is asked to carry.

#include "bench/StressCase.h"
#include "engine/dsp/FxTestSupport.h"
#include "support/AllocationCounter.h"
#include "support/ProcessorTestAccess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <xmmintrin.h>

using namespace Brasmote;

namespace
{
constexpr unsigned int flushToZeroBits = 0x8040; // FTZ and DAZ

// Bit tests, not fpclassify: with denormals-are-zero set, a comparison sees a subnormal as zero.
std::uint32_t bitsOf (float v) noexcept
{
    std::uint32_t b;
    std::memcpy (&b, &v, sizeof (b));
    return b;
}

bool isSubnormal (float v) noexcept { return (bitsOf (v) & 0x7f800000u) == 0 && (bitsOf (v) & 0x007fffffu) != 0; }
bool isNonFinite (float v) noexcept { return (bitsOf (v) & 0x7f800000u) == 0x7f800000u; }

/** Counts the bad values among the floats of the engines' states. */
struct StateScan
{
    long nonFinite = 0;
    long subnormal = 0;

    void add (float v) noexcept
    {
        nonFinite += isNonFinite (v) ? 1 : 0;
        subnormal += isSubnormal (v) ? 1 : 0;
    }

    template <typename Container>
    void addAll (const Container& values) noexcept
    {
        for (const float v : values)
            add (v);
    }

    void addVoices (const VoiceEngine& engine) noexcept
    {
        for (int i = 0; i < numVoiceSlots; ++i)
        {
            const auto& s = engine.getSlot (i);
            for (const float v : { s.velocity, s.frequency, s.material, s.tension, s.signalShare, s.warpShare, s.decaySeconds, s.tone, s.gainL, s.gainR, s.phaseA, s.phaseB, s.phaseC, s.toneState, s.prevSample, s.pink1, s.pink2, s.pink3, s.holdValue, s.chaosX, s.chaosY, s.delayLength, s.loopGain, s.loopLowpass, s.loopAllpass, s.peak })
                add (v);
            addAll (s.burstAmp);
            addAll (s.delayLine);
            for (const auto& p : s.partials)
                for (const float v : { p.y1, p.y2, p.a1, p.a2, p.gain })
                    add (v);
        }
    }

    void addMasterFx (const MasterFxEngine& engine) noexcept
    {
        for (const auto& s : engine.slots)
        {
            addAll (s.bufferL);
            addAll (s.bufferR);
            BrasmoteTests::forEachEffectStateValue (s, [this] (float v)
                { add (v); });
        }
        for (const float v : { engine.dcInL, engine.dcInR, engine.dcOutL, engine.dcOutR, engine.sculptL1, engine.sculptL2, engine.sculptR1, engine.sculptR2, engine.punchFast, engine.punchSlow, engine.peakL, engine.peakR })
            add (v);
        addAll (engine.modulation.lfoHeld);
        addAll (engine.modulation.lfoSmooth);
        addAll (engine.modulation.lfoTarget);
    }
};

/** What a stretch of blocks did that the real-time rules forbid. */
struct RunReport
{
    long allocations = 0;
    long frees = 0;
    long nonFiniteOutput = 0;
    long subnormalOutput = 0;
    float peak = 0.0f;
};

/** Plays blocks the way a host does: one MIDI buffer for the processor's whole life, cleared for
    fresh input each block, every block under the allocation counter, and the caller's flush-to-zero
    cleared, so only the block's own setting protects the engine. Every output sample is checked. */
struct BlockRunner
{
    BlockRunner (BrasmoteAudioProcessor& p, int size) : processor (p), blockSize (size) {}

    BrasmoteAudioProcessor& processor;
    int blockSize;

    juce::AudioBuffer<float> audio { 2, blockSize };
    juce::MidiBuffer midi;

    RunReport run (int numSamples)
    {
        RunReport report;
        for (int done = 0; done < numSamples; done += blockSize)
        {
            const int n = std::min (blockSize, numSamples - done);
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, n);
            midi.clear();

            const unsigned int callerMode = _mm_getcsr();
            _mm_setcsr (callerMode & ~flushToZeroBits);
            {
                const BrasmoteTests::ScopedAllocationCounter counter;
                processor.processBlock (block, midi);
                report.allocations += counter.allocations();
                report.frees += counter.deallocations();
            }
            _mm_setcsr (callerMode);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                {
                    const float v = block.getSample (ch, i);
                    report.nonFiniteOutput += isNonFinite (v) ? 1 : 0;
                    report.subnormalOutput += isSubnormal (v) ? 1 : 0;
                    if (! isNonFinite (v))
                        report.peak = std::max (report.peak, std::abs (v));
                }
        }
        return report;
    }

    StateScan scanStates() const
    {
        StateScan scan;
        scan.addVoices (ProcessorTestAccess::voiceEngine (processor));
        scan.addMasterFx (ProcessorTestAccess::masterFxEngine (processor));
        return scan;
    }
};

void prepare (BrasmoteAudioProcessor& p, double rate, int blockSize)
{
    p.setRateAndBufferSizeDetails (rate, blockSize);
    p.prepareToPlay (rate, blockSize);
}

void expectClean (const BlockRunner& runner, const RunReport& report, const juce::String& what)
{
    EXPECT_EQ (report.allocations, 0) << what;
    EXPECT_EQ (report.frees, 0) << what;
    EXPECT_EQ (report.nonFiniteOutput, 0) << what;
    EXPECT_EQ (report.subnormalOutput, 0) << what;

    const auto scan = runner.scanStates();
    EXPECT_EQ (scan.nonFinite, 0) << what;
    EXPECT_EQ (scan.subnormal, 0) << what;
}

//==============================================================================
// One case per preset category, so the categories run side by side.
class FactoryPresetBlocks : public ::testing::TestWithParam<int>
{
};

TEST_P (FactoryPresetBlocks, AllocateNothingAndStayFiniteAndNormal)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    const juce::String category = factoryPresetCategories[(size_t) GetParam()];

    BrasmoteAudioProcessor p;
    prepare (p, rate, blockSize);
    BlockRunner runner { p, blockSize };

    int played = 0;
    for (int i = 0; i < (int) p.getFactoryPresets().size(); ++i)
    {
        const auto& preset = p.getFactoryPresets()[(size_t) i];
        if (preset.category != category)
            continue;

        p.loadFactoryPreset (i, false);
        p.resetAllDsp();
        p.setPlaying (true);

        // A bar and a little more: every lane sounds and a chained preset changes bank once.
        const auto report = runner.run (Bench::barsToSamples (preset.state.globals, 1, rate) + 2 * blockSize);
        p.setPlaying (false);

        expectClean (runner, report, preset.name);
        EXPECT_GT (report.peak, 0.001f) << preset.name; // the checks above saw real audio
        ++played;
    }

    EXPECT_GT (played, 0);
}

INSTANTIATE_TEST_SUITE_P (Categories, FactoryPresetBlocks, ::testing::Range (0, (int) factoryPresetCategories.size()));

//==============================================================================
struct StressFormat
{
    double rate;
    int blockSize;
};

std::string formatName (const StressFormat& f) { return "Rate" + std::to_string ((int) f.rate) + "Block" + std::to_string (f.blockSize); }
void PrintTo (const StressFormat& f, std::ostream* os) { *os << formatName (f); }

class StressBlocks : public ::testing::TestWithParam<StressFormat>
{
};

TEST_P (StressBlocks, AllocateNothingAndStayFiniteAndNormal)
{
    const auto format = GetParam();
    BrasmoteAudioProcessor p;
    prepare (p, format.rate, format.blockSize);
    const auto state = Bench::makeStressState();
    Bench::loadEngineState (p, state);
    p.setPlaying (true);

    BlockRunner runner { p, format.blockSize };
    const auto report = runner.run (Bench::barsToSamples (state.globals, 1, format.rate));
    expectClean (runner, report, "stress at " + juce::String (format.rate) + " Hz");
    EXPECT_GT (report.peak, 0.1f);

    p.resetAllDsp(); // a panic while it plays: in small blocks its clearing runs over the next blocks
    const auto afterPanic = runner.run (Bench::barsToSamples (state.globals, 1, format.rate));
    expectClean (runner, afterPanic, "stress at " + juce::String (format.rate) + " Hz after a panic");
    EXPECT_GT (afterPanic.peak, 0.1f);
    EXPECT_EQ (p.getEngineState().masterFx.slots, state.masterFx.slots); // the load reached the model
}

INSTANTIATE_TEST_SUITE_P (Formats, StressBlocks, ::testing::Values (StressFormat { 48000.0, 512 }, StressFormat { 96000.0, 32 }), [] (const ::testing::TestParamInfo<StressFormat>& format)
    { return formatName (format.param); });

//==============================================================================
// Tails that die away pass through the subnormal range: every recursive state (delay feedback,
// filters, followers, envelopes, the DC blocker and meters) must be flushed to zero on the way.
// Four racks together hold all thirteen effect types.
class DyingTails : public ::testing::TestWithParam<int>
{
};

TEST_P (DyingTails, NeverLeaveSubnormalStates)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int racks[4][numFxSlots] { { 5, 8, 12, 6 }, { 9, 10, 7, 11 }, { 1, 4, 13, 3 }, { 2, 12, 10, 7 } };

    auto state = Bench::makeStressState();
    for (int s = 0; s < numFxSlots; ++s)
        state.masterFx.slots[(size_t) s].type = racks[GetParam()][s];
    state.masterFx.punch = 0.5f;

    BrasmoteAudioProcessor p;
    prepare (p, rate, blockSize);
    Bench::loadEngineState (p, state);
    p.setPlaying (true);

    BlockRunner runner { p, blockSize };
    const auto playing = runner.run (Bench::barsToSamples (state.globals, 1, rate));
    expectClean (runner, playing, "rack " + juce::String (GetParam()) + " playing");
    EXPECT_GT (playing.peak, 0.1f);

    p.setPlaying (false);
    // Long enough for the slowest of these feedback paths to fall below FLT_MIN: without
    // flush-to-zero every rack here leaves subnormal states behind well before the end.
    const auto dying = runner.run ((int) (45.0 * rate));
    expectClean (runner, dying, "rack " + juce::String (GetParam()) + " dying away");
}

INSTANTIATE_TEST_SUITE_P (Racks, DyingTails, ::testing::Range (0, 4));

} // namespace
