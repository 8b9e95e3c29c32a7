#pragma once

#include <juce_core/juce_core.h>

namespace Brasmote::FileNameFitting
{

/** Most file systems hold a name of at most 255 bytes, whatever its characters. */
inline constexpr int maxNameBytes = 255;

/** text cut at a character boundary so it has at most maxChars characters and maxBytes bytes of UTF-8. */
juce::String fitted (const juce::String& text, int maxChars, int maxBytes);

} // namespace Brasmote::FileNameFitting
