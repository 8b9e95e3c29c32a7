#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <memory>

namespace Brasmote::StandaloneActions
{

/** Where the framework's holder keeps the processor state between runs. */
inline constexpr const char* storedProcessorStateKey = "filterState";

/** The settings file: the user application data folder + Xelto/Brasmote/Brasmote.settings, beside
    the user presets (the framework's Linux default would be a folder of its own in the home folder). */
juce::PropertiesFile::Options settingsFileOptions();

/** The settings file opened on its own, with nothing to fall back on. The framework's application
    properties would give it a second set "common to all users", which with an absolute folder is
    this same file read a second time: a key removed from the one would still be found in the
    other. A file the settings check refuses is set aside first, so its reader gets defaults. */
std::unique_ptr<juce::PropertiesFile> openSettingsFile();

/** Drops the state the holder saved on the way out, so every start begins from the processor's
    own start-up state. Returns whether there was one. */
bool removeStoredProcessorState (juce::PropertiesFile& settings);

/** Enables every MIDI input when none is enabled; once the user has enabled one, their choice stands. */
void enableMidiInputsIfNoneEnabled (const juce::Array<juce::MidiDeviceInfo>& available,
    const std::function<bool (const juce::String& identifier)>& isEnabled,
    const std::function<void (const juce::String& identifier)>& enable);

/** The same rule on a device manager, over the inputs the system lists now. */
void enableMidiInputsIfNoneEnabled (juce::AudioDeviceManager& deviceManager);

/** Restarts the audio device with unchanged settings: close it, then apply the same setup again. */
void resetAudioDevice (juce::AudioDeviceManager& deviceManager);

/** The relaunch entry: saves the settings and quits; the program is not started again. */
void saveAndQuit (juce::PropertiesFile& settings, const std::function<void()>& quit);

/** True when a graphical display can be opened; the program cannot run without one. */
bool hasGraphicalDisplay();

} // namespace Brasmote::StandaloneActions
