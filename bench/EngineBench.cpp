// Engine benchmark: plays the factory presets and a stress case through processBlock and times
// the processor's other heavy operations. Prints one JSON object per line, one per measurement.
//
// It runs in a scratch HOME and TMPDIR (removed at the end) with the update service offline, so it
// touches neither the user's files nor the network. The rendering thread has flush-to-zero set and
// is pinned to the core it started on. Block shares are the block's CPU time over its duration;
// the wall-clock worst is printed beside them, as it also counts time the thread was preempted.

#include "BenchSupport.h"
#include "RenderCompare.h"
#include "RenderHash.h"
#include "StressCase.h"

#include "persistence/Favourites.h"
#include "persistence/LoopExporter.h"
#include "processor/BrasmoteAudioProcessor.h"
#include "update/UpdateSettings.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sched.h>
#include <sstream>
#include <string>
#include <vector>
#include <xmmintrin.h>

using namespace Brasmote;

namespace
{
// The goals of the speed work. Today's figures are those of the build before it (commit afebe0f),
// Release, on the project's build machine, the median of three runs.
constexpr double todayMedianPresetFactor = 22.0;
constexpr double todayStressFactor = 8.0; // at 48 kHz in blocks of 512
constexpr double goalMedianPresetFactor = 2.0 * todayMedianPresetFactor;
constexpr double aimMedianPresetFactor = 60.0;
constexpr double goalSlowestPresetFactor = 20.0;
constexpr double goalStressFactor = 2.0 * todayStressFactor;
// The second step of the speed work, against the build before it (the engine of commit 4f16882,
// Release, on the project's shared build machine, the mean of four runs alternating with this
// step's). The speedups are what paired runs of the two builds must show; the one printed beside
// them is a single run's figure over these.
constexpr double beforeSlowestPresetFactor = 34.8;
constexpr double beforeMedianPresetFactor = 84.6;
constexpr double beforeStressFactor = 28.3; // at 48 kHz in blocks of 512
constexpr double beforeDenseFactor = 336.7;
constexpr double goalSlowestPresetSpeedup = 1.5;
constexpr double goalMedianPresetSpeedup = 1.2;
constexpr double goalStressSpeedup = 1.3;
constexpr double goalDenseSpeedup = 1.3;
// At 96 kHz in blocks of 32: the shares of a block's period its CPU time may take.
constexpr double goalSmallBlockMedianShare = 0.12;
constexpr double goalSmallBlockWorstShare = 0.30;

// A shared machine adds its own noise to single blocks (another process evicting the caches, an
// interrupt), different in every run. The render is deterministic, so each block does the same work
// in every run: the minimum of a block's shares over a few runs is the engine's own cost, and the
// worst of those minima is the engine's worst block, held to the goal beside the single-run median.
constexpr int smallBlockRepeats = 3;

//==============================================================================

double median (std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort (v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

/** A figure over the build before's, as a one-off run shows it (paired runs of both builds are
    the figure to trust on a busy machine). */
double speedup (double factor, double before) { return before > 0.0 ? factor / before : 0.0; }

double minimum (const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element (v.begin(), v.end()); }
double maximum (const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element (v.begin(), v.end()); }

/** One measurement as a JSON object, printed on one line in insertion order. */
class Line
{
public:
    explicit Line (const char* measurement) { set ("measurement", measurement); }

    Line& set (const char* key, const juce::var& value)
    {
        object->setProperty (key, value);
        return *this;
    }

    void print()
    {
        std::cout << juce::JSON::toString (juce::var (object.get()), true, 6) << std::endl;
    }

private:
    juce::DynamicObject::Ptr object { new juce::DynamicObject() };
};

//==============================================================================
struct PlayResult
{
    double audioSeconds = 0.0;
    double cpuSeconds = 0.0;
    std::vector<double> blockShares; // CPU time of each block over the block's duration
    double worstWallShare = 0.0; // the same by the wall clock: includes time the thread was preempted

    double realtimeFactor() const { return cpuSeconds > 0.0 ? audioSeconds / cpuSeconds : 0.0; }
};

void keepBlock (Bench::CapturedRender& capture, const juce::AudioBuffer<float>& block, const juce::MidiBuffer& midi, int blockStart)
{
    for (int i = 0; i < block.getNumSamples(); ++i)
        for (int ch = 0; ch < 2; ++ch)
            capture.interleaved.push_back (block.getSample (ch, i));
    for (const auto m : midi)
        capture.midiEvents.push_back (Bench::midiEventText (blockStart + m.samplePosition, m.data, m.numBytes));
}

/** Plays numSamples through processBlock in blocks of blockSize (the last one may be shorter),
    with no host play head: the processor's own transport runs. With a capture, every output
    sample and MIDI event is kept there too. With panicEvery, every panicEvery-th block after the
    first starts with a panic, as the editor's menu sends it. The input notes reach processBlock
    as a host's MIDI input would. */
PlayResult play (BrasmoteAudioProcessor& p,
    double sampleRate,
    int blockSize,
    int numSamples,
    Bench::CapturedRender* capture = nullptr,
    int panicEvery = 0,
    const std::vector<Bench::NoteInput>& input = {})
{
    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    size_t nextNote = 0;
    PlayResult result;
    result.blockShares.reserve ((size_t) (numSamples / blockSize + 1));

    const double cpuStart = Bench::threadCpuSeconds();
    for (int done = 0; done < numSamples; done += blockSize)
    {
        const int n = std::min (blockSize, numSamples - done);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, n);
        midi.clear(); // a host hands in fresh input each block, not last block's output
        Bench::addInputNotes (midi, input, nextNote, done, n);
        if (panicEvery > 0 && done > 0 && (done / blockSize) % panicEvery == 0)
            p.resetAllDsp();

        const double wallStart = Bench::wallSeconds();
        const double cpuBlockStart = Bench::threadCpuSeconds();
        p.processBlock (block, midi);
        const double cpu = Bench::threadCpuSeconds() - cpuBlockStart;
        const double wall = Bench::wallSeconds() - wallStart;
        const double duration = (double) n / sampleRate;
        result.blockShares.push_back (cpu / duration);
        result.worstWallShare = std::max (result.worstWallShare, wall / duration);

        if (capture != nullptr)
            keepBlock (*capture, block, midi, done);
    }
    result.cpuSeconds = Bench::threadCpuSeconds() - cpuStart;
    result.audioSeconds = (double) numSamples / sampleRate;
    return result;
}

void prepare (BrasmoteAudioProcessor& p, double sampleRate, int blockSize)
{
    p.setRateAndBufferSizeDetails (sampleRate, blockSize);
    p.prepareToPlay (sampleRate, blockSize);
}

/** Loads factory preset index and starts it playing from silence, as after a panic: the start of
    every preset measurement, hash and render. */
void startFactoryPreset (BrasmoteAudioProcessor& p, int index)
{
    p.loadFactoryPreset (index, false);
    p.resetAllDsp();
    p.setPlaying (true);
}

Line& addPlayFields (Line& line, const PlayResult& r, double sampleRate, int blockSize)
{
    return line.set ("sampleRate", sampleRate)
        .set ("blockSize", blockSize)
        .set ("blocks", (int) r.blockShares.size())
        .set ("audioSeconds", r.audioSeconds)
        .set ("cpuSeconds", r.cpuSeconds)
        .set ("realtimeFactor", r.realtimeFactor())
        .set ("blockShareMedian", median (r.blockShares))
        .set ("blockShareMin", minimum (r.blockShares))
        .set ("blockShareWorst", maximum (r.blockShares))
        .set ("blockWallShareWorst", r.worstWallShare);
}

//==============================================================================
void benchFactoryPresets()
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int bars = 8;

    BrasmoteAudioProcessor p;
    prepare (p, rate, blockSize);

    std::vector<double> factors;
    double worstShare = 0.0;
    juce::String worstName, slowestName;
    double slowest = 1.0e300;

    const int count = (int) p.getFactoryPresets().size();
    for (int i = 0; i < count; ++i)
    {
        const auto& preset = p.getFactoryPresets()[(size_t) i];
        startFactoryPreset (p, i);

        const auto r = play (p, rate, blockSize, Bench::barsToSamples (preset.state.globals, bars, rate));
        p.setPlaying (false);

        Line line ("preset");
        line.set ("index", i).set ("name", preset.name).set ("category", preset.category).set ("bars", bars);
        addPlayFields (line, r, rate, blockSize).print();

        factors.push_back (r.realtimeFactor());
        if (r.realtimeFactor() < slowest)
        {
            slowest = r.realtimeFactor();
            slowestName = preset.name;
        }
        if (maximum (r.blockShares) > worstShare)
        {
            worstShare = maximum (r.blockShares);
            worstName = preset.name;
        }
    }

    const double med = median (factors);
    const double slowestFactor = minimum (factors);
    Line ("presets")
        .set ("count", count)
        .set ("realtimeFactorMedian", med)
        .set ("realtimeFactorMin", slowestFactor)
        .set ("slowestPreset", slowestName)
        .set ("blockShareWorst", worstShare)
        .set ("worstBlockPreset", worstName)
        .set ("todayRealtimeFactorMedian", todayMedianPresetFactor)
        .set ("goalRealtimeFactorMedian", goalMedianPresetFactor)
        .set ("aimRealtimeFactorMedian", aimMedianPresetFactor)
        .set ("goalRealtimeFactorMin", goalSlowestPresetFactor)
        .set ("goalsMet", med >= goalMedianPresetFactor && slowestFactor >= goalSlowestPresetFactor)
        .set ("beforeRealtimeFactorMedian", beforeMedianPresetFactor)
        .set ("goalSpeedupMedian", goalMedianPresetSpeedup)
        .set ("speedupMedian", speedup (med, beforeMedianPresetFactor))
        .set ("beforeRealtimeFactorMin", beforeSlowestPresetFactor)
        .set ("goalSpeedupMin", goalSlowestPresetSpeedup)
        .set ("speedupMin", speedup (slowestFactor, beforeSlowestPresetFactor))
        .print();
}

/** The stress case from a fresh processor, playing from its first step. */
PlayResult playStress (double rate, int blockSize, int bars, int panicEvery = 0)
{
    BrasmoteAudioProcessor p;
    prepare (p, rate, blockSize);
    const auto state = Bench::makeStressState();
    Bench::loadEngineState (p, state);
    p.setPlaying (true);
    return play (p, rate, blockSize, Bench::barsToSamples (state.globals, bars, rate), nullptr, panicEvery);
}

/** Each block's smallest share over the runs (all of the same render, block for block). */
std::vector<double> repeatableShares (const std::vector<PlayResult>& runs)
{
    auto shares = runs.front().blockShares;
    for (const auto& r : runs)
        for (size_t i = 0; i < shares.size() && i < r.blockShares.size(); ++i)
            shares[i] = std::min (shares[i], r.blockShares[i]);
    return shares;
}

/** The throughput goal: the stress case at 48 kHz in blocks of 512. */
void benchStressThroughput()
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int bars = 8;
    const auto r = playStress (rate, blockSize, bars);

    Line line ("stress");
    line.set ("bars", bars);
    addPlayFields (line, r, rate, blockSize)
        .set ("todayRealtimeFactor", todayStressFactor)
        .set ("goalRealtimeFactor", goalStressFactor)
        .set ("goalsMet", r.realtimeFactor() >= goalStressFactor)
        .set ("beforeRealtimeFactor", beforeStressFactor)
        .set ("goalSpeedup", goalStressSpeedup)
        .set ("speedup", speedup (r.realtimeFactor(), beforeStressFactor))
        .print();
}

/** The steadiness goal: the stress case at 96 kHz in blocks of 32, played a few times; the
    single-run figures are the first run's. */
void benchStressSmallBlocks()
{
    constexpr double rate = 96000.0;
    constexpr int blockSize = 32;
    constexpr int bars = 8;

    std::vector<PlayResult> runs;
    for (int i = 0; i < smallBlockRepeats; ++i)
        runs.push_back (playStress (rate, blockSize, bars));

    const auto repeatable = repeatableShares (runs);
    const double med = median (runs.front().blockShares); // a median needs no repeats to shed noise
    const double worst = maximum (repeatable);

    Line line ("stress");
    line.set ("bars", bars);
    addPlayFields (line, runs.front(), rate, blockSize)
        .set ("repeats", smallBlockRepeats)
        .set ("blockShareMedianRepeatable", median (repeatable))
        .set ("blockShareWorstRepeatable", worst)
        .set ("goalBlockShareMedian", goalSmallBlockMedianShare)
        .set ("goalBlockShareWorst", goalSmallBlockWorstShare)
        .set ("goalsMet", med <= goalSmallBlockMedianShare && worst <= goalSmallBlockWorstShare)
        .print();
}

/** The cost of a block that plays nothing, at 96 kHz in blocks of 32: the default state stopped,
    and the stress case stopped (its effects, knob LFOs and master modulation still run). */
void benchIdle()
{
    constexpr double rate = 96000.0;
    constexpr int blockSize = 32;
    constexpr int seconds = 4;

    for (const bool stress : { false, true })
    {
        BrasmoteAudioProcessor p;
        prepare (p, rate, blockSize);
        if (stress)
            Bench::loadEngineState (p, Bench::makeStressState());
        p.setPlaying (false);
        const auto r = play (p, rate, blockSize, seconds * (int) rate);

        Line line ("idle");
        line.set ("state", stress ? "stress, stopped" : "default, stopped");
        addPlayFields (line, r, rate, blockSize).print();
    }
}

/** A panic (all notes off) twice a second while the stress case plays at 96 kHz in blocks of 32:
    the worst of the blocks in the 30 ms from each panic, where the engines clear their memory,
    against the steadiness goal. */
void benchPanic()
{
    constexpr double rate = 96000.0;
    constexpr int blockSize = 32;
    constexpr int bars = 8;
    const int panicEvery = (int) (0.5 * rate) / blockSize;
    const int afterPanic = (int) (0.03 * rate) / blockSize;

    std::vector<PlayResult> runs;
    for (int i = 0; i < smallBlockRepeats; ++i)
        runs.push_back (playStress (rate, blockSize, bars, panicEvery));

    const auto worstAfterPanics = [panicEvery, afterPanic] (const std::vector<double>& shares)
    {
        double worst = 0.0;
        for (size_t i = (size_t) panicEvery; i < shares.size(); i += (size_t) panicEvery)
            for (size_t k = i; k < std::min (shares.size(), i + (size_t) afterPanic); ++k)
                worst = std::max (worst, shares[k]);
        return worst;
    };

    const auto repeatable = repeatableShares (runs);
    const double worst = worstAfterPanics (repeatable);
    Line ("panic")
        .set ("sampleRate", rate)
        .set ("blockSize", blockSize)
        .set ("bars", bars)
        .set ("panics", (int) (runs.front().blockShares.size() - 1) / panicEvery)
        .set ("repeats", smallBlockRepeats)
        .set ("blockShareMedianRepeatable", median (repeatable))
        .set ("panicBlockShareWorst", worstAfterPanics (runs.front().blockShares))
        .set ("panicBlockShareWorstRepeatable", worst)
        .set ("goalBlockShareWorst", goalSmallBlockWorstShare)
        .set ("goalsMet", worst <= goalSmallBlockWorstShare)
        .print();
}

/** The dense workload: the benchmark's default state, stopped, played by a host's MIDI input
    of denseHits notes from 36 to 60 spread evenly over denseSeconds. */
constexpr int denseSeconds = 30;
constexpr int denseHits = 240;

std::vector<Bench::NoteInput> denseNotes (double rate)
{
    std::vector<Bench::NoteInput> notes;
    const int spacing = (int) (denseSeconds * rate) / denseHits;
    for (int i = 0; i < denseHits; ++i)
        notes.push_back ({ i * spacing, 36 + i % 25, 100 });
    return notes;
}

void benchDense()
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    BrasmoteAudioProcessor p;
    prepare (p, rate, blockSize);
    const auto r = play (p, rate, blockSize, denseSeconds * (int) rate, nullptr, 0, denseNotes (rate));

    Line line ("dense");
    line.set ("hits", denseHits).set ("notes", "36-60");
    addPlayFields (line, r, rate, blockSize)
        .set ("beforeRealtimeFactor", beforeDenseFactor)
        .set ("goalSpeedup", goalDenseSpeedup)
        .set ("speedup", speedup (r.realtimeFactor(), beforeDenseFactor))
        .set ("goalsMet", r.realtimeFactor() >= goalDenseSpeedup * beforeDenseFactor)
        .print();
}

//==============================================================================
/** One line per factory preset (two bars) and per stress rate with the hash of its render, to
    compare before and after an optimisation. */
void printRenderHashes()
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    BrasmoteAudioProcessor p;
    prepare (p, rate, blockSize);

    for (int i = 0; i < (int) p.getFactoryPresets().size(); ++i)
    {
        const auto& preset = p.getFactoryPresets()[(size_t) i];
        startFactoryPreset (p, i);
        const auto h = Bench::renderHash (p, blockSize, Bench::barsToSamples (preset.state.globals, 2, rate));
        p.setPlaying (false);
        Line ("hash").set ("preset", i).set ("name", preset.name).set ("value", juce::String (Bench::hex (h))).print();
    }

    for (const auto& [stressRate, stressBlock] : { std::pair { 48000.0, 512 }, std::pair { 96000.0, 32 } })
    {
        BrasmoteAudioProcessor s;
        prepare (s, stressRate, stressBlock);
        const auto state = Bench::makeStressState();
        Bench::loadEngineState (s, state);
        s.setPlaying (true);
        const auto h = Bench::renderHash (s, stressBlock, Bench::barsToSamples (state.globals, 2, stressRate));
        Line ("hash").set ("stress", stressRate).set ("value", juce::String (Bench::hex (h))).print();
    }

    BrasmoteAudioProcessor dense;
    prepare (dense, rate, blockSize);
    const auto h = Bench::renderHash (dense, blockSize, denseSeconds * (int) rate, denseNotes (rate));
    Line ("hash").set ("dense", denseHits).set ("value", juce::String (Bench::hex (h))).print();
}

//==============================================================================
/** Writes each factory preset's and the stress case's render, as the presets and stress groups
    play them, into folder: the input of the compare mode. */
bool writeRenders (const std::filesystem::path& folder)
{
    std::filesystem::create_directories (folder);
    constexpr int bars = 8;
    bool written = true;
    {
        constexpr double rate = 48000.0;
        constexpr int blockSize = 512;
        BrasmoteAudioProcessor p;
        prepare (p, rate, blockSize);
        for (int i = 0; i < (int) p.getFactoryPresets().size(); ++i)
        {
            const auto& preset = p.getFactoryPresets()[(size_t) i];
            startFactoryPreset (p, i);
            Bench::CapturedRender capture;
            capture.title = preset.name.toStdString();
            capture.sampleRate = rate;
            play (p, rate, blockSize, Bench::barsToSamples (preset.state.globals, bars, rate), &capture);
            p.setPlaying (false);

            std::ostringstream name;
            name << "preset-" << std::setw (3) << std::setfill ('0') << i;
            written = Bench::writeRender (folder, name.str(), capture) && written;
        }
    }

    for (const auto& [rate, blockSize] : { std::pair { 48000.0, 512 }, std::pair { 96000.0, 32 } })
    {
        BrasmoteAudioProcessor p;
        prepare (p, rate, blockSize);
        const auto state = Bench::makeStressState();
        Bench::loadEngineState (p, state);
        p.setPlaying (true);
        Bench::CapturedRender capture;
        capture.title = "stress " + std::to_string ((int) rate) + "/" + std::to_string (blockSize);
        capture.sampleRate = rate;
        play (p, rate, blockSize, Bench::barsToSamples (state.globals, bars, rate), &capture);
        written = Bench::writeRender (folder, "stress-" + std::to_string ((int) rate / 1000) + "k", capture) && written;
    }
    return written;
}

//==============================================================================
void benchConstruction()
{
    constexpr int repeats = 5;
    std::vector<double> seconds;
    for (int i = 0; i < repeats; ++i)
    {
        const double start = Bench::wallSeconds();
        auto p = std::make_unique<BrasmoteAudioProcessor>();
        seconds.push_back (Bench::wallSeconds() - start);
        p.reset();
    }

    Line ("construction")
        .set ("repeats", repeats)
        .set ("secondsMedian", median (seconds))
        .set ("secondsMin", minimum (seconds))
        .set ("secondsWorst", maximum (seconds))
        .print();
}

void benchStateSaveRestore()
{
    constexpr int repeats = 50;
    BrasmoteAudioProcessor p;
    prepare (p, 48000.0, 512);
    Bench::loadEngineState (p, Bench::makeStressState()); // every field away from its default

    std::vector<double> saves, restores;
    juce::MemoryBlock state;
    for (int i = 0; i < repeats; ++i)
    {
        state.reset();
        const double start = Bench::wallSeconds();
        p.getStateInformation (state);
        const double saved = Bench::wallSeconds();
        p.setStateInformation (state.getData(), (int) state.getSize());
        const double restored = Bench::wallSeconds();
        saves.push_back (saved - start);
        restores.push_back (restored - saved);
    }

    Line ("stateSaveRestore")
        .set ("repeats", repeats)
        .set ("bytes", (int) state.getSize())
        .set ("saveSecondsMedian", median (saves))
        .set ("restoreSecondsMedian", median (restores))
        .set ("saveSecondsWorst", maximum (saves))
        .set ("restoreSecondsWorst", maximum (restores))
        .print();
}

/** The WAV loop export of a chained factory preset, through the processor as the editor calls it,
    and its offline render alone. */
void benchWavLoops()
{
    constexpr double rate = 48000.0;
    constexpr int repeats = 3;

    BrasmoteAudioProcessor p;
    prepare (p, rate, 512);
    p.setExportUseChain (true);

    const auto& presets = p.getFactoryPresets();
    int index = 0;
    for (int i = 0; i < (int) presets.size(); ++i)
        if (presets[(size_t) i].state.globals.chainMode != 0)
        {
            index = i;
            break;
        }
    p.loadFactoryPreset (index, false);
    const auto model = p.getEngineState();

    for (const int bars : { 4, 8 })
    {
        const auto target = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("brasmote_bench_" + juce::String (bars) + "bar.wav");
        std::vector<double> exports, renders;
        bool written = true;

        for (int i = 0; i < repeats; ++i)
        {
            const double start = Bench::wallSeconds();
            written = p.exportWavLoopToFile (target, bars) && written;
            exports.push_back (Bench::wallSeconds() - start);

            const double renderStart = Bench::wallSeconds();
            const auto audio = LoopExporter::renderLoopAudio (model.globals, model.voices, model.banks, model.masterFx, bars, rate, true);
            renders.push_back (Bench::wallSeconds() - renderStart);
        }

        const double audioSeconds = (double) LoopExporter::wavLengthSamples (model.globals, bars, rate) / rate;
        Line ("wavLoop")
            .set ("bars", bars)
            .set ("chained", true)
            .set ("preset", presets[(size_t) index].name)
            .set ("chainMode", model.globals.chainMode)
            .set ("sampleRate", rate)
            .set ("audioSeconds", audioSeconds)
            .set ("repeats", repeats)
            .set ("written", written)
            .set ("fileBytes", (juce::int64) target.getSize())
            .set ("exportSecondsMedian", median (exports))
            .set ("renderSecondsMedian", median (renders))
            .set ("renderRealtimeFactor", median (renders) > 0.0 ? audioSeconds / median (renders) : 0.0)
            .print();
        target.deleteFile();
    }
}

//==============================================================================
/** A heart click on a large favourites set: the toggle re-reads the file and writes it whole, on
    the message thread, so it must stay linear in the number of keys. */
void benchFavourites()
{
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("brasmote_bench_favorites.txt");
    for (const int keys : { 20000, 45000 }) // the larger just inside the size cap
    {
        juce::MemoryOutputStream text;
        for (int i = 0; i < keys; ++i)
            text << "user:Bench Kit " << i << "\r\n";
        file.replaceWithData (text.getData(), text.getDataSize());

        Favourites favourites (file);
        std::vector<double> toggles;
        for (int i = 0; i < 3; ++i)
        {
            const double start = Bench::wallSeconds();
            favourites.toggle ("user:Bench Kit 7");
            toggles.push_back (Bench::wallSeconds() - start);
        }
        Line ("favouritesToggle")
            .set ("keys", keys)
            .set ("fileBytes", (juce::int64) file.getSize())
            .set ("toggleSecondsMedian", median (toggles))
            .print();
    }
    file.deleteFile();
}

//==============================================================================
void pinToCurrentCore()
{
    const int cpu = sched_getcpu();
    if (cpu < 0)
        return;
    cpu_set_t set;
    CPU_ZERO (&set);
    CPU_SET ((size_t) cpu, &set);
    sched_setaffinity (0, sizeof (set), &set);
}
} // namespace

int main (int argc, char** argv)
{
    // "compare REFERENCE CANDIDATE" judges two render folders and exits non-zero when a bound fails.
    if (argc == 4 && std::string (argv[1]) == "compare")
        return Bench::compareFolders (argv[2], argv[3]);

    // With arguments, only the named groups run: presets, stress, dense, idle, panic, construction, state, wav,
    // favourites, and hashes (render hashes to compare before and after speed work); "render FOLDER"
    // writes the renders the compare mode reads.
    const auto wanted = [argc, argv] (const char* group)
    {
        if (argc < 2)
            return true;
        for (int i = 1; i < argc; ++i)
            if (std::string (argv[i]) == group)
                return true;
        return false;
    };

    const Bench::ScratchHome scratch;
    if (! scratch.isValid())
    {
        std::cerr << "brasmote_bench: cannot make a scratch folder" << std::endl;
        return 1;
    }

    // The benchmark never reaches the maker's servers.
    xelto::UpdateSettings::setProcessDefaults (xelto::UpdateSettings::offline());

    _mm_setcsr (_mm_getcsr() | 0x8040); // flush-to-zero and denormals-are-zero
    pinToCurrentCore();

    const juce::ScopedJuceInitialiser_GUI juce;

    if (argc == 3 && std::string (argv[1]) == "render")
        return writeRenders (argv[2]) ? 0 : 1;

    if (wanted ("presets"))
        benchFactoryPresets();
    if (wanted ("stress"))
    {
        benchStressThroughput();
        benchStressSmallBlocks();
    }
    if (wanted ("dense"))
        benchDense();
    if (wanted ("idle"))
        benchIdle();
    if (wanted ("panic"))
        benchPanic();
    if (wanted ("construction"))
        benchConstruction();
    if (wanted ("state"))
        benchStateSaveRestore();
    if (wanted ("wav"))
        benchWavLoops();
    if (wanted ("favourites"))
        benchFavourites();
    if (argc >= 2 && wanted ("hashes")) // a check, not a measurement: only when asked for
        printRenderHashes();
    return 0;
}
