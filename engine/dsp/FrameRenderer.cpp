/*
 * Prepares a block for the frame loop: modulation first, then the voices' globals derived from it,
 * and the hits sorted through integer keys while the hit array stays untouched.
 */
#include "FrameRenderer.h"

#include "MasterModulator.h"

#include <algorithm>

namespace Brasmote
{

MasterModulation computeBlockModulation (MasterFxEngine& engine, const MasterFxParams& fx, const GlobalParams& globals, int numFrames) noexcept
{
    return computeMasterModulation (engine.modulation, fx, globals, numFrames, engine.sampleRate);
}

GlobalParams voiceGlobalsFor (const GlobalParams& globals, const MasterModulation& modulation) noexcept
{
    auto voiceGlobals = globals;
    voiceGlobals.globalSignal = modulation.signal;
    voiceGlobals.globalAlien = modulation.warp;
    voiceGlobals.tightness = modulation.tightness;
    return voiceGlobals;
}

void FrameRenderer::orderHits (const StepTriggerEvent* hits, int numHits) noexcept
{
    // The cut is by arrival, before sorting, so an early offset does not save a late arrival.
    numOrdered = hits == nullptr ? 0 : std::clamp (numHits, 0, maxHits);

    for (int i = 0; i < numOrdered; ++i)
    {
        // Flipping the sign bit maps -1 to 0x7fffffff and 0 to 0x80000000, so overdue hits sort
        // first.
        const auto offset = (std::uint32_t) hits[i].sampleOffset ^ 0x80000000u;
        order[(size_t) i] = ((std::uint64_t) offset << 32) | (std::uint32_t) i;
    }

    std::sort (order.begin(), order.begin() + numOrdered);
}

} // namespace Brasmote
