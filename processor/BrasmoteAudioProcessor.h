#pragma once

#include "engine/HostParameters.h"
#include "engine/MidiMap.h"
#include "engine/UiMeterSnapshot.h"
#include "engine/dsp/FrameRenderer.h"
#include "engine/dsp/FxMemoryClear.h"
#include "engine/dsp/KnobLfoEngine.h"
#include "engine/dsp/MasterFxEngine.h"
#include "engine/dsp/StepSequencer.h"
#include "engine/dsp/VoiceEngine.h"
#include "engine/model/EngineState.h"
#include "engine/model/Locks.h"
#include "persistence/FactoryPresets.h"
#include "persistence/Favourites.h"
#include "persistence/MasterRecorder.h"
#include "persistence/UserPresets.h"
#include "update/UpdateService.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <type_traits>
#include <vector>

namespace Brasmote
{

class HostRestoreAnnouncer;

/** The instrument: one per plug-in instance. Owns the model behind its lock and every engine. */
class BrasmoteAudioProcessor : public juce::AudioProcessor
{
public:
    BrasmoteAudioProcessor();
    ~BrasmoteAudioProcessor() override;

    //==============================================================================
    // Framework answers
    const juce::String getName() const override { return "Bras Mote"; }
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 1.8; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    /** setStateInformation with its answer: false when the blob was refused and nothing changed. */
    bool restoreState (const void* data, int sizeInBytes);
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    // Host parameters
    juce::AudioProcessorValueTreeState& getParameterTree() noexcept { return params; }
    juce::AudioParameterFloat* getHostParameter (int index) const noexcept;
    /** Writes the host parameters' values into the model (message thread; the audio block pulls them itself). */
    void pullHostParameters();

    /** How a push reaches the host. An edit is the user's (or a MIDI mapping's) change and is
        reported as one; a restore (state, preset, undo, redo) is none of the host's edits. */
    enum class HostPush
    {
        quiet, // the parameters take the values, the host is not told
        edit, // value changes inside a gesture
        restore, // quiet, then announced (updateHostDisplay, or the format's HostRestoreAnnouncer); else as an edit
    };

    /** Pushes values a writer captured in its own lock hold, so a block pulling in between cannot
        revert them. Only the parameters whose value differs from the pushed one are set. */
    void pushHostParameterValues (const HostParameters::Values& values, HostPush how);

    /** Editor drags: from begin to end (they nest), each host parameter an edit moves gets one
        gesture, begun at its first change and ended with the drag. An edit outside a drag brackets
        each change in a gesture of its own. Message thread. */
    void beginEditGesture();
    void endEditGesture();
    /** Ends every open gesture, whatever the nesting (an editor closed in a drag). */
    void endAllEditGestures();

    /** Set by a wrapper that turns updateHostDisplay into a rescan of the parameter values
        (the CLAP layer): restores then set the parameters quietly and announce them. */
    void setRestoresAnnouncedToHost (bool announced) noexcept { restoresAnnounced = announced; }

    //==============================================================================
    // Model accessors (message thread)
    GlobalParams getGlobalParams() const;
    VoiceParams getVoiceParams (int voice) const;
    Lane getLane (int bank, int voice) const;
    MasterFxParams getMasterFxParams() const;
    Locks getLocks() const;
    KnobLfo getKnobLfo (int knobIndex) const;
    int countEnabledKnobLfos() const;
    int getActiveVoiceCount() const;
    EngineState getEngineState() const;

    void setGlobalParams (const GlobalParams& g);
    void setVoiceParams (int voice, const VoiceParams& v);
    void setStep (int bank, int voice, int step, const Step& s);
    void setLaneLength (int bank, int voice, int length);
    void setMasterFxParams (const MasterFxParams& m);
    void setFxSlot (int slot, const FxSlot& s);
    void setLocks (const Locks& l);
    void setKnobLfo (int knobIndex, const KnobLfo& l);

    int addVoice (int role, int model);
    bool removeVoice (int voice);
    void setPlaying (bool play);
    bool isPlaying() const noexcept { return runFlag.load(); }
    bool isHostSynced() const noexcept { return hostSynced.load(); }
    /** True while the last block played at a tempo the host gave. */
    bool isFollowingHostTempo() const noexcept { return followingHostTempo.load(); }
    void auditionVoice (int voice, float velocity);
    void resetAllDsp();

    //==============================================================================
    // The one edit path: every write to the model goes through editModel.
    enum EditFlags : unsigned
    {
        editPlain = 0,
        editUndoable = 1u << 0, // take an undo snapshot of the model before the edit, in the same hold
        editMarksModified = 1u << 1, // the edit makes the state "modified"
        editPushesParameters = 1u << 2, // push the host parameters the edit moved, as the user's edit
        editWithoutHostNotification = 1u << 3, // push them without notifying the host
        editPushesUnchanged = 1u << 4, // push the moved ones even when the edit reports no change (it may write fields the modified rule ignores)
        editClearsModified = 1u << 5, // the edit loads a preset: the state is no longer "modified"
        editRestoresParameters = 1u << 6, // push them as a restore, not as the user's edit
        editDefault = editMarksModified | editPushesParameters,
    };

    /** Runs edit (EngineState&, Locks&) under one hold of the model lock. An edit that returns bool
        reports whether it changed anything: false skips the modified mark and the parameter push.
        The undo snapshot and the host parameters are taken in the same hold, so a block pulling in
        between cannot revert the edit. Returns what the edit returns. */
    template <typename Edit>
    auto editModel (unsigned flags, Edit&& edit)
    {
        using Result = decltype (edit (model, locks));
        const bool undoable = (flags & editUndoable) != 0;
        if (undoable)
            makeUndoRoom();

        HostParameters::Values before, pushed;
        bool changed = true;
        if constexpr (std::is_void_v<Result>)
        {
            {
                const juce::SpinLock::ScopedLockType lock (modelLock);
                if (undoable)
                    takeUndoSnapshotInHold();
                before = HostParameters::capture (model);
                edit (model, locks);
                pushed = HostParameters::capture (model);
            }
            finishEdit (flags, changed, before, pushed);
        }
        else
        {
            Result result {};
            {
                const juce::SpinLock::ScopedLockType lock (modelLock);
                if (undoable)
                    takeUndoSnapshotInHold();
                before = HostParameters::capture (model);
                result = edit (model, locks);
                pushed = HostParameters::capture (model);
            }
            if constexpr (std::is_same_v<Result, bool>)
                changed = result;
            finishEdit (flags, changed, before, pushed);
            return result;
        }
    }

    /** Reads the model under the lock: read (const EngineState&, const Locks&) returns the answer. */
    template <typename Read>
    auto readModel (Read&& read) const
    {
        const juce::SpinLock::ScopedLockType lock (modelLock);
        return read (static_cast<const EngineState&> (model), static_cast<const Locks&> (locks));
    }

    bool isModified() const noexcept { return modified; }
    void setModified (bool shouldBeModified) noexcept { modified = shouldBeModified; }

    //==============================================================================
    // Undo history (message thread): whole-model snapshots taken by the generative operations
    void pushUndoSnapshot();
    bool undo();
    bool redo();
    bool canUndo() const;
    bool canRedo() const;

    //==============================================================================
    // Randomisers (message thread): each honours the Locks, the voices' locked flags and the
    // tempo lock, and takes one undo snapshot first
    void mutateAll();
    void randomizeVoice (int voice);
    void regeneratePatternBank (bool style);
    void regenerateLane (int bank, int voice, bool style);
    void randomizeFxRack();
    void randomizeFxSlot (int slot);
    void randomizeMasterLfo (int lfo);
    void randomizeMorph();
    void randomizeSculpt();
    void makeBankVariation (int sourceBank, int destinationBank, float amount);
    void copyPatternBank (int sourceBank, int destinationBank);
    void clearAllKnobLfos();
    void unlockAll();

    //==============================================================================
    // Requests to the audio thread, applied at the start of the next block
    void requestDspReset() noexcept { pendingDspReset.store (true); }
    void requestSequencerReset() noexcept { pendingSequencerReset.store (true); }
    void requestSequencerBank (int bank) noexcept { pendingBank.store (juce::jlimit (0, numBanks - 1, bank)); }
    void requestKnobLfoReset() noexcept { pendingKnobLfoReset.store (true); }

    //==============================================================================
    // Read-outs of the audio block (any thread, no lock)
    /** The meters, playheads and modulated values of the last block. */
    UiMeterSnapshot getUiMeterSnapshot() const noexcept { return publishedMeters.load(); }
    /** The tempo the last block played at, before the speed multiplier: the host's when it gives one
        above 20 BPM, else the model's (also returned before the first block). */
    float getPlayingBpm() const;
    /** The channels the recorder takes from an output buffer: channel 0 twice when it is mono, none without channels. */
    static int recorderChannels (const juce::AudioBuffer<float>& buffer, const float* (&channels)[2]) noexcept;

    double getCurrentSampleRate() const noexcept { return currentSampleRate; }
    const KnobLfoEngine& getKnobLfoEngine() const noexcept { return knobLfoEngine; }

    MidiMap& getMidiMap() noexcept { return midiMap; }

    xelto::UpdateService& getUpdateService() noexcept { return updateService; }

    //==============================================================================
    // Factory presets (message thread)
    const std::vector<FactoryPreset>& getFactoryPresets() const noexcept { return factoryPresets; }
    /** Makes factory preset index (clamped to the table) the live model; notifyHost tells the host
        of the new values as a restore, not as edits. */
    void loadFactoryPreset (int index, bool notifyHost);
    int getFactoryPresetIndex() const noexcept { return presetIdx.load(); }
    /** Replaces the four effects slots with a rack template's (index clamped); undoable. */
    void loadFxRackTemplate (int index);

    //==============================================================================
    // User presets and favourites (message thread)
    std::vector<UserPresets::Entry> listUserPresets() const;
    bool saveUserPreset (const juce::String& name);
    bool loadUserPreset (const juce::String& name);
    bool deleteUserPreset (const juce::String& name);
    /** Saves under the current user preset's name or a new mutation name; returns the name or empty. */
    juce::String saveCurrentAsUserPreset (bool addToFavourites);
    juce::String getCurrentPresetName() const;
    juce::String getCurrentPresetId() const;
    juce::String makeMutationName() const;
    bool isUserPresetActive() const noexcept { return userPresetActive.load(); }
    void loadFavorites();
    void saveFavorites();
    /** Adds or removes a favourites key; returns whether it is a favourite now. */
    bool toggleFavourite (const juce::String& key);
    bool isFavourite (const juce::String& key) const { return favourites.contains (key); }
    const Favourites& getFavourites() const noexcept { return favourites; }

    //==============================================================================
    // Loop export (message thread): each copies the records under the model lock, then writes
    // with private engines. While a host tempo plays, the loops take it.
    /** The loop of bars bars (limited to 1..8) in the temporary export folder; an empty File on failure. */
    juce::File exportMidiLoop (int bars);
    bool exportMidiLoopToFile (const juce::File& target, int bars);
    juce::File exportWavLoop (int bars);
    bool exportWavLoopToFile (const juce::File& target, int bars);
    /** "Brasmote_" + preset name + "_" + tempo + "bpm". */
    juce::String getExportBaseName() const;
    int getExportBars() const noexcept { return exportBars.load(); }
    void setExportBars (int bars) noexcept { exportBars.store (juce::jlimit (1, 8, bars)); }
    bool getExportUseChain() const noexcept { return exportUseChain.load(); }
    void setExportUseChain (bool useChain) noexcept { exportUseChain.store (useChain); }

    //==============================================================================
    // Master recorder (message thread; the audio block feeds it)
    bool startRecording();
    /** The full path of the take that was running, or empty. */
    juce::String stopRecording();
    bool isRecording() const noexcept { return recorder.isRecording(); }
    double getRecordedSeconds() const noexcept { return recorder.getRecordedSeconds(); }
    bool hasRecordingFailed() const noexcept { return recorder.hasTakeFailed(); }
    juce::File getLastRecordingFile() const { return recorder.getLastRecordingFile(); }
    juce::File getRecordingsFolder() const { return MasterRecorder::getRecordingsFolder(); }

private:
    friend class ProcessorTestAccess;

    void finishEdit (unsigned flags, bool changed, const HostParameters::Values& before, const HostParameters::Values& pushed)
    {
        if ((flags & editClearsModified) != 0)
            modified = false;
        else if (changed && (flags & editMarksModified) != 0)
            modified = true;

        if ((flags & editPushesParameters) != 0 && (changed || (flags & editPushesUnchanged) != 0))
        {
            // A restore sets every parameter that differs: the host may have moved one the
            // model has not taken yet.
            if (const auto how = hostPushFor (flags); how == HostPush::edit)
                pushMovedHostParameters (before, pushed, how);
            else
                pushHostParameterValues (pushed, how);
        }
    }

    static HostPush hostPushFor (unsigned flags) noexcept
    {
        if ((flags & editWithoutHostNotification) != 0)
            return HostPush::quiet;
        return (flags & editRestoresParameters) != 0 ? HostPush::restore : HostPush::edit;
    }

    using HostParameterMask = std::array<bool, HostParameters::count>;
    /** Pushes only the fields the edit moved: a parameter it left alone keeps what the host set. */
    void pushMovedHostParameters (const HostParameters::Values& before, const HostParameters::Values& after, HostPush how);
    /** Sets the parameters in only whose value differs, the way how says. */
    void setHostParameters (const HostParameters::Values& values, const HostParameterMask& only, HostPush how);
    /** The format's announcer when it can tell the host of a restore now, else nullptr. */
    HostRestoreAnnouncer* readyRestoreAnnouncer();
    /** Sets parameter i to normalised as the user's edit, inside a gesture. */
    void pushEditedHostParameter (int i, float normalised);
    /** A host parameter changed from outside (host, wrapper): on the message thread it goes into
        the model at once, for when no block runs to pull it. */
    void hostParameterChanged (int parameterIndex);

    struct HostValueListener : juce::AudioProcessorParameter::Listener
    {
        explicit HostValueListener (BrasmoteAudioProcessor& p) : owner (p) {}
        void parameterValueChanged (int parameterIndex, float) override { owner.hostParameterChanged (parameterIndex); }
        void parameterGestureChanged (int, bool) override {}
        BrasmoteAudioProcessor& owner;
    };

    /** Undo snapshots in two halves: room is made before the model lock is taken, so the hold
        itself never allocates; the snapshot is then taken inside the edit's hold. */
    void makeUndoRoom();
    void takeUndoSnapshotInHold() noexcept;
    /** The model lock is the processor's own: the edit path, the reads and the audio block take it. */
    juce::SpinLock& getModelLock() noexcept { return modelLock; }

    std::unique_ptr<juce::XmlElement> createStateXml();
    /** Restores a state tree; keepLockedTempo applies the tempo lock the way a user preset load does. */
    bool applyStateTree (const juce::ValueTree& tree, bool keepLockedTempo);
    juce::String getCurrentUserPresetName() const;
    /** Undo and redo: the newest entry of from becomes the model, the model goes onto to. */
    bool moveThroughHistory (std::vector<EngineState>& from, std::vector<EngineState>& to);

    //==============================================================================
    // Declared first so it is built right after the base and destroyed last.
    xelto::UpdateService updateService;
    juce::AudioProcessorValueTreeState params;
    std::array<juce::AudioParameterFloat*, HostParameters::count> hostParameters {};
    HostValueListener hostValueListener { *this };

    // Host pushes (message thread)
    bool restoresAnnounced = false;
    bool inHostStateLoad = false; // inside the host's setStateInformation
    bool pushingToHost = false; // our own notifying sets are not host changes
    int editGestureDepth = 0;
    std::array<bool, HostParameters::count> gestureOpen {};

    mutable juce::SpinLock modelLock;
    EngineState model;
    Locks locks;
    MidiMap midiMap;
    MasterRecorder recorder;

    double currentSampleRate = 48000.0;
    bool playableRate = true; // false while prepared at a rate the engine does not run at

    std::vector<FactoryPreset> factoryPresets;
    Favourites favourites;
    juce::String userPresetName;
    std::atomic<bool> userPresetActive { false };
    bool modified = false;
    std::atomic<int> presetIdx { 0 };

    static constexpr size_t maxUndoEntries = 32;
    std::vector<EngineState> undoStack, redoStack;

    std::atomic<int> exportBars { 4 };
    std::atomic<bool> exportUseChain { true };
    std::atomic<bool> runFlag { false };
    std::atomic<bool> hostSynced { false };
    std::atomic<bool> followingHostTempo { false };
    std::array<std::atomic<float>, numVoices> triggerSlots {};

    VoiceEngine voiceEngine;
    MasterFxEngine masterFxEngine;
    FxMemoryClear fxMemoryClear; // a panic's clearing of the rack's memory, spread over blocks
    StepSequencer sequencer;
    KnobLfoEngine knobLfoEngine;
    FrameRenderer frameRenderer;

    std::uint32_t diceState = 0x13572468u;

    std::vector<StepTriggerEvent> events;
    std::array<int, numVoices> noteOffCountdown {};

    std::atomic<bool> pendingDspReset { false };
    std::atomic<bool> pendingSequencerReset { false };
    std::atomic<int> pendingBank { -1 };
    std::atomic<bool> pendingKnobLfoReset { false };

    /** The records a block plays: the model's globals, voices and rack with the host's tempo, the
        knob LFOs and a panic's held slots applied. */
    struct PlayedRecords
    {
        GlobalParams globals;
        std::array<VoiceParams, numVoices> voices {};
        MasterFxParams masterFx;
    };

    // Audio-block state: audio thread only, sized before the first block
    EngineState blockModel; // the model as a block last took it, unmodulated
    PlayedRecords played;
    HostParameters::Values blockHostValues {};
    bool hostValuesWaiting = false; // the lock was busy when the block pulled them
    UiMeterSnapshot blockMeters;
    PublishedMeters publishedMeters;
    std::array<float, numVoices> voiceBlockPeaks {};
    juce::MidiBuffer midiOut;
    const juce::uint8* hostMidiStorage = nullptr; // the storage the host's MIDI buffer got from us last block
    std::atomic<float> playingBpm { 0.0f };

    void prepareAudioBlock();
    HostParameters::Values readHostParameterValues() const noexcept;
    void writeHostParameterValues (EngineState& m, const HostParameters::Values& values) const noexcept;
    void pullHostParametersInBlock() noexcept;
    void takeBlockModel() noexcept;
    void pushEvent (const StepTriggerEvent& event) noexcept;
    void applyMidiMap (const juce::MidiBuffer& midi, int numSamples, MidiMap::HandledNotes& handledNotes);
    void feedRecorder (const juce::AudioBuffer<float>& buffer, int numSamples) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrasmoteAudioProcessor)
};

} // namespace Brasmote
