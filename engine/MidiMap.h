#pragma once

#include "engine/HostParameters.h"
#include "engine/model/EngineState.h"
#include "engine/model/MidiActionBits.h"
#include "engine/model/MidiTargetKind.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <vector>

namespace Brasmote
{

/** A learnable control: a MidiTargetKind (none = 0) and its index. */
struct MidiTarget
{
    int kind = 0;
    int sub = 0;

    bool operator== (const MidiTarget& other) const noexcept { return kind == other.kind && sub == other.sub; }
    bool operator!= (const MidiTarget& other) const noexcept { return ! operator== (other); }
};

static_assert (sizeof (MidiTarget) == 8, "MidiTarget changed: compare the new field in its operator== and update the size");

/** One assignment of a MIDI source to a target. */
struct MidiMapping
{
    enum SourceKind
    {
        controller = 0,
        note = 1,
        pitchWheel = 2
    };

    bool used = false;
    int srcKind = 0;
    int ch = 0;
    int num = 0;
    bool inv = false;
    int tKind = 0;
    int tSub = 0;
    int lastValue = -1;
    std::uint32_t lastEdgeTime = 0;
};

/** The MIDI-learn table and the learn state. The audio thread only try-locks it. */
class MidiMap
{
public:
    static constexpr int numMappings = 192;
    static constexpr int numVoiceMasks = VoiceActionMask::count;
    static constexpr int modelChangedBit = MidiActionBit::modelChanged;

    using Mappings = std::array<MidiMapping, numMappings>;
    using HandledNotes = std::bitset<128>;

    /** What one block lends the map: the live model behind its lock, the host parameters and the event buffer. */
    struct BlockContext
    {
        EngineState& model;
        juce::SpinLock& modelLock;
        const std::array<juce::AudioParameterFloat*, HostParameters::count>& parameters;
        std::vector<StepTriggerEvent>& events;
        int blockLength = 0;
    };

    enum class KindClass
    {
        none,
        continuous,
        trigger,
        action
    };

    static KindClass classOf (int kind) noexcept;
    static bool isContinuousKind (int kind) noexcept { return classOf (kind) == KindClass::continuous; }

    //==============================================================================
    // Audio thread
    void process (const juce::MidiBuffer& midi, BlockContext& context, HandledNotes& handled);
    void process (const juce::MidiBuffer& midi, BlockContext& context, HandledNotes& handled, std::uint32_t nowMs);

    static void triggerTarget (BlockContext& context, int voice, int samplePosition, float velocity) noexcept;
    void applyContinuousTarget (BlockContext& context, const MidiTarget& target, float v) noexcept;
    void postActionTarget (const MidiTarget& target) noexcept;

    //==============================================================================
    // Message thread
    void clearAllMidiMappings();
    void removeMidiMappings (const MidiTarget& target);
    /** Arms a learn of the target and enters map mode; a kind of 0 only selects. */
    void armLearn (const MidiTarget& target);
    /** Clicking the armed target again: the learn is disarmed, the selection stays. */
    void disarmLearn();
    void leaveMapMode();
    /** A click on a target in map mode: disarms when it is the armed target, else selects and arms it. */
    void toggleLearn (const MidiTarget& target);
    /** Flips the invert flag of every entry of the target. */
    void invertMidiMappings (const MidiTarget& target);
    /** The target's first used entry, copied under the lock; false when it has none. */
    bool findMapping (const MidiTarget& target, MidiMapping& found) const;
    int countUsedMappings() const;

    /** Map mode is the message thread's alone: written and read there without the lock. */
    void setMapMode (bool on) noexcept { mapMode = on; }
    bool isMapMode() const noexcept { return mapMode; }
    bool isLearnArmed() const;
    MidiTarget getLearnTarget() const;
    MidiTarget getSelectedTarget() const;
    void setSelectedTarget (const MidiTarget& target);

    Mappings getMappings() const;
    /** Replaces the whole table (state restore); entries with unknown sources or targets are dropped. */
    void setMappings (const Mappings& newMappings);
    static bool isValidMapping (const MidiMapping& m) noexcept;

    void setSelectedVoice (int voice) noexcept { selectedVoice.store (juce::jlimit (0, numVoices - 1, voice), std::memory_order_relaxed); }
    int getSelectedVoice() const noexcept { return selectedVoice.load (std::memory_order_relaxed); }

    std::uint64_t takePendingActionMask() noexcept { return pendingActionMask.exchange (0); }
    std::uint32_t takePendingVoiceActionMask (int mask) noexcept;
    int getChangeCounter() const noexcept { return changeCounter.load(); }

    juce::SpinLock& getLock() noexcept { return lock; }

private:
    struct Source
    {
        int srcKind;
        int num;
        int channel;
        int value;
        float u;
        int samplePosition;
    };

    static bool classify (const juce::MidiMessage& message, int samplePosition, Source& source) noexcept;
    void learn (const Source& source, BlockContext& context, HandledNotes& handled, std::uint32_t nowMs);
    void apply (const Source& source, BlockContext& context, HandledNotes& handled, std::uint32_t nowMs);
    static bool writeContinuous (EngineState& model, const MidiTarget& target, float v, int sel, int& parameterIndex) noexcept;

    mutable juce::SpinLock lock;
    Mappings mappings {};
    MidiTarget selectedTarget;
    MidiTarget learnTarget;
    bool mapMode = false;
    bool learnArmed = false;
    std::atomic<int> selectedVoice { 0 };
    std::atomic<std::uint64_t> pendingActionMask { 0 };
    std::array<std::atomic<std::uint32_t>, numVoiceMasks> pendingVoiceActionMasks {};
    std::atomic<int> changeCounter { 0 };
};

} // namespace Brasmote
