/*
 * Turns pattern banks into a loop of whole bars, as a MIDI file or a 24-bit stereo WAV. The MIDI
 * path computes hits directly from the steps, resolves overlaps and emits sorted events; the audio
 * path runs a fresh sequencer, voice engine and master effects chunk by chunk into a buffer. Both
 * clamp the bar count, replace a non-finite tempo and write through SafeFileWriter. An empty File
 * as the result means that nothing was exported.
 */
#include "LoopExporter.h"
#include "PrivateTempFolder.h"
#include "SafeFileWriter.h"

#include "engine/dsp/DspCommon.h"
#include "engine/dsp/FrameRenderer.h"
#include "engine/dsp/MasterFxEngine.h"
#include "engine/dsp/MasterModulator.h"
#include "engine/dsp/StepSequencer.h"
#include "engine/dsp/VoiceEngine.h"
#include "engine/model/ChainMode.h"
#include "engine/model/Controls.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace Brasmote
{

namespace
{
    constexpr int midiChannel = 1;
    // Indexed by step level; the entry for level 0 is never played, because buildMidiTrack skips
    // those steps.
    constexpr std::array<int, 4> velocityByLevel { 0, 52, 96, 122 };
    // One six-bar cycle: the end banks 0 and 3 sound once per turn, not twice.
    constexpr int pingPongBanks[6] { 0, 1, 2, 3, 2, 1 };

    int clampBars (int bars) noexcept { return std::clamp (bars, LoopExporter::minBars, LoopExporter::maxBars); }

    /** A damaged tempo must not turn into a NaN length or tempo event. */
    double finiteBpm (float bpm) noexcept { return std::isfinite (bpm) ? (double) bpm : (double) Controls::bpm.modelDefault; }

    struct Note
    {
        int on = 0, off = 0, note = 0, velocity = 0;
    };

    /** Ticks are kept well inside the file format's range whatever a damaged timing holds. */
    int toTick (double ticks) noexcept
    {
        return (int) std::lround (std::clamp (ticks, 0.0, (double) (1 << 26)));
    }

    /** Sorts each note number's hits, merges hits on the same tick and ends every note at least one
        tick before the next note-on of the same number, so no note is cut short by its own tail. */
    void separateRepeatedNotes (std::vector<Note>& notes)
    {
        // Both passes below compare neighbours only, so equal note numbers must be adjacent and in
        // time order.
        std::stable_sort (notes.begin(), notes.end(), [] (const Note& a, const Note& b)
            { return a.note != b.note ? a.note < b.note : a.on < b.on; });

        std::vector<Note> merged;
        merged.reserve (notes.size());
        for (const auto& n : notes)
        {
            if (! merged.empty() && merged.back().note == n.note && merged.back().on == n.on)
            {
                // Two hits on one tick become one note with the louder velocity and the later end.
                merged.back().velocity = std::max (merged.back().velocity, n.velocity);
                merged.back().off = std::max (merged.back().off, n.off);
                continue;
            }
            merged.push_back (n);
        }

        for (size_t i = 0; i < merged.size(); ++i)
        {
            // After merging, hits of one number have strictly rising start ticks, so the cut never
            // lands before the note's own start. A note from 0 to 20 followed by a hit at 18 ends
            // at 17.
            auto& n = merged[i];
            if (i + 1 < merged.size() && merged[i + 1].note == n.note)
                n.off = std::min (n.off, merged[i + 1].on - 1);
            // A hit one tick before the next keeps a one-tick note; its note-off sorts before that note-on.
            n.off = std::max (n.off, n.on + 1);
        }

        notes = std::move (merged);
    }

    /** The clip is exactly the loop: a hit swung past its end belongs to the next pass and is left
        out, as the audio render cuts it, and a tail that would reach beyond the end stops there. */
    void endAtLoopEnd (std::vector<Note>& notes, int loopEnd)
    {
        // With loopEnd 1920, a note at 1920 is dropped and one from 1900 to 1978 ends at 1920.
        // Whatever stays starts before loopEnd, so the cut leaves it at least one tick long.
        notes.erase (std::remove_if (notes.begin(), notes.end(), [loopEnd] (const Note& n)
                         { return n.on >= loopEnd; }),
            notes.end());
        for (auto& n : notes)
            n.off = std::min (n.off, loopEnd);
    }

    /** An output stream that writes through to one it does not own, so a writer that deletes its
        stream can write into the safe writer's temporary file; it remembers any failure. */
    class BorrowedStream : public juce::OutputStream
    {
    public:
        BorrowedStream (juce::OutputStream& targetStream, bool& failedFlag) : target (targetStream), failed (failedFlag) {}

        void flush() override { target.flush(); }
        juce::int64 getPosition() override { return target.getPosition(); }

        bool setPosition (juce::int64 position) override
        {
            const bool ok = target.setPosition (position);
            // The flag is sticky: a later success doesn't clear an earlier failure.
            failed = failed || ! ok;
            return ok;
        }

        bool write (const void* data, size_t numBytes) override
        {
            const bool ok = target.write (data, numBytes);
            failed = failed || ! ok;
            return ok;
        }

    private:
        juce::OutputStream& target;
        bool& failed;
    };

    // An explicit target wins. Otherwise a name is made in the export folder, and the result is an
    // empty File when that folder can't be had, so callers must check it.
    juce::File targetOrExportFile (const juce::File& target, const juce::String& baseName, int bars, const char* extension)
    {
        return target != juce::File() ? target : LoopExporter::makeExportFile (baseName, bars, extension);
    }
} // namespace

//==============================================================================
int LoopExporter::bankForBar (const GlobalParams& globals, int bar, bool chain) noexcept
{
    const int editBank = std::clamp (globals.editPattern, 0, numBanks - 1);
    if (! chain)
        return editBank;

    const int b = std::max (bar, 0);
    switch (globals.chainMode)
    {
        case ChainMode::lock:
        case ChainMode::forward:
            // With chaining asked for, lock steps through the banks like forward; renderLoopAudio
            // raises the mode in the same way.
            return b % numBanks;
        case ChainMode::reverse:
            // The remainder is taken first: with four banks, bars 0 to 4 give 3, 2, 1, 0, 3.
            return numBanks - 1 - b % numBanks;
        case ChainMode::pingPong:
            return pingPongBanks[b % 6];
        default:
            return editBank; // the random modes, and anything damaged
    }
}

int LoopExporter::ticksPerStep (int speed) noexcept
{
    // A multiplier of 2 turns the 120-tick step into 60 ticks. The tempo event carries the plain
    // tempo, so speed reaches the MIDI file only through this step length.
    return (int) std::lround (120.0 / Dsp::speedMultiplier (speed));
}

// Works in ticks throughout: collects every hit, separates repeats, trims to the loop, then splits
// each note into an on and an off event.
juce::MidiMessageSequence LoopExporter::buildMidiTrack (const GlobalParams& globals, const Banks& banks, int bars, bool chain)
{
    bars = clampBars (bars);
    const int t = ticksPerStep (globals.speed);
    const int steps = numSteps * bars;
    const int voices = std::clamp (globals.activeVoiceCount, 1, numVoices);

    std::vector<Note> notes;
    for (int i = 0; i < steps; ++i)
    {
        // The bank is chosen per bar, so all voices switch together on the bar line.
        const auto& bank = banks[(size_t) bankForBar (globals, i / numSteps, chain)];

        for (int j = 0; j < voices; ++j)
        {
            const auto& lane = bank.lanes[(size_t) j];
            // The index counts from the start of the loop, not of the bar, so a lane of length 12
            // plays its step 4 at i = 16 and drifts against the bar.
            const auto& step = lane.steps[(size_t) (i % std::clamp (lane.length, 1, numSteps))];
            const int level = std::min<int> (step.level, 3);
            if (level == 0)
                continue;

            const int velocity = velocityByLevel[(size_t) level];
            const int hits = step.ratchet == 0 ? 1 : std::min<int> (step.ratchet, 4);
            // Ratchet hits share the step evenly: three hits in a 120-tick step lie 40 ticks
            // apart.
            const double subStep = (double) t / hits;

            double s = std::isfinite (step.timing) ? (double) step.timing : 0.0;
            // Odd steps are delayed by a share of a step that differs by voice: at gravity 1 it is
            // 0.28, 0.34 or 0.40, so voice index 2 comes 48 ticks late in a 120-tick step.
            if (i % 2 == 1)
                s += (0.28 + 0.06 * (j % 3)) * (double) globals.gravity;
            const double start = (i + s) * t;

            for (int k = 0; k < hits; ++k)
            {
                // An early first step would start before the loop, so it is held at tick 0.
                const double on = std::max (start + k * subStep, 0.0);
                // A hit lasts 65% of its share, but at least 18 ticks. With four hits in a 60-tick
                // step they lie 15 ticks apart, so the first would run from 0 to 18;
                // separateRepeatedNotes then ends it at 14.
                const double length = std::max (0.65 * subStep, 18.0);
                // Each repeat is 14 softer, down to 28: a level 1 step with four hits plays 52,
                // 38, 28, 28.
                notes.push_back ({ toTick (on), toTick (on + length), noteTable[(size_t) j], std::max (velocity - 14 * k, 28) });
            }
        }
    }

    separateRepeatedNotes (notes);
    endAtLoopEnd (notes, steps * t);

    struct Event
    {
        int tick;
        bool on;
        const Note* note;
    };
    // Events point into notes, so that vector must not change from here until the track is filled.
    std::vector<Event> events;
    events.reserve (notes.size() * 2);
    for (const auto& n : notes)
    {
        events.push_back ({ n.on, true, &n });
        events.push_back ({ n.off, false, &n });
    }
    // At one tick, note-offs go first: that is how readers order them, so the pairs stay matched.
    std::stable_sort (events.begin(), events.end(), [] (const Event& a, const Event& b)
        { return a.tick != b.tick ? a.tick < b.tick : (! a.on && b.on); });

    juce::MidiMessageSequence track;
    const double bpm = std::clamp (finiteBpm (globals.bpm), (double) Controls::bpm.controlFrom, (double) Controls::bpm.controlTo());
    // MIDI stores tempo as microseconds per quarter note: 120 bpm becomes 500000. The clamp above
    // keeps the divisor within the control's range.
    track.addEvent (juce::MidiMessage::tempoMetaEvent ((int) std::lround (60000000.0 / bpm)), 0.0);

    for (const auto& e : events)
    {
        const auto message = e.on ? juce::MidiMessage::noteOn (midiChannel, e.note->note, (juce::uint8) e.note->velocity)
                                  : juce::MidiMessage::noteOff (midiChannel, e.note->note, (juce::uint8) 0);
        // addEvent keeps insertion order for equal times, so the order sorted above survives.
        track.addEvent (message, (double) e.tick);
    }

    // The end of the track marks the loop's length, so a host fits the clip to its bars.
    track.addEvent (juce::MidiMessage::endOfTrack(), (double) steps * t);
    track.updateMatchedPairs();
    return track;
}

juce::File LoopExporter::writeMidiLoop (const GlobalParams& globals, const Banks& banks, int bars, bool chain, const juce::String& baseName, const juce::File& target)
{
    bars = clampBars (bars);

    juce::MidiFile midi;
    // The track's times are already in ticks; this only tells readers how many make a quarter
    // note.
    midi.setTicksPerQuarterNote (ticksPerQuarterNote);
    midi.addTrack (buildMidiTrack (globals, banks, bars, chain));

    const auto file = targetOrExportFile (target, baseName, bars, ".mid");
    if (file == juce::File())
        return {};

    const bool ok = SafeFileWriter::write (
        file, [&midi] (juce::OutputStream& out)
        { return midi.writeTo (out, 1); },
        (size_t) streamBufferBytes);
    return ok ? file : juce::File();
}

//==============================================================================
int LoopExporter::wavLengthSamples (const GlobalParams& globals, int bars, double sampleRate) noexcept
{
    const double tempo = Dsp::effectiveTempo (finiteBpm (globals.bpm), globals.speed);
    // Four beats to a bar: two bars at an effective tempo of 120 last 4 seconds, or 176400 samples
    // at 44100 Hz. Speed is already part of that tempo.
    const double seconds = clampBars (bars) * 4.0 * 60.0 / tempo;
    return (int) std::max<long> (std::lround (seconds * sampleRate), minRenderSamples);
}

juce::AudioBuffer<float> LoopExporter::renderLoopAudio (const GlobalParams& globalsIn, const Voices& voices, const Banks& banks, const MasterFxParams& fx, int bars, double sampleRate, bool chain)
{
    const juce::ScopedNoDenormals noDenormals;

    if (! (sampleRate > 0.0) || ! std::isfinite (sampleRate))
        sampleRate = 44100.0;

    auto globals = globalsIn;
    // Must precede wavLengthSamples and the sequencer, so that both work from the same finite
    // tempo.
    globals.bpm = (float) finiteBpm (globals.bpm);
    // Works on the local copy: without chaining the mode is forced to lock, and with it any mode
    // below forward is raised to forward.
    globals.chainMode = chain ? std::max<int> (globals.chainMode, ChainMode::forward) : ChainMode::lock;
    const int activeVoices = std::clamp (globals.activeVoiceCount, 1, numVoices);

    const int length = wavLengthSamples (globals, bars, sampleRate);
    juce::AudioBuffer<float> audio (2, length);
    audio.clear();

    // Fresh engines start from the same generator states, so the same records render the same audio.
    // The voice engine alone is about a third of a megabyte: all of them live on the heap.
    auto voiceEngine = std::make_unique<VoiceEngine>();
    auto masterFx = std::make_unique<MasterFxEngine>();
    auto sequencer = std::make_unique<StepSequencer>();
    voiceEngine->prepareVoices (sampleRate);
    masterFx->prepareMasterFx (sampleRate);
    sequencer->prepareSequencer (sampleRate);
    sequencer->running = true;
    sequencer->currentBank = chain ? 0 : std::clamp (globals.editPattern, 0, numBanks - 1);
    VoiceMeters meters {};

    auto renderer = std::make_unique<FrameRenderer>();
    FrameRenderer::NoListener listener;
    std::vector<StepTriggerEvent> events;
    // Clearing keeps this capacity, so the chunks reuse one allocation unless a chunk brings more
    // hits.
    events.reserve ((size_t) FrameRenderer::maxHits);
    auto collect = [&events] (const StepTriggerEvent& e)
    { events.push_back (e); };

    auto* left = audio.getWritePointer (0);
    auto* right = audio.getWritePointer (1);

    for (int done = 0; done < length;)
    {
        // The last chunk is cut short, so writing ends exactly at the buffer's end.
        const int n = std::min (renderChunk, length - done);

        events.clear();
        // The sequencer runs first, because the renderer needs the hits it collects for the same
        // frames.
        sequencer->processSequencerBlock (n, globals, banks, false, 0.0, false, collect);

        // Modulation is computed once per chunk, so renderChunk sets how often it is refreshed.
        const auto modulation = computeBlockModulation (*masterFx, fx, globals, n);
        const auto voiceGlobals = voiceGlobalsFor (globals, modulation);
        const FrameBlock frames { voices, voiceGlobals, fx, modulation, activeVoices };
        renderer->renderFrames (*voiceEngine, *masterFx, frames, events.data(), (int) events.size(), left + done, right + done, n, meters, listener);

        done += n;
    }

    return audio;
}

bool LoopExporter::writeWavFile (const juce::File& target, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    // The writer below is made for exactly two channels.
    if (audio.getNumChannels() != 2)
        return false;

    return SafeFileWriter::write (
        target, [&audio, sampleRate] (juce::OutputStream& out)
        {
        // Declared before the stream and the writer, which both reach it by reference and so must
        // not outlive it.
        bool failed = false;
        auto stream = std::make_unique<BorrowedStream> (out, failed);

        // The raw-pointer API: the writer owns the stream only when it is made.
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, 2, 24, {}, 0));
        if (writer == nullptr)
            return false;
        // The writer deletes the stream from here on; keeping ownership as well would delete it
        // twice.
        stream.release();

        const bool written = writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
        // Destroying the writer returns no result, so a failure while finishing the header shows
        // only in the flag. It must therefore be read after this line.
        writer.reset(); // completes the header
        return written && ! failed; },
        (size_t) streamBufferBytes);
}

juce::File LoopExporter::renderWavLoop (const GlobalParams& globals, const Voices& voices, const Banks& banks, const MasterFxParams& fx, int bars, double sampleRate, bool chain, const juce::String& baseName, const juce::File& target)
{
    bars = clampBars (bars);
    // Corrected here as well as in renderLoopAudio, because the same rate goes into the WAV
    // header.
    if (! (sampleRate > 0.0) || ! std::isfinite (sampleRate))
        sampleRate = 44100.0;

    // The file is settled before rendering, so a missing export folder doesn't cost a whole
    // render.
    const auto file = targetOrExportFile (target, baseName, bars, ".wav");
    if (file == juce::File())
        return {};

    const auto audio = renderLoopAudio (globals, voices, banks, fx, bars, sampleRate, chain);
    return writeWavFile (file, audio, sampleRate) ? file : juce::File();
}

//==============================================================================
juce::File LoopExporter::getExportFolder()
{
    return PrivateTempFolder::obtain ("Xelto_Brasmote_Exports");
}

juce::File LoopExporter::makeExportFile (const juce::String& baseName, int bars, const juce::String& extension)
{
    const auto folder = getExportFolder();
    if (folder == juce::File())
        return {};

    const auto base = juce::File::createLegalFileName (baseName.isEmpty() ? juce::String ("Xelto_Brasmote") : baseName);
    // The last five digits of the millisecond clock tell apart exports made shortly after one
    // another; the value starts again every 100 seconds.
    const auto stamp = juce::String (juce::Time::currentTimeMillis() % 100000);
    return folder.getChildFile (base + "_" + juce::String (bars) + "bar_" + stamp + extension);
}

} // namespace Brasmote
