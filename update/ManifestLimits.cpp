#include "ManifestLimits.h"

namespace xelto::ManifestLimits
{

juce::String capped (const juce::String& text, int maxChars)
{
    return text.trim().substring (0, maxChars).trim();
}

juce::String wholeOrNothing (const juce::String& text, int maxChars)
{
    const auto trimmed = text.trim();
    return trimmed.length() <= maxChars ? trimmed : juce::String();
}

} // namespace xelto::ManifestLimits
