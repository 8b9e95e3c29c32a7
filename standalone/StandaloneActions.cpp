/*
 * Start-up, audio and quit steps of the standalone program, kept as free functions that work on
 * the settings file or device manager passed in. At start the settings file is checked, opened and
 * cleared of the stored processor state before the window's holder reads it.
 */
#include "StandaloneActions.h"

#include "standalone/SettingsFileCheck.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Brasmote::StandaloneActions
{

juce::PropertiesFile::Options settingsFileOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Brasmote";
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
    // An absolute folder: on Linux the framework would otherwise resolve it under the home folder.
    options.folderName = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                             .getChildFile ("Xelto")
                             .getChildFile ("Brasmote")
                             .getFullPathName();
    return options;
}

std::unique_ptr<juce::PropertiesFile> openSettingsFile()
{
    const auto options = settingsFileOptions();
    // Must come before the constructor below, which reads the file at once; the same options give
    // both the same path.
    SettingsFileCheck::setAsideIfRefused (options.getDefaultFile());
    return std::make_unique<juce::PropertiesFile> (options);
}

bool removeStoredProcessorState (juce::PropertiesFile& settings)
{
    if (! settings.containsKey (storedProcessorStateKey))
        return false;

    settings.removeValue (storedProcessorStateKey);
    // Written out now, so the key is gone from the disk too and not just from memory.
    settings.saveIfNeeded();
    return true;
}

void enableMidiInputsIfNoneEnabled (const juce::Array<juce::MidiDeviceInfo>& available,
    const std::function<bool (const juce::String&)>& isEnabled,
    const std::function<void (const juce::String&)>& enable)
{
    // The whole list is checked before anything is enabled: with three inputs and only the second
    // on, the function returns with nothing changed. An empty list does nothing.
    for (const auto& input : available)
        if (isEnabled (input.identifier))
            return;

    for (const auto& input : available)
        enable (input.identifier);
}

void enableMidiInputsIfNoneEnabled (juce::AudioDeviceManager& deviceManager)
{
    enableMidiInputsIfNoneEnabled (
        juce::MidiInput::getAvailableDevices(),
        [&] (const juce::String& id)
        { return deviceManager.isMidiInputDeviceEnabled (id); },
        [&] (const juce::String& id)
        { deviceManager.setMidiInputDeviceEnabled (id, true); });
}

void resetAudioDevice (juce::AudioDeviceManager& deviceManager)
{
    // A copy taken before closing, so the same setup can be applied again afterwards.
    const auto setup = deviceManager.getAudioDeviceSetup();
    deviceManager.closeAudioDevice();
    // An error here leaves the device closed; the settings dialog shows that state to the user.
    [[maybe_unused]] const auto error = deviceManager.setAudioDeviceSetup (setup, true);
}

void saveAndQuit (juce::PropertiesFile& settings, const std::function<void()>& quit)
{
    // Saved first, since quit may start the shutdown.
    settings.saveIfNeeded();
    if (quit)
        quit();
}

bool hasGraphicalDisplay()
{
    // JUCE has no primary display to return when it finds no screen.
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

} // namespace Brasmote::StandaloneActions
