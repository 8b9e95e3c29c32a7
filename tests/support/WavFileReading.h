#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace BrasmoteTests
{

/** A WAV file as a test sees it: its format and all of its samples. */
struct WavContents
{
    bool ok = false;
    int channels = 0, bits = 0;
    double rate = 0.0;
    juce::int64 frames = 0;
    juce::AudioBuffer<float> audio;
};

inline WavContents readWavFile (const juce::File& file)
{
    WavContents r;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::FileInputStream (file), true));
    if (reader == nullptr)
        return r;
    r.ok = true;
    r.channels = (int) reader->numChannels;
    r.bits = (int) reader->bitsPerSample;
    r.rate = reader->sampleRate;
    r.frames = reader->lengthInSamples;
    r.audio.setSize (r.channels, (int) r.frames);
    reader->read (&r.audio, 0, (int) r.frames, 0, true, true);
    return r;
}

} // namespace BrasmoteTests
