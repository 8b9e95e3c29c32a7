#pragma once

#include "engine/dsp/MasterFxEngine.h"
#include "engine/dsp/VoiceEngine.h"
#include "engine/model/EngineState.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace Brasmote
{

/** What one block of frames plays with: the block's records and its master modulation. */
struct FrameBlock
{
    const std::array<VoiceParams, numVoices>& voices;
    const GlobalParams& voiceGlobals; // see voiceGlobalsFor
    const MasterFxParams& masterFx;
    const MasterModulation& modulation;
    int activeVoices;
};

/** Advances the orbit and master LFOs by one block and returns the block's modulation. */
MasterModulation computeBlockModulation (MasterFxEngine& engine, const MasterFxParams& fx, const GlobalParams& globals, int numFrames) noexcept;

/** The block's globals as the voices hear them: signal, warp and tightness from the modulation. */
GlobalParams voiceGlobalsFor (const GlobalParams& globals, const MasterModulation& modulation) noexcept;

/** The frame loop that the live audio block and the loop export share, so both turn the same hits
    into the same samples: per frame the due hits start, the voices render and the master chain
    makes the output frame.

    Hits start in the order of their offsets and, at equal offsets, in the order they arrived. The
    voice engine draws its humanisation from one generator in trigger order, so that order is part
    of the sound. Ordering takes no allocation: a fixed table of keys is sorted in place. */
class FrameRenderer
{
public:
    /** Hits a block can hold; further ones are never played. */
    static constexpr int maxHits = 2048;

    /** Sees nothing: for a render without MIDI output or hit meters. */
    struct NoListener
    {
        void frameStarts (int) noexcept {}
        void hitStarted (const StepTriggerEvent&, int) noexcept {}
    };

    /** Renders numFrames frames into left and right (either may be null). Hits of voices at or
        beyond block.activeVoices are skipped; a hit due before frame 0 starts at frame 0, one due
        at or after numFrames never starts. The listener hears frameStarts (frame) before the frame's
        hits start and hitStarted (hit, frame) after each one. */
    template <typename Listener>
    void renderFrames (VoiceEngine& voiceEngine,
        MasterFxEngine& masterFx,
        const FrameBlock& block,
        const StepTriggerEvent* hits,
        int numHits,
        float* left,
        float* right,
        int numFrames,
        VoiceMeters& meters,
        Listener& listener) noexcept
    {
        orderHits (hits, numHits);
        int next = 0;

        for (int frame = 0; frame < numFrames;)
        {
            listener.frameStarts (frame);
            next = startDueHits (voiceEngine, block, hits, next, frame, listener);

            // The voices and then the master chain render a run of frames up to the next hit in one go;
            // the chain writes its output over the run's send pair.
            const int runEnd = std::min ({ numFrames, frame + VoiceEngine::maxRunFrames, nextHitFrame (hits, next, numFrames) });
            const int runLength = runEnd - frame;
            voiceEngine.renderVoiceFrames (run, runLength, block.activeVoices, block.voices, meters);
            masterFx.processMasterBlock (run.sendL.data(), run.sendR.data(), run.directL.data(), run.directR.data(), run.sendL.data(), run.sendR.data(), runLength, block.masterFx, block.voiceGlobals, &block.modulation);

            for (int i = 0; frame < runEnd; ++frame, ++i)
            {
                if (i > 0)
                    listener.frameStarts (frame);

                const auto k = (size_t) i;
                if (left != nullptr)
                    left[frame] = run.sendL[k];
                if (right != nullptr)
                    right[frame] = run.sendR[k];
            }
        }
    }

private:
    /** Starts the ordered hits from next on that are due at frame; returns the first one left. */
    template <typename Listener>
    int startDueHits (VoiceEngine& voiceEngine, const FrameBlock& block, const StepTriggerEvent* hits, int next, int frame, Listener& listener) noexcept
    {
        for (; next < numOrdered && hits[orderedIndex (next)].sampleOffset <= frame; ++next)
        {
            const auto& hit = hits[orderedIndex (next)];
            if (hit.voice < 0 || hit.voice >= block.activeVoices)
                continue;

            voiceEngine.triggerVoice (hit.voice, hit.velocity, block.voices[(size_t) hit.voice], block.voiceGlobals, block.masterFx.scatter, hit.pitchOffset);
            listener.hitStarted (hit, frame);
        }

        return next;
    }

    /** The frame the next ordered hit is due at, or numFrames when none is left. */
    int nextHitFrame (const StepTriggerEvent* hits, int next, int numFrames) const noexcept
    {
        return next < numOrdered ? std::min (hits[orderedIndex (next)].sampleOffset, numFrames) : numFrames;
    }

    /** Fills the key table with the first maxHits hits by offset, then arrival. */
    void orderHits (const StepTriggerEvent* hits, int numHits) noexcept;

    int orderedIndex (int position) const noexcept { return (int) (order[(size_t) position] & 0xffffffffu); }

    // Offset in the high half (shifted so that signed order is unsigned order), arrival in the low
    // half: no two keys are equal, so the sort's result does not depend on the sort.
    std::array<std::uint64_t, maxHits> order {};
    int numOrdered = 0;
    VoiceEngine::FrameRun run;
};

} // namespace Brasmote
