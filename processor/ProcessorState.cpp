#include "parsing/XmlReader.h"
#include "persistence/StateFormat.h"
#include "processor/BrasmoteAudioProcessor.h"

namespace Brasmote
{

std::unique_ptr<juce::XmlElement> BrasmoteAudioProcessor::createStateXml()
{
    pullHostParameters();

    const auto [state, lockCopy] = readModel ([] (const EngineState& m, const Locks& l)
        { return std::make_pair (m, l); });

    const auto tree = StateFormat::writeStateTree (state, lockCopy, midiMap.getMappings(), presetIdx.load());
    return tree.createXml();
}

bool BrasmoteAudioProcessor::applyStateTree (const juce::ValueTree& tree, bool keepLockedTempo)
{
    // The new state is built in a copy so the audio thread never waits for a parse, and the host
    // parameters are pushed before the commit so a block pulling in between cannot revert it.
    StateFormat::Contents contents;
    readModel ([&contents] (const EngineState& m, const Locks& l)
        {
            contents.state = m;
            contents.locks = l; });
    const float currentBpm = contents.state.globals.bpm;
    const bool tempoLocked = contents.state.globals.bpmLocked;

    if (! StateFormat::readStateTree (tree, contents))
        return false;

    if (keepLockedTempo && tempoLocked)
    {
        contents.state.globals.bpm = currentBpm;
        contents.state.globals.bpmLocked = true;
    }

    presetIdx.store (contents.presetIdx);
    pushHostParameterValues (HostParameters::capture (contents.state), HostPush::restore);

    editModel (editPlain, [this, &contents] (EngineState& m, Locks& l)
        {
            m = contents.state;
            if (contents.hasLocks)
                l = contents.locks;
            userPresetName.clear(); });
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
    const juce::ScopedValueSetter<bool> hostLoad (inHostStateLoad, true);
    restoreState (data, sizeInBytes);
}

bool BrasmoteAudioProcessor::restoreState (const void* data, int sizeInBytes)
{
    // A hostile or damaged blob is refused by the reader of untrusted XML and changes nothing.
    if (sizeInBytes <= 0)
        return false;

    const auto xml = xelto::XmlReader::parseBinaryBlock (data, (std::size_t) sizeInBytes, StateFormat::maxDocumentBytes);
    return xml != nullptr && applyStateTree (juce::ValueTree::fromXml (*xml), false);
}

} // namespace Brasmote
