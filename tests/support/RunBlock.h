#pragma once

#include "processor/BrasmoteAudioProcessor.h"

namespace BrasmoteTests
{

/** Plays one stereo block of the given length with no MIDI, as a host's audio thread would. */
inline void runBlock (Brasmote::BrasmoteAudioProcessor& p, int samples = 64)
{
    juce::AudioBuffer<float> buffer (2, samples);
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
}

} // namespace BrasmoteTests
