#pragma once

#include "engine/dsp/MasterFxEngine.h"
#include "engine/model/EngineState.h"

#include <array>

namespace Brasmote
{

/** A panic's clearing of the effects rack's delay memory, a bounded part per block: at 96 kHz the
    rack holds about 5 MB, which zeroed at once takes longer than a small block lasts. Every other
    state of the chain is reset at once. A slot whose memory is not yet clear stays out of the
    chain, as if switched off, so it never plays what it held before the panic. Audio thread. */
class FxMemoryClear
{
public:
    /** Delay memory zeroed per frame of a block, in positions of both channels (8 KB): a block of
        512 at 44.1 or 48 kHz clears the whole rack at once, a block of 32 at 96 kHz a nineteenth. */
    static constexpr int positionsPerFrame = 1024;

    /** Resets the chain's states now and starts clearing every slot's memory from its start, over
        again when a clear was already under way. */
    void start (MasterFxEngine& fx) noexcept;

    /** Zeroes the next part of the memory for a block of numFrames frames, slot by slot in chain order. */
    void advance (MasterFxEngine& fx, int numFrames) noexcept;

    /** Switches the slots still being cleared off in a block's copy of the rack. */
    void holdClearingSlots (MasterFxParams& blockFx) const noexcept;

    /** Drops a clear under way, for when the whole memory was just zeroed at once (prepare, release). */
    void cancel() noexcept;

    bool isClearing() const noexcept;
    bool isClearing (int slot) const noexcept;

private:
    std::array<bool, numFxSlots> clearing {};
    std::array<int, numFxSlots> clearedTo {}; // positions from the start that are clear
};

} // namespace Brasmote
