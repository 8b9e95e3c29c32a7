#pragma once

#include "engine/model/EngineState.h"

#include <array>
#include <cstdint>

namespace Brasmote
{

/** A hit that falls beyond the block it was scheduled in. */
struct PendingHit
{
    bool active = false;
    int voice = 0;
    int delay = 0; // samples from the start of the next block
    float velocity = 0.7f;
    float pitchOffset = 0.0f;
};

/** Turns the pattern banks into trigger events, one block at a time, on its own clock or the host's. */
class StepSequencer
{
public:
    /** Room for ten voices of four-hit ratchets at double speed with tiny host blocks. */
    static constexpr int pendingCapacity = 128;

    using EmitFunction = void (*) (void* context, const StepTriggerEvent& event);

    /** Sample rate floor of 22050; rewinds to step 0 and clears the pending hits. */
    void prepareSequencer (double rate) noexcept;

    /** Rewinds to step 0 of bar 0 and clears the pending hits; the rate, bank, walk, run flag and seed stay. */
    void resetSequencer() noexcept;

    /** Emits this block's hits (offsets 0 .. numSamples - 1, unsorted) through emit (context, event).
        A stopped host drops the hits waiting beyond earlier blocks; a stopped internal clock keeps them. */
    void processSequencerBlock (int numSamples,
        const GlobalParams& globals,
        const std::array<PatternBank, numBanks>& banks,
        bool hostSynced,
        double hostPositionQuarterNotes,
        bool hostPlaying,
        EmitFunction emit,
        void* context) noexcept;

    /** Same, with any callable taking a StepTriggerEvent; nothing is copied or allocated. */
    template <typename Callback>
    void processSequencerBlock (int numSamples,
        const GlobalParams& globals,
        const std::array<PatternBank, numBanks>& banks,
        bool hostSynced,
        double hostPositionQuarterNotes,
        bool hostPlaying,
        Callback& callback) noexcept
    {
        processSequencerBlock (
            numSamples, globals, banks, hostSynced, hostPositionQuarterNotes, hostPlaying, [] (void* context, const StepTriggerEvent& event)
            { (*static_cast<Callback*> (context)) (event); },
            &callback);
    }

    /** Whether a block plays: the host's transport while synced to it, else the internal one. */
    bool runsWith (bool hostSynced, bool hostPlaying) const noexcept { return hostSynced ? hostPlaying : running; }

    int countPendingHits() const noexcept;
    void clearPendingHits() noexcept;

    //==============================================================================
    double sampleRate = 48000.0;
    bool running = true; // internal transport, overwritten from the processor's run flag
    double position = 0.0; // internal position in beats (four steps a beat)
    std::int64_t lastStep = -1;
    std::int64_t lastBar = -1;
    int currentBank = 0;
    int walkBank = 0;
    std::array<int, numVoices> stepPosition {};
    std::array<PendingHit, pendingCapacity> pending {};
    std::uint32_t seed = 0x51a7f31du;

private:
    float nextRandom() noexcept;
    int chooseBank (const GlobalParams& globals, std::int64_t stepIndex) noexcept;
    void emitOrQueue (int offset, int numSamples, const StepTriggerEvent& hit, EmitFunction emit, void* context) noexcept;
};

} // namespace Brasmote
