#pragma once

#include <juce_core/juce_core.h>

#include <set>

namespace Brasmote
{

/** The favourites set: "factory:" or "user:" preset keys, one per line in a text file.
    Several instances share the file, so every single change re-reads it before writing. */
class Favourites
{
public:
    explicit Favourites (juce::File fileToUse = {}) : file (std::move (fileToUse)) {}

    void setFile (const juce::File& newFile) { file = newFile; }
    const juce::File& getFile() const noexcept { return file; }

    /** Far beyond any real set (thousands of keys of the longest names), small enough to read
        and write at every toggle. */
    static constexpr size_t maxFileBytes = 1024 * 1024;

    /** Replaces the set with the file's keys; a missing file gives an empty set. Lines that are not
        text (a NUL byte, broken UTF-8) are passed over and the rest kept. A file that is not a
        regular file or is larger than maxFileBytes gives an empty set and is never overwritten. */
    void loadFavorites();
    /** Writes every key followed by CRLF, in set order; false when the file could not be replaced,
        when the text would pass maxFileBytes, or when the file on disk was refused at the last load. */
    bool saveFavorites() const;

    /** Each change is kept only once it is in the file: when the write fails, the set goes back to
        the file's keys, so the interface never shows a favourite that the next start forgets. */
    void add (const juce::String& key);
    void remove (const juce::String& key);
    /** Adds a missing key or removes a present one; returns whether it is a favourite now. */
    bool toggle (const juce::String& key);

    bool contains (const juce::String& key) const { return keys.count (key) > 0; }
    const std::set<juce::String>& getKeys() const noexcept { return keys; }

    static juce::String factoryKey (const juce::String& name) { return "factory:" + name; }
    static juce::String userKey (const juce::String& name) { return "user:" + name; }

private:
    void saveOrRevert();

    juce::File file;
    std::set<juce::String> keys;
    bool fileRefused = false;
};

} // namespace Brasmote
