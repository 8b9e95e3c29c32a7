#pragma once

// A hash of a fixed render through the audio block, shared by the benchmark's hashes group and the
// fingerprint test: speed work must leave every output sample and MIDI event as it was.

#include "processor/BrasmoteAudioProcessor.h"

#include <algorithm>
#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string>

namespace Brasmote::Bench
{

/** FNV-1a over bytes. */
struct Fnv1a
{
    std::uint64_t value = 0xcbf29ce484222325ull;

    void addBytes (const void* data, size_t size) noexcept
    {
        const auto* p = static_cast<const unsigned char*> (data);
        for (size_t i = 0; i < size; ++i)
            value = (value ^ p[i]) * 0x100000001b3ull;
    }

    template <typename T>
    void add (T v) noexcept
    {
        addBytes (&v, sizeof (v));
    }
};

inline std::string hex (std::uint64_t v)
{
    std::ostringstream s;
    s << "0x" << std::hex << std::setw (16) << std::setfill ('0') << v;
    return s.str();
}

/** Plays numSamples from a prepared processor and hashes every output sample and MIDI event. */
inline std::uint64_t renderHash (BrasmoteAudioProcessor& p, int blockSize, int numSamples)
{
    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    Fnv1a hash;

    for (int done = 0; done < numSamples; done += blockSize)
    {
        const int n = std::min (blockSize, numSamples - done);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, n);
        midi.clear();
        p.processBlock (block, midi);

        for (int ch = 0; ch < 2; ++ch)
            hash.addBytes (block.getReadPointer (ch), sizeof (float) * (size_t) n);

        for (const auto m : midi)
        {
            hash.add (m.samplePosition);
            hash.addBytes (m.data, (size_t) m.numBytes);
        }
    }
    return hash.value;
}

} // namespace Brasmote::Bench
