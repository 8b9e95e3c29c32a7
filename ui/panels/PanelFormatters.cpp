/*
 * Turns parameter values into the texts and proportions the panels show. The filter plot takes
 * both its frequency axis and its cutoff from cutoffHz, so the two stay on one mapping.
 */
#include "PanelFormatters.h"

#include "engine/model/KnobSpecs.h"
#include "engine/model/RateDivision.h"
#include "ui/common/ValueTexts.h"

#include <cmath>

namespace Brasmote::PanelFormat
{

namespace
{
    // Display values round halves away from zero (JUCE's roundToInt rounds them to even).
    long roundedPercent (double value) noexcept { return std::lround (value * 100.0); }

    constexpr int fxOnlyPercent = 2;
} // namespace

float cutoffHz (float value) noexcept
{
    return Knobs::sculptCutoffHz (value);
}

bool isFxOnly (double value) noexcept
{
    // Judged on the rounded percentage: 0.024 rounds to 2 and counts, 0.026 rounds to 3 and does
    // not.
    return roundedPercent (value) <= fxOnlyPercent;
}

juce::String dry (double value)
{
    return isFxOnly (value) ? juce::String ("FX ONLY") : ValueTexts::percent (value);
}

float radiusProportion (float orbitRadius) noexcept
{
    // Clamped, since a radius outside the control's range would give a proportion below 0 or above
    // 1.
    return juce::jlimit (0.0f, 1.0f, (orbitRadius - Knobs::orbitRadius.controlFrom) / Knobs::orbitRadius.controlSpan);
}

juce::String radius (float orbitRadius)
{
    return "RADIUS  " + juce::String (std::lround (radiusProportion (orbitRadius) * 100.0f)) + "%";
}

juce::StringArray rateNames()
{
    juce::StringArray names;
    for (const char* name : rateDivisionNames)
        names.add (name);
    return names;
}

juce::String rateName (int rateIndex)
{
    const auto names = rateNames();
    return names[juce::jlimit (0, names.size() - 1, rateIndex)];
}

} // namespace Brasmote::PanelFormat
