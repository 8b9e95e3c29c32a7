#include "UserPresets.h"

#include "FileNameFitting.h"
#include "StateFormat.h"
#include "io/RegularFile.h"
#include "parsing/XmlReader.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <memory>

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
    // The extension is plain ASCII, so its 9 characters are 9 bytes taken from the name's share.
    const auto maxBytes = FileNameFitting::maxNameBytes - (int) std::strlen (fileExtension);
    // Trimmed once more because the cut can leave a space at the end.
    return FileNameFitting::fitted (legal, legal.length(), maxBytes).trim();
}

juce::File presetFileFor (const juce::File& folder, const juce::String& text)
{
    const auto name = presetNameFor (text);
    if (name.isEmpty())
        return {};
    return folder.getChildFile (name + fileExtension);
}

/** Whether a name can stand for a file of exactly that name: text that is not empty and holds no
    path separator and no control character (which would break the lists and the favourites file). */
static bool canNameAFile (const juce::String& name)
{
    if (name.isEmpty() || name.containsAnyOf ("/\\"))
        return false;
    for (auto c : name)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}

juce::File findPresetFile (const juce::File& folder, const juce::String& text)
{
    const auto fileName = text + fileExtension;
    if (canNameAFile (text))
    {
        const auto exact = folder.getChildFile (fileName);
        if (exact.getParentDirectory() == folder && exact.getFileName() == fileName && exact.existsAsFile())
            return exact;
    }
    return presetFileFor (folder, text);
}

juce::String presetNameOf (const juce::File& file)
{
    const auto fileName = file.getFileName();
    if (! fileName.endsWith (fileExtension))
        return {};
    const auto name = fileName.dropLastCharacters ((int) std::strlen (fileExtension));
    return canNameAFile (name) ? name : juce::String();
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
    // The directory's own bytes: the framework's listing decodes a name that is not UTF-8 into
    // another name, which then refers to no file.
    std::unique_ptr<DIR, int (*) (DIR*)> dir (::opendir (folder.getFullPathName().toRawUTF8()), ::closedir);
    while (dir != nullptr)
    {
        const auto* entry = ::readdir (dir.get());
        if (entry == nullptr)
            break;
        const auto length = std::strlen (entry->d_name);
        if (! juce::CharPointer_UTF8::isValidString (entry->d_name, (int) length))
            continue;

        const auto file = folder.getChildFile (juce::String::fromUTF8 (entry->d_name, (int) length));
        const auto name = presetNameOf (file);
        if (name.isNotEmpty() && findPresetFile (folder, name) == file && RegularFile::isRegular (file)
            && file.hasReadAccess() && isWithinSizeLimit (file))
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
