// The panic (all notes off) while effects with long memories ring: silence at once, the rack's
// memory cleared over the following blocks, and the rack playing again once it is clear.

#include "bench/StressCase.h"
#include "support/ProcessorTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Brasmote;

namespace
{
constexpr double rate = 96000.0;
constexpr int blockSize = 32;

struct Panic : ::testing::Test
{
    BrasmoteAudioProcessor p;
    juce::AudioBuffer<float> audio { 2, blockSize };
    juce::MidiBuffer midi;

    void SetUp() override
    {
        p.setRateAndBufferSizeDetails (rate, blockSize);
        p.prepareToPlay (rate, blockSize);
        auto state = Bench::makeStressState(); // four delay-memory effects, long decays
        state.masterFx.slots[0].p2 = 0.9f; // long feedback: the rack rings on its own
        state.masterFx.slots[1].p3 = 0.0f; // the tape's crackle sounds from silence: off
        resetKnobLfoTable (state.knobLfos); // so no knob LFO raises it again
        Bench::loadEngineState (p, state);
    }

    /** One block; returns its output peak. */
    float runBlock()
    {
        midi.clear();
        p.processBlock (audio, midi);
        float peak = 0.0f;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                peak = std::max (peak, std::abs (audio.getSample (ch, i)));
        return peak;
    }

    long nonZeroMemory() const
    {
        long count = 0;
        for (const auto& slot : ProcessorTestAccess::masterFxEngine (p).slots)
            for (const auto* buffer : { &slot.bufferL, &slot.bufferR })
                count += (long) std::count_if (buffer->begin(), buffer->end(), [] (float v)
                    { return v != 0.0f; });
        return count;
    }
};
} // namespace

TEST_F (Panic, SilencesAtOnceClearsTheRackOverBlocksAndThenPlaysIt)
{
    p.setPlaying (true);
    float playing = 0.0f;
    for (int i = 0; i < 2 * (int) rate / blockSize; ++i) // hits into the effects until their memories wrap
        playing = std::max (playing, runBlock());
    ASSERT_GT (playing, 0.05f);
    ASSERT_GT (nonZeroMemory(), 0);

    p.setPlaying (false); // no new hits: whatever sounds after the panic is old sound
    p.resetAllDsp();
    int blocks = 0;
    float afterPanic = 0.0f;
    do
    {
        afterPanic = std::max (afterPanic, runBlock());
        ++blocks;
    } while (ProcessorTestAccess::fxMemoryClear (p).isClearing() && blocks < 1000);

    EXPECT_EQ (afterPanic, 0.0f) << "no old sound while the rack's memory was cleared";
    EXPECT_GT (blocks, 1) << "the clear is spread";
    EXPECT_LE (blocks, 19) << "about 5 MB at 8 KB a frame";
    EXPECT_EQ (nonZeroMemory(), 0);
    for (int i = 0; i < 100; ++i)
        afterPanic = std::max (afterPanic, runBlock());
    EXPECT_EQ (afterPanic, 0.0f) << "the cleared rack is silent";

    p.setPlaying (true);
    for (int i = 0; i < 200; ++i)
        runBlock();
    EXPECT_GT (nonZeroMemory(), 0) << "the slots are back in the chain";
}
