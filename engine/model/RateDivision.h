#pragma once

#include <array>

namespace Brasmote
{

/** The eight tempo divisions of the knob LFOs, the master LFOs and the orbit, with the values their
    rate fields store. */
namespace RateDivision
{
    enum Division : int
    {
        sixteenth = 0,
        eighth = 1,
        quarter = 2,
        half = 3,
        oneBar = 4,
        twoBars = 5,
        fourBars = 6,
        eightBars = 7,
        count
    };
} // namespace RateDivision

inline constexpr int numRateDivisions = RateDivision::count;

/** Cycles per beat of each division, in stored order. */
inline constexpr std::array<double, numRateDivisions> rateDivisionCyclesPerBeat { 4.0, 2.0, 1.0, 0.5, 0.25, 0.125, 0.0625, 0.03125 };

/** Each division's name as the editor shows it, in stored order. */
inline constexpr std::array<const char*, numRateDivisions> rateDivisionNames { "1/16", "1/8", "1/4", "1/2", "1 Bar", "2 Bars", "4 Bars", "8 Bars" };

} // namespace Brasmote
