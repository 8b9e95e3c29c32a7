/*
 * Checks the processor's randomising operations through its public calls and through snapshots of
 * its whole EngineState. Most tests build a new processor, which puts the dice at a known first
 * seed, give it a known model, take a snapshot, run operations and compare the result with that
 * snapshot. Expected results come from calling the generators directly with the same seed, or from
 * figures worked out by hand. Because of that, the number and order of dice draws are part of what
 * is tested: one more draw in an operation changes the figures after it. Locks, undo, the modified
 * flag and the host parameters are checked alongside.
 */
#include "engine/generators/FxRackGenerator.h"
#include "engine/generators/PatternGenerator.h"
#include "engine/generators/VoiceGenerator.h"
#include "processor/BrasmoteAudioProcessor.h"
#include "support/ProcessorTestAccess.h"
#include "support/RunBlock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Brasmote;
using BrasmoteTests::runBlock;

namespace
{
// A new processor's dice state 0x13572468 stepped once: the seed of its first operation.
constexpr std::uint32_t firstSeed = 0x7e853ca7u;

// Returns a prepared processor whose modified flag is down, so a raised flag later comes from the
// test's own calls. The dice also start afresh in it, which is why tests that expect firstSeed
// must not roll anything beforehand.
std::unique_ptr<BrasmoteAudioProcessor> makeProcessor()
{
    auto p = std::make_unique<BrasmoteAudioProcessor>();
    p->prepareToPlay (48000.0, 512);
    p->setModified (false);
    return p;
}

/** Gives every voice a distinct sound and every lane content, so that a change cannot hide. */
void fillModel (BrasmoteAudioProcessor& p)
{
    auto g = p.getGlobalParams();
    // With six active voices, the slots from 6 up hold data without being active. Tests use voices
    // 7 and 8 to reach that case.
    g.activeVoiceCount = 6;
    // Selects the bank that regeneratePatternBank rewrites, bank 1, so a result written to bank 0
    // by mistake shows up.
    g.editPattern = 1;
    g.globalSignal = 0.7f;
    g.globalAlien = 0.1f;
    p.setGlobalParams (g);

    for (int v = 0; v < numVoices; ++v)
    {
        auto vp = p.getVoiceParams (v);
        vp.role = v % 6;
        vp.model = 1;
        vp.material = 0.11f + 0.05f * (float) v;
        vp.pitch = (float) v - 4.0f;
        vp.pan = -0.3f;
        vp.fxSend = 0.37f;
        vp.locked = false;
        p.setVoiceParams (v, vp);
        for (int b = 0; b < numBanks; ++b)
        {
            p.setLaneLength (b, v, 12);
            // Since s is a multiple of 3, the first value depends on the bank alone: 1, 2, 3, 1
            // for banks 0 to 3. Banks 0 and 3 therefore receive the same steps, which a test that
            // compares those two has to allow for.
            for (int s = 0; s < numSteps; s += 3)
                p.setStep (b, v, s, { (std::uint8_t) (1 + (s + b) % 3), 1, 1.0f, 0.0f });
        }
    }
    p.setLocks (Locks {});
    // Comes last, after the setters, so that tests can expect an unmodified processor when this
    // returns.
    p.setModified (false);
}

/** Every randomiser once or more, in a fixed order. */
void runEveryRandomiser (BrasmoteAudioProcessor& p, bool withBankCopies)
{
    // Two rounds pass both values to regeneratePatternBank and give a value that happened to roll
    // its old setting a second chance to move.
    for (int round = 0; round < 2; ++round)
    {
        p.mutateAll();
        for (int v = 0; v < numVoices; ++v)
            p.randomizeVoice (v);
        p.regeneratePatternBank (round == 0);
        // Goes through all voice slots, not just the active six, so locks on inactive voices are
        // exercised too.
        for (int b = 0; b < numBanks; ++b)
            for (int v = 0; v < numVoices; ++v)
                p.regenerateLane (b, v, true);
        p.randomizeFxRack();
        for (int s = 0; s < numFxSlots; ++s)
            p.randomizeFxSlot (s);
        p.randomizeMasterLfo (0);
        p.randomizeMasterLfo (1);
        p.randomizeMorph();
        p.randomizeSculpt();
        // Variations write to banks even under the sequencer lock, so the row for that lock has to
        // run without them. With b at 0 the bank is varied in place.
        if (withBankCopies)
            for (int b = 0; b < numBanks; ++b)
                p.makeBankVariation (0, b, 0.9f);
    }
}

// One lockable thing: how to lock it, and how to tell from two snapshots that it stayed the same.
// The comparison looks only at the locked part, because the rest of the model is expected to move.
struct LockRow
{
    std::string name;
    std::function<void (BrasmoteAudioProcessor&)> lock;
    std::function<bool (const EngineState&, const EngineState&)> same;
    bool bankCopiesHonourIt; // variations must leave it alone as well
    bool someRandomiserMovesIt; // false for a field no randomiser writes
};

// Edits a copy of the current locks and writes the whole set back, so locks set earlier survive
// and several calls add up.
void setLock (BrasmoteAudioProcessor& p, const std::function<void (Locks&)>& f)
{
    auto l = p.getLocks();
    f (l);
    p.setLocks (l);
}

// Builds one row for each lock under test. The lambdas capture their indices by value because they
// are called after the loops here have ended.
std::vector<LockRow> lockRows()
{
    std::vector<LockRow> rows;
    // Wraps a change to Locks into a row that acts on a processor. The two defaults fit most
    // locks: variations respect them, and some randomiser moves the field when it is free.
    const auto lockRow = [&] (std::string name, std::function<void (Locks&)> f, std::function<bool (const EngineState&, const EngineState&)> same, bool copies = true, bool moves = true)
    {
        rows.push_back ({ std::move (name), [f] (BrasmoteAudioProcessor& p)
            { setLock (p, f); },
            std::move (same),
            copies,
            moves });
    };

    lockRow (
        "seq", [] (Locks& l)
        { l.seq = true; },
        [] (const EngineState& a, const EngineState& b)
        { return a.banks == b.banks; },
        false);
    // This one lock holds the two global values and the orbit together. The gK rows further down
    // cover the two values singly, and those locks leave the orbit free to roll.
    lockRow (
        "morph", [] (Locks& l)
        { l.morph = true; },
        [] (const EngineState& a, const EngineState& b)
        { return a.globals.globalSignal == b.globals.globalSignal && a.globals.globalAlien == b.globals.globalAlien
                 && a.masterFx.orbitOn == b.masterFx.orbitOn && a.masterFx.orbitRate == b.masterFx.orbitRate
                 && a.masterFx.orbitRadius == b.masterFx.orbitRadius; });
    lockRow (
        "filter", [] (Locks& l)
        { l.filter = true; },
        [] (const EngineState& a, const EngineState& b)
        { const auto &x = a.masterFx, &y = b.masterFx;
                   return x.sculptOn == y.sculptOn && x.sculptCutoff == y.sculptCutoff && x.sculptReso == y.sculptReso
                          && x.sculptMorph == y.sculptMorph && x.sculptDrive == y.sculptDrive; });
    for (int i = 0; i < numMasterLfos; ++i)
        lockRow (
            "lfo " + std::to_string (i), [i] (Locks& l)
            { l.lfo[(size_t) i] = true; },
            [i] (const EngineState& a, const EngineState& b)
            { return a.masterFx.lfos[(size_t) i] == b.masterFx.lfos[(size_t) i]; });
    // The run also rolls each slot by itself, so this row shows that the rack lock holds against
    // the single-slot dice as well.
    lockRow (
        "fxRack", [] (Locks& l)
        { l.fxRack = true; },
        [] (const EngineState& a, const EngineState& b)
        { return a.masterFx.slots == b.masterFx.slots; });
    for (int s = 0; s < numFxSlots; ++s)
    {
        lockRow (
            "fxSlot " + std::to_string (s), [s] (Locks& l)
            { l.fxSlot[(size_t) s] = true; },
            [s] (const EngineState& a, const EngineState& b)
            { return a.masterFx.slots[(size_t) s] == b.masterFx.slots[(size_t) s]; });
        for (int k = 0; k < 4; ++k)
            lockRow (
                "fxK " + std::to_string (s) + "/" + std::to_string (k), [s, k] (Locks& l)
                { l.fxK[(size_t) s][(size_t) k] = true; },
                [s, k] (const EngineState& a, const EngineState& b)
                { const auto &x = a.masterFx.slots[(size_t) s], &y = b.masterFx.slots[(size_t) s];
                           // The order here ties the lock index to its field: 0 to 2 are p1 to p3,
                           // and 3 is the mix.
                           const float xs[] = { x.p1, x.p2, x.p3, x.mix }, ys[] = { y.p1, y.p2, y.p3, y.mix };
                           return xs[k] == ys[k]; });
    }
    // Active voices 0 and 5, and voice 8, which only randomizeVoice reaches.
    for (int v : { 0, 5, 8 })
    {
        for (int k = 0; k < knobsPerVoice; ++k)
            lockRow (
                "vK " + std::to_string (v) + "/" + std::to_string (k), [v, k] (Locks& l)
                { l.vK[(size_t) v][(size_t) k] = true; },
                [v, k] (const EngineState& a, const EngineState& b)
                { const auto &x = a.voices[(size_t) v], &y = b.voices[(size_t) v];
                           // Same order as the vK lock indices, and it must be the same in both
                           // arrays. Index 2 is the pitch, which is what l.vK[2][2] locks in the
                           // seed test below.
                           const float xs[] = { x.material, x.tension, x.pitch, x.decay, x.tone, x.drift, x.pan, x.level };
                           const float ys[] = { y.material, y.tension, y.pitch, y.decay, y.tone, y.drift, y.pan, y.level };
                           return xs[k] == ys[k]; });
        // The final false skips the unlocked control run: the randomisers leave fxSend alone, so
        // demanding that it move would fail.
        lockRow (
            "vFx " + std::to_string (v), [v] (Locks& l)
            { l.vFx[(size_t) v] = true; },
            [v] (const EngineState& a, const EngineState& b)
            { return a.voices[(size_t) v].fxSend == b.voices[(size_t) v].fxSend; },
            true,
            false);
    }
    for (int k = 0; k < 2; ++k)
        lockRow (
            "gK " + std::to_string (k), [k] (Locks& l)
            { l.gK[(size_t) k] = true; },
            [k] (const EngineState& a, const EngineState& b)
            { return k == 0 ? a.globals.globalSignal == b.globals.globalSignal : a.globals.globalAlien == b.globals.globalAlien; });
    for (int k = 0; k < 4; ++k)
        lockRow (
            "fK " + std::to_string (k), [k] (Locks& l)
            { l.fK[(size_t) k] = true; },
            [k] (const EngineState& a, const EngineState& b)
            { const auto &x = a.masterFx, &y = b.masterFx;
                       const float xs[] = { x.sculptCutoff, x.sculptReso, x.sculptMorph, x.sculptDrive };
                       const float ys[] = { y.sculptCutoff, y.sculptReso, y.sculptMorph, y.sculptDrive };
                       return xs[k] == ys[k]; });

    // A locked voice keeps its whole record and its lanes in all four banks, variations included.
    for (int v : { 1, 4, 7 })
        rows.push_back ({ "voice locked " + std::to_string (v),
            [v] (BrasmoteAudioProcessor& p)
            {
                auto vp = p.getVoiceParams (v);
                // This lock is a flag inside the voice record rather than an entry in Locks, so
                // setting it changes the engine state itself.
                vp.locked = true;
                p.setVoiceParams (v, vp);
            },
            [v] (const EngineState& a, const EngineState& b)
            {
                for (int bank = 0; bank < numBanks; ++bank)
                    if (! (a.banks[(size_t) bank].lanes[(size_t) v] == b.banks[(size_t) bank].lanes[(size_t) v]))
                        return false;
                return a.voices[(size_t) v] == b.voices[(size_t) v];
            },
            true,
            true });
    return rows;
}
} // namespace

//==============================================================================
TEST (Randomisers, ALockedThingNeverChanges)
{
    for (const auto& row : lockRows())
    {
        // Without the lock the same run must move the thing, or the row would prove nothing.
        if (row.someRandomiserMovesIt)
        {
            // The control run has a processor of its own, so it uses up none of the dice or
            // history of the locked run.
            auto free = makeProcessor();
            fillModel (*free);
            const auto before = free->getEngineState();
            runEveryRandomiser (*free, row.bankCopiesHonourIt);
            EXPECT_FALSE (row.same (before, free->getEngineState())) << row.name << " never moves even unlocked";
        }

        auto p = makeProcessor();
        fillModel (*p);
        // The lock goes on before the snapshot. Taken the other way round, the voice rows would
        // fail on their own locked flag, which is part of the compared record.
        row.lock (*p);
        const auto before = p->getEngineState();
        runEveryRandomiser (*p, row.bankCopiesHonourIt);
        EXPECT_TRUE (row.same (before, p->getEngineState())) << row.name;
    }
}

// The sequencer lock stops the pattern dice, but copying a bank or varying it still works while it
// is on.
TEST (Randomisers, BankCopiesAndVariationsIgnoreTheSequencerLock)
{
    auto p = makeProcessor();
    fillModel (*p);
    setLock (*p, [] (Locks& l)
        { l.seq = true; });

    const auto before = p->getEngineState();
    p->makeBankVariation (2, 2, 0.9f);
    EXPECT_FALSE (p->getEngineState().banks[2] == before.banks[2]) << "varies bank C in place";

    // Gives bank 0 a step that fillModel does not write into bank 3, so the equality below depends
    // on the copy having happened.
    p->setStep (0, 0, 1, { 3, 4, 0.5f, 0.0f });
    p->copyPatternBank (0, 3);
    const auto after = p->getEngineState();
    EXPECT_TRUE (after.banks[3] == after.banks[0]);
}

//==============================================================================
TEST (Randomisers, OperationsUseTheirSeedsAndGenerators)
{
    // Pairs an operation with a direct computation of its result. The expect function edits a
    // snapshot, and the whole state is then compared, so a change anywhere else fails the case
    // too.
    struct Case
    {
        const char* name;
        std::function<void (BrasmoteAudioProcessor&)> run;
        std::function<void (EngineState&)> expect; // applied to the state before
    };

    const Case cases[] = {
        { "mutate all", [] (BrasmoteAudioProcessor& p)
            { p.mutateAll(); },
            [] (EngineState& m)
            {
                const auto s = firstSeed;
                // Saved before the roll, because the generator is called for all active voices and
                // what is locked is put back afterwards. The other values thus come out as they
                // would without locks.
                const auto kept = m.voices;
                const int n = m.globals.activeVoiceCount;
                randomizeAllVoiceSounds (m.voices, n, s, m.globals.globalSignal, m.globals.globalAlien);
                m.voices[2].pitch = kept[2].pitch; // vK 2/2
                m.voices[3] = kept[3]; // locked
                // Runs after the sounds are rolled and the locked ones restored, since the
                // generator is handed the voices as they stand at that point. The seed is a
                // variant of the first seed, so one dice step feeds the whole operation.
                generateBankPatterns (m.banks[0], m.voices, n, true, s ^ 0x55aa55aau, m.globals.globalSignal);
                generateBankVariation (m.banks[0], m.banks[1], m.voices, n, 0.28f, s + 111u);
                generateBankVariation (m.banks[0], m.banks[2], m.voices, n, 0.44f, s + 222u);
                // Bank 3 is varied from bank 2, which is itself a variation of bank 0. The calls
                // must therefore stay in this order, or bank 3 would be built from the old bank 2.
                generateBankVariation (m.banks[2], m.banks[3], m.voices, n, 0.52f, s + 333u);
                const auto slots = m.masterFx.slots;
                generateFxRack (m.masterFx.slots, s ^ 0x1f2e3d4cu);
                m.masterFx.slots[1] = slots[1]; // fxSlot 1
                m.masterFx.slots[2].mix = slots[2].mix; // fxK 2/3
            } },
        { "randomise voice", [] (BrasmoteAudioProcessor& p)
            { p.randomizeVoice (2); },
            [] (EngineState& m)
            {
                const float pitch = m.voices[2].pitch;
                randomizeVoiceSound (m.voices[2], firstSeed, m.globals.globalSignal, m.globals.globalAlien);
                m.voices[2].pitch = pitch;
            } },
        { "regenerate bank", [] (BrasmoteAudioProcessor& p)
            { p.regeneratePatternBank (false); },
            [] (EngineState& m)
            { generateBankPatterns (m.banks[1], m.voices, 6, false, firstSeed, m.globals.globalSignal); } },
        { "regenerate lane", [] (BrasmoteAudioProcessor& p)
            { p.regenerateLane (3, 8, true); },
            [] (EngineState& m)
            { generateLanePattern (m.banks[3].lanes[8], m.voices[8].role, true, firstSeed, m.globals.globalSignal); } },
        { "regenerate locked lane", [] (BrasmoteAudioProcessor& p)
            { p.regenerateLane (0, 3, true); },
            [] (EngineState&) {} },
        { "bank variation", [] (BrasmoteAudioProcessor& p)
            { p.makeBankVariation (1, 0, 0.6f); },
            [] (EngineState& m)
            { generateBankVariation (m.banks[1], m.banks[0], m.voices, 6, 0.6f, firstSeed); } },
        { "effects rack", [] (BrasmoteAudioProcessor& p)
            { p.randomizeFxRack(); },
            [] (EngineState& m)
            {
                const auto slots = m.masterFx.slots;
                // Rolled alone, the rack gets the first seed unchanged, whereas mutate all passes
                // it a variant. The same locks are restored in both cases.
                generateFxRack (m.masterFx.slots, firstSeed);
                m.masterFx.slots[1] = slots[1];
                m.masterFx.slots[2].mix = slots[2].mix;
            } },
    };

    for (const auto& c : cases)
    {
        auto p = makeProcessor();
        fillModel (*p);
        auto v3 = p->getVoiceParams (3);
        v3.locked = true;
        p->setVoiceParams (3, v3);
        // One lock of each finer kind: the pitch knob of voice 2, the whole of slot 1 and only the
        // mix of slot 2. Together with the locked voice 3, these are what the expect functions put
        // back.
        setLock (*p, [] (Locks& l)
            { l.vK[2][2] = true; l.fxSlot[1] = true; l.fxK[2][3] = true; });
        p->setModified (false);

        // Taken after the locks are set, so the locked flag of voice 3 is in the expected state
        // too.
        auto expected = p->getEngineState();
        c.expect (expected);
        c.run (*p);
        EXPECT_TRUE (p->getEngineState() == expected) << c.name;
        // Regenerating a lane of the locked voice 3 is the one case that changes nothing, and it
        // must not raise the flag either.
        EXPECT_TRUE (p->isModified() == (std::string (c.name) != "regenerate locked lane")) << c.name;
    }
}

// Pins the mapping from raw draws to parameter values. Each block makes a new processor, so each
// operation starts from u1 again.
TEST (Randomisers, DiceDrawsMatchHandComputedValues)
{
    // First seed 0x7e853ca7; the draws after it: u1 = 0.67060, u2 = 0.95546, u3 = 0.11851, u4 = 0.09415, u5 = 0.22409.
    {
        auto p = makeProcessor();
        p->randomizeMasterLfo (0);
        const auto l = p->getMasterFxParams().lfos[0];
        EXPECT_TRUE (l.enabled);
        EXPECT_EQ (l.shape, 3);
        EXPECT_EQ (l.rate, 6);
        EXPECT_EQ (l.target, 0);
        EXPECT_NEAR (l.depth, 0.3365243f, 1e-6); // u4 < 0.5: positive
    }
    {
        // b + a > 1: the point folds back to (1 - b, 1 - a).
        auto p = makeProcessor();
        p->randomizeMorph();
        const auto g = p->getGlobalParams();
        const auto fx = p->getMasterFxParams();
        // Here u1 + u2 = 1.62606, so both draws are mirrored: 1 - 0.67060 = 0.32940 for the signal
        // and 1 - 0.95546 = 0.04454 for the value below.
        EXPECT_NEAR (g.globalSignal, 0.3293981f, 1e-6);
        EXPECT_NEAR (g.globalAlien, 0.0445371f, 1e-6);
        EXPECT_TRUE (fx.orbitOn);
        EXPECT_EQ (fx.orbitRate, 3);
        EXPECT_NEAR (fx.orbitRadius, 0.3875609f, 1e-6);
        EXPECT_TRUE (p->isModified());
    }
    {
        auto p = makeProcessor();
        p->randomizeSculpt();
        const auto fx = p->getMasterFxParams();
        EXPECT_TRUE (fx.sculptOn);
        EXPECT_NEAR (fx.sculptCutoff, 0.7060093f, 1e-6);
        EXPECT_NEAR (fx.sculptReso, 0.6368407f, 1e-6);
        // The third draw picks the range and the fourth places the value in it: 0.28 x 0.09415 =
        // 0.02636.
        EXPECT_NEAR (fx.sculptMorph, 0.0263627f, 1e-6); // c = u3 < 0.55: 0.28 x
        EXPECT_NEAR (fx.sculptDrive, 0.1284298f, 1e-6);
    }
    {
        // A locked cutoff takes no draw: the resonance gets u1.
        auto p = makeProcessor();
        const float cutoff = p->getMasterFxParams().sculptCutoff;
        setLock (*p, [] (Locks& l)
            { l.fK[0] = true; });
        p->randomizeSculpt();
        const auto fx = p->getMasterFxParams();
        EXPECT_EQ (fx.sculptCutoff, cutoff);
        // Compare the block above, where the resonance got u2. Both figures fit 0.14 + 0.52 u:
        // 0.63684 for 0.95546 and 0.48871 for 0.67060.
        EXPECT_NEAR (fx.sculptReso, 0.4887130f, 1e-6);
        // With the draws moved up by one, u2 = 0.95546 picks the upper range and u3 gives 0.3 +
        // 0.62 x 0.11851 = 0.37348.
        EXPECT_NEAR (fx.sculptMorph, 0.3734773f, 1e-6); // c = u2 >= 0.55: 0.3 + 0.62 x
        EXPECT_NEAR (fx.sculptDrive, 0.0829533f, 1e-6);
    }
    {
        auto p = makeProcessor();
        auto slot = p->getMasterFxParams().slots[1];
        // Switched off first, so that finding the slot enabled afterwards shows that the dice
        // turned it on.
        slot.enabled = false;
        p->setFxSlot (1, slot);
        setLock (*p, [] (Locks& l)
            { l.fxK[1][0] = true; l.fxK[1][3] = true; });
        p->randomizeFxSlot (1);
        const auto s = p->getMasterFxParams().slots[1];
        EXPECT_EQ (s.type, 9);
        EXPECT_TRUE (s.enabled);
        EXPECT_EQ (s.p1, slot.p1);
        EXPECT_NEAR (s.p2, 0.2934773f, 1e-6);
        EXPECT_NEAR (s.p3, 0.2383744f, 1e-6);
        EXPECT_EQ (s.mix, slot.mix);
    }
}

// The rate of 3 equals the one rolled without locks above, so locked values here still use up
// their draws. The sculpt dice differ: a locked cutoff there passes its draw on.
TEST (Randomisers, MorphDiceHonoursTheKnobLocks)
{
    auto p = makeProcessor();
    const auto g = p->getGlobalParams();
    setLock (*p, [] (Locks& l)
        { l.gK[0] = true; l.gK[1] = true; });
    p->randomizeMorph();
    EXPECT_EQ (p->getGlobalParams().globalSignal, g.globalSignal);
    EXPECT_EQ (p->getGlobalParams().globalAlien, g.globalAlien);
    EXPECT_EQ (p->getMasterFxParams().orbitRate, 3) << "the orbit still rolls with the same draws";
}

// Mostly indices just below or above the valid range. A rejected call must leave no trace: no
// change, no undo entry, no raised flag and no dice step.
TEST (Randomisers, InvalidArgumentsDoNothingAtAll)
{
    auto p = makeProcessor();
    fillModel (*p);
    const auto before = p->getEngineState();

    p->randomizeVoice (10);
    p->randomizeVoice (-1);
    p->regenerateLane (4, 0, true);
    p->regenerateLane (0, 10, true);
    p->randomizeFxSlot (4);
    p->randomizeMasterLfo (2);
    p->randomizeMasterLfo (-1);
    p->makeBankVariation (0, 4, 0.5f);
    p->makeBankVariation (-1, 0, 0.5f);
    // Both indices are valid, but copying a bank onto itself counts as nothing to do. Varying a
    // bank in place, by contrast, does work.
    p->copyPatternBank (2, 2);
    p->copyPatternBank (0, 7);

    EXPECT_TRUE (p->getEngineState() == before);
    EXPECT_FALSE (p->canUndo());
    EXPECT_FALSE (p->isModified());

    // The dice did not move: the next operation still gets the first seed.
    p->randomizeMasterLfo (0);
    EXPECT_EQ (p->getMasterFxParams().lfos[0].shape, 3);
    EXPECT_NEAR (p->getMasterFxParams().lfos[0].depth, 0.3365243f, 1e-6);
}

// The arguments are valid here and only the locks stand in the way. Each call meets a lock that
// covers it, such as the rack lock for slot 0 and the sequencer lock for lane 2.
TEST (Randomisers, BlockedOperationsLeaveModifiedAlone)
{
    auto p = makeProcessor();
    fillModel (*p);
    auto v = p->getVoiceParams (0);
    v.locked = true;
    p->setVoiceParams (0, v);
    setLock (*p, [] (Locks& l)
        { l.morph = l.filter = l.seq = l.fxRack = true; l.lfo[1] = true; });
    p->setModified (false);
    const auto before = p->getEngineState();

    p->randomizeMorph();
    p->randomizeSculpt();
    p->regeneratePatternBank (true);
    p->regenerateLane (0, 2, true);
    p->randomizeFxRack();
    p->randomizeFxSlot (0);
    p->randomizeMasterLfo (1);
    p->randomizeVoice (0);

    EXPECT_TRUE (p->getEngineState() == before);
    EXPECT_FALSE (p->isModified());
    // Unlike calls with invalid arguments, a blocked operation does leave an undo entry. The entry
    // is not from the setup, since fillModel uses the same setters and leaves the history empty in
    // the test above.
    EXPECT_TRUE (p->canUndo());
}

TEST (Randomisers, VoiceDiceAuditionsTheNewSoundOfAnActiveVoiceOnly)
{
    auto p = makeProcessor();
    fillModel (*p);
    p->randomizeVoice (1);
    runBlock (*p, 256);
    EXPECT_NEAR (p->getUiMeterSnapshot().hitVelocity[1], 0.9f, 1e-6);

    // Voice 8 of six gets a new sound but no hit, not even once it is added later.
    p->randomizeVoice (8);
    // Three additions take the count from six to nine, which makes slot 8 active. The assertion
    // ends the test if a voice cannot be added, so the loop cannot run forever.
    while (p->getActiveVoiceCount() < 9)
        ASSERT_GE (p->addVoice (2, 0), 0);
    runBlock (*p, 256);
    EXPECT_EQ (p->getUiMeterSnapshot().hitVelocity[8], 0.0f);
}

TEST (Randomisers, ClearAllKnobLfosResetsTableAndEngine)
{
    auto p = makeProcessor();
    p->setKnobLfo (5, KnobLfo { true, 0, 0, 0.8f, true });
    for (int i = 0; i < 4; ++i)
        runBlock (*p, 256);
    // The phase must have moved first, or finding it at zero at the end would prove nothing about
    // the reset.
    ASSERT_GT (p->getKnobLfoEngine().getPhase (5), 0.0);
    p->setModified (false);

    p->clearAllKnobLfos();
    EXPECT_EQ (p->countEnabledKnobLfos(), 0);
    for (int k = 0; k < numKnobLfos; ++k)
        EXPECT_TRUE (p->getKnobLfo (k) == KnobLfo {});
    EXPECT_TRUE (p->isModified());

    // The engine's phase is read after one more block, while the table is checked straight after
    // the call.
    runBlock (*p, 256);
    EXPECT_EQ (p->getKnobLfoEngine().getPhase (5), 0.0);
}

TEST (Randomisers, UnlockAllClearsEveryKindOfLockAndUndoBringsModelFlagsBack)
{
    auto p = makeProcessor();
    auto g = p->getGlobalParams();
    g.bpmLocked = true;
    p->setGlobalParams (g);
    auto v = p->getVoiceParams (4);
    v.locked = true;
    p->setVoiceParams (4, v);
    setLock (*p, [] (Locks& l)
        { l.seq = true; l.vK[3][1] = true; l.fxK[0][2] = true; });
    // The entry records the state before the roll, with both flags already set, so the undo below
    // has them to bring back.
    p->randomizeMasterLfo (0); // an undo entry with both model flags set
    p->setModified (false);

    p->unlockAll();
    EXPECT_FALSE (p->getGlobalParams().bpmLocked);
    EXPECT_FALSE (p->getVoiceParams (4).locked);
    const auto l = p->getLocks();
    const Locks none;
    // Compares the raw bytes, so the check covers every kind of lock and not just the three set
    // above.
    EXPECT_EQ (std::memcmp (&l, &none, sizeof (Locks)), 0);
    EXPECT_FALSE (p->isModified());
    EXPECT_EQ (p->canRedo(), false);

    ASSERT_TRUE (p->undo());
    EXPECT_TRUE (p->getGlobalParams().bpmLocked);
    EXPECT_TRUE (p->getVoiceParams (4).locked);
    EXPECT_FALSE (p->getLocks().seq) << "the Locks are not part of the history";
}

TEST (Randomisers, AddVoiceRollsASoundAndFourLanes)
{
    auto p = makeProcessor();
    auto g = p->getGlobalParams();
    g.activeVoiceCount = 5;
    p->setGlobalParams (g);
    p->setModified (false);
    const auto before = p->getEngineState();

    ASSERT_EQ (p->addVoice (3, 9), 5);

    // Starts from a default record rather than from what slot 5 held, so leftovers of the old
    // voice would fail the comparison.
    VoiceParams expected;
    expected.role = 3;
    expected.fxSend = 0.9f;
    randomizeVoiceSound (expected, firstSeed, 0.2f, 0.2f);
    // The call asks for 9 and the voice ends up with 7. It is set after the roll so that the
    // rolled record cannot override it.
    expected.model = 7;

    const auto after = p->getEngineState();
    EXPECT_TRUE (after.voices[5] == expected);
    for (int b = 0; b < numBanks; ++b)
    {
        Lane lane;
        // Each bank gets its own seed: for slot 5 the offsets from the first seed are 655, 1652,
        // 2649 and 3646. The sum is unsigned, so passing the top of the range simply wraps.
        generateLanePattern (lane, 3, true, 5u * 131u + (std::uint32_t) b * 997u + firstSeed, 0.2f);
        EXPECT_TRUE (after.banks[(size_t) b].lanes[5] == lane) << b;
    }
    EXPECT_FALSE (p->canUndo());
    EXPECT_FALSE (p->isModified());

    // Puts the old voice, lanes and count back into a copy of the result. Whatever still differs
    // from the snapshot was changed without being expected.
    auto rest = after;
    rest.voices[5] = before.voices[5];
    for (int b = 0; b < numBanks; ++b)
        rest.banks[(size_t) b].lanes[5] = before.banks[(size_t) b].lanes[5];
    rest.globals.activeVoiceCount = 5;
    EXPECT_TRUE (rest == before) << "nothing else changes";
}

//==============================================================================
TEST (Randomisers, HostParametersArePushedOutsideTheLockWithTheNewValues)
{
    auto p = makeProcessor();

    // Listens to the host parameters and tries the model lock from inside the callback. JUCE calls
    // listeners during the change itself, so this tests the lock at the moment of the push.
    struct Probe : juce::AudioProcessorParameter::Listener
    {
        BrasmoteAudioProcessor& proc;
        int calls = 0, lockedCalls = 0;
        explicit Probe (BrasmoteAudioProcessor& pr) : proc (pr) {}
        void parameterValueChanged (int, float) override
        {
            ++calls;
            auto& lock = ProcessorTestAccess::modelLock (proc);
            if (! lock.tryEnter())
            {
                ++lockedCalls;
                return;
            }
            lock.exit();
        }
        void parameterGestureChanged (int, bool) override {}
    } probe (*p);

    for (int i = 0; i < HostParameters::count; ++i)
        p->getHostParameter (i)->addListener (&probe);

    struct Op
    {
        const char* name;
        void (*run) (BrasmoteAudioProcessor&);
        bool movesHostParameters; // only what moved is pushed
    };
    // The order matters, because all five run on one processor: undo takes back the sculpt roll
    // and redo applies it again, so both have host parameters to move.
    const Op ops[] = {
        { "mutate", [] (BrasmoteAudioProcessor& q)
            { q.mutateAll(); },
            false },
        { "morph", [] (BrasmoteAudioProcessor& q)
            { q.randomizeMorph(); },
            true },
        { "sculpt", [] (BrasmoteAudioProcessor& q)
            { q.randomizeSculpt(); },
            true },
        { "undo", [] (BrasmoteAudioProcessor& q)
            { q.undo(); },
            true },
        { "redo", [] (BrasmoteAudioProcessor& q)
            { q.redo(); },
            true },
    };
    for (const auto& op : ops)
    {
        probe.calls = probe.lockedCalls = 0;
        op.run (*p);
        EXPECT_EQ (probe.calls > 0, op.movesHostParameters) << op.name;
        EXPECT_EQ (probe.lockedCalls, 0) << op.name;
        const auto model = HostParameters::capture (p->getEngineState());
        // The tolerance allows for parameters that round to their own step, so they need not equal
        // the model exactly.
        for (int i = 0; i < HostParameters::count; ++i)
            EXPECT_NEAR (p->getHostParameter (i)->get(), model[(size_t) i], 0.005f) << op.name << " " << i;
    }
    // The probe is destroyed before the processor, so it has to be taken off the parameters while
    // it still exists. It also keeps the roll below out of its counts.
    for (int i = 0; i < HostParameters::count; ++i)
        p->getHostParameter (i)->removeListener (&probe);

    // The next block pulls the pushed value, so the rolled point survives (to the parameter's step).
    p->randomizeMorph();
    const float rolled = p->getGlobalParams().globalSignal;
    runBlock (*p, 256);
    EXPECT_NEAR (p->getGlobalParams().globalSignal, rolled, 0.005f);
}
