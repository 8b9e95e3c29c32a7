#include "UserPresets.h"

#include "FileNameFitting.h"
#include "StateFormat.h"
#include "io/RegularFile.h"
#include "parsing/XmlReader.h"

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
    return file.getSize() <= (juce::int64) StateFormat::maxDocumentBytes;
}

std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file)
{
    const auto contents = RegularFile::read (file, StateFormat::maxDocumentBytes);
    if (! contents.wasRead())
        return nullptr;
    const auto& data = contents.data;

    // The reader decodes a byte-order mark and UTF-16 itself.
    return xelto::XmlReader::parse (data.getData(), data.getSize(), StateFormat::maxDocumentBytes);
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
