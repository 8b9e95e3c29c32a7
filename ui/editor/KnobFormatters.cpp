#include "KnobFormatters.h"

#include <cmath>

namespace Brasmote::KnobFormatters
{

namespace
{
    /** Half away from zero (JUCE's roundToInt rounds halves to even). Non-finite input reads 0. */
    long roundAway (double value)
    {
        return std::isfinite (value) ? std::lround (juce::jlimit (-1.0e9, 1.0e9, value)) : 0L;
    }
} // namespace

juce::String percent (double value)
{
    return juce::String (roundAway (value * 100.0)) + "%";
}

juce::String semitones (double value)
{
    const auto n = roundAway (value);
    return (n > 0 ? "+" : "") + juce::String (n) + "st";
}

juce::String pan (double value)
{
    const auto amount = roundAway (value * 50.0);
    if (std::abs (amount) <= 1)
        return "C";
    return (amount < 0 ? "L" : "R") + juce::String (std::abs (amount));
}

} // namespace Brasmote::KnobFormatters
