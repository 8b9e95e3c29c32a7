#include "BrasmoteAudioProcessor.h"

#include "engine/dsp/DspCommon.h"
#include "engine/generators/PatternGenerator.h"
#include "engine/generators/VoiceGenerator.h"
#include "engine/model/VoiceFamilies.h"

#include <cmath>

namespace Brasmote
{

namespace
{
    using ScopedModelLock = juce::SpinLock::ScopedLockType;

    bool isValidBank (int bank) noexcept { return juce::isPositiveAndBelow (bank, numBanks); }
    bool isValidVoice (int voice) noexcept { return juce::isPositiveAndBelow (voice, numVoices); }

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
    const ScopedModelLock lock (modelLock);
    return model.globals;
}

VoiceParams BrasmoteAudioProcessor::getVoiceParams (int voice) const
{
    const ScopedModelLock lock (modelLock);
    return model.voices[(size_t) juce::jlimit (0, numVoices - 1, voice)];
}

Lane BrasmoteAudioProcessor::getLane (int bank, int voice) const
{
    const ScopedModelLock lock (modelLock);
    return model.banks[(size_t) juce::jlimit (0, numBanks - 1, bank)].lanes[(size_t) juce::jlimit (0, numVoices - 1, voice)];
}

MasterFxParams BrasmoteAudioProcessor::getMasterFxParams() const
{
    const ScopedModelLock lock (modelLock);
    return model.masterFx;
}

Locks BrasmoteAudioProcessor::getLocks() const
{
    const ScopedModelLock lock (modelLock);
    return locks;
}

KnobLfo BrasmoteAudioProcessor::getKnobLfo (int knobIndex) const
{
    if (! juce::isPositiveAndBelow (knobIndex, numKnobLfos))
        return {};

    const ScopedModelLock lock (modelLock);
    return model.knobLfos[(size_t) knobIndex];
}

int BrasmoteAudioProcessor::countEnabledKnobLfos() const
{
    const ScopedModelLock lock (modelLock);
    int count = 0;
    for (const auto& lfo : model.knobLfos)
        count += lfo.enabled ? 1 : 0;
    return count;
}

int BrasmoteAudioProcessor::getActiveVoiceCount() const
{
    const ScopedModelLock lock (modelLock);
    return juce::jlimit (1, numVoices, model.globals.activeVoiceCount);
}

EngineState BrasmoteAudioProcessor::getEngineState() const
{
    const ScopedModelLock lock (modelLock);
    return model;
}

//==============================================================================
void BrasmoteAudioProcessor::setGlobalParams (const GlobalParams& g)
{
    bool changed = false;
    HostParameters::Values pushed;
    {
        const ScopedModelLock lock (modelLock);
        changed = globalsDiffer (g, model.globals);
        model.globals = g;
        model.globals.activeVoiceCount = juce::jlimit (1, numVoices, g.activeVoiceCount);
        model.globals.editPattern = juce::jlimit (0, numBanks - 1, g.editPattern);
        pushed = HostParameters::capture (model);
    }

    if (changed)
        modified = true;

    if (g.chainMode == 0)
        requestSequencerBank (juce::jlimit (0, numBanks - 1, g.editPattern));

    pushHostParameterValues (pushed, true);
}

void BrasmoteAudioProcessor::setVoiceParams (int voice, const VoiceParams& v)
{
    if (! isValidVoice (voice))
        return;

    {
        const ScopedModelLock lock (modelLock);
        model.voices[(size_t) voice] = v;
    }
    modified = true;
}

void BrasmoteAudioProcessor::setStep (int bank, int voice, int step, const Step& s)
{
    if (! isValidBank (bank) || ! isValidVoice (voice) || ! juce::isPositiveAndBelow (step, numSteps))
        return;

    {
        const ScopedModelLock lock (modelLock);
        model.banks[(size_t) bank].lanes[(size_t) voice].steps[(size_t) step] = s;
    }
    modified = true;
}

void BrasmoteAudioProcessor::setLaneLength (int bank, int voice, int length)
{
    if (! isValidBank (bank) || ! isValidVoice (voice))
        return;

    {
        const ScopedModelLock lock (modelLock);
        model.banks[(size_t) bank].lanes[(size_t) voice].length = juce::jlimit (1, numSteps, length);
    }
    modified = true;
}

void BrasmoteAudioProcessor::setMasterFxParams (const MasterFxParams& m)
{
    HostParameters::Values pushed;
    {
        const ScopedModelLock lock (modelLock);
        model.masterFx = m;
        pushed = HostParameters::capture (model);
    }
    modified = true;
    pushHostParameterValues (pushed, true);
}

void BrasmoteAudioProcessor::setFxSlot (int slot, const FxSlot& s)
{
    if (! juce::isPositiveAndBelow (slot, numFxSlots))
        return;

    {
        const ScopedModelLock lock (modelLock);
        model.masterFx.slots[(size_t) slot] = s;
    }
    modified = true;
}

void BrasmoteAudioProcessor::setLocks (const Locks& l)
{
    const ScopedModelLock lock (modelLock);
    locks = l;
}

void BrasmoteAudioProcessor::setKnobLfo (int knobIndex, const KnobLfo& l)
{
    if (! juce::isPositiveAndBelow (knobIndex, numKnobLfos))
        return;

    {
        const ScopedModelLock lock (modelLock);
        model.knobLfos[(size_t) knobIndex] = l;
    }
    modified = true;
}

//==============================================================================
int BrasmoteAudioProcessor::addVoice (int role, int voiceModel)
{
    const ScopedModelLock lock (modelLock);
    auto& g = model.globals;
    if (g.activeVoiceCount >= numVoices)
        return -1;

    const int index = juce::jmax (0, g.activeVoiceCount);
    g.activeVoiceCount = index + 1;

    VoiceParams v;
    v.role = role;
    v.fxSend = role == 0 ? 0.15f : 0.9f;

    // A fresh voice gets its own sound and a groove in every bank; the model asked for stays.
    Dsp::Lcg dice (diceState);
    diceState = dice.step();
    randomizeVoiceSound (v, diceState, 0.2f, 0.2f);
    v.model = juce::jlimit (0, modelCountOf (role) - 1, voiceModel);
    model.voices[(size_t) index] = v;

    for (int b = 0; b < numBanks; ++b)
        generateLanePattern (model.banks[(size_t) b].lanes[(size_t) index],
            role,
            true,
            (std::uint32_t) index * 131u + (std::uint32_t) b * 997u + diceState,
            0.2f);
    return index;
}

bool BrasmoteAudioProcessor::removeVoice (int voice)
{
    const ScopedModelLock lock (modelLock);
    const int count = model.globals.activeVoiceCount;
    if (count < 2 || voice < 0 || voice >= count)
        return false;

    const int last = juce::jmin (count, numVoices) - 1;
    for (int j = voice; j < last; ++j)
    {
        model.voices[(size_t) j] = model.voices[(size_t) j + 1];
        for (auto& bank : model.banks)
            bank.lanes[(size_t) j] = bank.lanes[(size_t) j + 1];
        for (int k = 0; k < knobsPerVoice; ++k)
            model.knobLfos[(size_t) (knobsPerVoice * j + k)] = model.knobLfos[(size_t) (knobsPerVoice * (j + 1) + k)];
    }

    for (int k = 0; k < knobsPerVoice; ++k)
        model.knobLfos[(size_t) (knobsPerVoice * last + k)] = KnobLfo {};

    model.globals.activeVoiceCount = count - 1;
    return true;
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

    triggerSlots[(size_t) voice].exchange (juce::jlimit (0.1f, 1.0f, velocity));
}

void BrasmoteAudioProcessor::resetAllDsp()
{
    requestDspReset();
}

} // namespace Brasmote
