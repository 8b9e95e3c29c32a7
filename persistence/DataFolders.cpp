/*
 * Resolves the per-user folders afresh on each call and tries to create them; the createDirectory
 * result is dropped, so a returned folder may not exist.
 */
#include "DataFolders.h"

namespace Brasmote::DataFolders
{

juce::File getDataFolder()
{
    auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                      .getChildFile ("Xelto")
                      .getChildFile ("Brasmote");
    folder.createDirectory();
    return folder;
}

juce::File getUserPresetFolder()
{
    auto folder = getDataFolder().getChildFile ("UserPresets");
    folder.createDirectory();
    return folder;
}

} // namespace Brasmote::DataFolders
