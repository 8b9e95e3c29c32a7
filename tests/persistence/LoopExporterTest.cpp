/*
 * Checks loop export at two levels. The first tests hand small Groove models straight to
 * LoopExporter and compare what comes back: MIDI files parsed again by readMidi, WAV files, or the
 * rendered buffer. The ProcessorExport tests then go through BrasmoteAudioProcessor to cover file
 * names, folders, host tempo, failed writes and the independence of live playback. Expected
 * positions are in ticks, with 480 to a quarter note and 16 steps to a bar, so a bar at speed 1
 * ends at tick 1920. Files made directly by the tests go to named scratch folders, which are
 * emptied whenever scratchFolder is called.
 */
#include "persistence/LoopExporter.h"
#include "persistence/SafeFileWriter.h"
#include "processor/BrasmoteAudioProcessor.h"
#include "support/FileSizeLimit.h"
#include "support/PlainGroove.h"
#include "support/WavFileReading.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Brasmote;

namespace
{
/** One voice hit as read back from a file: note-on tick, its note-off tick, note and velocity. */
struct ReadNote
{
    // Both times are absolute ticks from the start of the track, so a note's length is off minus
    // on.
    int on, off, note, velocity;
    bool operator== (const ReadNote& o) const { return on == o.on && off == o.off && note == o.note && velocity == o.velocity; }
};

// GoogleTest uses this to print the notes when a comparison fails; without it a mismatch would
// show up as raw bytes.
std::ostream& operator<< (std::ostream& os, const ReadNote& n)
{
    return os << "{" << n.on << "-" << n.off << " n" << n.note << " v" << n.velocity << "}";
}

// What the tests need from one MIDI file. The values of -1 and 0 mean "not found", so a file that
// can't be read fails the checks on its header, tempo and end.
struct ReadMidi
{
    int fileType = -1, tracks = 0, ticksPerQuarter = 0;
    int tempoTick = -1, microsPerQuarter = 0, endTick = -1;
    // Starts true and is only ever cleared, so a file without notes leaves it true; the note lists
    // have to be checked as well.
    bool allOnChannel1 = true;
    std::vector<ReadNote> notes; // by note-on time, then note
};

// Parses a file from disk and flattens its first track into a ReadMidi. A file that can't be
// opened or parsed gives the defaults instead of an assertion here, and the caller's expectations
// then fail.
ReadMidi readMidi (const juce::File& file)
{
    ReadMidi r;
    juce::FileInputStream in (file);
    juce::MidiFile midi;
    // The true flag makes JUCE match note-ons with their note-offs, which getTimeOfMatchingKeyUp
    // relies on below.
    if (! in.openedOk() || ! midi.readFrom (in, true, &r.fileType))
        return r;

    r.tracks = midi.getNumTracks();
    r.ticksPerQuarter = midi.getTimeFormat();
    // Only track 0 is read, so notes in a second track would go unseen; the track count is checked
    // separately for that reason.
    const auto* track = midi.getTrack (0);
    for (int i = 0; track != nullptr && i < track->getNumEvents(); ++i)
    {
        const auto& m = track->getEventPointer (i)->message;
        const int tick = (int) m.getTimeStamp();
        if (m.isTempoMetaEvent())
        {
            const auto* d = m.getMetaEventData();
            r.tempoTick = tick;
            // The tempo is a 24-bit big-endian number of microseconds. For 120 BPM the bytes are
            // 07 A1 20 hex, and 458752 + 41216 + 32 = 500000.
            r.microsPerQuarter = (d[0] << 16) | (d[1] << 8) | d[2];
        }
        else if (m.isEndOfTrackMetaEvent())
            r.endTick = tick;
        else if (m.isNoteOn())
            r.notes.push_back ({ tick, (int) track->getTimeOfMatchingKeyUp (i), m.getNoteNumber(), m.getVelocity() });

        if (m.isNoteOnOrOff() && m.getChannel() != 1)
            r.allOnChannel1 = false;
    }
    // Events that share a tick may stand in the file in either order; sorting by note as well
    // keeps the comparison with the expected lists independent of that order.
    std::stable_sort (r.notes.begin(), r.notes.end(), [] (const ReadNote& a, const ReadNote& b)
        { return a.on != b.on ? a.on < b.on : a.note < b.note; });
    return r;
}

/** 120 BPM, normal speed, no swing, six voices, chain off on bank A, every step off. */
struct Groove
{
    GlobalParams globals;
    LoopExporter::Voices voices {};
    LoopExporter::Banks banks {};
    MasterFxParams fx;

    Groove() { BrasmoteTests::setPlainGroove (globals); }

    // Writes one step and returns the groove, so calls can be chained. Only level is required
    // after the position; the defaults give a single hit on the grid, in bank 0, that is certain
    // to play.
    Groove& step (int voice, int index, int level, int ratchet = 1, float timing = 0.0f, int bank = 0, float probability = 1.0f)
    {
        // The braces fill the step in the order level, ratchet, probability, timing, which differs
        // from the order of this method's parameters. The casts to eight bits still let through
        // odd values such as level 9 or ratchet 0, which the tests use on purpose.
        banks[(size_t) bank].lanes[(size_t) voice].steps[(size_t) index] = { (std::uint8_t) level, (std::uint8_t) ratchet, probability, timing };
        return *this;
    }

    /** A small beat on the first voices: kick, snare, hats with a ratchet. */
    static Groove beat()
    {
        Groove g;
        for (int i = 0; i < numSteps; i += 4)
            g.step (0, i, 3);
        g.step (1, 4, 2).step (1, 12, 2);
        for (int i = 2; i < numSteps; i += 4)
            g.step (2, i, 1, 2);
        return g;
    }
};

// Gives an empty folder for one test. Each call deletes what an earlier call with the same name
// left, so a test that keeps files must call it once and hold on to the result.
juce::File scratchFolder (const juce::String& name)
{
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("loop-export-tests").getChildFile (name);
    folder.deleteRecursively();
    folder.createDirectory();
    return folder;
}

// Writes a loop and returns it as read back from disk, so the tests see the file's real contents.
// The scratch folder is emptied first, which means a failed write can't be hidden by the file of
// an earlier case.
ReadMidi exportMidi (const Groove& g, int bars, bool chain = false)
{
    const auto file = scratchFolder ("midi").getChildFile ("loop.mid");
    // Success is reported by returning the target file itself.
    EXPECT_EQ (LoopExporter::writeMidiLoop (g.globals, g.banks, bars, chain, "x", file), file);
    return readMidi (file);
}

std::vector<ReadNote> notesOf (const ReadMidi& m, int note)
{
    std::vector<ReadNote> out;
    for (const auto& n : m.notes)
        if (n.note == note)
            out.push_back (n);
    return out;
}
} // namespace

//==============================================================================
TEST (LoopExporterMidi, NotesTicksAndVelocitiesForSpeedsRatchetsAndSwing)
{
    struct Case
    {
        const char* name;
        int speed;
        float gravity;
        int voice, index, level, ratchet;
        float timing;
        std::vector<ReadNote> expected;
    };

    // The numbers follow from a few rules. A note lasts 0.65 of its step or ratchet sub-step, so
    // 78 of 120 ticks, but at least 18. Levels 1, 2 and 3 give velocities 52, 96 and 122, and each
    // further ratchet hit loses 14 with a floor of 28: 52, 38, then 24 and 10 both raised to 28.
    // Timing is a fraction of a step: 0.25 on step 2 gives 240 + 30 = 270.
    const std::vector<Case> cases {
        { "normal step at speed 1", 1, 0.0f, 0, 3, 2, 1, 0.0f, { { 360, 438, 36, 96 } } },
        { "half speed: 240 ticks a step", 0, 0.0f, 1, 1, 2, 1, 0.0f, { { 240, 396, 38, 96 } } },
        { "one and a half: 80 ticks a step", 2, 0.0f, 2, 3, 3, 1, 0.0f, { { 240, 292, 42, 122 } } },
        { "double speed: 60 ticks a step", 3, 0.0f, 0, 4, 3, 1, 0.0f, { { 240, 279, 36, 122 } } },
        { "ghost ratchet 4 loses 14 per hit down to 28", 1, 0.0f, 0, 0, 1, 4, 0.0f, { { 0, 20, 36, 52 }, { 30, 50, 36, 38 }, { 60, 80, 36, 28 }, { 90, 110, 36, 28 } } },
        { "accent ratchet 3", 1, 0.0f, 3, 8, 3, 3, 0.0f, { { 960, 986, 45, 122 }, { 1000, 1026, 45, 108 }, { 1040, 1066, 45, 94 } } },
        // 15-tick sub-steps with an 18-tick minimum would overlap: each note ends a tick before the next.
        { "ratchet 4 at double speed does not overlap", 3, 0.0f, 0, 2, 2, 4, 0.0f, { { 120, 134, 36, 96 }, { 135, 149, 36, 82 }, { 150, 164, 36, 68 }, { 165, 183, 36, 54 } } },
        { "ratchet 0 plays once", 1, 0.0f, 0, 0, 2, 0, 0.0f, { { 0, 78, 36, 96 } } },
        { "swing moves odd steps by voice group", 1, 0.5f, 1, 1, 2, 1, 0.0f, { { 140, 218, 38, 96 } } },
        { "swing of voice 0", 1, 0.5f, 0, 1, 2, 1, 0.0f, { { 137, 215, 36, 96 } } },
        { "even steps are not swung", 1, 0.5f, 1, 2, 2, 1, 0.0f, { { 240, 318, 38, 96 } } },
        { "timing offset", 1, 0.0f, 0, 2, 2, 1, 0.25f, { { 270, 348, 36, 96 } } },
        { "early first step starts at 0", 1, 0.0f, 0, 0, 2, 1, -0.5f, { { 0, 78, 36, 96 } } },
        { "a damaged level plays as an accent", 1, 0.0f, 0, 0, 9, 1, 0.0f, { { 0, 78, 36, 122 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Groove g;
        g.globals.speed = c.speed;
        g.globals.gravity = c.gravity;
        g.step (c.voice, c.index, c.level, c.ratchet, c.timing);

        const auto m = exportMidi (g, 1);
        EXPECT_EQ (m.fileType, 1);
        // Tempo and notes share the one track, even though the file is of type 1.
        EXPECT_EQ (m.tracks, 1);
        EXPECT_EQ (m.ticksPerQuarter, 480);
        EXPECT_EQ (m.tempoTick, 0);
        EXPECT_EQ (m.microsPerQuarter, 500000) << "the tempo event does not follow the speed";
        // The end marker sits at the full bar, not at the last note, so the loop keeps its length
        // when imported: 1920 ticks at speed 1 and 960 at speed 3.
        EXPECT_EQ (m.endTick, 16 * LoopExporter::ticksPerStep (c.speed));
        EXPECT_TRUE (m.allOnChannel1);
        EXPECT_EQ (m.notes, c.expected);
    }
}

TEST (LoopExporterMidi, ALateSwungLastStepEndsAtTheLoopsEnd)
{
    struct Case
    {
        const char* name;
        int ratchet;
        float timing;
        std::vector<ReadNote> expected;
    };
    // Swing 0.28 on the odd last step: a tail that would reach past tick 7680 stops there, and
    // ratchet sub-hits that start past it belong to the next pass.
    const std::vector<Case> cases {
        { "a late tail is cut", 1, 0.5f, { { 7654, 7680, 36, 96 } } },
        { "sub-hits past the end are left out", 4, 0.45f, { { 7648, 7667, 36, 96 }, { 7678, 7680, 36, 82 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Groove g;
        // Full gravity gives voice 0 the swing of 0.28 of a step; gravity 0.5 in the test above
        // gives half of that.
        g.globals.gravity = 1.0f;
        g.step (0, 15, 2, c.ratchet, c.timing);

        const auto m = exportMidi (g, 4);
        EXPECT_EQ (m.endTick, 4 * 16 * 120);
        // The pattern repeats in all four bars, so hits of the first three bars are filtered out;
        // only the last bar meets the end of the loop.
        std::vector<ReadNote> lastStep;
        for (const auto& n : m.notes)
            if (n.on >= (4 * 16 - 1) * 120) // the last step
                lastStep.push_back (n);
        EXPECT_EQ (lastStep, c.expected);
    }
}

TEST (LoopExporterMidi, BanksFollowTheChainRuleBarByBar)
{
    // Bank b holds one hit of voice 0 on step b, so a note's step names the bank its bar played.
    Groove g;
    for (int b = 0; b < numBanks; ++b)
        g.step (0, b, 2, 1, 0.0f, b);

    struct Case
    {
        const char* name;
        bool chain;
        int chainMode, editPattern;
        std::vector<int> banks;
    };
    // The chain argument outranks the mode: with chain off the edit bank plays even when chainMode
    // is 1. Ping-pong turns round without repeating its end banks, so bank 3 sounds once between
    // two visits to bank 2.
    const std::vector<Case> cases {
        { "chain off plays the edit bank", false, 1, 2, { 2, 2, 2, 2, 2, 2, 2, 2 } },
        { "a damaged edit bank is limited", false, 0, 7, { 3, 3, 3, 3, 3, 3, 3, 3 } },
        { "chain mode 0 counts as forward", true, 0, 2, { 0, 1, 2, 3, 0, 1, 2, 3 } },
        { "forward", true, 1, 0, { 0, 1, 2, 3, 0, 1, 2, 3 } },
        { "reverse", true, 2, 0, { 3, 2, 1, 0, 3, 2, 1, 0 } },
        { "ping-pong", true, 3, 0, { 0, 1, 2, 3, 2, 1, 0, 1 } },
        { "random modes write the edit bank", true, 4, 1, { 1, 1, 1, 1, 1, 1, 1, 1 } },
        { "random walk writes the edit bank", true, 5, 3, { 3, 3, 3, 3, 3, 3, 3, 3 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // One groove serves all cases, so both fields must be set anew for each of them.
        g.globals.chainMode = c.chainMode;
        g.globals.editPattern = c.editPattern;
        const auto m = exportMidi (g, 8, c.chain);
        // Must stop the test on failure, because the loop below indexes eight notes.
        ASSERT_EQ (m.notes.size(), 8u);
        std::vector<int> banks;
        // Takes away the bar's start and divides by the step length. In reverse mode, bar 1 has
        // its note at tick 2160, and (2160 - 1920) / 120 = 2, the bank that played.
        for (size_t bar = 0; bar < 8; ++bar)
            banks.push_back ((m.notes[bar].on - (int) bar * 16 * 120) / 120);
        EXPECT_EQ (banks, c.banks);
        EXPECT_EQ (m.endTick, 8 * 16 * 120);
    }
}

// A MIDI loop is the written pattern, not one performance of it: a step with probability 0 still
// appears, and so does a muted voice, since writeMidiLoop receives no voice parameters. Voices at
// or above activeVoiceCount are left out.
TEST (LoopExporterMidi, WritesEveryActiveVoiceRepeatsShortLanesAndIgnoresProbability)
{
    Groove g;
    g.globals.activeVoiceCount = 3;
    g.step (0, 0, 2, 1, 0.0f, 0, 0.0f); // never plays live, is still written
    // A lane of three steps starts again every 360 ticks, so its one hit falls on steps 0, 3, 6,
    // 9, 12 and 15 of the bar.
    g.banks[0].lanes[1].length = 3;
    g.step (1, 0, 1);
    g.step (3, 0, 3); // voice 3 is not active
    g.voices[0].muted = true;

    const auto m = exportMidi (g, 1);
    EXPECT_EQ (notesOf (m, 36).size(), 1u);
    std::vector<int> ons;
    for (const auto& n : notesOf (m, 38))
        ons.push_back (n.on);
    EXPECT_EQ (ons, (std::vector<int> { 0, 360, 720, 1080, 1440, 1800 }));
    EXPECT_TRUE (notesOf (m, 45).empty());
}

TEST (LoopExporterMidi, TempoEventIsRoundedAndClamped)
{
    // The value is 60000000 / BPM, rounded: 118 BPM gives 508474.58, written as 508475. The last
    // two cases show the limits, as 500 BPM is written as 400 and 7 BPM as 20.
    const std::vector<std::pair<float, int>> cases { { 120.0f, 500000 }, { 118.0f, 508475 }, { 500.0f, 150000 }, { 7.0f, 3000000 } };
    for (const auto& [bpm, micros] : cases)
    {
        Groove g;
        g.globals.bpm = bpm;
        EXPECT_EQ (exportMidi (g, 1).microsPerQuarter, micros) << bpm;
    }
}

//==============================================================================
TEST (LoopExporterWav, LengthFollowsBarsTempoAndSpeedWithAFloor)
{
    GlobalParams g;
    g.bpm = 120.0f;
    g.speed = 1;
    // Four bars are 16 beats of half a second, so 8 s * 48000 = 384000 samples. Double speed
    // halves that and half speed doubles it.
    EXPECT_EQ (LoopExporter::wavLengthSamples (g, 4, 48000.0), 384000);
    g.speed = 3;
    EXPECT_EQ (LoopExporter::wavLengthSamples (g, 4, 48000.0), 192000);
    g.speed = 0;
    EXPECT_EQ (LoopExporter::wavLengthSamples (g, 1, 44100.0), 176400);
    g.bpm = 400.0f;
    g.speed = 3;
    // One bar here would last 0.3 s, or 2400 samples at 8000 Hz, so the minimum of 4096 applies.
    EXPECT_EQ (LoopExporter::wavLengthSamples (g, 1, 8000.0), 4096);
    // Twelve bars give the length of eight, the highest bar count.
    EXPECT_EQ (LoopExporter::wavLengthSamples (g, 12, 44100.0), LoopExporter::wavLengthSamples (g, 8, 44100.0));
}

// Renders one model twice into separate files. Equal bytes mean that no state carries over from
// one render to the next and that nothing variable, such as a time stamp, enters the file.
TEST (LoopExporterWav, WritesA24BitStereoLoopOfFiniteSoundAndRendersItAlikeTwice)
{
    auto g = Groove::beat();
    g.globals.bpm = 240.0f; // one bar of a second keeps the render short
    const auto folder = scratchFolder ("wav");
    const auto a = folder.getChildFile ("a.wav"), b = folder.getChildFile ("b.wav");

    ASSERT_EQ (LoopExporter::renderWavLoop (g.globals, g.voices, g.banks, g.fx, 1, 48000.0, false, "x", a), a);
    ASSERT_EQ (LoopExporter::renderWavLoop (g.globals, g.voices, g.banks, g.fx, 1, 48000.0, false, "x", b), b);

    const auto wav = BrasmoteTests::readWavFile (a);
    ASSERT_TRUE (wav.ok);
    EXPECT_EQ (wav.channels, 2);
    EXPECT_EQ (wav.bits, 24);
    EXPECT_EQ (wav.rate, 48000.0);
    EXPECT_EQ (wav.frames, 48000);

    float peak = 0.0f;
    bool finite = true;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < wav.audio.getNumSamples(); ++i)
        {
            const float v = wav.audio.getSample (ch, i);
            finite = finite && std::isfinite (v);
            peak = std::max (peak, std::abs (v));
        }
    EXPECT_TRUE (finite);
    // Guards against a silent file, which would pass the finite and upper-limit checks.
    EXPECT_GT (peak, 0.01f);
    EXPECT_LE (peak, 1.0f);

    juce::MemoryBlock bytesA, bytesB;
    a.loadFileAsData (bytesA);
    b.loadFileAsData (bytesB);
    EXPECT_TRUE (bytesA == bytesB) << "two renders of one model differ";
}

TEST (LoopExporterWav, RenderPlaysTheBankChainAndAppliesMute)
{
    // Only bank C holds hits: the edit bank C sounds, a chained loop only in its third bar.
    Groove g;
    g.globals.bpm = 480.0f;
    g.globals.editPattern = 2;
    g.globals.chainMode = 1;
    for (int i = 0; i < numSteps; i += 2)
        g.step (0, i, 3, 1, 0.0f, 2);

    // Divides the audio's own length by the bar count, so it holds whatever limit the exporter
    // puts on the tempo. Each peak is the highest level over both channels.
    auto barPeaks = [] (const juce::AudioBuffer<float>& audio, int bars)
    {
        std::vector<float> peaks;
        const int barLength = audio.getNumSamples() / bars;
        for (int b = 0; b < bars; ++b)
            peaks.push_back (audio.getMagnitude (b * barLength, barLength));
        return peaks;
    };

    // With chain false, chainMode 1 has no effect and bank C plays in all four bars.
    const auto edit = barPeaks (LoopExporter::renderLoopAudio (g.globals, g.voices, g.banks, g.fx, 4, 48000.0, false), 4);
    for (float p : edit)
        EXPECT_GT (p, 0.01f);

    const auto chained = barPeaks (LoopExporter::renderLoopAudio (g.globals, g.voices, g.banks, g.fx, 4, 48000.0, true), 4);
    EXPECT_LT (chained[1], 0.01f) << "bank B is empty"; // bar 0 is empty too, but bar 3 may hold C's tail
    EXPECT_GT (chained[2], 0.01f);
    EXPECT_LT (chained[0], 0.01f);

    // Unlike the MIDI export, the audio render receives the voice parameters, so muting the only
    // voice with hits must leave it silent.
    g.voices[0].muted = true;
    EXPECT_LT (LoopExporter::renderLoopAudio (g.globals, g.voices, g.banks, g.fx, 4, 48000.0, false).getMagnitude (0, 48000), 1.0e-4f);
}

TEST (LoopExporterWav, TheExportIsTheLiveRenderOfTheSameBars)
{
    // A ten-voice preset at the top tempo with every voice on four-fold ratchets at steps 0 and 8
    // as well: blocks hold twenty hits and more at two offsets. The voice engine draws from one
    // generator in trigger order, so the renders agree only when both order equal offsets alike.
    constexpr double rate = 48000.0;
    constexpr int preset = 176;
    BrasmoteAudioProcessor p;
    // The live side runs in blocks of the exporter's own chunk size, so both renders split the
    // audio at the same samples.
    p.setRateAndBufferSizeDetails (rate, LoopExporter::renderChunk);
    p.prepareToPlay (rate, LoopExporter::renderChunk);
    p.loadFactoryPreset (preset, false);
    for (int i = 0; i < numKnobLfos; ++i)
        p.setKnobLfo (i, KnobLfo {}); // the export plays no knob LFOs
    auto globals = p.getGlobalParams();
    // The test depends on this preset using every voice; with fewer, the blocks would hold fewer
    // simultaneous hits than the comparison needs.
    ASSERT_EQ (globals.activeVoiceCount, numVoices);
    globals.bpm = 400.0f;
    globals.speed = 3; // double: a step of 900 samples, ratchet hits 225 apart
    p.setGlobalParams (globals);
    for (int v = 0; v < numVoices; ++v)
        for (const int s : { 0, 8 })
            p.setStep (globals.editPattern, v, s, { 3, 4, 1.0f, 0.0f });
    p.setPlaying (true);

    constexpr int bars = 2;
    const int length = LoopExporter::wavLengthSamples (globals, bars, rate);
    juce::AudioBuffer<float> live (2, length);
    juce::MidiBuffer midi;
    for (int done = 0; done < length; done += LoopExporter::renderChunk)
    {
        // This buffer is a view into live, not a copy, so processBlock writes straight to the
        // right place. The last block may be shorter than a full chunk.
        juce::AudioBuffer<float> block (live.getArrayOfWritePointers(), 2, done, std::min (LoopExporter::renderChunk, length - done));
        midi.clear();
        p.processBlock (block, midi);
    }

    // The records as the blocks played them (the host parameters were pulled into them).
    globals = p.getGlobalParams();
    LoopExporter::Voices voices;
    LoopExporter::Banks banks;
    for (int v = 0; v < numVoices; ++v)
    {
        voices[(size_t) v] = p.getVoiceParams (v);
        for (int b = 0; b < numBanks; ++b)
            banks[(size_t) b].lanes[(size_t) v] = p.getLane (b, v);
    }
    // Chaining is switched on exactly when the preset has a chain mode, to follow the bank order
    // of live playback.
    const auto exported = LoopExporter::renderLoopAudio (globals, voices, banks, p.getMasterFxParams(), bars, rate, globals.chainMode != 0);

    ASSERT_EQ (exported.getNumSamples(), length);
    ASSERT_GT (live.getMagnitude (0, length), 0.01f);
    // Compares bits instead of values, which is stricter than ==: 0.0 and -0.0 count as different.
    const auto sameBits = [] (float a, float b)
    { return std::memcmp (&a, &b, sizeof (float)) == 0; };
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < length; ++i)
            ASSERT_TRUE (sameBits (exported.getSample (ch, i), live.getSample (ch, i))) << "channel " << ch << " sample " << i << ": " << exported.getSample (ch, i) << " exported, " << live.getSample (ch, i) << " live";
}

//==============================================================================
struct ProcessorExport : ::testing::Test
{
    // GoogleTest builds a new fixture for every test, so no processor state passes from one test
    // to the next.
    BrasmoteAudioProcessor p;

    // Replaces whatever pattern the processor starts with by two hits in bank 0. At 240 BPM and
    // speed 1 a bar lasts exactly one second, so one bar has as many frames as the sample rate.
    void SetUp() override
    {
        for (int b = 0; b < numBanks; ++b)
            for (int v = 0; v < numVoices; ++v)
                for (int s = 0; s < numSteps; ++s)
                    p.setStep (b, v, s, Step {});
        auto g = p.getGlobalParams();
        g.bpm = 240.0f;
        g.speed = 1;
        g.gravity = 0.0f;
        g.chainMode = 0;
        g.editPattern = 0;
        p.setGlobalParams (g);
        p.setStep (0, 0, 0, { 3, 1, 1.0f, 0.0f });
        p.setStep (0, 1, 4, { 2, 1, 1.0f, 0.0f });
    }

    // The folder the processor tries first. When it isn't private, exports go elsewhere, as
    // AForeignExportFolderIsPassedOverForAPrivateOne shows.
    juce::File exportFolder() const
    {
        return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Xelto_Brasmote_Exports");
    }
};

TEST_F (ProcessorExport, DefaultFilesAreNamedAfterPresetTempoAndBarsInAPrivateFolder)
{
    const auto base = p.getExportBaseName();
    EXPECT_TRUE (base.startsWith ("Brasmote_")) << base;
    EXPECT_TRUE (base.endsWith ("_240bpm")) << base;
    EXPECT_FALSE (base.containsChar (' '));

    const auto midi = p.exportMidiLoop (2);
    ASSERT_TRUE (midi.existsAsFile());
    EXPECT_EQ (midi.getParentDirectory(), exportFolder());
    EXPECT_TRUE (midi.getFileName().startsWith (base + "_2bar_")) << midi.getFileName();
    EXPECT_EQ (midi.getFileExtension(), juce::String (".mid"));
    EXPECT_EQ (readMidi (midi).endTick, 2 * 16 * 120);

    const auto wav = p.exportWavLoop (1);
    ASSERT_TRUE (wav.existsAsFile());
    EXPECT_TRUE (wav.getFileName().startsWith (base + "_1bar_")) << wav.getFileName();
    const auto read = BrasmoteTests::readWavFile (wav);
    EXPECT_EQ (read.rate, 44100.0) << "an unprepared processor renders at 44100 Hz";
    EXPECT_EQ (read.frames, 44100);

    struct stat info
    {
    };
    ASSERT_EQ (::stat (exportFolder().getFullPathName().toRawUTF8(), &info), 0);
    // The mask drops the file type bits and keeps the permissions; 0700 gives access to the owner
    // alone.
    EXPECT_EQ (info.st_mode & 0777, 0700u);
}

TEST_F (ProcessorExport, BaseNameRoundsHalvesAwayFromZeroAndKeepsToOneFileName)
{
    // The two halves tell the rounding rules apart: rounding to even would give 120 and 118
    // instead of 121 and 119.
    const std::vector<std::pair<float, const char*>> cases { { 120.5f, "_121bpm" }, { 118.5f, "_119bpm" }, { 97.4f, "_97bpm" } };
    for (const auto& [bpm, suffix] : cases)
    {
        auto g = p.getGlobalParams();
        g.bpm = bpm;
        p.setGlobalParams (g);
        EXPECT_TRUE (p.getExportBaseName().endsWith (suffix)) << p.getExportBaseName();
    }

    // Saving makes the preset current, so its name enters the base name, with the space turned
    // into an underscore.
    ASSERT_TRUE (p.saveUserPreset ("My Kit"));
    EXPECT_TRUE (p.getExportBaseName().startsWith ("Brasmote_My_Kit_")) << p.getExportBaseName();

    // The longest preset names shorten their own part; the tempo and the loop's suffix stay.
    auto g = p.getGlobalParams();
    g.bpm = 122.0f;
    p.setGlobalParams (g);
    // The second name has only 82 characters but takes three bytes for each, 246 in all. With
    // "Brasmote_" and "_122bpm" that makes 262, so the limit of 255 has to be kept in bytes, not
    // characters.
    for (const auto& name : { juce::String::repeatedString ("x", 128), juce::String::repeatedString (juce::String::fromUTF8 ("\xe7\x95\x8c"), 82) })
    {
        ASSERT_TRUE (p.saveUserPreset (name));
        const auto base = p.getExportBaseName();
        EXPECT_TRUE (base.endsWith ("_122bpm")) << base;
        const auto file = p.exportMidiLoop (8);
        ASSERT_TRUE (file.existsAsFile());
        EXPECT_TRUE (file.getFileName().startsWith (base + "_8bar_")) << file.getFileName();
        EXPECT_LE ((int) file.getFileName().getNumBytesAsUTF8(), 255);
    }
}

TEST_F (ProcessorExport, BarCountIsLimitedToOneToEight)
{
    const auto folder = scratchFolder ("bars");
    // Pairs of the bar count asked for and the one written. All cases write to the same path, so
    // each export also has to replace the file before it.
    const std::vector<std::pair<int, int>> cases { { 0, 1 }, { -3, 1 }, { 3, 3 }, { 12, 8 } };
    for (const auto& [asked, bars] : cases)
    {
        const auto file = folder.getChildFile ("bars.mid");
        ASSERT_TRUE (p.exportMidiLoopToFile (file, asked));
        EXPECT_EQ (readMidi (file).endTick, bars * 16 * 120) << asked;
    }
}

TEST_F (ProcessorExport, LoopsTakeTheHostTempoWhileFollowingAHost)
{
    struct HostPlayHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (90.0);
            info.setPpqPosition (0.0);
            info.setIsPlaying (true);
            return info;
        }
    } host;

    const auto folder = scratchFolder ("host");
    const auto file = folder.getChildFile ("host.mid");
    ASSERT_TRUE (p.exportMidiLoopToFile (file, 1));
    EXPECT_EQ (readMidi (file).microsPerQuarter, 250000) << "without a host the model's tempo";

    p.setRateAndBufferSizeDetails (48000.0, 256);
    p.prepareToPlay (48000.0, 256);
    p.setPlayHead (&host);
    juce::AudioBuffer<float> audio (2, 256);
    juce::MidiBuffer midi;
    // The processor learns the host's tempo while it processes a block, so setting the play head
    // alone would not change the next export.
    p.processBlock (audio, midi);

    ASSERT_TRUE (p.exportMidiLoopToFile (file, 1));
    // 60000000 / 90 is 666666.67, rounded up.
    EXPECT_EQ (readMidi (file).microsPerQuarter, 666667);
    EXPECT_TRUE (p.getExportBaseName().endsWith ("_90bpm")) << p.getExportBaseName();

    const auto wav = folder.getChildFile ("host.wav");
    ASSERT_TRUE (p.exportWavLoopToFile (wav, 1));
    const auto read = BrasmoteTests::readWavFile (wav);
    EXPECT_EQ (read.rate, 48000.0);
    // Four beats at 90 BPM last 2.667 s, which is 128000 samples at 48000 Hz.
    EXPECT_EQ (read.frames, 128000) << "one bar at 90 BPM";

    // A host that gives a tempo but no musical position still sets the tempo the loop must fit.
    struct TempoOnlyPlayHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (100.0);
            return info;
        }
    } tempoOnly;
    p.setPlayHead (&tempoOnly);
    // Another block is needed for the new play head to be read; until then the tempo would still
    // be 90.
    p.processBlock (audio, midi);
    EXPECT_FALSE (p.isHostSynced());
    ASSERT_TRUE (p.exportMidiLoopToFile (file, 1));
    EXPECT_EQ (readMidi (file).microsPerQuarter, 600000);
    // Both play heads are locals that die before the fixture's processor, so the pointer must be
    // cleared here.
    p.setPlayHead (nullptr);
}

TEST_F (ProcessorExport, AFailedWriteReportsFailureAndKeepsTheOlderFile)
{
    const auto folder = scratchFolder ("failed");
    const auto midi = folder.getChildFile ("old.mid"), wav = folder.getChildFile ("old.wav");
    ASSERT_TRUE (midi.replaceWithText ("older midi"));
    ASSERT_TRUE (wav.replaceWithText ("older wav"));

    // Checks both old files after each failure and looks for leftover partial files, so a failed
    // export must also clean up after itself.
    auto expectKept = [&]
    {
        EXPECT_EQ (midi.loadFileAsString(), juce::String ("older midi"));
        EXPECT_EQ (wav.loadFileAsString(), juce::String ("older wav"));
        EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "*.part*").size(), 0);
    };

    // A disk that fills up: a MIDI file cut inside its header, a WAV file cut after it. The limit
    // holds for root too, so this runs wherever the tests do.
    for (const auto& [limitBytes, exportMidi] : { std::pair { 20, true }, std::pair { 512, false } })
    {
        SCOPED_TRACE (limitBytes);
        {
            // The limit lives only inside this inner block, so expectKept runs after it has been
            // destroyed.
            const BrasmoteTests::ScopedFileSizeLimit limit ((rlim_t) limitBytes);
            EXPECT_FALSE (exportMidi ? p.exportMidiLoopToFile (midi, 1) : p.exportWavLoopToFile (wav, 1));
        }
        expectKept();
    }

    // The remaining failures need no full disk: a parent folder that does not exist, and an empty
    // File as the target.
    EXPECT_FALSE (p.exportMidiLoopToFile (folder.getChildFile ("missing/loop.mid"), 1));
    EXPECT_FALSE (p.exportWavLoopToFile ({}, 1));
}

TEST_F (ProcessorExport, AForeignExportFolderIsPassedOverForAPrivateOne)
{
    const auto shared = exportFolder();
    const auto path = shared.getFullPathName().toStdString();
    // Open to every user, and (only root can make one) owned by another user.
    std::vector<std::function<void()>> foreign { [&]
        { ::chmod (path.c_str(), 0777); } };
    // Changing a folder's owner needs root, so other users run only the case with open
    // permissions.
    if (::geteuid() == 0)
        foreign.push_back ([&]
            { ASSERT_EQ (::chown (path.c_str(), 65534, 65534), 0); });

    for (size_t i = 0; i < foreign.size(); ++i)
    {
        SCOPED_TRACE (i);
        // Starts each case from a new folder, so a change made by the case before can't be the
        // reason for the rejection.
        shared.deleteRecursively();
        ASSERT_TRUE (shared.createDirectory());
        foreign[i]();

        const auto midi = p.exportMidiLoop (1), wav = p.exportWavLoop (1);
        ASSERT_TRUE (midi.existsAsFile());
        ASSERT_TRUE (wav.existsAsFile());
        EXPECT_EQ (midi.getParentDirectory(), wav.getParentDirectory()) << "one fallback folder per run";
        EXPECT_NE (midi.getParentDirectory(), shared);
        EXPECT_TRUE (midi.getParentDirectory().getFileName().startsWith ("Xelto_Brasmote_Exports-"));

        struct stat info
        {
        };
        // lstat does not follow a symbolic link, so mode and owner belong to the entry itself and
        // not to something it points to.
        ASSERT_EQ (::lstat (midi.getParentDirectory().getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_EQ (info.st_mode & 0777, 0700u);
        EXPECT_EQ (info.st_uid, ::geteuid());
        // The foreign folder must stay without files, not merely go unused for the final result.
        EXPECT_EQ (shared.getNumberOfChildFiles (juce::File::findFiles), 0);
    }
    // Removes the foreign folder, so that later exports can create a private one in its place.
    shared.deleteRecursively();

    // Only when no private folder can be made at all does the export fail.
    const auto tmp = juce::SystemStats::getEnvironmentVariable ("TMPDIR", {});
    ::setenv ("TMPDIR", (tmp + "/missing").toRawUTF8(), 1);
    // An empty File is how the processor reports failure here.
    EXPECT_EQ (p.exportMidiLoop (1), juce::File());
    ::setenv ("TMPDIR", tmp.toRawUTF8(), 1);
    // The failure must not stick: once the temporary folder is back, the same processor exports
    // again.
    EXPECT_TRUE (p.exportMidiLoop (1).existsAsFile());
}

TEST_F (ProcessorExport, ExportingLeavesTheLiveEnginesAlone)
{
    // Two alike processors play the same blocks; one renders a WAV loop half-way. Their output
    // must stay identical, sample for sample.
    BrasmoteAudioProcessor other;
    // Copies globals, voices, lanes, master effects and knob LFOs. The other processor does not go
    // through SetUp, so anything missed here could make the outputs differ for reasons unrelated
    // to the export.
    auto copyModel = [&] (BrasmoteAudioProcessor& to)
    {
        to.setGlobalParams (p.getGlobalParams());
        for (int v = 0; v < numVoices; ++v)
        {
            to.setVoiceParams (v, p.getVoiceParams (v));
            for (int b = 0; b < numBanks; ++b)
            {
                const auto lane = p.getLane (b, v);
                to.setLaneLength (b, v, lane.length);
                for (int s = 0; s < numSteps; ++s)
                    to.setStep (b, v, s, lane.steps[(size_t) s]);
            }
        }
        to.setMasterFxParams (p.getMasterFxParams());
        for (int k = 0; k < numKnobLfos; ++k)
            to.setKnobLfo (k, p.getKnobLfo (k));
    };
    copyModel (other);

    std::array<BrasmoteAudioProcessor*, 2> both { &p, &other };
    for (auto* q : both)
    {
        q->prepareToPlay (48000.0, 512);
        q->setPlaying (true);
    }

    juce::AudioBuffer<float> a (2, 512), b (2, 512);
    juce::MidiBuffer midiA, midiB;
    float peak = 0.0f;
    for (int block = 0; block < 60; ++block)
    {
        // The export comes between two blocks, at sample 15360 of 30720, so any engine state it
        // disturbed would show in the 30 blocks that follow.
        if (block == 30)
        {
            ASSERT_TRUE (p.exportWavLoop (1).existsAsFile());
        }

        midiA.clear();
        midiB.clear();
        p.processBlock (a, midiA);
        other.processBlock (b, midiB);
        peak = std::max (peak, a.getMagnitude (0, 512));
        for (int ch = 0; ch < 2; ++ch)
            ASSERT_EQ (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), 512 * sizeof (float)), 0) << "block " << block;
    }
    // Without this, two silent processors would match and the test would prove nothing.
    EXPECT_GT (peak, 0.01f);
}
