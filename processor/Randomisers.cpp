/*
 * Rolls new values for voices, patterns, effects and modulation as undoable edits, held back by
 * the user's locks where a method checks them. Each dice operation first advances diceState; some
 * then derive everything from that one seed, others keep drawing from diceState inside the edit. A
 * lock on a whole section skips that section, while knob and slot locks either put the old values
 * back after the roll or skip the draw. Copying banks, clearing LFOs and unlocking use no dice but
 * go through editModel too.
 */
#include "BrasmoteAudioProcessor.h"

#include "engine/dsp/DspCommon.h"
#include "engine/generators/FxRackGenerator.h"
#include "engine/generators/PatternGenerator.h"
#include "engine/generators/VoiceGenerator.h"
#include "engine/model/EffectType.h"
#include "engine/model/KnobIndex.h"
#include "engine/model/KnobSpecs.h"

namespace Brasmote
{

namespace
{
    /** One step of the dice generator; the new state is the operation's seed. */
    std::uint32_t rollSeed (std::uint32_t& dice) noexcept
    {
        Dsp::Lcg rng (dice);
        dice = rng.step();
        return dice;
    }

    /** One draw of the dice generator, in [0, 1). */
    float draw (std::uint32_t& dice) noexcept
    {
        Dsp::Lcg rng (dice);
        const float u = rng.unit24();
        // Writing the state back makes the next draw continue the sequence; without it every draw
        // would return the same number.
        dice = rng.state;
        return u;
    }

    // Maps a draw to 0 .. n - 1 in equal shares: with n = 5, 0.5 gives 2 and 0.99 gives 4.
    int scaledIndex (float u, int n) noexcept { return juce::jlimit (0, n - 1, (int) ((float) n * u)); }

    int activeCount (const EngineState& m) noexcept { return juce::jlimit (1, numVoices, m.globals.activeVoiceCount); }

    /** Puts back the knobs of voice v that its vK and vFx flags protect. */
    void restoreLockedKnobs (VoiceParams& now, const VoiceParams& kept, const Locks& locks, int v) noexcept
    {
        for (int k = 0; k < knobsPerVoice; ++k)
            if (locks.vK[(size_t) v][(size_t) k])
                Knobs::voiceKnobField (now, k) = Knobs::voiceKnobField (kept, k);

        if (locks.vFx[(size_t) v])
            now.fxSend = kept.fxSend;
    }

    void restoreLockedSlotParameters (FxSlot& now, const FxSlot& kept, const Locks& locks, int slot) noexcept
    {
        for (int k = 0; k < knobsPerFxSlot; ++k)
            if (locks.fxK[(size_t) slot][(size_t) k])
                Knobs::fxSlotKnobField (now, k) = Knobs::fxSlotKnobField (kept, k);
    }

    /** The rack generator with the per-slot locks applied afterwards; the caller checks fxRack. */
    void rollRack (MasterFxParams& fx, const Locks& locks, std::uint32_t seed) noexcept
    {
        const auto kept = fx.slots;
        generateFxRack (fx.slots, seed);

        for (int s = 0; s < numFxSlots; ++s)
        {
            if (locks.fxSlot[(size_t) s])
                fx.slots[(size_t) s] = kept[(size_t) s];
            else
                restoreLockedSlotParameters (fx.slots[(size_t) s], kept[(size_t) s], locks, s);
        }
    }

    bool isValidBank (int bank) noexcept { return juce::isPositiveAndBelow (bank, numBanks); }
} // namespace

//==============================================================================
// Each randomiser takes its undo snapshot even when a lock keeps everything (the edit then reports
// no change), and rolls its seed before the hold.
constexpr auto randomiserEdit = BrasmoteAudioProcessor::editUndoable | BrasmoteAudioProcessor::editMarksModified;
constexpr auto randomiserEditPushing = randomiserEdit | BrasmoteAudioProcessor::editPushesParameters;

void BrasmoteAudioProcessor::mutateAll()
{
    const auto s = rollSeed (diceState);

    editModel (randomiserEditPushing, [s] (EngineState& m, Locks& l)
        {
            auto& g = m.globals;
            const int count = activeCount (m);
            // Taken before the generator works on the voices in place; a locked voice is put back
            // whole, the others only in their locked knobs.
            const auto kept = m.voices;

            randomizeAllVoiceSounds (m.voices, count, s, g.globalSignal, g.globalAlien);
            for (int i = 0; i < count; ++i)
            {
                auto& v = m.voices[(size_t) i];
                if (kept[(size_t) i].locked)
                    v = kept[(size_t) i];
                else
                    restoreLockedKnobs (v, kept[(size_t) i], l, i);
            }

            // Patterns come after the voices because the generators are given them, with locked
            // ones already restored. Banks 1 and 2 vary bank 0, and bank 3 varies the new bank 2,
            // so this order has to stay. The amounts rise from 0.28 to 0.52, and each call gets
            // its own seed derived from s.
            if (! l.seq)
            {
                auto& banks = m.banks;
                generateBankPatterns (banks[0], m.voices, count, true, s ^ 0x55aa55aau, g.globalSignal);
                generateBankVariation (banks[0], banks[1], m.voices, count, 0.28f, s + 111u);
                generateBankVariation (banks[0], banks[2], m.voices, count, 0.44f, s + 222u);
                generateBankVariation (banks[2], banks[3], m.voices, count, 0.52f, s + 333u);
            }

            if (! l.fxRack)
                rollRack (m.masterFx, l, s ^ 0x1f2e3d4cu); });
}

void BrasmoteAudioProcessor::randomizeVoice (int voice)
{
    if (! juce::isPositiveAndBelow (voice, numVoices))
        return;

    const auto s = rollSeed (diceState);

    // Set inside the edit, where the count belongs to the same model as the voice, and read only
    // after the edit returns.
    bool active = false;
    const bool changed = editModel (randomiserEdit, [s, voice, &active] (EngineState& m, Locks& l)
        {
            auto& v = m.voices[(size_t) voice];
            if (v.locked)
                return false;

            const auto kept = v;
            randomizeVoiceSound (v, s, m.globals.globalSignal, m.globals.globalAlien);
            restoreLockedKnobs (v, kept, l, voice);
            active = voice < juce::jlimit (1, numVoices, m.globals.activeVoiceCount);
            return true; });

    // Let the user hear the new sound at the next block. A voice that is not playing queues
    // nothing: the hit would sound out of the blue whenever the voice is added.
    if (changed && active)
        triggerSlots[(size_t) voice].store (0.9f);
}

void BrasmoteAudioProcessor::regeneratePatternBank (bool style)
{
    const auto s = rollSeed (diceState);

    editModel (randomiserEdit, [s, style] (EngineState& m, Locks& l)
        {
            if (l.seq)
                return false;

            // Only the bank being edited is replaced, unlike in mutateAll, which rewrites banks 0
            // to 3.
            const int bank = juce::jlimit (0, numBanks - 1, m.globals.editPattern);
            generateBankPatterns (m.banks[(size_t) bank], m.voices, activeCount (m), style, s, m.globals.globalSignal);
            return true; });
}

void BrasmoteAudioProcessor::regenerateLane (int bank, int voice, bool style)
{
    if (! isValidBank (bank) || ! juce::isPositiveAndBelow (voice, numVoices))
        return;

    const auto s = rollSeed (diceState);

    editModel (randomiserEdit, [=] (EngineState& m, Locks& l)
        {
            // A locked voice keeps its lane as well as its sound; here either lock is enough to
            // stop the roll.
            const auto& v = m.voices[(size_t) voice];
            if (l.seq || v.locked)
                return false;

            generateLanePattern (m.banks[(size_t) bank].lanes[(size_t) voice], v.role, style, s, m.globals.globalSignal);
            return true; });
}

void BrasmoteAudioProcessor::randomizeFxRack()
{
    const auto s = rollSeed (diceState);

    editModel (randomiserEdit, [s] (EngineState& m, Locks& l)
        {
            if (l.fxRack)
                return false;

            rollRack (m.masterFx, l, s);
            return true; });
}

void BrasmoteAudioProcessor::randomizeFxSlot (int slot)
{
    if (! juce::isPositiveAndBelow (slot, numFxSlots))
        return;

    // The returned seed is not needed: the draws below carry on from the advanced diceState.
    rollSeed (diceState);

    editModel (randomiserEdit, [this, slot] (EngineState& m, Locks& l)
        {
            if (l.fxRack || l.fxSlot[(size_t) slot])
                return false;

            auto& target = m.masterFx.slots[(size_t) slot];
            const auto kept = target;
            target.type = juce::jlimit (storedValue (firstEffectType), storedValue (lastEffectType), storedValue (firstEffectType) + (int) ((float) numEffectTypes * draw (diceState)));
            target.enabled = true;
            // The ranges stay off the extremes: p1 runs from 0.22 to about 0.87, so a draw of 0.5
            // gives 0.545.
            target.p1 = 0.22f + 0.65f * draw (diceState);
            target.p2 = 0.22f + 0.62f * draw (diceState);
            target.p3 = 0.18f + 0.62f * draw (diceState);
            target.mix = 0.24f + 0.46f * draw (diceState);
            // Every knob has taken its draw by now, so a lock does not shift the values of the
            // others. randomizeSculpt does the opposite and skips the draw.
            restoreLockedSlotParameters (target, kept, l, slot);
            return true; });
}

void BrasmoteAudioProcessor::randomizeMasterLfo (int lfo)
{
    if (lfo != 0 && lfo != 1)
        return;

    rollSeed (diceState);

    editModel (randomiserEdit, [this, lfo] (EngineState& m, Locks& locked)
        {
            if (locked.lfo[(size_t) lfo])
                return false;

            auto& l = m.masterFx.lfos[(size_t) lfo];
            l.enabled = true;
            // Shape falls in 0 to 4, rate in 2 to 6 and target in 0 to 5.
            l.shape = scaledIndex (draw (diceState), 5);
            l.rate = 2 + scaledIndex (draw (diceState), 5);
            l.target = scaledIndex (draw (diceState), 6);
            // The sign is drawn before the size. Draws of 0.7 and 0.5 give a size of 0.22 + 0.26 =
            // 0.48, stored as -0.48.
            const bool negative = draw (diceState) >= 0.5f;
            const float depth = 0.22f + 0.52f * draw (diceState);
            l.depth = negative ? -depth : depth;
            return true; });
}

void BrasmoteAudioProcessor::randomizeMorph()
{
    rollSeed (diceState);

    editModel (randomiserEditPushing, [this] (EngineState& m, Locks& l)
        {
            if (l.morph)
                return false;

            const float b = draw (diceState);
            const float a = draw (diceState);
            // A point outside the triangle is folded back into it.
            const bool outside = a + b > 1.0f;
            // With b = 0.8 and a = 0.6 the sum is 1.4, so they become 0.2 and 0.4, which sum to
            // 0.6. Mirroring keeps the points evenly spread, where clamping would crowd them on
            // the edge.
            const float signal = outside ? 1.0f - b : b;
            const float warp = outside ? 1.0f - a : a;

            // Both draws are already spent, so locking a weight does not change the orbit rolled
            // below.
            if (! l.gK[0])
                m.globals.globalSignal = signal;
            if (! l.gK[1])
                m.globals.globalAlien = warp;

            auto& fx = m.masterFx;
            // The orbit is switched on in about 72 of 100 rolls; its rate falls in 3 to 7.
            fx.orbitOn = draw (diceState) < 0.72f;
            fx.orbitRate = 3 + scaledIndex (draw (diceState), 5);
            fx.orbitRadius = 0.28f + 0.48f * draw (diceState);
            return true; });
}

void BrasmoteAudioProcessor::randomizeSculpt()
{
    rollSeed (diceState);

    editModel (randomiserEditPushing, [this] (EngineState& m, Locks& l)
        {
            if (l.filter)
                return false;

            auto& fx = m.masterFx;
            fx.sculptOn = true;
            // A locked knob takes no draw, so the next knob gets the draw it would have had.
            if (! l.fK[0])
                fx.sculptCutoff = 0.25f + 0.68f * draw (diceState);
            if (! l.fK[1])
                fx.sculptReso = 0.14f + 0.52f * draw (diceState);
            if (! l.fK[2])
            {
                const float c = draw (diceState);
                const float x = draw (diceState);
                // c chooses the range and x the place in it: about 55% of rolls land in 0 to 0.28,
                // the rest in 0.3 to 0.92. With x = 0.5 that is 0.14 or 0.61.
                fx.sculptMorph = c < 0.55f ? 0.28f * x : 0.3f + 0.62f * x;
            }
            if (! l.fK[3])
                fx.sculptDrive = 0.05f + 0.35f * draw (diceState);
            return true; });
}

void BrasmoteAudioProcessor::makeBankVariation (int sourceBank, int destinationBank, float amount)
{
    if (! isValidBank (sourceBank) || ! isValidBank (destinationBank))
        return;

    const auto s = rollSeed (diceState);

    editModel (randomiserEdit, [=] (EngineState& m, Locks&)
        {
            // A copy, because source and destination may be the same bank and the generator must
            // not read what it is writing.
            const auto source = m.banks[(size_t) sourceBank];
            generateBankVariation (source, m.banks[(size_t) destinationBank], m.voices, activeCount (m), amount, s); });
}

void BrasmoteAudioProcessor::copyPatternBank (int sourceBank, int destinationBank)
{
    // Copying a bank onto itself is refused, so it leaves no undo step.
    if (! isValidBank (sourceBank) || ! isValidBank (destinationBank) || sourceBank == destinationBank)
        return;

    editModel (randomiserEdit, [=] (EngineState& m, Locks&)
        { m.banks[(size_t) destinationBank] = m.banks[(size_t) sourceBank]; });
}

void BrasmoteAudioProcessor::clearAllKnobLfos()
{
    editModel (randomiserEdit, [] (EngineState& m, Locks&)
        { resetKnobLfoTable (m.knobLfos); });
    requestKnobLfoReset();
}

void BrasmoteAudioProcessor::unlockAll()
{
    // Locks live in three places: the tempo lock in the globals, one flag in each voice, and the
    // Locks table. All are cleared in one edit, which asks for neither an undo step nor a modified
    // mark.
    editModel (editPlain, [] (EngineState& m, Locks& l)
        {
            m.globals.bpmLocked = false;
            l = Locks {};
            for (auto& v : m.voices)
                v.locked = false; });
}

} // namespace Brasmote
