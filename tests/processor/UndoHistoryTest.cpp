/*
 * Drives the processor through randomisers and hand edits, then walks its undo and redo history
 * and compares whole engine states. The fixture supplies a prepared processor with known settings,
 * and a table of named operations lets one test body put them through the same cycle. The other
 * tests pin down the history's depth, what clears redo, how the tempo lock overrides a stored
 * tempo, and that locks stay outside the history.
 */
#include "processor/BrasmoteAudioProcessor.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Brasmote;

namespace
{
struct Undo : ::testing::Test
{
    std::unique_ptr<BrasmoteAudioProcessor> p = std::make_unique<BrasmoteAudioProcessor>();

    // The knob LFO gives "clear knob LFOs" something to remove, since the generation test fails an
    // operation that changes nothing. These setters leave the undo stack empty, and the modified
    // flag is cleared last because the edits before it could set it.
    void SetUp() override
    {
        p->prepareToPlay (48000.0, 512);
        p->setKnobLfo (12, KnobLfo { true, 2, 3, 0.6f, false });
        p->setStep (0, 1, 2, { 3, 2, 0.7f, 0.05f });
        p->setModified (false);
    }

    // Reads the globals first so that only the tempo and its lock change.
    void setTempo (float bpm, bool locked)
    {
        auto g = p->getGlobalParams();
        g.bpm = bpm;
        g.bpmLocked = locked;
        p->setGlobalParams (g);
    }
};

struct Generation
{
    const char* name;
    // A plain function pointer is enough because the table's lambdas capture nothing.
    void (*run) (BrasmoteAudioProcessor&);
};

const Generation generations[] = {
    { "mutate all", [] (BrasmoteAudioProcessor& q)
        { q.mutateAll(); } },
    { "voice dice", [] (BrasmoteAudioProcessor& q)
        { q.randomizeVoice (1); } },
    { "regenerate bank", [] (BrasmoteAudioProcessor& q)
        { q.regeneratePatternBank (true); } },
    { "regenerate lane", [] (BrasmoteAudioProcessor& q)
        { q.regenerateLane (0, 2, true); } },
    { "effects rack", [] (BrasmoteAudioProcessor& q)
        { q.randomizeFxRack(); } },
    { "effects slot", [] (BrasmoteAudioProcessor& q)
        { q.randomizeFxSlot (2); } },
    { "master LFO", [] (BrasmoteAudioProcessor& q)
        { q.randomizeMasterLfo (1); } },
    { "morph", [] (BrasmoteAudioProcessor& q)
        { q.randomizeMorph(); } },
    { "sculpt", [] (BrasmoteAudioProcessor& q)
        { q.randomizeSculpt(); } },
    { "bank variation", [] (BrasmoteAudioProcessor& q)
        { q.makeBankVariation (0, 1, 0.7f); } },
    { "bank copy", [] (BrasmoteAudioProcessor& q)
        { q.copyPatternBank (0, 3); } },
    { "clear knob LFOs", [] (BrasmoteAudioProcessor& q)
        { q.clearAllKnobLfos(); } },
};
} // namespace

TEST_F (Undo, EveryGenerationIsOneStepThatRestoresTheExactState)
{
    for (const auto& gen : generations)
    {
        const auto before = p->getEngineState();
        gen.run (*p);
        const auto after = p->getEngineState();
        EXPECT_FALSE (after == before) << gen.name << " changed nothing";
        EXPECT_TRUE (p->canUndo()) << gen.name;
        // From the second round on, redo still holds the previous generation that was undone, so
        // this also shows that a new entry clears it.
        EXPECT_FALSE (p->canRedo()) << gen.name;

        // Cleared so that the check after the undo proves that undo itself marks the state as
        // modified.
        p->setModified (false);
        ASSERT_TRUE (p->undo()) << gen.name;
        EXPECT_TRUE (p->getEngineState() == before) << gen.name;
        EXPECT_TRUE (p->isModified()) << gen.name;
        EXPECT_TRUE (p->canRedo()) << gen.name;

        ASSERT_TRUE (p->redo()) << gen.name;
        EXPECT_TRUE (p->getEngineState() == after) << gen.name;
        EXPECT_FALSE (p->canRedo()) << gen.name;

        // Exactly one step: undo it again and the history before this generation is what remains.
        ASSERT_TRUE (p->undo());
        EXPECT_TRUE (p->getEngineState() == before) << gen.name;
    }

    // Each generation above was undone, so the stack holds none of them.
    EXPECT_FALSE (p->canUndo());
}

TEST_F (Undo, KeepsThirtyTwoEntries)
{
    std::vector<EngineState> states;
    // states[i] is the state before call i. With 33 calls and room for 32 entries, the oldest one
    // drops out, so undoing stops at states[1], not states[0].
    for (int i = 0; i < 33; ++i)
    {
        states.push_back (p->getEngineState());
        p->randomizeMasterLfo (i % 2);
    }

    int undone = 0;
    while (p->undo())
        ++undone;
    EXPECT_EQ (undone, 32);
    EXPECT_TRUE (p->getEngineState() == states[1]) << "the state before the first randomisation is gone";

    int redone = 0;
    while (p->redo())
        ++redone;
    EXPECT_EQ (redone, 32);
}

TEST_F (Undo, ABlockedRandomiserStillTakesAnEntryAndClearsRedo)
{
    p->randomizeFxRack();
    ASSERT_TRUE (p->undo());
    ASSERT_TRUE (p->canRedo());

    Locks l;
    l.seq = true;
    p->setLocks (l);
    const auto current = p->getEngineState();
    p->regeneratePatternBank (true);
    EXPECT_FALSE (p->canRedo());
    EXPECT_TRUE (p->getEngineState() == current);

    // The blocked call changed no state, so only its entry can explain why this undo succeeds and
    // takes the hand edit away.
    p->setStep (2, 0, 0, { 1, 1, 1.0f, 0.0f }); // a hand edit after the entry
    ASSERT_TRUE (p->undo());
    EXPECT_TRUE (p->getEngineState() == current);
    EXPECT_FALSE (p->canUndo());
}

TEST_F (Undo, TempoLockKeepsTheTempoAcrossUndoAndRedo)
{
    struct Case
    {
        bool lockedNow;
        float expectBpm;
        bool expectLock;
    };
    // The lock at the moment of undo decides, not the one in the entry: locked at 90 keeps 90,
    // while unlocked goes back to the stored 120.
    for (const Case& c : { Case { true, 90.0f, true }, Case { false, 120.0f, false } })
    {
        setTempo (120.0f, false);
        p->randomizeMorph(); // the entry holds 120 BPM, unlocked
        setTempo (90.0f, c.lockedNow);

        ASSERT_TRUE (p->undo());
        EXPECT_FLOAT_EQ (p->getGlobalParams().bpm, c.expectBpm);
        EXPECT_EQ (p->getGlobalParams().bpmLocked, c.expectLock);
        EXPECT_NEAR (p->getHostParameter (8)->get(), c.expectBpm, 0.01f);

        // The tempo survives the next block's parameter pull as well.
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        p->processBlock (buffer, midi);
        EXPECT_NEAR (p->getGlobalParams().bpm, c.expectBpm, 0.01f);
    }

    // Redo honours the lock the same way.
    setTempo (120.0f, false);
    p->randomizeMorph();
    ASSERT_TRUE (p->undo());
    // The redo entry holds 120 BPM unlocked, so keeping 77 shows that the current lock wins.
    setTempo (77.0f, true);
    ASSERT_TRUE (p->redo());
    EXPECT_FLOAT_EQ (p->getGlobalParams().bpm, 77.0f);
    EXPECT_TRUE (p->getGlobalParams().bpmLocked);
}

TEST_F (Undo, AHandEditGoesOntoRedo)
{
    const auto saved = p->getEngineState();
    p->randomizeSculpt();
    // The hand edit takes no entry of its own. Undo stores the state it leaves, so redo returns
    // the edited voice and not the bare result of the randomiser.
    auto v = p->getVoiceParams (0);
    v.tone = 0.123f;
    p->setVoiceParams (0, v);
    const auto edited = p->getEngineState();

    ASSERT_TRUE (p->undo());
    EXPECT_TRUE (p->getEngineState() == saved);
    ASSERT_TRUE (p->redo());
    EXPECT_TRUE (p->getEngineState() == edited);
    EXPECT_FLOAT_EQ (p->getVoiceParams (0).tone, 0.123f);
}

TEST_F (Undo, EmptyStacksChangeNothing)
{
    const auto before = p->getEngineState();
    EXPECT_FALSE (p->canUndo());
    EXPECT_FALSE (p->canRedo());
    EXPECT_FALSE (p->undo());
    EXPECT_FALSE (p->redo());
    EXPECT_FALSE (p->isModified());
    EXPECT_TRUE (p->getEngineState() == before);
}

TEST_F (Undo, LocksAreNotPartOfTheHistory)
{
    p->randomizeMorph();
    // Set after the entry was taken, so an undo that restored locks would switch these off again.
    Locks l;
    l.fxRack = true;
    l.vK[2][5] = true;
    p->setLocks (l);
    ASSERT_TRUE (p->undo());
    EXPECT_TRUE (p->getLocks().fxRack);
    EXPECT_TRUE (p->getLocks().vK[2][5]);
}
