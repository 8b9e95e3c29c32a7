// The audio block: one host callback turned into timed hits, rendered audio, MIDI notes and meters.

#include "BrasmoteAudioProcessor.h"
#include "engine/dsp/FrameRenderer.h"
#include "engine/model/NoteTable.h"

#include <algorithm>
#include <cmath>

namespace Brasmote
{

namespace
{
    constexpr const auto& noteTable = voiceNoteTable;

    constexpr int midiOutChannel = 1;
    // The meters hold a block's peak and fall by this factor a block, master and voices alike.
    constexpr float meterFallPerBlock = 0.86f;
    constexpr int eventCapacity = FrameRenderer::maxHits;

    // A block sends at most one note-on per event, one note-off before each retrigger and one
    // note-off per voice as a note runs out; each message takes a 4-byte time, a 2-byte size and 3 bytes.
    constexpr size_t midiOutBytes = (size_t) (2 * eventCapacity + numVoices) * 9;

    /** The voice a note-on plays, or -1: the note table first, then 36 + voice for the active voices. */
    int voiceForNote (int note, int voices) noexcept
    {
        for (int i = 0; i < voices; ++i)
            if (noteTable[(size_t) i] == note)
                return i;

        if (note >= 36 && note <= 35 + voices)
            return note - 36;

        return -1;
    }

    juce::uint8 midiVelocity (float velocity) noexcept
    {
        return (juce::uint8) juce::jlimit (1, 127, (int) (velocity * 127.0f));
    }

    struct Transport
    {
        bool hostTempo = false;
        bool synced = false;
        double position = 0.0;
        bool playing = false;
    };

    /** Reads the host's tempo (taken above 20 BPM) and musical position; none in the standalone program. */
    Transport readTransport (juce::AudioPlayHead* playHead, GlobalParams& globals)
    {
        Transport t;
        if (playHead == nullptr)
            return t;

        const auto position = playHead->getPosition();
        if (! position.hasValue())
            return t;

        if (const auto bpm = position->getBpm(); bpm.hasValue() && *bpm > 20.0)
        {
            globals.bpm = (float) *bpm;
            t.hostTempo = true;
        }

        if (const auto ppq = position->getPpqPosition(); ppq.hasValue())
        {
            t.synced = true;
            t.position = *ppq;
            t.playing = position->getIsPlaying();
        }

        return t;
    }

    //==============================================================================

    /** The live block's share of each frame: the MIDI notes out and the meters of each hit. */
    struct LiveFrameListener
    {
        juce::MidiBuffer& out;
        std::array<int, numVoices>& noteOffCountdown;
        UiMeterSnapshot& meters;
        const std::array<VoiceParams, numVoices>& voices;
        int noteLength;

        void frameStarts (int frame)
        {
            for (size_t k = 0; k < (size_t) numVoices; ++k)
            {
                auto& countdown = noteOffCountdown[k];
                if (countdown > 0 && --countdown == 0)
                    out.addEvent (juce::MidiMessage::noteOff (midiOutChannel, noteTable[k], (juce::uint8) 0), frame);
            }
        }

        void hitStarted (const StepTriggerEvent& e, int frame)
        {
            const auto v = (size_t) e.voice;
            meters.hitVelocity[v] = e.velocity;
            meters.hitMaterial[v] = voices[v].material;

            if (noteOffCountdown[v] > 0)
                out.addEvent (juce::MidiMessage::noteOff (midiOutChannel, noteTable[v], (juce::uint8) 0), frame);
            out.addEvent (juce::MidiMessage::noteOn (midiOutChannel, noteTable[v], midiVelocity (e.velocity)), frame);
            noteOffCountdown[v] = noteLength;
        }
    };
} // namespace

//==============================================================================
void BrasmoteAudioProcessor::prepareAudioBlock()
{
    midiOut.ensureSize (midiOutBytes);
}

float BrasmoteAudioProcessor::getPlayingBpm() const
{
    const float bpm = playingBpm.load();
    return bpm > 0.0f ? bpm : getGlobalParams().bpm;
}

int BrasmoteAudioProcessor::recorderChannels (const juce::AudioBuffer<float>& buffer, const float* (&channels)[2]) noexcept
{
    const int count = buffer.getNumChannels();
    if (count <= 0)
        return 0;

    channels[0] = buffer.getReadPointer (0);
    channels[1] = buffer.getReadPointer (count > 1 ? 1 : 0);
    return 2;
}

void BrasmoteAudioProcessor::pushEvent (const StepTriggerEvent& event) noexcept
{
    // The buffer never grows on the audio thread: past its reserved room, events are dropped.
    if (events.size() < events.capacity())
        events.push_back (event);
}

void BrasmoteAudioProcessor::applyMidiMap (const juce::MidiBuffer& midi, int numSamples, MidiMap::HandledNotes& handledNotes)
{
    MidiMap::BlockContext context { model, modelLock, hostParameters, events, numSamples };
    midiMap.process (midi, context, handledNotes);
}

// The audio thread never waits for the model lock: while an edit holds it, a block plays the model
// as the last block took it, with this block's host parameter values.
void BrasmoteAudioProcessor::pullHostParametersInBlock() noexcept
{
    blockHostValues = readHostParameterValues();
    const juce::SpinLock::ScopedTryLockType lock (modelLock);
    hostValuesWaiting = ! lock.isLocked();
    if (lock.isLocked())
        writeHostParameterValues (model, blockHostValues);
}

void BrasmoteAudioProcessor::takeBlockModel() noexcept
{
    {
        const juce::SpinLock::ScopedTryLockType lock (modelLock);
        if (lock.isLocked())
        {
            if (hostValuesWaiting)
                writeHostParameterValues (model, blockHostValues);
            hostValuesWaiting = false;
            blockModel = model;
        }
    }

    if (hostValuesWaiting)
        writeHostParameterValues (blockModel, blockHostValues);

    played.globals = blockModel.globals;
    played.voices = blockModel.voices;
    played.masterFx = blockModel.masterFx;
}

void BrasmoteAudioProcessor::feedRecorder (const juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    const float* channels[2] {};
    if (recorderChannels (buffer, channels) == 0 || numSamples <= 0)
        return;

    recorder.feed (channels, numSamples);
}

//==============================================================================
void BrasmoteAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    buffer.clear();
    pullHostParametersInBlock();

    const int n = buffer.getNumSamples();
    if (n <= 0)
        return;
    if (! playableRate)
    {
        midi.clear();
        return;
    }

    events.clear();

    MidiMap::HandledNotes handledNotes;
    applyMidiMap (midi, n, handledNotes);

    if (pendingDspReset.exchange (false))
    {
        voiceEngine.allVoicesOff();
        fxMemoryClear.start (masterFxEngine);
        sequencer.resetSequencer();
        knobLfoEngine.resetKnobLfoEngine();
    }
    fxMemoryClear.advance (masterFxEngine, n);
    if (pendingSequencerReset.exchange (false))
        sequencer.resetSequencer();
    if (const int bank = pendingBank.exchange (-1); bank >= 0)
        sequencer.currentBank = juce::jlimit (0, numBanks - 1, bank);
    if (pendingKnobLfoReset.exchange (false))
        knobLfoEngine.resetKnobLfoEngine();

    takeBlockModel();
    auto& globals = played.globals;
    const int voices = juce::jlimit (1, numVoices, globals.activeVoiceCount);

    const auto transport = readTransport (getPlayHead(), globals);
    hostSynced.store (transport.synced);
    followingHostTempo.store (transport.hostTempo);
    sequencer.running = runFlag.load();
    playingBpm.store (globals.bpm);
    blockMeters.blockTempo = globals.bpm;

    knobLfoEngine.tickKnobLfos (blockModel.knobLfos, n, (double) globals.bpm, globals.speed);
    knobLfoEngine.applyKnobLfos (blockModel.knobLfos, globals, played.voices, played.masterFx);
    fxMemoryClear.holdClearingSlots (played.masterFx);

    for (int v = 0; v < voices; ++v)
    {
        auto& slot = triggerSlots[(size_t) v];
        if (slot.load (std::memory_order_relaxed) == 0.0f)
            continue; // a plain read: the exchange is a locked instruction, worth it only for a trigger

        const float velocity = slot.exchange (0.0f);
        if (velocity > 0.01f)
            pushEvent ({ v, 0, velocity, 0.0f });
    }

    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();
        if (! message.isNoteOn() || handledNotes.test ((size_t) message.getNoteNumber()))
            continue;

        const int voice = voiceForNote (message.getNoteNumber(), voices);
        if (voice >= 0)
            pushEvent ({ voice, juce::jlimit (0, n - 1, metadata.samplePosition), (float) message.getVelocity() / 127.0f, 0.0f });
    }

    // Outgoing notes go into storage sized for a whole block, so adding never allocates. Ours is
    // handed to the host by a swap; a host that passes the same buffer back brings it with it, and
    // that buffer is then filled in place.
    const bool fillHostBuffer = hostMidiStorage != nullptr && midi.data.begin() == hostMidiStorage;
    auto& out = fillHostBuffer ? midi : midiOut;
    midi.clear();
    out.clear();

    auto collect = [this] (const StepTriggerEvent& e)
    { pushEvent (e); };
    sequencer.processSequencerBlock (n, globals, blockModel.banks, transport.synced, transport.position, transport.playing, collect);

    const auto modulation = computeBlockModulation (masterFxEngine, played.masterFx, globals, n);
    const auto voiceGlobals = voiceGlobalsFor (globals, modulation);
    const FrameBlock frames { played.voices, voiceGlobals, played.masterFx, modulation, voices };
    const int noteLength = std::max (64, (int) std::lround (currentSampleRate * 0.035));
    LiveFrameListener listener { out, noteOffCountdown, blockMeters, played.voices, noteLength };
    voiceBlockPeaks.fill (0.0f);

    float* left = buffer.getNumChannels() > 0 ? buffer.getWritePointer (0) : nullptr;
    float* right = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : nullptr;
    frameRenderer.renderFrames (voiceEngine, masterFxEngine, frames, events.data(), (int) events.size(), left, right, n, voiceBlockPeaks, listener);

    if (! fillHostBuffer)
        midi.swapWith (midiOut);
    hostMidiStorage = midi.data.begin();

    feedRecorder (buffer, n);

    blockMeters.playingBank = sequencer.currentBank;
    for (size_t v = 0; v < (size_t) numVoices; ++v)
    {
        blockMeters.voiceMeter[v] = std::max (blockMeters.voiceMeter[v] * meterFallPerBlock, voiceBlockPeaks[v]);
        blockMeters.laneStep[v] = sequencer.stepPosition[v];
    }
    // The engine's own peak falls within milliseconds, so read at the end of a block it showed
    // little of a hit: the output's peak in the block, falling as the voice meters do, shows the level.
    const int channels = buffer.getNumChannels();
    const float peakL = channels > 0 ? buffer.getMagnitude (0, 0, n) : 0.0f;
    const float peakR = channels > 1 ? buffer.getMagnitude (1, 0, n) : peakL;
    blockMeters.masterPeakL = std::max (blockMeters.masterPeakL * meterFallPerBlock, peakL);
    blockMeters.masterPeakR = std::max (blockMeters.masterPeakR * meterFallPerBlock, peakR);
    blockMeters.cutoff = modulation.cutoff;
    blockMeters.morph = modulation.morph;
    blockMeters.signal = modulation.signal;
    blockMeters.warp = modulation.warp;
    blockMeters.tightness = modulation.tightness;
    blockMeters.lfoA = modulation.lfoA;
    blockMeters.lfoB = modulation.lfoB;
    blockMeters.sequencerRan = sequencer.runsWith (transport.synced, transport.playing) ? 1 : 0;
    blockMeters.hostSynced = transport.synced ? 1 : 0;
    blockMeters.tempoFromHost = transport.hostTempo ? 1 : 0;
    publishedMeters.publish (blockMeters);
}

} // namespace Brasmote
