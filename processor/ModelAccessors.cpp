/*
 * Reads and edits the engine model: getters return copies made inside readModel, and setters write
 * inside editModel, whose flags say how the edit is treated. Voice and bank getters clamp a bad
 * index, while the setters ignore it, so a wrong index never overwrites a neighbour. Voices, their
 * lanes in each bank and their knob LFOs are parallel tables, which addVoice and removeVoice must
 * keep in step. Playback, audition and reset calls bypass the model and leave a flag or a request.
 */
#include "BrasmoteAudioProcessor.h"

#include "engine/dsp/DspCommon.h"
#include "engine/generators/PatternGenerator.h"
#include "engine/generators/VoiceGenerator.h"
#include "engine/model/ChainMode.h"
#include "engine/model/VoiceFamilies.h"

#include <cmath>

namespace Brasmote
{

namespace
{
    bool isValidBank (int bank) noexcept { return juce::isPositiveAndBelow (bank, numBanks); }
    bool isValidVoice (int voice) noexcept { return juce::isPositiveAndBelow (voice, numVoices); }

    // Compares with tolerances so that rounding noise does not count as an edit: 120.005 BPM
    // against 120 is no change, 120.02 is. editPattern and bpmLocked are left out, so switching
    // the edited bank or the tempo lock alone reports no change.
    bool globalsDiffer (const GlobalParams& incoming, const GlobalParams& current) noexcept
    {
        const auto differs = [] (float a, float b, float tolerance)
        { return std::abs (a - b) > tolerance; };

        return differs (incoming.bpm, current.bpm, 0.01f)
               || differs (incoming.globalSignal, current.globalSignal, 0.001f)
               || differs (incoming.globalAlien, current.globalAlien, 0.001f)
               || differs (incoming.tightness, current.tightness, 0.001f)
               || differs (incoming.density, current.density, 0.001f)
               || differs (incoming.gravity, current.gravity, 0.001f)
               || incoming.speed != current.speed
               || incoming.keyRoot != current.keyRoot
               || incoming.scale != current.scale
               || incoming.keyLock != current.keyLock
               || incoming.chainMode != current.chainMode
               || incoming.activeVoiceCount != current.activeVoiceCount;
    }
} // namespace

//==============================================================================
GlobalParams BrasmoteAudioProcessor::getGlobalParams() const
{
    return readModel ([] (const EngineState& m, const Locks&)
        { return m.globals; });
}

VoiceParams BrasmoteAudioProcessor::getVoiceParams (int voice) const
{
    return readModel ([voice] (const EngineState& m, const Locks&)
        { return m.voices[(size_t) juce::jlimit (0, numVoices - 1, voice)]; });
}

Lane BrasmoteAudioProcessor::getLane (int bank, int voice) const
{
    return readModel ([bank, voice] (const EngineState& m, const Locks&)
        { return m.banks[(size_t) juce::jlimit (0, numBanks - 1, bank)].lanes[(size_t) juce::jlimit (0, numVoices - 1, voice)]; });
}

MasterFxParams BrasmoteAudioProcessor::getMasterFxParams() const
{
    return readModel ([] (const EngineState& m, const Locks&)
        { return m.masterFx; });
}

Locks BrasmoteAudioProcessor::getLocks() const
{
    return readModel ([] (const EngineState&, const Locks& l)
        { return l; });
}

KnobLfo BrasmoteAudioProcessor::getKnobLfo (int knobIndex) const
{
    // An index outside the table yields a default LFO instead of a clamped one, so a caller is not
    // shown another knob's settings.
    if (! juce::isPositiveAndBelow (knobIndex, numKnobLfos))
        return {};

    return readModel ([knobIndex] (const EngineState& m, const Locks&)
        { return m.knobLfos[(size_t) knobIndex]; });
}

int BrasmoteAudioProcessor::countEnabledKnobLfos() const
{
    return readModel ([] (const EngineState& m, const Locks&)
        {
            int count = 0;
            for (const auto& lfo : m.knobLfos)
                count += lfo.enabled ? 1 : 0;
            return count; });
}

int BrasmoteAudioProcessor::getActiveVoiceCount() const
{
    // Limited on reading as well, so a stored 0 is reported as 1.
    return readModel ([] (const EngineState& m, const Locks&)
        { return juce::jlimit (1, numVoices, m.globals.activeVoiceCount); });
}

EngineState BrasmoteAudioProcessor::getEngineState() const
{
    return readModel ([] (const EngineState& m, const Locks&)
        { return m; });
}

//==============================================================================
void BrasmoteAudioProcessor::setGlobalParams (const GlobalParams& g)
{
    // Every write is pushed (a drift change moves a host parameter), but only a compared field
    // makes the state modified.
    editModel (editDefault | editPushesUnchanged, [&g] (EngineState& m, Locks&)
        {
            // The comparison has to come before the assignment; afterwards it would compare g with
            // its own copy.
            const bool changed = globalsDiffer (g, m.globals);
            m.globals = g;
            // The copy can bring in out-of-range values, so the count and the bank index are
            // limited again from g.
            m.globals.activeVoiceCount = juce::jlimit (1, numVoices, g.activeVoiceCount);
            m.globals.editPattern = juce::jlimit (0, numBanks - 1, g.editPattern);
            return changed; });

    // In this chain mode the sequencer is sent to the edited bank on every call, even when nothing
    // changed.
    if (g.chainMode == ChainMode::lock)
        requestSequencerBank (juce::jlimit (0, numBanks - 1, g.editPattern));
}

void BrasmoteAudioProcessor::setVoiceParams (int voice, const VoiceParams& v)
{
    if (! isValidVoice (voice))
        return;

    editModel (editMarksModified, [&] (EngineState& m, Locks&)
        { m.voices[(size_t) voice] = v; });
}

void BrasmoteAudioProcessor::setStep (int bank, int voice, int step, const Step& s)
{
    if (! isValidBank (bank) || ! isValidVoice (voice) || ! juce::isPositiveAndBelow (step, numSteps))
        return;

    editModel (editMarksModified, [&] (EngineState& m, Locks&)
        { m.banks[(size_t) bank].lanes[(size_t) voice].steps[(size_t) step] = s; });
}

void BrasmoteAudioProcessor::setLaneLength (int bank, int voice, int length)
{
    if (! isValidBank (bank) || ! isValidVoice (voice))
        return;

    // The length stays within 1 and numSteps; steps beyond a shortened length keep their contents
    // for when it grows again.
    editModel (editMarksModified, [&] (EngineState& m, Locks&)
        { m.banks[(size_t) bank].lanes[(size_t) voice].length = juce::jlimit (1, numSteps, length); });
}

void BrasmoteAudioProcessor::setMasterFxParams (const MasterFxParams& fx)
{
    editModel (editDefault, [&fx] (EngineState& m, Locks&)
        { m.masterFx = fx; });
}

void BrasmoteAudioProcessor::setFxSlot (int slot, const FxSlot& s)
{
    if (! juce::isPositiveAndBelow (slot, numFxSlots))
        return;

    editModel (editMarksModified, [&] (EngineState& m, Locks&)
        { m.masterFx.slots[(size_t) slot] = s; });
}

void BrasmoteAudioProcessor::setLocks (const Locks& newLocks)
{
    // Locks are not part of the state's "modified" mark.
    editModel (editPlain, [&newLocks] (EngineState&, Locks& l)
        { l = newLocks; });
}

void BrasmoteAudioProcessor::setKnobLfo (int knobIndex, const KnobLfo& lfo)
{
    if (! juce::isPositiveAndBelow (knobIndex, numKnobLfos))
        return;

    editModel (editMarksModified, [&] (EngineState& m, Locks&)
        { m.knobLfos[(size_t) knobIndex] = lfo; });
}

//==============================================================================
int BrasmoteAudioProcessor::addVoice (int role, int voiceModel)
{
    return editModel (editPlain, [&] (EngineState& m, Locks&)
        {
            auto& g = m.globals;
            if (g.activeVoiceCount >= numVoices)
                return -1;

            // A new voice goes right after the last active one: with 3 active it gets index 3 and
            // the count becomes 4. A negative count is treated as 0.
            const int index = juce::jmax (0, g.activeVoiceCount);
            g.activeVoiceCount = index + 1;

            VoiceParams v;
            v.role = role;
            v.fxSend = role == VoiceFamily::mass ? 0.15f : 0.9f;

            // A fresh voice gets its own sound and a groove in every bank; the model asked for stays.
            Dsp::Lcg dice (diceState);
            diceState = dice.step();
            randomizeVoiceSound (v, diceState, 0.2f, 0.2f);
            // Set after the randomiser so that its choice cannot replace the requested model, and
            // limited to the models the role has.
            v.model = juce::jlimit (0, modelCountOf (role) - 1, voiceModel);
            m.voices[(size_t) index] = v;

            // Each lane's seed depends on its voice and bank: voice 2 in bank 3 adds 262 + 2991 =
            // 3253 to the dice state, so the banks start from different seeds.
            for (int b = 0; b < numBanks; ++b)
                generateLanePattern (m.banks[(size_t) b].lanes[(size_t) index],
                    role,
                    true,
                    (std::uint32_t) index * 131u + (std::uint32_t) b * 997u + diceState,
                    0.2f);
            return index; });
}

bool BrasmoteAudioProcessor::removeVoice (int voice)
{
    return editModel (editPlain, [voice] (EngineState& m, Locks&)
        {
            const int count = m.globals.activeVoiceCount;
            // The last remaining voice cannot be removed, and a voice outside the active range is
            // refused.
            if (count < 2 || voice < 0 || voice >= count)
                return false;

            const int last = juce::jmin (count, numVoices) - 1;
            // Later voices move down one place with their lanes and LFOs. Removing voice 1 of 4
            // copies 2 to 1 and 3 to 2, then leaves 3 active. Going upwards matters, since each
            // source must be read before it is overwritten.
            for (int j = voice; j < last; ++j)
            {
                m.voices[(size_t) j] = m.voices[(size_t) j + 1];
                for (auto& bank : m.banks)
                    bank.lanes[(size_t) j] = bank.lanes[(size_t) j + 1];
                for (int k = 0; k < knobsPerVoice; ++k)
                    m.knobLfos[(size_t) (knobsPerVoice * j + k)] = m.knobLfos[(size_t) (knobsPerVoice * (j + 1) + k)];
            }

            // The vacated place still holds the last voice's LFOs. addVoice does not reset them,
            // so without this the next added voice would inherit them.
            for (int k = 0; k < knobsPerVoice; ++k)
                m.knobLfos[(size_t) (knobsPerVoice * last + k)] = KnobLfo {};

            m.globals.activeVoiceCount = count - 1;
            return true; });
}

void BrasmoteAudioProcessor::setPlaying (bool play)
{
    runFlag.store (play);
    if (! play)
        requestSequencerReset();
}

void BrasmoteAudioProcessor::auditionVoice (int voice, float velocity)
{
    if (! isValidVoice (voice))
        return;

    // A velocity of 0 is raised to 0.1. A second call replaces a hit not yet taken instead of
    // queueing behind it.
    triggerSlots[(size_t) voice].exchange (juce::jlimit (0.1f, 1.0f, velocity));
}

void BrasmoteAudioProcessor::resetAllDsp()
{
    requestDspReset();
}

} // namespace Brasmote
