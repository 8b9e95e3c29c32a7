#pragma once

#include <juce_core/juce_core.h>

namespace Brasmote::DataFolders
{

/** The per-user data folder "Xelto/Brasmote", created when missing. */
juce::File getDataFolder();

/** Its "UserPresets" sub-folder, created when missing. */
juce::File getUserPresetFolder();

} // namespace Brasmote::DataFolders
