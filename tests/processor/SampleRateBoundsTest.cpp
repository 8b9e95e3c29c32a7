// Host rates the instrument cannot run at: a prepare outside 8 kHz to 768 kHz allocates nothing and
// the blocks play silence, until a supported rate is prepared again.

#include "processor/BrasmoteAudioProcessor.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Brasmote;

namespace
{
struct Played
{
    float peak = 0.0f;
    bool finite = true;
    int midiOut = 0;
};

/** Two blocks with a note at the start of the first. */
Played playNote (BrasmoteAudioProcessor& p)
{
    Played result;
    for (int block = 0; block < 2; ++block)
    {
        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;
        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 110), 0);
        p.processBlock (audio, midi);
        result.midiOut += midi.getNumEvents();
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < audio.getNumSamples(); ++i)
            {
                const float s = audio.getSample (c, i);
                result.finite = result.finite && std::isfinite (s);
                result.peak = std::max (result.peak, std::abs (s));
            }
    }
    return result;
}
} // namespace

TEST (SampleRateBounds, OnlySupportedRatesPlayAndOthersAllocateNothing)
{
    struct Case
    {
        double rate;
        bool plays;
    };
    const Case cases[] = {
        { 8000.0, true },
        { 768000.0, true },
        { 7999.0, false },
        { 768001.0, false },
        { 0.0, false },
        { 1.0e8, false }, // 4.9 GB of effect lines
        { 3.0e8, false }, // more than can be allocated
        { 1.34e9, false }, // a line length past int
        { 1.0e300, false },
        { std::numeric_limits<double>::infinity(), false },
        { std::numeric_limits<double>::quiet_NaN(), false },
    };

    BrasmoteAudioProcessor p;
    for (const auto& c : cases)
    {
        p.prepareToPlay (48000.0, 512);
        {
            const BrasmoteTests::ScopedAllocationCounter counter;
            p.setRateAndBufferSizeDetails (c.rate, 512);
            p.prepareToPlay (c.rate, 512);
            if (! c.plays)
            {
                EXPECT_EQ (counter.allocations(), 0) << c.rate;
            }
        }

        const auto played = playNote (p);
        EXPECT_TRUE (played.finite) << c.rate;
        EXPECT_EQ (played.peak > 1.0e-4f, c.plays) << c.rate;
        EXPECT_EQ (played.midiOut > 0, c.plays) << c.rate;
        if (! c.plays)
        {
            EXPECT_DOUBLE_EQ (p.getCurrentSampleRate(), 48000.0) << "the last supported rate stays";
        }

        // A supported rate afterwards plays again.
        p.prepareToPlay (48000.0, 512);
        EXPECT_GT (playNote (p).peak, 1.0e-4f) << c.rate;
    }
}
