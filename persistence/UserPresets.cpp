#include "UserPresets.h"

#include "FileNameFitting.h"
#include "XmlGuard.h"
#include "io/RegularFile.h"

#include <algorithm>
#include <cstring>

namespace Brasmote::UserPresets
{

juce::String presetNameFor (const juce::String& text)
{
    juce::String printable;
    for (auto c : text.trim())
        if (c >= 0x20 && c != 0x7f)
            printable += juce::String::charToString (c);

    // At most 255 bytes with the extension, so a name of many multi-byte characters still saves.
    const auto legal = juce::File::createLegalFileName (printable.trim()).trim();
    const auto maxBytes = FileNameFitting::maxNameBytes - (int) std::strlen (fileExtension);
    return FileNameFitting::fitted (legal, legal.length(), maxBytes).trim();
}

juce::File presetFileFor (const juce::File& folder, const juce::String& text)
{
    const auto name = presetNameFor (text);
    if (name.isEmpty())
        return {};
    return folder.getChildFile (name + fileExtension);
}

juce::File findPresetFile (const juce::File& folder, const juce::String& text)
{
    const auto fileName = text + fileExtension;
    if (text.isNotEmpty() && ! text.containsAnyOf ("/\\") && ! text.containsChar (0))
    {
        const auto exact = folder.getChildFile (fileName);
        if (exact.getParentDirectory() == folder && exact.getFileName() == fileName && exact.existsAsFile())
            return exact;
    }
    return presetFileFor (folder, text);
}

static bool isWithinSizeLimit (const juce::File& file)
{
    return file.getSize() <= (juce::int64) XmlGuard::maxBytes;
}

juce::String readPresetText (const juce::File& file)
{
    const auto contents = RegularFile::read (file, XmlGuard::maxBytes);
    const auto& data = contents.data;
    if (! contents.wasRead() || ! XmlGuard::isAcceptable (static_cast<const char*> (data.getData()), data.getSize()))
        return {};

    // Read as the framework reads a text file, so a byte-order mark is understood.
    return juce::MemoryInputStream (data, false).readEntireStreamAsString();
}

std::vector<Entry> listPresets (const juce::File& folder)
{
    std::vector<Entry> entries;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + fileExtension))
    {
        const auto name = file.getFileNameWithoutExtension();
        if (name.isNotEmpty() && RegularFile::isRegular (file) && file.hasReadAccess() && isWithinSizeLimit (file))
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
