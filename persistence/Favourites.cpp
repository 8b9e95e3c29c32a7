/*
 * Keeps the set in memory and its file in step: each change reloads the file, edits the set and
 * writes it back.
 */
#include "Favourites.h"

#include "SafeFileWriter.h"

namespace Brasmote
{

void Favourites::loadFavorites()
{
    keys.clear();
    if (! file.existsAsFile())
        return;

    juce::StringArray lines;
    file.readLines (lines);
    // Blank lines are skipped and surrounding spaces dropped; a repeated key merges in the set.
    for (const auto& line : lines)
        if (auto key = line.trim(); key.isNotEmpty())
            keys.insert (key);
}

bool Favourites::saveFavorites() const
{
    juce::String text;
    for (const auto& key : keys)
        text << key << "\r\n";

    return file != juce::File() && SafeFileWriter::writeText (file, text);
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
    // Asks the set again, because a failed write may have restored the old keys.
    return contains (key);
}

} // namespace Brasmote
