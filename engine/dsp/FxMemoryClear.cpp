/*
 * Spreads the zeroing of the slots' delay lines over several blocks. A start marks every slot,
 * each advance spends one budget across the marked slots in turn, and clearedTo carries the
 * progress between calls.
 */
#include "engine/dsp/FxMemoryClear.h"

#include "engine/dsp/FxSlotProcessor.h"

#include <algorithm>

namespace Brasmote
{

namespace
{
    int memoryLength (const FxSlotState& slot) noexcept
    {
        // Must match the length clearFxSlotMemory limits itself to, or a slot might never count as
        // finished.
        return (int) std::min (slot.bufferL.size(), slot.bufferR.size());
    }
} // namespace

void FxMemoryClear::start (MasterFxEngine& fx) noexcept
{
    fx.resetMasterFxStates();
    clearing.fill (true);
    clearedTo.fill (0);
}

void FxMemoryClear::advance (MasterFxEngine& fx, int numFrames) noexcept
{
    int budget = std::max (numFrames, 0) * positionsPerFrame;

    for (size_t i = 0; i < clearing.size() && budget > 0; ++i)
    {
        if (! clearing[i])
            continue;

        auto& slot = fx.slots[i];
        const int from = clearedTo[i];
        clearedTo[i] = clearFxSlotMemory (slot, from, budget);
        // Only positions really zeroed are charged: 32 frames give 32768, so a slot of 8192 leaves
        // 24576 for the next.
        budget -= clearedTo[i] - from;
        // Empty buffers give 0 < 0, which unmarks the slot at once.
        clearing[i] = clearedTo[i] < memoryLength (slot);
    }
}

void FxMemoryClear::holdClearingSlots (MasterFxParams& blockFx) const noexcept
{
    for (size_t i = 0; i < clearing.size(); ++i)
        if (clearing[i])
            blockFx.slots[i].enabled = false;
}

void FxMemoryClear::cancel() noexcept
{
    clearing.fill (false);
}

bool FxMemoryClear::isClearing() const noexcept
{
    return std::any_of (clearing.begin(), clearing.end(), [] (bool c)
        { return c; });
}

bool FxMemoryClear::isClearing (int slot) const noexcept
{
    return slot >= 0 && slot < numFxSlots && clearing[(size_t) slot];
}

} // namespace Brasmote
