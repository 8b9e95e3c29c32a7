// The standalone's settings file: the check, and for every file it passes, the framework's own
// reading and writing of it (which parses each value again), which must then be safe.
#include "../support/FuzzEnvironment.h"
#include "standalone/SettingsFileCheck.h"

#include <juce_data_structures/juce_data_structures.h>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto path = BrasmoteFuzz::Environment::get().place ("Brasmote.settings", data, size);
    if (! Brasmote::SettingsFileCheck::isAcceptable (data, size))
        return 0;

    juce::PropertiesFile::Options options;
    options.applicationName = "Brasmote";
    options.filenameSuffix = ".settings";
    options.folderName = juce::String (path.parent_path().string());
    juce::PropertiesFile settings (options);
    settings.setValue ("fuzz", 1);
    settings.saveIfNeeded();
    return 0;
}
