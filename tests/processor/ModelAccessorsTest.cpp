/*
 * Tests the processor's model accessors: which writes mark the state as modified, how values and
 * indices are limited, and how voices are added and removed. The last test goes beneath the
 * setters to editModel, whose flags decide whether an edit marks, pushes, notifies or can be
 * undone. The shared fixture starts each of its tests with a prepared processor and a cleared
 * modified flag.
 */
#include "processor/BrasmoteAudioProcessor.h"
#include "support/ProcessorTestAccess.h"
#include "support/RunBlock.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

using namespace Brasmote;
using BrasmoteTests::runBlock;

namespace
{
struct Accessors : ::testing::Test
{
    BrasmoteAudioProcessor p;
    void SetUp() override
    {
        p.prepareToPlay (48000.0, 512);
        // Cleared last, so that a set flag in a test comes from that test's own writes.
        p.setModified (false);
    }
};
} // namespace

TEST_F (Accessors, ModifiedFollowsTheComparedGlobalFieldsOnly)
{
    const auto base = p.getGlobalParams();

    struct Case
    {
        const char* what;
        void (*edit) (GlobalParams&);
        bool marks;
    };
    // The tempo is compared with a tolerance: a move of 0.005 is ignored and one of 0.02 counts.
    // Drift, the tempo lock and the edit bank leave the flag alone.
    const Case cases[] = {
        { "drift only", [] (GlobalParams& g)
            { g.globalDrift += 0.2f; },
            false },
        { "bpm by 0.005", [] (GlobalParams& g)
            { g.bpm += 0.005f; },
            false },
        { "bpm lock", [] (GlobalParams& g)
            { g.bpmLocked = ! g.bpmLocked; },
            false },
        { "edit bank", [] (GlobalParams& g)
            { g.editPattern = (g.editPattern + 1) % 4; },
            false },
        { "bpm by 0.02", [] (GlobalParams& g)
            { g.bpm += 0.02f; },
            true },
        { "density", [] (GlobalParams& g)
            { g.density += 0.01f; },
            true },
        { "speed", [] (GlobalParams& g)
            { g.speed = 3; },
            true },
        { "chain", [] (GlobalParams& g)
            { g.chainMode = 2; },
            true },
    };

    for (const auto& c : cases)
    {
        p.setGlobalParams (base);
        // Restoring the base can itself mark the state, so the flag is cleared after it and before
        // the edit under test.
        p.setModified (false);
        auto g = base;
        c.edit (g);
        p.setGlobalParams (g);
        EXPECT_EQ (p.isModified(), c.marks) << c.what;
    }
}

TEST_F (Accessors, DriftChangeReachesModelAndParameter)
{
    auto g = p.getGlobalParams();
    g.globalDrift = 0.61f;
    p.setGlobalParams (g);
    EXPECT_FLOAT_EQ (p.getGlobalParams().globalDrift, 0.61f);
    EXPECT_NEAR (p.getHostParameter (5)->get(), 0.61f, 1e-5f);
    // Drift is still stored and pushed to parameter 5, although it does not count as a
    // modification.
    EXPECT_FALSE (p.isModified());
}

TEST_F (Accessors, GlobalsAreLimited)
{
    auto g = p.getGlobalParams();
    // Both ends are limited rather than refused: 12 voices become 10, bank 7 becomes 3, and later
    // -4 voices become 1.
    g.activeVoiceCount = 12;
    g.editPattern = 7;
    p.setGlobalParams (g);
    EXPECT_EQ (p.getGlobalParams().activeVoiceCount, 10);
    EXPECT_EQ (p.getGlobalParams().editPattern, 3);
    g.activeVoiceCount = -4;
    p.setGlobalParams (g);
    EXPECT_EQ (p.getGlobalParams().activeVoiceCount, 1);
}

TEST_F (Accessors, OutOfRangeIndicesAreClampedOrIgnored)
{
    const auto before = p.getEngineState();
    // 105 is the first index past the knob LFOs, whose last one is 104. The INT extremes catch
    // index arithmetic that would overflow before a range check.
    const int bad[] = { -1, 105, 200, INT_MAX, INT_MIN };

    for (int i : bad)
    {
        p.setStep (i, 0, 0, { 3, 2, 1.0f, 0.0f });
        p.setStep (0, i, 0, { 3, 2, 1.0f, 0.0f });
        p.setStep (0, 0, i, { 3, 2, 1.0f, 0.0f });
        p.setLaneLength (i, 0, 3);
        p.setLaneLength (0, i, 3);
        p.setVoiceParams (i, VoiceParams {});
        p.setFxSlot (i, FxSlot {});
        p.setKnobLfo (i, KnobLfo { true, 1, 1, 1.0f, false });
        (void) p.getVoiceParams (i);
        (void) p.getLane (i, i);
        // A bad index must read as a disabled LFO, even right after an attempt to enable one
        // there.
        EXPECT_FALSE (p.getKnobLfo (i).enabled);
        p.auditionVoice (i, 1.0f);
    }

    // Just past each range: bank 4, voice 10, step 16, slot 4.
    p.setStep (4, 0, 0, { 3, 2, 1.0f, 0.0f });
    p.setStep (0, 10, 0, { 3, 2, 1.0f, 0.0f });
    p.setStep (0, 0, 16, { 3, 2, 1.0f, 0.0f });
    p.setLaneLength (4, 0, 3);
    p.setVoiceParams (10, VoiceParams {});
    p.setFxSlot (4, FxSlot {});

    // Writes to bad indices are dropped whole: they neither mark the state nor land in a
    // neighbouring slot.
    EXPECT_FALSE (p.isModified());
    const auto after = p.getEngineState();
    EXPECT_TRUE (before == after);
}

TEST_F (Accessors, WritersSetModified)
{
    p.setStep (1, 2, 3, { 2, 3, 0.5f, 0.1f });
    EXPECT_TRUE (p.isModified());
    const auto step = p.getLane (1, 2).steps[3];
    EXPECT_EQ (step.level, 2);
    EXPECT_EQ (step.ratchet, 3);

    p.setModified (false);
    // A lane keeps between 1 and 16 steps, so 0 is stored as 1 and 40 as 16.
    p.setLaneLength (0, 0, 0);
    EXPECT_TRUE (p.isModified());
    EXPECT_EQ (p.getLane (0, 0).length, 1);
    p.setLaneLength (0, 0, 40);
    EXPECT_EQ (p.getLane (0, 0).length, 16);

    p.setModified (false);
    Locks l;
    l.seq = true;
    // Locks are stored but are not a modification.
    p.setLocks (l);
    EXPECT_FALSE (p.isModified());
    EXPECT_TRUE (p.getLocks().seq);

    // Compared as a difference, because a fresh processor may already have enabled LFOs.
    const int enabledBefore = p.countEnabledKnobLfos();
    p.setKnobLfo (104, KnobLfo { true, 2, 3, 0.5f, false });
    EXPECT_TRUE (p.isModified());
    EXPECT_EQ (p.countEnabledKnobLfos(), enabledBefore + 1);
    EXPECT_EQ (p.getKnobLfo (104).shape, 2);
}

TEST_F (Accessors, AddVoiceLimitsModelAndSend)
{
    auto g = p.getGlobalParams();
    g.activeVoiceCount = 5;
    p.setGlobalParams (g);
    p.setModified (false);

    // The return value is the new voice's index, which equals the old count of 5. Model 9 is
    // limited to 7 here, and -3 to 0 further down.
    EXPECT_EQ (p.addVoice (3, 9), 5);
    EXPECT_EQ (p.getActiveVoiceCount(), 6);
    EXPECT_EQ (p.getVoiceParams (5).role, 3);
    EXPECT_EQ (p.getVoiceParams (5).model, 7);
    EXPECT_FLOAT_EQ (p.getVoiceParams (5).fxSend, 0.9f);
    EXPECT_FALSE (p.isModified());

    EXPECT_EQ (p.addVoice (0, -3), 6);
    EXPECT_EQ (p.getVoiceParams (6).model, 0);
    EXPECT_FLOAT_EQ (p.getVoiceParams (6).fxSend, 0.15f);

    g = p.getGlobalParams();
    g.activeVoiceCount = 10;
    p.setGlobalParams (g);
    const auto before = p.getEngineState();
    // With all ten voices in use the call returns -1 and must leave the whole state untouched.
    EXPECT_EQ (p.addVoice (1, 1), -1);
    const auto after = p.getEngineState();
    EXPECT_TRUE (before == after);
}

TEST_F (Accessors, RemoveVoiceShiftsVoicesLanesAndLfos)
{
    // Each voice gets a recognisable mark: its number as pitch, its number plus one as lane
    // length, and an LFO shape at 8 * v, the first of its eight knobs.
    for (int v = 0; v < 6; ++v)
    {
        auto vp = p.getVoiceParams (v);
        vp.pitch = (float) v;
        p.setVoiceParams (v, vp);
        p.setLaneLength (2, v, v + 1);
        p.setKnobLfo (8 * v, KnobLfo { true, v % 5, 1, 0.5f, true });
    }

    EXPECT_TRUE (p.removeVoice (2));
    EXPECT_EQ (p.getActiveVoiceCount(), 5);
    // Voices 3 to 5 move down to 2 to 4. Slot 2 therefore shows pitch 3, lane length 4 and shape
    // 3, while slot 4 shows shape 0, since 5 % 5 is 0.
    for (int j = 2; j < 5; ++j)
    {
        EXPECT_FLOAT_EQ (p.getVoiceParams (j).pitch, (float) (j + 1));
        EXPECT_EQ (p.getLane (2, j).length, j + 2);
        EXPECT_EQ (p.getKnobLfo (8 * j).shape, (j + 1) % 5);
    }
    // Knobs 40 to 47 belonged to voice 5, now vacated, so its LFO must not linger there.
    for (int k = 40; k < 48; ++k)
        EXPECT_FALSE (p.getKnobLfo (k).enabled);

    // Index 5 is now just past the last active voice. The final voice cannot be removed either, as
    // checked below.
    EXPECT_FALSE (p.removeVoice (5));
    EXPECT_FALSE (p.removeVoice (-1));

    auto g = p.getGlobalParams();
    g.activeVoiceCount = 1;
    p.setGlobalParams (g);
    EXPECT_FALSE (p.removeVoice (0));
}

TEST_F (Accessors, MasterFxWriterPushesAndMarks)
{
    auto fx = p.getMasterFxParams();
    fx.dryLevel = 0.4f;
    p.setMasterFxParams (fx);
    EXPECT_TRUE (p.isModified());
    EXPECT_NEAR (p.getHostParameter (13)->get(), 0.4f, 1e-5f);
    runBlock (p);
    EXPECT_NEAR (p.getMasterFxParams().dryLevel, 0.4f, 1e-5f);
}

TEST_F (Accessors, TransportFlag)
{
    EXPECT_FALSE (p.isPlaying());
    p.setPlaying (true);
    // Setting the flag twice must hold it on, not toggle it.
    p.setPlaying (true);
    EXPECT_TRUE (p.isPlaying());
    p.setPlaying (false);
    EXPECT_FALSE (p.isPlaying());
}

TEST_F (Accessors, AnEditRunsInOneHoldAndItsFlagsDecideWhatFollows)
{
    using P = BrasmoteAudioProcessor;
    struct Case
    {
        const char* what;
        unsigned flags;
        bool reportsChange;
        bool startsModified, endsModified, pushed, notified, undoable;
    };
    // A default edit that reports no change has no follow-up unless editPushesUnchanged is set.
    // editUndoable keeps its snapshot even then, and editClearsModified wins over
    // editMarksModified.
    const Case cases[] = {
        { "plain", P::editPlain, true, false, false, false, false, false },
        { "default", P::editDefault, true, false, true, true, true, false },
        { "unchanged default", P::editDefault, false, false, false, false, false, false },
        { "unchanged but always pushed", P::editDefault | P::editPushesUnchanged, false, false, false, true, true, false },
        { "quiet push", P::editPushesParameters | P::editWithoutHostNotification, true, false, false, true, false, false },
        { "undoable, unchanged", P::editUndoable | P::editMarksModified, false, false, false, false, false, true },
        { "preset load", P::editClearsModified | P::editMarksModified, true, true, false, false, false, false },
    };

    struct Listener : juce::AudioProcessorParameter::Listener
    {
        int calls = 0;
        void parameterValueChanged (int, float) override { ++calls; }
        void parameterGestureChanged (int, bool) override {}
    } listener;

    for (const auto& c : cases)
    {
        BrasmoteAudioProcessor fresh;
        auto* parameter = fresh.getHostParameter (0);
        parameter->addListener (&listener);
        listener.calls = 0;
        fresh.setModified (c.startsModified);
        const float before = parameter->get();
        // Picks a value clearly away from the current one, so 0.88 gives 0.25. Both candidates lie
        // on the 0.01 step, so snapping does not disturb the comparison.
        const float wanted = before > 0.5f ? 0.25f : 0.75f;

        bool heldDuringEdit = false;
        const bool returned = fresh.editModel (c.flags, [&] (EngineState& m, Locks&)
            {
                auto& lock = ProcessorTestAccess::modelLock (fresh);
                // This expects a lock that is not re-entrant: tryEnter fails on the very thread
                // that holds it. If it does succeed, the lock is released again at once.
                heldDuringEdit = ! lock.tryEnter();
                if (! heldDuringEdit)
                    lock.exit();
                // The model is written even when the lambda returns false, so the parameter's
                // value reveals whether a push took place.
                m.globals.globalSignal = wanted;
                return c.reportsChange; });

        EXPECT_TRUE (heldDuringEdit) << c.what;
        EXPECT_EQ (returned, c.reportsChange) << c.what;
        EXPECT_FLOAT_EQ (fresh.getGlobalParams().globalSignal, wanted) << c.what;
        EXPECT_EQ (fresh.isModified(), c.endsModified) << c.what;
        EXPECT_FLOAT_EQ (parameter->get(), c.pushed ? wanted : before) << c.what;
        EXPECT_EQ (listener.calls > 0, c.notified) << c.what;
        EXPECT_EQ (fresh.canUndo(), c.undoable) << c.what;
        // The listener outlives this processor and serves the next case, so it is detached here
        // and its count is reset at the start of each round.
        parameter->removeListener (&listener);

        // The snapshot is the model before the edit.
        if (c.undoable)
        {
            EXPECT_TRUE (fresh.undo());
            EXPECT_FLOAT_EQ (fresh.getGlobalParams().globalSignal, before) << c.what;
        }
    }
}
