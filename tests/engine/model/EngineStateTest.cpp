/*
 * Pins the default values of the engine's state, the numbering of modulatable knobs and the
 * cleared state of the locks. The tests build default objects and read them back, so a changed
 * default or a shifted knob index fails here.
 */
#include "engine/model/EngineState.h"
#include "engine/model/KnobIndex.h"
#include "engine/model/Locks.h"

#include <gtest/gtest.h>

using namespace Brasmote;

TEST (EngineState, DefaultsDescribeAnEmptySixVoiceInstrument)
{
    const EngineState s;
    EXPECT_FLOAT_EQ (s.globals.bpm, 118.0f);
    EXPECT_EQ (s.globals.speed, 1);
    EXPECT_EQ (s.globals.activeVoiceCount, 6);
    EXPECT_EQ (s.globals.keyRoot, 2);
    EXPECT_TRUE (s.globals.keyLock);

    for (const auto& v : s.voices)
    {
        EXPECT_EQ (v.role, 0);
        EXPECT_FLOAT_EQ (v.material, 0.28f);
        EXPECT_FLOAT_EQ (v.fxSend, 1.0f);
        EXPECT_FALSE (v.locked);
    }

    // Each bank and lane is walked, since a default step must be silent yet ready to play: level
    // 0, but one ratchet and full probability.
    for (const auto& bank : s.banks)
        for (const auto& lane : bank.lanes)
        {
            EXPECT_EQ (lane.length, 16);
            for (const auto& step : lane.steps)
            {
                EXPECT_EQ (step.level, 0);
                EXPECT_EQ (step.ratchet, 1);
                EXPECT_FLOAT_EQ (step.probability, 1.0f);
            }
        }

    const auto& slots = s.masterFx.slots;
    EXPECT_EQ (slots[0].type, 1);
    EXPECT_FALSE (slots[0].enabled);
    EXPECT_FALSE (slots[1].enabled);
    EXPECT_EQ (slots[2].type, 5);
    EXPECT_TRUE (slots[2].enabled);
    EXPECT_EQ (slots[3].type, 12);
    EXPECT_FLOAT_EQ (slots[3].mix, 0.24f);
    EXPECT_EQ (s.masterFx.lfos[0].shape, 4);
    EXPECT_FLOAT_EQ (s.masterFx.lfos[1].depth, 0.28f);
    EXPECT_FLOAT_EQ (s.masterFx.masterGain, 0.85f);

    for (const auto& lfo : s.knobLfos)
    {
        EXPECT_FALSE (lfo.enabled);
        EXPECT_EQ (lfo.rate, 5);
        EXPECT_TRUE (lfo.bipolar);
    }
}

TEST (EngineState, KnobIndexNumbersEveryModulatableKnob)
{
    EXPECT_EQ (KnobIndex::voiceKnob (0, KnobIndex::pitch), 2);
    EXPECT_EQ (KnobIndex::sculptReso, 86);
    // The last knob of the last effect slot is also the highest valid index, so 105 is the first
    // one rejected. A knob inserted earlier in the numbering would move these values.
    EXPECT_EQ (KnobIndex::fxSlotKnob (3, 3), 104);
    EXPECT_TRUE (KnobIndex::isValid (104));
    EXPECT_FALSE (KnobIndex::isValid (105));
    EXPECT_FALSE (KnobIndex::isValid (-1));
}

TEST (EngineState, ResetKnobLfoTableRestoresDefaults)
{
    KnobLfoTable table {};
    // Enabled, rate and depth all differ from the defaults checked below, so a reset that skipped
    // this entry would be noticed.
    table[7] = { true, 3, 1, -0.5f, false };
    resetKnobLfoTable (table);
    EXPECT_FALSE (table[7].enabled);
    EXPECT_EQ (table[7].rate, 5);
    EXPECT_FLOAT_EQ (table[7].depth, 0.35f);
}

TEST (EngineState, LocksStartClear)
{
    const Locks l;
    EXPECT_FALSE (l.seq);
    // One flag is sampled from each of the two arrays, at high indices, besides the single
    // sequence flag.
    EXPECT_FALSE (l.vK[9][7]);
    EXPECT_FALSE (l.fxK[3][3]);
}
