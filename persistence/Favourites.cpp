/*
 * Keeps a set of preset keys in step with a text file. Every edit takes the same path:
 * loadFavorites replaces the set from disk, one key is added or removed, and saveOrRevert writes
 * the set back or reloads it. A load also decides, through fileRefused, whether later saves may
 * touch the file.
 */
#include "Favourites.h"

#include "SafeFileWriter.h"
#include "io/RegularFile.h"

#include <algorithm>
#include <cstring>

namespace Brasmote
{

namespace
{
    /** A line is a key only when it is whole UTF-8 text: a NUL would cut it short. */
    bool isTextLine (const char* line, size_t numBytes)
    {
        return std::memchr (line, 0, numBytes) == nullptr && juce::CharPointer_UTF8::isValidString (line, (int) numBytes);
    }
} // namespace

void Favourites::loadFavorites()
{
    keys.clear();
    fileRefused = false;

    const auto contents = RegularFile::read (file, maxFileBytes);
    if (! contents.wasRead())
    {
        // A missing file is no refusal: the next save may create it.
        fileRefused = contents.refusal != RegularFile::Refusal::missing;
        return;
    }

    const auto* text = static_cast<const char*> (contents.data.getData());
    const auto size = contents.data.getSize();
    for (size_t start = 0; start < size;)
    {
        const auto* lineEnd = std::find_if (text + start, text + size, [] (char c)
            { return c == '\n' || c == '\r'; });
        const auto length = (size_t) (lineEnd - (text + start));
        if (isTextLine (text + start, length))
            if (auto key = juce::String::fromUTF8 (text + start, (int) length).trim(); key.isNotEmpty())
                keys.insert (key);
        // Steps over one terminator; CRLF therefore yields an empty second line, which the
        // isNotEmpty test drops.
        start += length + 1;
    }
}

bool Favourites::saveFavorites() const
{
    if (file == juce::File() || fileRefused)
        return false;

    juce::MemoryOutputStream text;
    for (const auto& key : keys)
    {
        text.write (key.toRawUTF8(), key.getNumBytesAsUTF8());
        text.write ("\r\n", 2);
        if (text.getDataSize() > maxFileBytes)
            return false;
    }

    // An empty set is a successful write of no bytes, without calling write for them.
    return SafeFileWriter::write (file, [&text] (juce::OutputStream& out)
        { return text.getDataSize() == 0 || out.write (text.getData(), text.getDataSize()); });
}

void Favourites::saveOrRevert()
{
    if (file != juce::File() && ! saveFavorites())
        loadFavorites();
}

void Favourites::add (const juce::String& key)
{
    loadFavorites();
    keys.insert (key);
    saveOrRevert();
}

void Favourites::remove (const juce::String& key)
{
    loadFavorites();
    keys.erase (key);
    saveOrRevert();
}

bool Favourites::toggle (const juce::String& key)
{
    loadFavorites();
    const bool nowFavourite = keys.count (key) == 0;
    if (nowFavourite)
        keys.insert (key);
    else
        keys.erase (key);
    saveOrRevert();
    // Asks the set again, since a failed save may have undone the change.
    return contains (key);
}

} // namespace Brasmote
