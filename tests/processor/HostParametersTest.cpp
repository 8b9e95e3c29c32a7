/*
 * Checks how the processor's model and its host parameters stay in step. A model write is pushed
 * to the matching parameters and told to the host as gestures; a value set on a parameter is
 * pulled into the model by the next block, or arrives through the listeners when no block runs.
 * HostEar records what the host hears as strings such as b2, v2 and e2: begin, value and end for
 * the parameter at index 2. Tests that run blocks call prepareToPlay first.
 */
#include "processor/BrasmoteAudioProcessor.h"
#include "processor/HostRestoreAnnouncer.h"
#include "support/HostEar.h"
#include "support/PresetParameterDifference.h"
#include "support/RunBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace Brasmote;
using BrasmoteTests::runBlock;

namespace
{
} // namespace

// Row order is index order. Other tests fetch parameters by bare number, such as 8 for the tempo
// and 10 for the cutoff, so moving a row means changing them too.
TEST (HostParameters, FourteenParametersInOrderWithTheirRanges)
{
    BrasmoteAudioProcessor p;
    const auto& all = p.getParameters();
    // Fatal, because the loop below indexes the parameters up to count. The table needs one row
    // for each of those indices as well.
    ASSERT_EQ (all.size(), HostParameters::count);

    struct Expected
    {
        const char* id;
        const char* name;
        float min, max, def;
    };
    const Expected table[] = {
        { "globalSignal", "Signal Morph", 0, 1, 0.88f },
        { "globalAlien", "Warp Morph", 0, 1, 0.06f },
        { "tightness", "Tightness", 0, 1, 0.38f },
        { "density", "Density", 0, 1, 0.9f },
        { "gravity", "Gravity Swing", 0, 1, 0.08f },
        { "globalDrift", "Organic Drift", 0, 1, 0.08f },
        { "punch", "Master Punch", 0, 1, 0.38f },
        { "masterGain", "Master Gain", 0, 1.2f, 0.85f },
        { "bpm", "Tempo BPM", 20, 400, 122 },
        { "scatter", "Stereo Scatter", 0, 1, 0.28f },
        { "sculptCutoff", "Sculpt Cutoff", 0, 1, 0.82f },
        { "sculptReso", "Sculpt Reso", 0, 1, 0.26f },
        { "sculptMorph", "Sculpt Morph", 0, 1, 0 },
        { "fxDryLevel", "FX Rack Dry", 0, 1, 1 },
    };

    for (int i = 0; i < HostParameters::count; ++i)
    {
        // The cast also proves the parameter type. A null result has to end the test, since the
        // next lines dereference it.
        auto* f = dynamic_cast<juce::AudioParameterFloat*> (all[i]);
        ASSERT_NE (f, nullptr);
        EXPECT_EQ (f->getParameterID(), juce::String (table[i].id));
        EXPECT_EQ (f->getName (100), juce::String (table[i].name));
        EXPECT_FLOAT_EQ (f->range.start, table[i].min);
        EXPECT_FLOAT_EQ (f->range.end, table[i].max);
        EXPECT_FLOAT_EQ (f->range.interval, 0.01f);
        // getDefaultValue answers in 0 to 1, so it is converted back to the table's units before
        // comparing. The cast to the base class is needed because AudioParameterFloat keeps its
        // override private.
        EXPECT_NEAR (f->convertFrom0to1 (static_cast<juce::AudioProcessorParameter*> (f)->getDefaultValue()), table[i].def, 1e-5f) << table[i].id;
    }
}

TEST (HostParameters, FrameworkAnswers)
{
    BrasmoteAudioProcessor p;
    EXPECT_EQ (p.getName(), juce::String ("Bras Mote"));
    EXPECT_DOUBLE_EQ (p.getTailLengthSeconds(), 1.8);
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_TRUE (p.producesMidi());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getNumPrograms(), 1);
    // With a single program, both calls must have no effect: the index stays 0 and the name stays
    // empty.
    p.setCurrentProgram (5);
    p.changeProgramName (0, "x");
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_TRUE (p.getProgramName (0).isEmpty());
}

TEST (HostParameters, OnlyAStereoOutputIsAccepted)
{
    BrasmoteAudioProcessor p;
    using Set = juce::AudioChannelSet;

    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add (Set::stereo());
    EXPECT_TRUE (p.isBusesLayoutSupported (layout));
    // Adding a mono input must not change the answer, as the stereo output is what decides here.
    layout.inputBuses.add (Set::mono());
    EXPECT_TRUE (p.isBusesLayoutSupported (layout));

    for (const auto& refused : { Set::mono(), Set::create5point1(), Set::quadraphonic() })
    {
        juce::AudioProcessor::BusesLayout other;
        other.outputBuses.add (refused);
        EXPECT_FALSE (p.isBusesLayoutSupported (other));
    }
}

TEST (HostParameters, PrepareFloorsTheSampleRates)
{
    BrasmoteAudioProcessor p;
    p.prepareToPlay (0.0, 512);
    EXPECT_DOUBLE_EQ (p.getCurrentSampleRate(), 48000.0);
    EXPECT_DOUBLE_EQ (p.getKnobLfoEngine().getSampleRate(), 48000.0);

    // The two rates part ways here. A rate of 0 became 48000 for both, but 8000 is kept by the
    // processor while the LFO engine is still raised to 48000.
    p.prepareToPlay (8000.0, 512);
    EXPECT_DOUBLE_EQ (p.getCurrentSampleRate(), 8000.0);
    EXPECT_DOUBLE_EQ (p.getKnobLfoEngine().getSampleRate(), 48000.0);
}

TEST (HostParameters, HostAutomationReachesTheModelAtTheNextBlock)
{
    BrasmoteAudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    auto* bpm = p.getHostParameter (8);
    // The host side speaks in 0 to 1, so 90 BPM is normalised within 20 to 400 first. The model is
    // read back in BPM.
    bpm->setValueNotifyingHost (bpm->convertTo0to1 (90.0f));
    runBlock (p);
    EXPECT_NEAR (p.getGlobalParams().bpm, 90.0f, 1e-4f);
}

TEST (HostParameters, NonNotifyingSetsAreNotRevertedByTheNextBlock)
{
    // A plain setValue (the no-notify push, the MIDI map) must survive the pull.
    BrasmoteAudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    auto* cutoff = p.getHostParameter (10);
    // setValue stores the value without telling listeners, so only the block can carry it into the
    // model. AudioParameterFloat makes it private, hence the cast to the base class.
    static_cast<juce::AudioProcessorParameter*> (cutoff)->setValue (cutoff->convertTo0to1 (0.31f));
    runBlock (p);
    // The second block shows that the value is stable, and that no older one is written back after
    // the first pull.
    runBlock (p);
    EXPECT_NEAR (p.getMasterFxParams().sculptCutoff, 0.31f, 1e-4f);
}

TEST (HostParameters, OutOfRangeModelValueComesBackLimitedAndSnapped)
{
    BrasmoteAudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    auto fx = p.getMasterFxParams();
    // The parameter's range does the correcting. The write pushes 1.3 and 0.333, the range limits
    // the first to 1.2 and snaps the second to its 0.01 step as 0.33, and the block pulls both
    // back into the model.
    fx.masterGain = 1.3f;
    fx.scatter = 0.333f;
    p.setMasterFxParams (fx);
    runBlock (p);
    EXPECT_NEAR (p.getMasterFxParams().masterGain, 1.2f, 1e-5f);
    EXPECT_NEAR (p.getMasterFxParams().scatter, 0.33f, 1e-5f);
}

TEST (HostParameters, AWriterPushesWhatItWroteEvenIfABlockPullsInBetween)
{
    // The writer's push must carry the values of its own lock hold, not whatever the model
    // holds after a block pulled the old parameter values over the edit.
    BrasmoteAudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    auto g = p.getGlobalParams();
    g.tightness = 0.77f;
    p.setGlobalParams (g);
    runBlock (p);
    EXPECT_NEAR (p.getGlobalParams().tightness, 0.77f, 1e-5f);
    // Model and parameter must agree. Had the push carried the old 0.38, the block would have
    // pulled that over the edit.
    EXPECT_NEAR (p.getHostParameter (2)->get(), 0.77f, 1e-5f);
}

//==============================================================================
using BrasmoteTests::HostEar;
using Heard = std::vector<std::string>;

TEST (HostParameters, EditsTellTheHostOnlyOfWhatTheyMovedEachInAGesture)
{
    BrasmoteAudioProcessor p;
    HostEar ear;
    p.addListener (&ear);
    // The expected strings are built from the enum, so these cases follow the indices if the order
    // changes.
    const auto tight = std::to_string (HostParameters::Index::tightness);
    const auto density = std::to_string (HostParameters::Index::density);
    const auto signal = std::to_string (HostParameters::Index::globalSignal);
    const auto alien = std::to_string (HostParameters::Index::globalAlien);

    struct Case
    {
        const char* what;
        std::function<void (BrasmoteAudioProcessor&)> run;
        Heard expected;
    };
    // The cases share one processor and run in order, so a value meant to be heard must differ
    // from what the model already holds. Tightness, for instance, goes from its default 0.38 to
    // 0.71.
    const Case cases[] = {
        { "a bank change (no host parameter)", [] (BrasmoteAudioProcessor& q)
            {
                auto g = q.getGlobalParams();
                g.editPattern = (g.editPattern + 1) % numBanks;
                q.setGlobalParams (g);
            },
            {} },
        { "a click: one change, its own gesture", [] (BrasmoteAudioProcessor& q)
            {
                // No gesture is open here, so the single write has to bring its own begin and end.
                auto g = q.getGlobalParams();
                g.tightness = 0.71f;
                q.setGlobalParams (g);
            },
            { "b" + tight, "v" + tight, "e" + tight } },
        { "a knob drag of five steps", [] (BrasmoteAudioProcessor& q)
            {
                // beginEditGesture names no parameter, so the begin is heard only once density
                // first moves. The steps 0.1 to 0.5 then give five values inside one gesture, and
                // the end comes when the drag is closed.
                q.beginEditGesture();
                for (int step = 1; step <= 5; ++step)
                {
                    auto g = q.getGlobalParams();
                    g.density = 0.1f * (float) step;
                    q.setGlobalParams (g);
                }
                q.endEditGesture();
            },
            { "b" + density, "v" + density, "v" + density, "v" + density, "v" + density, "v" + density, "e" + density } },
        { "a pad drag moving two, nested in another drag", [] (BrasmoteAudioProcessor& q)
            {
                // Two levels are opened; one is closed by endEditGesture and the rest by
                // endAllEditGestures. The second write changes only globalAlien, from 0.7 to 0.6,
                // so globalSignal is not repeated. Each parameter still gets exactly one begin and
                // one end.
                q.beginEditGesture();
                q.beginEditGesture();
                auto g = q.getGlobalParams();
                g.globalSignal = 0.2f;
                g.globalAlien = 0.7f;
                q.setGlobalParams (g);
                g.globalAlien = 0.6f;
                q.setGlobalParams (g);
                q.endEditGesture();
                q.endAllEditGestures();
            },
            { "b" + signal, "v" + signal, "b" + alien, "v" + alien, "v" + alien, "e" + signal, "e" + alien } },
        { "a drag that moves nothing, and an unbalanced end", [] (BrasmoteAudioProcessor& q)
            {
                // Writing back the same values must not open a gesture towards the host, and the
                // surplus end must not send a stray one.
                q.beginEditGesture();
                q.setGlobalParams (q.getGlobalParams());
                q.endEditGesture();
                q.endEditGesture();
            },
            {} },
    };

    for (const auto& c : cases)
    {
        ear.heard.clear();
        c.run (p);
        EXPECT_EQ (ear.heard, c.expected) << c.what;
    }
    // The listener is destroyed before the processor, being declared after it, so it has to be
    // detached first.
    p.removeListener (&ear);
}

TEST (HostParameters, AHostValueWithoutBlocksReachesTheModelAndSurvivesTheNextEdit)
{
    // As the CLAP layer and JUCE's VST3 client hand a host value to the parameter: set, then the
    // listeners, on the message thread while no block runs.
    BrasmoteAudioProcessor p;
    auto* warp = p.getHostParameter (HostParameters::Index::globalAlien);
    const float normalised = warp->convertTo0to1 (0.88f);
    static_cast<juce::AudioProcessorParameter*> (warp)->setValue (normalised);
    // setValue alone leaves listeners unaware. This call is what takes the value to the model,
    // with no prepareToPlay or block involved.
    warp->sendValueChangedMessageToListeners (normalised);
    EXPECT_FLOAT_EQ (p.getGlobalParams().globalAlien, 0.88f);

    HostEar ear;
    p.addListener (&ear);
    // Editing another field exposes a stale model. If globalAlien were still 0.06 there, this
    // write would push it over the host's 0.88 and the ear would hear a second parameter move.
    auto g = p.getGlobalParams();
    g.tightness = 0.5f;
    p.setGlobalParams (g);
    p.removeListener (&ear);

    const auto tight = std::to_string (HostParameters::Index::tightness);
    EXPECT_EQ (ear.heard, (Heard { "b" + tight, "v" + tight, "e" + tight }));
    EXPECT_FLOAT_EQ (warp->get(), 0.88f);
    EXPECT_FLOAT_EQ (p.getGlobalParams().globalAlien, 0.88f);
}

namespace
{
/** A format's announcer as the processor sees it: ready or not, and what it was asked. */
struct FakeAnnouncer : HostRestoreAnnouncer
{
    bool ready = true;
    int asked = 0, announced = 0;
    // The comma operator counts the question and then returns ready, so refusals are counted too.
    bool canAnnounce (juce::AudioProcessor&) override { return ++asked, ready; }
    void announce (juce::AudioProcessor&) override { ++announced; }

    // Registration lasts as long as the object. Clearing it in the destructor keeps a dangling
    // pointer from reaching later tests.
    FakeAnnouncer() { HostRestoreAnnouncer::install (this); }
    ~FakeAnnouncer() override { HostRestoreAnnouncer::install (nullptr); }
};

// Begins, values and ends all count as edits; only a rescan does not. An empty list gives false.
bool anyEdit (const Heard& heard)
{
    return std::any_of (heard.begin(), heard.end(), [] (const std::string& h)
        { return h != "rescan"; });
}
} // namespace

TEST (HostParameters, AFormatsAnnouncerTellsTheHostOfRestoresInsteadOfEdits)
{
    BrasmoteAudioProcessor p;
    juce::MemoryBlock firstPreset;
    p.getStateInformation (firstPreset);
    FakeAnnouncer announcer;
    HostEar ear;
    p.addListener (&ear);

    struct Case
    {
        const char* what;
        bool ready;
        int asked, announced;
        bool edits;
        std::function<void (BrasmoteAudioProcessor&)> run;
    };
    // Order matters: the second case needs preset 13 already loaded, and the third needs a
    // different one so that something moves. The announcer is asked even when nothing moved, which
    // is why the second case expects asked 1 and announced 0. The last case goes back to the state
    // saved at the start and must bypass the announcer.
    const Case cases[] = {
        { "a preset load: set quietly, announced once", true, 1, 1, false, [] (BrasmoteAudioProcessor& q)
            { q.loadFactoryPreset (13, true); } },
        { "the same preset again: nothing moved, nothing said", true, 1, 0, false, [] (BrasmoteAudioProcessor& q)
            { q.loadFactoryPreset (13, true); } },
        { "an announcer that cannot speak now: edits, as without one", false, 1, 0, true, [] (BrasmoteAudioProcessor& q)
            { q.loadFactoryPreset (14, true); } },
        { "the host's own state load is its wrapper's to announce", true, 0, 0, true, [&firstPreset] (BrasmoteAudioProcessor& q)
            { q.setStateInformation (firstPreset.getData(), (int) firstPreset.getSize()); } },
    };

    for (const auto& c : cases)
    {
        ear.heard.clear();
        announcer.ready = c.ready;
        announcer.asked = announcer.announced = 0;
        c.run (p);
        EXPECT_EQ (announcer.asked, c.asked) << c.what;
        EXPECT_EQ (announcer.announced, c.announced) << c.what;
        EXPECT_EQ (anyEdit (ear.heard), c.edits) << c.what;
        EXPECT_EQ (std::count (ear.heard.begin(), ear.heard.end(), "rescan"), 0) << c.what;
    }
    // Quiet loads skip the edit messages but must still set the parameters. The last case restored
    // the initial state, so no parameter may differ from preset 0.
    EXPECT_EQ (BrasmoteTests::hostParametersDifferingFromPreset (p, 0), 0) << "the parameters took every restore's values";
    p.removeListener (&ear);
}
