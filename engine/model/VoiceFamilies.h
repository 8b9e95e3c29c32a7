#pragma once

namespace Brasmote
{

/** RESONATOR, the one family with eight models. */
inline constexpr int resonatorFamily = 3;

/** How many models a voice family (a voice's role) has: 8 for RESONATOR, 6 for every other role. */
constexpr int modelCountOf (int role) noexcept { return role == resonatorFamily ? 8 : 6; }

} // namespace Brasmote
