#pragma once

#include <array>
#include <cstddef>

namespace Brasmote
{

/** The voice families (a voice's role): MASS, SNAP, MICRO, RESONATOR, FRICTION and ANOMALY. */
inline constexpr int numVoiceFamilies = 6;

/** RESONATOR, the one family with eight models. */
inline constexpr int resonatorFamily = 3;

/** The most models any family has. */
inline constexpr int maxModelsPerFamily = 8;

/** How many models each family has, in role order. */
inline constexpr std::array<int, numVoiceFamilies> familyModelCounts { 6, 6, 6, 8, 6, 6 };

/** How many models a voice family (a voice's role) has: 8 for RESONATOR, 6 for every other role,
    6 also for a role outside the families. */
constexpr int modelCountOf (int role) noexcept
{
    return role >= 0 && role < numVoiceFamilies ? familyModelCounts[(std::size_t) role] : 6;
}

} // namespace Brasmote
