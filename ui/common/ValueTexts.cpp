/*
 * Turns raw control values into short display texts. formatterFor picks one of the stateless
 * functions below, and the percent, semitone and pan texts share roundAway for their whole
 * numbers.
 */
#include "ValueTexts.h"

#include "engine/model/KnobSpecs.h"

#include <cmath>

namespace Brasmote::ValueTexts
{

namespace
{
    /** Half away from zero; non-finite input reads 0. */
    long roundAway (double value) noexcept
    {
        // The clamp keeps the result within a 32-bit long, since lround's result is unspecified
        // beyond its range.
        return std::isfinite (value) ? std::lround (juce::jlimit (-1.0e9, 1.0e9, value)) : 0L;
    }
} // namespace

Formatter formatterFor (ValueText text) noexcept
{
    switch (text)
    {
        case ValueText::percent:
            return percent;
        case ValueText::semitones:
            return semitones;
        case ValueText::pan:
            return pan;
        case ValueText::cutoff:
            return cutoff;
        case ValueText::filterMorph:
            return filterMorph;
        case ValueText::none:
            break;
    }
    return nullptr;
}

juce::String percent (double value)
{
    return juce::String (roundAway (value * 100.0)) + "%";
}

juce::String signedPercent (double value)
{
    const auto n = roundAway (value * 100.0);
    // The sign follows the rounded number, so 0.004 reads 0% without a plus.
    return (n >= 1 ? "+" : "") + juce::String (n) + "%";
}

juce::String semitones (double value)
{
    const auto n = roundAway (value);
    return (n > 0 ? "+" : "") + juce::String (n) + "st";
}

juce::String pan (double value)
{
    const auto amount = roundAway (value * 50.0);
    // L1 and R1 never appear: 0.02 gives 1 and reads C, 0.04 gives 2 and reads R2.
    if (std::abs (amount) <= 1)
        return "C";
    return (amount < 0 ? "L" : "R") + juce::String (std::abs (amount));
}

juce::String cutoff (double value)
{
    const float f = Knobs::sculptCutoffHz ((float) value);

    if (f >= 1000.0f)
        return juce::String (f / 1000.0f, 1) + "k";

    return juce::String (std::lround (f)) + "Hz";
}

juce::String filterMorph (double value)
{
    // Tests must stay in ascending order, as each checks only its upper bound. NaN fails them all
    // and reads HP.
    if (value < 0.2)
        return "LP";
    if (value < 0.42)
        return "LP/BP";
    if (value < 0.58)
        return "BP";
    if (value < 0.8)
        return "BP/HP";
    return "HP";
}

} // namespace Brasmote::ValueTexts
