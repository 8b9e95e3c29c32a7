#include "persistence/StateFormat.h"
#include "persistence/XmlGuard.h"
#include "processor/BrasmoteAudioProcessor.h"

namespace Brasmote
{

std::unique_ptr<juce::XmlElement> BrasmoteAudioProcessor::createStateXml()
{
    pullHostParameters();

    EngineState state;
    Locks lockCopy;
    {
        const juce::SpinLock::ScopedLockType lock (modelLock);
        state = model;
        lockCopy = locks;
    }

    const auto tree = StateFormat::writeStateTree (state, lockCopy, midiMap.getMappings(), presetIdx.load());
    return tree.createXml();
}

bool BrasmoteAudioProcessor::applyStateTree (const juce::ValueTree& tree, bool keepLockedTempo)
{
    // The new state is built in a copy so the audio thread never waits for a parse, and the host
    // parameters are pushed before the commit so a block pulling in between cannot revert it.
    StateFormat::Contents contents;
    float currentBpm = 0.0f;
    bool tempoLocked = false;
    {
        const juce::SpinLock::ScopedLockType lock (modelLock);
        contents.state = model;
        contents.locks = locks;
        currentBpm = model.globals.bpm;
        tempoLocked = model.globals.bpmLocked;
    }

    if (! StateFormat::readStateTree (tree, contents))
        return false;

    if (keepLockedTempo && tempoLocked)
    {
        contents.state.globals.bpm = currentBpm;
        contents.state.globals.bpmLocked = true;
    }

    presetIdx.store (contents.presetIdx);
    pushHostParameterValues (HostParameters::capture (contents.state), true);

    {
        const juce::SpinLock::ScopedLockType lock (modelLock);
        model = contents.state;
        if (contents.hasLocks)
            locks = contents.locks;
        userPresetName.clear();
    }
    userPresetActive.store (false);

    if (contents.hasMidiMap)
        midiMap.setMappings (contents.mappings);

    return true;
}

void BrasmoteAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (auto xml = createStateXml())
        copyXmlToBinary (*xml, destData);
}

void BrasmoteAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // A hostile or damaged blob must not reach the recursive XML parser: it changes nothing.
    if (! XmlGuard::isAcceptableStateBlob (data, sizeInBytes))
        return;

    if (auto xml = getXmlFromBinary (data, sizeInBytes))
        applyStateTree (juce::ValueTree::fromXml (*xml), false);
}

} // namespace Brasmote
