/*
 * Stores user presets as state files in one folder, and tracks which preset is current for
 * display, saving and favourites. Text from the caller passes through UserPresets to become a name
 * or a file, so saving, loading and deleting share its naming rules. The current preset is an
 * atomic flag plus a name guarded by modelLock; the flag decides whether the name or the factory
 * index counts. File work stays outside that lock, which is held just for the name and the undo
 * stacks.
 */
#include "persistence/DataFolders.h"
#include "persistence/SafeFileWriter.h"
#include "persistence/StateFormat.h"
#include "persistence/UserPresets.h"
#include "processor/BrasmoteAudioProcessor.h"

namespace Brasmote
{

std::vector<UserPresets::Entry> BrasmoteAudioProcessor::listUserPresets() const
{
    return UserPresets::listPresets (DataFolders::getUserPresetFolder());
}

bool BrasmoteAudioProcessor::saveUserPreset (const juce::String& text)
{
    const auto name = UserPresets::presetNameFor (text);
    if (name.isEmpty())
        return false;

    const auto xml = createStateXml();
    if (xml == nullptr)
        return false;

    // The name and flags below change only after the write succeeds, so a failed save leaves the
    // previous preset current.
    const auto file = UserPresets::presetFileFor (DataFolders::getUserPresetFolder(), name);
    if (! SafeFileWriter::writeText (file, xml->toString()))
        return false;

    {
        const juce::SpinLock::ScopedLockType lock (modelLock);
        userPresetName = name;
    }
    userPresetActive.store (true);
    modified = false;
    return true;
}

bool BrasmoteAudioProcessor::loadUserPreset (const juce::String& text)
{
    const auto file = UserPresets::findPresetFile (DataFolders::getUserPresetFolder(), text);
    const auto name = UserPresets::presetNameOf (file);
    // An empty name skips the read and leaves xml null, which the check below refuses.
    const auto xml = name.isEmpty() ? nullptr : UserPresets::readPresetXml (file);
    // A file of another kind must not become the current preset, which the next save would overwrite.
    if (xml == nullptr || ! xml->hasTagName (StateFormat::rootType.toString()))
        return false;

    if (! applyStateTree (juce::ValueTree::fromXml (*xml), true))
        return false;

    {
        const juce::SpinLock::ScopedLockType lock (modelLock);
        userPresetName = name;
        // Both stacks go, so undo and redo cannot step back into the sound that preceded the load.
        undoStack.clear();
        redoStack.clear();
    }
    userPresetActive.store (true);
    modified = false;
    return true;
}

bool BrasmoteAudioProcessor::deleteUserPreset (const juce::String& text)
{
    const auto file = UserPresets::findPresetFile (DataFolders::getUserPresetFolder(), text);
    if (file == juce::File())
        return false;

    // Taken from the file found, not from the caller's text, so it matches the favourites key and
    // the stored name.
    const auto name = UserPresets::presetNameOf (file);
    const bool deleted = file.deleteFile();
    favourites.remove (Favourites::userKey (name));

    if (deleted && userPresetActive.load())
    {
        const juce::SpinLock::ScopedLockType lock (modelLock);
        // Only the flag drops: the sound stays as it is, and the name shown falls back to the
        // factory preset at presetIdx.
        if (userPresetName == name)
            userPresetActive.store (false);
    }
    return deleted;
}

juce::String BrasmoteAudioProcessor::saveCurrentAsUserPreset (bool addToFavourites)
{
    // An active user preset is saved over itself; a factory or initial sound gets a new numbered
    // name instead.
    const auto name = userPresetActive.load() ? getCurrentPresetName() : makeMutationName();
    if (! saveUserPreset (name))
        return {};

    const auto saved = UserPresets::presetNameFor (name);
    if (addToFavourites)
        favourites.add (Favourites::userKey (saved));
    return saved;
}

juce::String BrasmoteAudioProcessor::getCurrentUserPresetName() const
{
    // SpinLock is not re-entrant, so this must not be called while modelLock is already held.
    const juce::SpinLock::ScopedLockType lock (modelLock);
    return userPresetName;
}

juce::String BrasmoteAudioProcessor::getCurrentPresetName() const
{
    if (userPresetActive.load())
        if (auto name = getCurrentUserPresetName(); name.isNotEmpty())
            return name;

    const int index = presetIdx.load();
    if (juce::isPositiveAndBelow (index, (int) factoryPresets.size()))
        return factoryPresets[(size_t) index].name;

    return "Init";
}

juce::String BrasmoteAudioProcessor::getCurrentPresetId() const
{
    if (userPresetActive.load())
        return Favourites::userKey (getCurrentUserPresetName());

    const int index = presetIdx.load();
    if (juce::isPositiveAndBelow (index, (int) factoryPresets.size()))
        return Favourites::factoryKey (factoryPresets[(size_t) index].name);

    return {};
}

juce::String BrasmoteAudioProcessor::makeMutationName() const
{
    auto base = getCurrentPresetName().trim();
    if (base.isEmpty())
        base = "Bras Mote";

    // Drops an earlier suffix so that they don't pile up: "Lead (Mut 3)" becomes "Lead", and the
    // search below starts again at "Lead (Mut 1)".
    const int suffixAt = base.lastIndexOf (" (Mut ");
    if (suffixAt > 0 && base.endsWith (")"))
        base = base.substring (0, suffixAt).trim();

    const auto existing = listUserPresets();
    for (int k = 1; k <= 999; ++k)
    {
        const auto candidate = UserPresets::presetNameFor (base + " (Mut " + juce::String (k) + ")");
        // Case is ignored, so "lead (mut 1)" also takes the number 1.
        const bool taken = std::any_of (existing.begin(), existing.end(), [&candidate] (const UserPresets::Entry& e)
            { return e.first.equalsIgnoreCase (candidate); });
        if (! taken)
            return candidate;
    }

    // With all 999 numbers taken the time of day stands in: at 14:05:09, "Lead 140509".
    return UserPresets::presetNameFor (base + " " + juce::Time::getCurrentTime().formatted ("%H%M%S"));
}

void BrasmoteAudioProcessor::loadFavorites()
{
    favourites.setFile (DataFolders::getDataFolder().getChildFile ("favorites.txt"));
    favourites.loadFavorites();
}

void BrasmoteAudioProcessor::saveFavorites()
{
    favourites.saveFavorites();
}

bool BrasmoteAudioProcessor::toggleFavourite (const juce::String& key)
{
    // getCurrentPresetId gives an empty key when no preset is current, and that must not become a
    // favourite.
    if (key.isEmpty())
        return false;
    return favourites.toggle (key);
}

} // namespace Brasmote
