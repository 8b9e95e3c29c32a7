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

    /** Replaces the set with the file's keys; a missing file gives an empty set. */
    void loadFavorites();
    /** Writes every key followed by CRLF, in set order; false when the file could not be replaced. */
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
};

} // namespace Brasmote
