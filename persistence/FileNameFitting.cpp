/*
 * Applies the character limit first, then drops one character at a time: "aéé" within 4 bytes
 * becomes "aé".
 */
#include "FileNameFitting.h"

namespace Brasmote::FileNameFitting
{

juce::String fitted (const juce::String& text, int maxChars, int maxBytes)
{
    auto result = text.substring (0, juce::jmax (0, maxChars));
    while (result.isNotEmpty() && (int) result.getNumBytesAsUTF8() > maxBytes)
        result = result.dropLastCharacters (1);
    return result;
}

} // namespace Brasmote::FileNameFitting
