#pragma once

#include "engine/model/EngineState.h"
#include "engine/model/NoteTable.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <array>

namespace Brasmote
{

/** Turns the groove into loop files: a standard MIDI file of the pattern and a 24-bit stereo WAV
    rendered offline. Everything runs on the calling thread with private engines, so the audio
    thread's engines are never touched, and the same records always give the same files.

    A writer returns the file it wrote, or an empty File when anything failed; a file already at the
    target is replaced only once its successor is complete. */
struct LoopExporter
{
    static constexpr int ticksPerQuarterNote = 480;
    static constexpr int minBars = 1, maxBars = 8;
    static constexpr int minRenderSamples = 4096;
    static constexpr int renderChunk = 256;
    static constexpr int streamBufferBytes = 32768;
    /** The preset's part of an export name, so "Brasmote_", the tempo and "_8bar_99999.wav" still fit
        in a file name of 128 characters and 255 bytes. */
    static constexpr int maxPresetNameChars = 64, maxPresetNameBytes = 192;

    static constexpr const auto& noteTable = voiceNoteTable;

    using Banks = std::array<PatternBank, numBanks>;
    using Voices = std::array<VoiceParams, numVoices>;

    /** Writes the MIDI loop of bars bars (limited to 1..8) into target, or when target is the empty
        File into a new file of the temporary export folder named after baseName. */
    static juce::File writeMidiLoop (const GlobalParams& globals, const Banks& banks, int bars, bool chain, const juce::String& baseName, const juce::File& target = {});

    /** Renders the WAV loop of bars bars (limited to 1..8) at sampleRate and writes it like writeMidiLoop. */
    static juce::File renderWavLoop (const GlobalParams& globals, const Voices& voices, const Banks& banks, const MasterFxParams& fx, int bars, double sampleRate, bool chain, const juce::String& baseName, const juce::File& target = {});

    //==============================================================================
    // The steps of the two writers, for the tests and the benchmark.

    /** The bank bar plays in the MIDI loop: the edit bank with chain off, else by the chain mode. */
    static int bankForBar (const GlobalParams& globals, int bar, bool chain) noexcept;

    /** MIDI ticks of one sequencer step: 240, 120, 80 or 60 for speeds 0 to 3. */
    static int ticksPerStep (int speed) noexcept;

    /** The loop's track: the tempo at tick 0, the notes in time order, the end of the track at the loop's end. */
    static juce::MidiMessageSequence buildMidiTrack (const GlobalParams& globals, const Banks& banks, int bars, bool chain);

    /** Length of the WAV loop in samples (at least 4096). */
    static int wavLengthSamples (const GlobalParams& globals, int bars, double sampleRate) noexcept;

    /** The WAV loop's audio: two channels of wavLengthSamples frames. */
    static juce::AudioBuffer<float> renderLoopAudio (const GlobalParams& globals, const Voices& voices, const Banks& banks, const MasterFxParams& fx, int bars, double sampleRate, bool chain);

    /** Writes a two-channel buffer as a 24-bit WAV file, safely; false on any failure. */
    static bool writeWavFile (const juce::File& target, const juce::AudioBuffer<float>& audio, double sampleRate);

    /** The per-user temporary folder "Xelto_Brasmote_Exports" (a private one of a random name when
        another user holds that name), or an empty File when no folder can be made. */
    static juce::File getExportFolder();

    /** base + "_" + bars + "bar_" + (milliseconds mod 100000) + extension in the export folder. */
    static juce::File makeExportFile (const juce::String& baseName, int bars, const juce::String& extension);
};

} // namespace Brasmote
