#pragma once

#include "engine/MidiMap.h"
#include "engine/model/EngineState.h"
#include "engine/model/Locks.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cstddef>

namespace Brasmote
{

/** The instrument state tree "BrasmoteStateV2" shared by host blobs and user preset files. */
namespace StateFormat
{
    inline const juce::Identifier rootType { "BrasmoteStateV2" };

    /** The largest state blob or preset file read: far above any real one, which is tens of kilobytes. */
    inline constexpr std::size_t maxDocumentBytes = 4 * 1024 * 1024;

    /** What a state tree carries besides the model. */
    struct Contents
    {
        EngineState state;
        Locks locks;
        bool hasLocks = false;
        MidiMap::Mappings mappings {};
        bool hasMidiMap = false;
        int presetIdx = 0;
    };

    juce::ValueTree writeStateTree (const EngineState& state, const Locks& locks, const MidiMap::Mappings& mappings, int presetIdx);

    /** Reads a tree into contents, whose state must start as the model it restores over (absent
        records keep their values). Every value is made safe for the engine: non-finite numbers take
        their defaults and selectors are limited to their tables. False, and nothing read, for another root. */
    bool readStateTree (const juce::ValueTree& tree, Contents& contents);

    juce::ValueTree writeKnobLfosState (const KnobLfoTable& table);
    void readKnobLfosState (const juce::ValueTree& tree, KnobLfoTable& table);

    juce::ValueTree writeMidiMapState (const MidiMap::Mappings& mappings);
    /** Packs the tree's valid mappings from slot 0; invalid ones take no slot. */
    MidiMap::Mappings readMidiMapState (const juce::ValueTree& tree);

    /** One lane's sixteen steps as "level,ratchet,probability,timing;" entries. */
    juce::String writeStepText (const Lane& lane);
    void readStepText (const juce::String& text, Lane& lane);

    /** Makes every integer selector and non-finite value of a state safe for the engine. */
    void sanitise (EngineState& state);
} // namespace StateFormat

} // namespace Brasmote
