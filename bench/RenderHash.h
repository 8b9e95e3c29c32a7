#pragma once

// A hash of a fixed render through the audio block, shared by the benchmark's hashes group and the
// fingerprint test: speed work must leave every output sample and MIDI event as it was.

#include "processor/BrasmoteAudioProcessor.h"

#include <algorithm>
#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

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

/** A note-on a host sends in, at a sample of the render. */
struct NoteInput
{
    int sample = 0;
    int note = 36;
    juce::uint8 velocity = 100;
};

/** Puts the notes of input that fall in the block [start, start + n) into midi; input is in
    sample order and next is the first not yet sent. */
inline void addInputNotes (juce::MidiBuffer& midi, const std::vector<NoteInput>& input, size_t& next, int start, int n)
{
    for (; next < input.size() && input[next].sample < start + n; ++next)
        midi.addEvent (juce::MidiMessage::noteOn (1, input[next].note, input[next].velocity), input[next].sample - start);
}

/** Plays numSamples from a prepared processor, with the input notes if any, and hashes every
    output sample and MIDI event. */
inline std::uint64_t renderHash (BrasmoteAudioProcessor& p, int blockSize, int numSamples, const std::vector<NoteInput>& input = {})
{
    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    Fnv1a hash;
    size_t nextNote = 0;

    for (int done = 0; done < numSamples; done += blockSize)
    {
        const int n = std::min (blockSize, numSamples - done);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, n);
        midi.clear();
        addInputNotes (midi, input, nextNote, done, n);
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
