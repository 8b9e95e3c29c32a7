#pragma once

#include "engine/dsp/VoiceSampleContext.h"
#include "engine/dsp/VoiceSlot.h"
#include "engine/model/EngineState.h"

#include <array>
#include <cstdint>

namespace Brasmote
{

constexpr int numVoiceSlots = 2 * numVoices;

/** Per-voice meter values that renderVoiceFrame decays and raises; the caller owns them. */
using VoiceMeters = std::array<float, numVoices>;

/** Turns trigger events into sound: twenty voice slots, two per voice, so a new hit of a voice
    never cuts the tail of its previous hit.

    Real-time safe: nothing here allocates, locks or does I/O. The engine is large (each slot
    holds a 16 KB string delay line), so keep it as a member or on the heap, not on the stack.
    Freshly constructed engines start from the same generator states, so two of them given the
    same triggers render identical samples. */
class VoiceEngine
{
public:
    VoiceEngine() = default;

    /** Sets the sample rate (at least 22050 Hz) and silences every slot. */
    void prepareVoices (double rate) noexcept;

    /** Silences every slot and clears its filters and resonators (a string's line is cleared by the
        next string hit itself); the next hit of each voice takes its first slot again. The
        generators keep running: they are never reset. */
    void allVoicesOff() noexcept;

    /** Starts a hit of voice 0..9 (anything else is ignored).
        @param velocity     the event's velocity, 0..1
        @param voiceParams  the voice's record from the block's model copy
        @param voiceGlobals the block's globals with globalSignal, globalAlien and tightness
                            replaced by the block's modulated signal, warp and tightness
        @param scatter      the block's stereo scatter (MasterFxParams::scatter)
        @param pitchOffset  the event's pitch offset in semitones */
    void triggerVoice (int voice,
        float velocity,
        const VoiceParams& voiceParams,
        const GlobalParams& voiceGlobals,
        float scatter,
        float pitchOffset) noexcept;

    /** Renders one frame of every sounding slot of the first activeVoiceCount voices into the
        effects-send pair and the direct pair (both overwritten). Slots of voices at or above the
        count are silenced. Mute and solo come from the voices' records; a muted voice keeps
        evolving so it still ends on time.
        The meters are decayed by 0.9965 every frame and raised to each audible voice's level;
        zero them at the start of a block to read that block's peak per voice. */
    void renderVoiceFrame (float& sendL,
        float& sendR,
        float& directL,
        float& directR,
        int activeVoiceCount,
        const std::array<VoiceParams, numVoices>& voiceParams,
        VoiceMeters& meters) noexcept;

    /** The most frames renderVoiceFrames renders in one call. */
    static constexpr int maxRunFrames = Dsp::maxVoiceRunSamples;

    /** The effects-send and direct pairs of a run of frames. */
    struct FrameRun
    {
        std::array<float, maxRunFrames> sendL {}, sendR {}, directL {}, directR {};
    };

    /** renderVoiceFrame for numFrames (1..maxRunFrames) frames in a row, with no hit starting in
        between: each slot renders its run in one go, and the frames are mixed as one by one. */
    void renderVoiceFrames (FrameRun& run,
        int numFrames,
        int activeVoiceCount,
        const std::array<VoiceParams, numVoices>& voiceParams,
        VoiceMeters& meters) noexcept;

    double getSampleRate() const noexcept { return sampleRate; }

    /** Read-only view of a slot (0..19; voice v owns 2v and 2v + 1), for inspection and tests. */
    const VoiceSlot& getSlot (int index) const noexcept { return slots[(std::size_t) index]; }

private:
    double sampleRate = 48000.0;
    std::array<VoiceSlot, numVoiceSlots> slots {};
    std::array<int, numVoices> nextSlot {};

    // Each slot's mono output over the current run, and how many of its frames it sounded.
    std::array<std::array<float, maxRunFrames>, numVoiceSlots> slotRun {};
    std::array<int, numVoiceSlots> slotRunLength {};
    std::array<std::array<float, maxRunFrames>, numVoices> meterRaise {}; // each voice's loudest slot per frame

    /** Mixes the slots' runs into the pairs and raises the meters, frame for frame as one frame at
        a time would. */
    void mixRun (FrameRun& run, int frames, bool soloInForce, const std::array<VoiceParams, numVoices>& voiceParams, VoiceMeters& meters) noexcept;
    std::uint32_t rngState = 0x9e3779b9u;
};

} // namespace Brasmote
