/*
 * Exercises the MIDI map: learning a source for a target, scaling values into the model, firing
 * triggers and actions, and coping with busy locks and invalid tables. Most tests feed one message
 * per block through a fixture and then read the model, the trigger events or the pending masks.
 * Reading a mask also empties it, so the order of the checks matters. The last test runs a whole
 * processor instead, to cover the exchange between model and host parameters.
 */
#include "engine/MidiMap.h"
#include "processor/BrasmoteAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace Brasmote;

namespace
{
// The map works on the fixture's own model and lock. The processor is there to own the host
// parameters that the pointers refer to and never runs a block, so it cannot alter what a test
// reads.
struct MidiMapFixture : ::testing::Test
{
    BrasmoteAudioProcessor processor;
    std::array<juce::AudioParameterFloat*, HostParameters::count> parameters {};
    EngineState model;
    juce::SpinLock modelLock;
    std::vector<StepTriggerEvent> events;
    MidiMap map;
    MidiMap::HandledNotes handled;
    // Millisecond clock passed to each block. Tests move it by hand, so the minimum time between
    // firings does not depend on how fast they run.
    std::uint32_t now = 100000;

    void SetUp() override
    {
        for (int i = 0; i < HostParameters::count; ++i)
            parameters[(size_t) i] = processor.getHostParameter (i);
        events.reserve (64);
    }

    // Runs one 512-sample block holding a single message; position comes back as the sample offset
    // of a trigger event.
    void send (const juce::MidiMessage& message, int position = 0)
    {
        juce::MidiBuffer midi;
        midi.addEvent (message, position);
        MidiMap::BlockContext context { model, modelLock, parameters, events, 512 };
        map.process (midi, context, handled, now);
    }

    void cc (int number, int value, int channel = 1) { send (juce::MidiMessage::controllerEvent (channel, number, value)); }
    void note (int number, int velocity = 100, int position = 0) { send (juce::MidiMessage::noteOn (1, number, (juce::uint8) velocity), position); }

    // The value must not be 0, which leaves the learn armed. Tests of triggers and actions pass
    // 10, which counts as released, so that a later high value is a new press.
    void learnCc (const MidiTarget& target, int number, int value = 100)
    {
        map.armLearn (target);
        cc (number, value);
    }

    int usedCount() const
    {
        int n = 0;
        for (const auto& m : map.getMappings())
            n += m.used ? 1 : 0;
        return n;
    }

    // Goes straight to the scaling step, past the table and the learn logic; v is the already
    // normalised value.
    float apply (const MidiTarget& target, float v)
    {
        MidiMap::BlockContext context { model, modelLock, parameters, events, 512 };
        map.applyContinuousTarget (context, target, v);
        return 0.0f;
    }
};
} // namespace

TEST_F (MidiMapFixture, LearningFromEachSourceKindStoresAnAnyChannelEntry)
{
    learnCc ({ 32, 0 }, 20);
    map.armLearn ({ 11, 0 });
    note (60);
    // The note that was learnt from is marked as handled too.
    EXPECT_TRUE (handled.test (60));
    map.armLearn ({ 33, 0 });
    // A wheel value of 0 does learn, unlike a controller value of 0.
    send (juce::MidiMessage::pitchWheel (5, 0));

    const auto m = map.getMappings();
    EXPECT_TRUE (m[0].used);
    EXPECT_EQ (m[0].srcKind, MidiMapping::controller);
    EXPECT_EQ (m[0].num, 20);
    // Channel 0 stands for any channel, although the message came on channel 1.
    EXPECT_EQ (m[0].ch, 0);
    EXPECT_EQ (m[0].tKind, 32);
    EXPECT_EQ (m[1].srcKind, MidiMapping::note);
    EXPECT_EQ (m[1].num, 60);
    EXPECT_EQ (m[2].srcKind, MidiMapping::pitchWheel);
    EXPECT_FALSE (map.isLearnArmed());

    // Learnt on channel 1, driven from channel 3.
    cc (20, 127, 3);
    EXPECT_FLOAT_EQ (model.globals.globalSignal, 1.0f);
}

TEST_F (MidiMapFixture, ControllerValueZeroDoesNotLearn)
{
    map.armLearn ({ 32, 0 });
    cc (7, 0);
    // The ignored zero must not use up the learn: the same controller at 5 still completes it.
    EXPECT_TRUE (map.isLearnArmed());
    EXPECT_EQ (usedCount(), 0);
    cc (7, 5);
    EXPECT_FALSE (map.isLearnArmed());
    EXPECT_EQ (usedCount(), 1);
}

// Learning keeps sources and targets paired one to one, so a relearn reuses an entry and the count
// stays at 2.
TEST_F (MidiMapFixture, RelearningMovesSourcesAndReplacesTargets)
{
    learnCc ({ 32, 0 }, 20);
    learnCc ({ 33, 0 }, 21);
    // The source of entry 0 moves to a new target: entry 0 is freed and reused.
    learnCc ({ 48, 0 }, 20);
    auto m = map.getMappings();
    EXPECT_EQ (usedCount(), 2);
    EXPECT_EQ (m[0].tKind, 48);
    EXPECT_EQ (m[1].tKind, 33);

    // A target that already has a source gets the new one instead.
    learnCc ({ 33, 0 }, 30);
    m = map.getMappings();
    EXPECT_EQ (usedCount(), 2);
    EXPECT_EQ (m[1].num, 30);
}

TEST_F (MidiMapFixture, FullTableDropsTheLearnButDisarms)
{
    MidiMap::Mappings full {};
    for (int i = 0; i < MidiMap::numMappings; ++i)
        full[(size_t) i] = { true, 0, 0, i % 128, false, 47, i % 16, -1, 0 };
    // Numbers wrap at 128, so entry 128 would repeat the source of entry 0; making the later
    // entries notes keeps them apart from the controllers.
    for (int i = 128; i < MidiMap::numMappings; ++i)
        full[(size_t) i].srcKind = MidiMapping::note;
    map.setMappings (full);

    map.armLearn ({ 3, 0 });
    // Neither the wheel nor target kind 3 occurs in the table, so this learn needs a free entry
    // and finds none.
    send (juce::MidiMessage::pitchWheel (1, 9000));
    EXPECT_FALSE (map.isLearnArmed());
    EXPECT_EQ (usedCount(), MidiMap::numMappings);
    for (const auto& m : map.getMappings())
        EXPECT_NE (m.tKind, 3);
}

// Linear ranges can be checked by hand: bpm at 0.5 is 20 + 380 * 0.5 = 210, and pan at 0.25 is -1
// + 2 * 0.25 = -0.5. Stepped fields such as pitch and lane length must land on whole numbers.
TEST_F (MidiMapFixture, ContinuousScalingTable)
{
    struct Case
    {
        MidiTarget target;
        float v;
        // The lambdas capture nothing, so they convert to a plain function pointer and the table
        // needs no other storage.
        float (*read) (const EngineState&);
        float expected;
    };
    const Case cases[] = {
        { { 3, 0 }, 0.5f, [] (const EngineState& s)
            { return s.globals.bpm; },
            210.0f },
        { { 3, 0 }, 1.0f, [] (const EngineState& s)
            { return s.globals.bpm; },
            400.0f },
        { { 5, 0 }, 1.0f, [] (const EngineState& s)
            { return (float) s.globals.speed; },
            3.0f },
        { { 5, 0 }, 0.749f, [] (const EngineState& s)
            { return (float) s.globals.speed; },
            2.0f },
        { { 6, 0 }, 1.0f, [] (const EngineState& s)
            { return (float) s.globals.keyRoot; },
            11.0f },
        { { 7, 0 }, 1.0f, [] (const EngineState& s)
            { return (float) s.globals.scale; },
            7.0f },
        { { 14, 2 }, 0.0f, [] (const EngineState& s)
            { return s.voices[0].pitch; },
            -24.0f },
        { { 14, 2 }, 0.51f, [] (const EngineState& s)
            { return s.voices[0].pitch; },
            0.0f },
        { { 14, 6 }, 0.25f, [] (const EngineState& s)
            { return s.voices[0].pan; },
            -0.5f },
        { { 14, 3 }, 0.7f, [] (const EngineState& s)
            { return s.voices[0].decay; },
            0.7f },
        { { 19, 5 }, 1.0f, [] (const EngineState& s)
            { return s.masterFx.masterGain; },
            1.2f },
        { { 22, 0 }, 1.0f, [] (const EngineState& s)
            { return (float) s.globals.chainMode; },
            5.0f },
        { { 31, 4 }, 0.0f, [] (const EngineState& s)
            { return (float) s.banks[0].lanes[4].length; },
            1.0f },
        { { 31, 4 }, 1.0f, [] (const EngineState& s)
            { return (float) s.banks[0].lanes[4].length; },
            16.0f },
        { { 37, 0 }, 1.0f, [] (const EngineState& s)
            { return s.masterFx.orbitRadius; },
            0.85f },
        { { 40, 3 }, 0.6f, [] (const EngineState& s)
            { return s.masterFx.sculptDrive; },
            0.6f },
        { { 43, 1 }, 1.0f, [] (const EngineState& s)
            { return (float) s.masterFx.lfos[1].rate; },
            7.0f },
        { { 44, 0 }, 0.0f, [] (const EngineState& s)
            { return s.masterFx.lfos[0].depth; },
            -1.0f },
        { { 47, 13 }, 0.9f, [] (const EngineState& s)
            { return s.masterFx.slots[3].p2; },
            0.9f },
    };

    for (const auto& c : cases)
    {
        // A new state for each case, so a value written by an earlier one cannot make a later one
        // pass.
        model = EngineState {};
        apply (c.target, c.v);
        EXPECT_NEAR (c.read (model), c.expected, 1e-5f) << "kind " << c.target.kind << " sub " << c.target.sub;
    }
}

TEST_F (MidiMapFixture, OutOfRangeSubsAndKindsChangeNothing)
{
    // Subs just past the end, negative numbers and unknown kinds, plus kinds 13 and 1: those are a
    // trigger and an action, which have no continuous value to write.
    const MidiTarget bad[] = { { 14, 8 }, { 47, 16 }, { 19, -1 }, { 31, 10 }, { 43, 2 }, { 999, 0 }, { -5, 0 }, { 13, 0 }, { 1, 0 } };
    for (const auto& t : bad)
    {
        model = EngineState {};
        apply (t, 0.77f);
        // Compares the whole state, so a stray write to any compared field shows up, not just one
        // to the intended field.
        EXPECT_TRUE (model == EngineState {}) << t.kind << "/" << t.sub;
    }
}

TEST_F (MidiMapFixture, ParameterBackedWritesSetTheParameterWithoutNotification)
{
    apply ({ 3, 0 }, 0.5f);
    apply ({ 40, 0 }, 0.25f);
    apply ({ 48, 0 }, 0.5f);
    // The parameter holds the value in its own unit, 210 bpm, not the normalised 0.5 that was
    // sent.
    EXPECT_NEAR (parameters[8]->get(), 210.0f, 1e-3f);
    EXPECT_NEAR (parameters[10]->get(), 0.25f, 1e-5f);
    EXPECT_NEAR (parameters[13]->get(), 0.5f, 1e-5f);
}

// A press fires on the way up, and the controller has to drop before it can fire again. The time
// gate comes on top: a new press 20 ms after the last firing is refused, one after 100 ms more is
// accepted.
TEST_F (MidiMapFixture, HeldControllerFiresItsActionOnceAndRespectsTheGate)
{
    learnCc ({ 11, 0 }, 64, 10);
    now += 100;
    cc (64, 127);
    EXPECT_EQ (map.takePendingActionMask(), std::uint64_t { 1 } << 6);
    cc (64, 127);
    // The mask was emptied by the read above, so a zero here shows that the repeated 127 did not
    // fire.
    EXPECT_EQ (map.takePendingActionMask(), 0u);
    cc (64, 10);
    now += 20; // too soon after the last firing
    cc (64, 127);
    EXPECT_EQ (map.takePendingActionMask(), 0u);
    cc (64, 10);
    now += 100;
    cc (64, 127);
    EXPECT_EQ (map.takePendingActionMask(), std::uint64_t { 1 } << 6);
}

TEST_F (MidiMapFixture, EdgeGateSurvivesTheMillisecondCounterWrapping)
{
    now = 0xffffffe0u;
    learnCc ({ 11, 0 }, 64, 10);
    // Unsigned subtraction gives 0x50 - 0xffffffe0 = 0x70, or 112 ms. Comparing the two times
    // directly would place the press before the learn and block it.
    now = 0x00000050u; // 0x70 ms later, across the wrap
    cc (64, 127);
    EXPECT_EQ (map.takePendingActionMask(), std::uint64_t { 1 } << 6);
}

TEST_F (MidiMapFixture, TriggersFromNotesAndControllers)
{
    map.armLearn ({ 13, 4 });
    note (61, 10, 7);
    ASSERT_EQ (events.size(), 1u); // the learning note plays too, at least at 0.25
    EXPECT_EQ (events[0].voice, 4);
    EXPECT_EQ (events[0].sampleOffset, 7);
    EXPECT_FLOAT_EQ (events[0].velocity, 0.25f);

    events.clear();
    note (61, 5);
    ASSERT_EQ (events.size(), 1u);
    // Velocity 5 is 5 / 127 = 0.039 and is lifted to the floor of 0.08; the higher floor of 0.25
    // applies to the learning note.
    EXPECT_FLOAT_EQ (events[0].velocity, 0.08f);
    EXPECT_TRUE (handled.test (61));

    learnCc ({ 13, 2 }, 70, 10);
    // Drops whatever is left from before, so that the press below accounts for the one event
    // counted.
    events.clear();
    now += 100;
    cc (70, 80);
    ASSERT_EQ (events.size(), 1u);
    // 80 / 127 is about 0.63, above both floors, so it passes unchanged.
    EXPECT_NEAR (events[0].velocity, 80.0f / 127.0f, 1e-6f);
}

TEST_F (MidiMapFixture, InvertedMappingAndPitchWheelScaling)
{
    map.armLearn ({ 48, 0 });
    send (juce::MidiMessage::pitchWheel (1, 100));
    auto m = map.getMappings();
    // m is a copy, so the flag takes effect with setMappings. The full wheel, 16383, is 1 and
    // inverts to 0.
    m[0].inv = true;
    map.setMappings (m);
    send (juce::MidiMessage::pitchWheel (1, 16383));
    EXPECT_FLOAT_EQ (model.masterFx.dryLevel, 0.0f);
    m[0].inv = false;
    map.setMappings (m);
    send (juce::MidiMessage::pitchWheel (1, 8192));
    // 8192 / 16383 is slightly over one half, hence the tolerance.
    EXPECT_NEAR (model.masterFx.dryLevel, 0.5f, 1e-3f);
    // Reading the mask here also empties it for the check at the end of the test.
    EXPECT_NE (map.takePendingActionMask() & (std::uint64_t { 1 } << MidiMap::modelChangedBit), 0u);

    // The wheel never fires triggers or actions.
    map.armLearn ({ 1, 0 });
    send (juce::MidiMessage::pitchWheel (1, 0));
    send (juce::MidiMessage::pitchWheel (1, 16383));
    EXPECT_EQ (map.takePendingActionMask(), 0u);
}

// Learning would pair one source with one target, but a table set directly may share a source, and
// then each entry is served.
TEST_F (MidiMapFixture, TwoEntriesWithOneSourceDriveBothTargets)
{
    MidiMap::Mappings m {};
    m[0] = { true, 0, 0, 20, false, 32, 0, -1, 0 };
    m[1] = { true, 0, 0, 20, false, 33, 0, -1, 0 };
    map.setMappings (m);
    cc (20, 127);
    EXPECT_FLOAT_EQ (model.globals.globalSignal, 1.0f);
    EXPECT_FLOAT_EQ (model.globals.globalAlien, 1.0f);
}

TEST_F (MidiMapFixture, ActionBitsAndVoiceMasks)
{
    // Each target with the bit it must post. Bits go past 31, as {20, 3} gives 35, so the shift
    // has to start from a 64-bit one.
    const std::pair<MidiTarget, int> bits[] = {
        { { 1, 0 }, 0 },
        { { 12, 0 }, 7 },
        { { 20, 3 }, 35 },
        { { 41, 1 }, 20 },
        { { 42, 0 }, 21 },
        { { 45, 2 }, 26 },
        { { 46, 3 }, 31 },
        { { 49, 0 }, 23 },
        { { 39, 0 }, 18 },
    };
    for (const auto& [target, bit] : bits)
    {
        map.postActionTarget (target);
        EXPECT_EQ (map.takePendingActionMask(), std::uint64_t { 1 } << bit) << target.kind;
    }

    // Subs past the end must post nothing: {41, 1} is bit 20 and kind 42 is bit 21, so counting on
    // to {41, 2} would fire the action of kind 42.
    map.postActionTarget ({ 41, 2 });
    map.postActionTarget ({ 20, 4 });
    map.postActionTarget ({ 26, 10 });
    EXPECT_EQ (map.takePendingActionMask(), 0u);
    EXPECT_EQ (map.takePendingVoiceActionMask (0), 0u);

    // Kind 27 belongs to voice 1. Two posts before one read add up: bits 9 and 2 give 512 + 4 =
    // 516, and other voices keep their own masks.
    map.postActionTarget ({ 27, 9 });
    map.postActionTarget ({ 27, 2 });
    EXPECT_EQ (map.takePendingVoiceActionMask (1), (1u << 9) | (1u << 2));
    EXPECT_EQ (map.takePendingVoiceActionMask (7), 0u);
}

TEST_F (MidiMapFixture, ClearingAndRemoving)
{
    learnCc ({ 32, 0 }, 20);
    learnCc ({ 33, 0 }, 21);
    // Replaces controller 20 on this target, so two entries are in use and the removal below
    // leaves one.
    learnCc ({ 32, 0 }, 22);
    const int before = map.getChangeCounter();
    map.removeMidiMappings ({ 32, 0 });
    EXPECT_EQ (usedCount(), 1);
    EXPECT_GT (map.getChangeCounter(), before);

    map.armLearn ({ 3, 0 });
    map.clearAllMidiMappings();
    EXPECT_EQ (usedCount(), 0);
    EXPECT_FALSE (map.isLearnArmed());
    // Clearing cancels the armed learn but stays in map mode, which ends with leaveMapMode.
    EXPECT_TRUE (map.isMapMode());
    map.leaveMapMode();
    EXPECT_FALSE (map.isMapMode());
}

TEST_F (MidiMapFixture, BusyLocksLeaveNotesAndDropValues)
{
    learnCc ({ 11, 0 }, 20);
    map.armLearn ({ 16, 0 });
    note (60);

    {
        // The lock is held by the same thread that calls process, so a process that waited for it
        // would never return; it has to skip the mapping instead.
        const juce::SpinLock::ScopedLockType busy (map.getLock());
        note (60);
    }
    // Learning had marked note 60, so a clear bit shows that the mark is dropped for each new
    // block and that the skipped note is left to others.
    EXPECT_FALSE (handled.test (60));

    learnCc ({ 32, 0 }, 30);
    {
        const juce::SpinLock::ScopedLockType busy (modelLock);
        cc (30, 127);
    }
    // Still the starting value: neither the learning value 100 nor the 127 sent under the lock was
    // written, and the latter is not made up for later.
    EXPECT_FLOAT_EQ (model.globals.globalSignal, 0.2f);
    // Zero is refused for learning only; on a learnt controller it is a normal value.
    cc (30, 0);
    EXPECT_FLOAT_EQ (model.globals.globalSignal, 0.0f);
}

TEST_F (MidiMapFixture, RestoredTablesDropInvalidEntries)
{
    MidiMap::Mappings m {};
    // Entries 0 to 3 each break one limit: an unknown target kind, a second field of 5, a number
    // above 127, and sub 16 where kind 47 ends at 15.
    m[0] = { true, 0, 0, 20, false, 999, 0, -1, 0 };
    m[1] = { true, 5, 0, 20, false, 32, 0, -1, 0 };
    m[2] = { true, 0, 0, 200, false, 32, 0, -1, 0 };
    m[3] = { true, 0, 0, 20, false, 47, 16, -1, 0 };
    m[4] = { true, 0, 0, 20, false, 32, 0, -1, 0 };
    map.setMappings (m);
    EXPECT_EQ (usedCount(), 1);
    // The valid entry keeps its index; the table is not closed up around the dropped ones.
    EXPECT_TRUE (map.getMappings()[4].used);
}

TEST (MidiMapInTheProcessor, MappedParameterFieldsKeepTheirValueAfterTheControllerStops)
{
    // The block pulls the host parameters into the model every time: a mapped write must
    // reach the parameter too, or the next block would revert it.
    BrasmoteAudioProcessor p;
    p.prepareToPlay (48000.0, 256);
    auto& map = p.getMidiMap();

    const std::pair<MidiTarget, int> targets[] = { { { 3, 0 }, 20 }, { { 40, 0 }, 21 }, { { 48, 0 }, 22 } };
    juce::AudioBuffer<float> buffer (2, 256);

    for (const auto& [target, controller] : targets)
    {
        map.armLearn (target);
        juce::MidiBuffer learn;
        // The value 1 is the smallest that still learns.
        learn.addEvent (juce::MidiMessage::controllerEvent (1, controller, 1), 0);
        p.processBlock (buffer, learn);
    }

    juce::MidiBuffer moves;
    // 380 * 64 / 127 is 191.5, so the sum 211.5 lies just under the half and rounds to 211.
    moves.addEvent (juce::MidiMessage::controllerEvent (1, 20, 64), 0); // bpm = round (20 + 380 * 64/127)
    moves.addEvent (juce::MidiMessage::controllerEvent (1, 21, 127), 3); // cutoff 1
    moves.addEvent (juce::MidiMessage::controllerEvent (1, 22, 0), 9); // dry level 0
    p.processBlock (buffer, moves);

    // Blocks without MIDI give the parameter pull several chances to restore old values before the
    // checks.
    for (int i = 0; i < 5; ++i)
    {
        juce::MidiBuffer none;
        p.processBlock (buffer, none);
    }

    EXPECT_FLOAT_EQ (p.getGlobalParams().bpm, std::round (20.0f + 380.0f * 64.0f / 127.0f));
    EXPECT_FLOAT_EQ (p.getMasterFxParams().sculptCutoff, 1.0f);
    EXPECT_FLOAT_EQ (p.getMasterFxParams().dryLevel, 0.0f);
    // Moves by a mapped controller do not mark the preset as modified.
    EXPECT_FALSE (p.isModified());
}
