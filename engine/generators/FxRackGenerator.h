#pragma once

#include "engine/model/EngineState.h"

#include <array>
#include <cstdint>

namespace Brasmote
{

/** Writes all four effect slots from the seed: slots 0 and 1 two different types of
    { 1, 2, 3, 4, 7 }, slots 2 and 3 two different types of { 5, 6, 8, 9, 10, 11, 12, 13 }.
    Pure: the same seed gives the same rack. */
void generateFxRack (std::array<FxSlot, numFxSlots>& slots, std::uint32_t seed) noexcept;

} // namespace Brasmote
