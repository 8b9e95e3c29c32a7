/*
 * Checks and shortens manifest text without parsing it. The nesting scan walks the raw bytes once,
 * tracking strings and escapes.
 */
#include "ManifestLimits.h"

namespace xelto::ManifestLimits
{

bool isNestingWithinLimit (const char* text, size_t size)
{
    int depth = 0;
    bool inString = false, escaped = false;

    for (size_t i = 0; i < size; ++i)
    {
        const char c = text[i];

        if (inString)
        {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
        {
            inString = true;
        }
        else if (c == '[' || c == '{')
        {
            // Level 32 passes, level 33 fails.
            if (++depth > maxDepth)
                return false;
        }
        else if (c == ']' || c == '}')
        {
            --depth;
        }
    }

    return true;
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
