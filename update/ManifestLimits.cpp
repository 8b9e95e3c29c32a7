#include "ManifestLimits.h"

#include <cmath>
#include <limits>

namespace xelto::ManifestLimits
{

int buildNumber (const juce::var& value)
{
    if (value.isInt())
        return (int) value;
    if (value.isInt64())
    {
        const auto wide = (juce::int64) value;
        return wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max() ? (int) wide : 0;
    }
    if (value.isDouble())
    {
        const auto number = (double) value;
        const bool whole = std::isfinite (number) && number == std::floor (number);
        return whole && std::abs (number) <= (double) std::numeric_limits<int>::max() ? (int) number : 0;
    }
    return 0;
}

bool flag (const juce::var& value, bool def)
{
    return value.isBool() ? (bool) value : def;
}

juce::String capped (const juce::String& text, int maxChars)
{
    // Trimmed again because the cut can fall just after a space.
    return text.trim().substring (0, maxChars).trim();
}

juce::String wholeOrNothing (const juce::String& text, int maxChars)
{
    const auto trimmed = text.trim();
    return trimmed.length() <= maxChars ? trimmed : juce::String();
}

} // namespace xelto::ManifestLimits
