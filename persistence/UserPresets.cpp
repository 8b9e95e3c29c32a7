#include "UserPresets.h"

#include <algorithm>

namespace Brasmote::UserPresets
{

juce::String presetNameFor (const juce::String& text)
{
    juce::String printable;
    for (auto c : text.trim())
        if (c >= 0x20 && c != 0x7f)
            printable += juce::String::charToString (c);

    return juce::File::createLegalFileName (printable.trim()).trim();
}

juce::File presetFileFor (const juce::File& folder, const juce::String& text)
{
    const auto name = presetNameFor (text);
    if (name.isEmpty())
        return {};
    return folder.getChildFile (name + fileExtension);
}

std::vector<Entry> listPresets (const juce::File& folder)
{
    std::vector<Entry> entries;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + fileExtension))
    {
        const auto name = file.getFileNameWithoutExtension();
        if (name.isNotEmpty() && presetNameFor (name) == name)
            entries.emplace_back (name, file);
    }

    std::sort (entries.begin(), entries.end(), [] (const Entry& a, const Entry& b)
        {
        const auto pathA = a.second.getFullPathName();
        const auto pathB = b.second.getFullPathName();
        const int order = pathA.compareIgnoreCase (pathB);
        return order != 0 ? order < 0 : pathA.compare (pathB) < 0; });
    return entries;
}

} // namespace Brasmote::UserPresets
