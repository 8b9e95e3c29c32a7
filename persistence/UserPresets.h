#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace Brasmote::UserPresets
{

inline constexpr const char* fileExtension = ".bmpreset";

/** The preset name for the user's text: the legal file name of the trimmed text, control characters
    dropped and trimmed again. Applying it twice gives the same name, and no name can leave the folder. */
juce::String presetNameFor (const juce::String& text);

/** The preset file of a name inside the folder, or none when the name is empty. */
juce::File presetFileFor (const juce::File& folder, const juce::String& text);

using Entry = std::pair<juce::String, juce::File>;

/** Every preset file of the folder whose name loads back by itself, sorted by path without regard to
    case (ties by case), as directory listings come unsorted. */
std::vector<Entry> listPresets (const juce::File& folder);

} // namespace Brasmote::UserPresets
