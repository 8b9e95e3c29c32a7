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

/** The preset file a name refers to: the folder's file of exactly that name when there is one
    (files made by hand or by another tool keep names the name rule would change), else the file of
    the name rule. None when neither gives a name. */
juce::File findPresetFile (const juce::File& folder, const juce::String& text);

/** The name a preset file lists and is found under: its file name without the extension. Empty for
    a file no name can stand for (no name before the extension, a control character or a path
    separator in it), which is then not listed. findPresetFile of the name gives the file back. */
juce::String presetNameOf (const juce::File& file);

/** The preset file's document, read by the reader of untrusted XML; nullptr when the file is missing,
    unreadable, larger than the document size limit or refused by that reader. */
std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file);

using Entry = std::pair<juce::String, juce::File>;

/** Every readable regular preset file of the folder within the XML size limit that a name stands
    for (presetNameOf, and a file name that is UTF-8), sorted by path without regard to case (ties
    by case), as directory listings come unsorted. */
std::vector<Entry> listPresets (const juce::File& folder);

} // namespace Brasmote::UserPresets
