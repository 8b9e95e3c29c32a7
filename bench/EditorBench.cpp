// Editor benchmark: the editor in a real window (run under Xvfb), embedded in a plain X window as a
// plug-in host embeds it, while an audio thread plays a factory preset through processBlock in real
// time. For each state it runs a fixed number of 45 Hz timer ticks (the hidden editor its own timer
// for as long) and prints the message thread's CPU time per second of wall time (a fraction of one
// core), beside today's figure and the goal.
// One JSON object per line.
//
// It runs in a scratch HOME and TMPDIR (removed at the end) with the update service offline.

#include "BenchSupport.h"
#include "HostWindow.h"

#include "processor/BrasmoteAudioProcessor.h"
#include "ui/editor/BrasmoteAudioProcessorEditor.h"
#include "update/UpdateSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <xmmintrin.h>

using namespace Brasmote;

namespace
{
constexpr int benchPreset = 0;
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int warmUpTicks = 45;
// A stopped state is measured once the voices that rang before it have died away.
constexpr int stoppedWarmUpTicks = 270;
constexpr int defaultTicks = 225; // five seconds at 45 Hz

/** One state the editor is measured in, with the figure of the build before the paint work (commit
    8c44f22, measured by this program, RelWithDebInfo, Xvfb, JUCE's software renderer, on the project's build machine) and the
    goal, both as fractions of one core. */
struct State
{
    const char* name;
    int page;
    bool playing;
    bool hidden;
    int width, height;
    double today;
    double goal;
};

// clang-format off
constexpr State states[] = {
    { "page0-stopped", 0, false, false, 1160, 740, 0.419, 0.03 },
    { "page0-playing", 0, true, false, 1160, 740, 0.449, 0.06 },
    { "page1-playing", 1, true, false, 1160, 740, 0.146, 0.05 },
    { "page0-stopped", 0, false, false, 1240, 800, 0.469, 0.03 },
    { "page0-playing", 0, true, false, 1240, 800, 0.492, 0.06 },
    { "page1-playing", 1, true, false, 1240, 800, 0.172, 0.05 },
    { "page0-stopped", 0, false, false, 1600, 1040, 0.608, 0.03 },
    { "page0-playing", 0, true, false, 1600, 1040, 0.61, 0.10 },
    { "page1-playing", 1, true, false, 1600, 1040, 0.308, 0.05 },
    { "hidden", 0, true, true, 1240, 800, 0.478, 0.005 },
};
// clang-format on

//==============================================================================

//==============================================================================
/** Calls processBlock at the pace a sound card would, so the meters move as in a host. */
class AudioPacer
{
public:
    explicit AudioPacer (BrasmoteAudioProcessor& p) : processor (p)
    {
        thread = std::thread ([this]
            { run(); });
    }

    ~AudioPacer()
    {
        running = false;
        thread.join();
    }

private:
    void run()
    {
        _mm_setcsr (_mm_getcsr() | 0x8040); // flush-to-zero and denormals-are-zero
        juce::AudioBuffer<float> audio (2, blockSize);
        juce::MidiBuffer midi;
        const auto period = std::chrono::duration<double> ((double) blockSize / sampleRate);
        auto next = std::chrono::steady_clock::now();
        while (running)
        {
            midi.clear();
            processor.processBlock (audio, midi);
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (period);
            std::this_thread::sleep_until (next);
        }
    }

    BrasmoteAudioProcessor& processor;
    std::atomic<bool> running { true };
    std::thread thread;
};

/** Drives the states one after the other from the message loop, which blocks between events as a
    host's does (a polling loop would cost more than the editor): for each state it sets the state
    up, runs warm-up ticks, then the measured ticks of the editor's timer at its rate. The hidden
    editor runs its own timer instead (it slows down out of sight) for as long as the ticks would
    take, and the driver only wakes at the start and the end of that time. */
class StateRunner : private juce::Timer
{
public:
    StateRunner (std::vector<State> statesToRun, BrasmoteAudioProcessor& p, BrasmoteAudioProcessorEditor& e, HostWindow& h, int ticksPerState)
        : runList (std::move (statesToRun)), processor (p), editor (e), host (h), ticks (ticksPerState)
    {
    }

    void run()
    {
        if (runList.empty())
            return;
        startTimerHz (BrasmoteAudioProcessorEditor::timerHz);
        enter (runList.front());
        juce::MessageManager::getInstance()->runDispatchLoop();
    }

private:
    void timerCallback() override
    {
        const auto& state = runList[current];
        const int warmUp = state.playing ? warmUpTicks : stoppedWarmUpTicks;
        if (state.hidden)
            tick = tick == 0 ? warmUp : warmUp + ticks; // one wake each at the two ends
        else
        {
            editor.timerCallback();
            ++tick;
        }
        if (tick == warmUp)
        {
            cpuStart = Bench::threadCpuSeconds();
            wallStart = Bench::wallSeconds();
            if (state.hidden)
                startTimer (ticks * 1000 / BrasmoteAudioProcessorEditor::timerHz);
        }
        if (tick < warmUp + ticks)
            return;

        print (runList[current], (Bench::threadCpuSeconds() - cpuStart) / (Bench::wallSeconds() - wallStart));
        host.setMapped (true);
        editor.stopTimer();
        startTimerHz (BrasmoteAudioProcessorEditor::timerHz);
        if (++current == runList.size())
        {
            stopTimer();
            juce::MessageManager::getInstance()->stopDispatchLoop();
            return;
        }
        enter (runList[current]);
    }

    void enter (const State& s)
    {
        tick = 0;
        host.setSize (s.width, s.height);
        editor.setSize (s.width, s.height);
        editor.setViewPage (s.page);
        processor.setPlaying (s.playing);
        host.setMapped (! s.hidden);
        if (s.hidden)
        {
            editor.startTimerHz (BrasmoteAudioProcessorEditor::timerHz);
            startTimer (warmUpTicks * 1000 / BrasmoteAudioProcessorEditor::timerHz);
        }
    }

    void print (const State& s, double share) const
    {
        auto* line = new juce::DynamicObject();
        line->setProperty ("measurement", "editor");
        line->setProperty ("state", s.name);
        line->setProperty ("size", juce::String (s.width) + "x" + juce::String (s.height));
        line->setProperty ("ticks", ticks);
        line->setProperty ("cpuPerWallSecond", std::round (share * 10000.0) / 10000.0);
        line->setProperty ("today", s.today);
        line->setProperty ("goal", s.goal);
        line->setProperty ("meetsGoal", share <= s.goal);
        std::cout << juce::JSON::toString (juce::var (line), true, 6) << std::endl;
    }

    std::vector<State> runList;
    BrasmoteAudioProcessor& processor;
    BrasmoteAudioProcessorEditor& editor;
    HostWindow& host;
    const int ticks;
    size_t current = 0;
    int tick = 0;
    double cpuStart = 0.0, wallStart = 0.0;
};

int onlyXErrors (Display*, XErrorEvent*) { return 0; } // a missing window-manager atom under Xvfb
} // namespace

int main (int argc, char** argv)
{
    // "brasmote_editor_bench [TICKS [STATE [SIZE]]]": each state runs TICKS timer ticks (225 unless
    // told); with STATE (and SIZE, as 1240x800), only the states of that name (and size) run.
    const int ticks = argc >= 2 ? std::max (1, std::atoi (argv[1])) : defaultTicks;
    const juce::String onlyState = argc >= 3 ? argv[2] : "", onlySize = argc >= 4 ? argv[3] : "";

    const Bench::ScratchHome scratch;
    if (! scratch.isValid() || std::getenv ("DISPLAY") == nullptr)
    {
        std::cerr << "brasmote_editor_bench: needs a scratch folder and an X display (run under xvfb-run -a -s \"-screen 0 1600x1200x24\")" << std::endl;
        return 1;
    }
    xelto::UpdateSettings::setProcessDefaults (xelto::UpdateSettings::offline());
    XSetErrorHandler (onlyXErrors);

    const juce::ScopedJuceInitialiser_GUI juce;
    HostWindow host (1600, 1040);
    if (! host.isValid())
        return 1;

    auto processor = std::make_unique<BrasmoteAudioProcessor>();
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    processor->loadFactoryPreset (benchPreset, false);
    std::cout << "{\"measurement\": \"editorPreset\", \"preset\": \"" << processor->getFactoryPresets()[(size_t) benchPreset].name << "\"}" << std::endl;

    std::unique_ptr<BrasmoteAudioProcessorEditor> editor (dynamic_cast<BrasmoteAudioProcessorEditor*> (processor->createEditor()));
    editor->stopTimer(); // the driver runs its ticks, so each state gets exactly its number
    editor->addToDesktop (0, host.handle());
    editor->setVisible (true);

    {
        const AudioPacer audio (*processor);
        std::vector<State> wanted;
        for (const auto& s : states)
            if ((onlyState.isEmpty() || onlyState == s.name) && (onlySize.isEmpty() || onlySize == juce::String (s.width) + "x" + juce::String (s.height)))
                wanted.push_back (s);
        StateRunner (wanted, *processor, *editor, host, ticks).run();
    }

    editor.reset();
    processor.reset();
    return 0;
}
