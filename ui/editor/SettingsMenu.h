#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Brasmote::SettingsMenu
{

/** The menu's item ids: stored nowhere, but the result handler dispatches on them. */
enum Id
{
    dismissed = 0,
    audioSettings = 10,
    resetAudio = 11,
    panic = 12,
    undo = 18,
    redo = 19,
    tempoLock = 20,
    followBanks = 21,
    openPresetsFolder = 22,
    defaultSession = 23,
    midiMapMode = 24,
    clearMappings = 25,
    unlockAll = 26,
    openRecordingsFolder = 27,
    savePreset = 28,
    savePresetAs = 29,
    keyboardShortcuts = 30,
    help = 31,
    clearKnobLfos = 32,
    relaunch = 40,
    about = 41,
    installUpdate = 50,
    checkForUpdates = 51,
    automaticChecks = 52,
    exportBarsBase = 100,
};

inline constexpr int minimumWidth = 242;
inline constexpr int maximumExportBars = 8;

/** Everything the menu shows, read from the processor, the update service and the hooks at opening. */
struct State
{
    bool downloadInProgress = false;
    float downloadProgress = 0.0f;
    bool updateAvailable = false;
    juce::String latestVersionLabel;
    juce::String installedVersionLabel;
    bool hasAudioSettingsHook = false, hasResetAudioHook = false, hasRelaunchHook = false;
    bool canUndo = false, canRedo = false;
    bool userPresetActive = false;
    bool tempoLocked = false, followBanks = false, mapMode = false;
    int usedMappings = 0;
    int enabledKnobLfos = 0;
    int exportBars = 4;
    bool automaticChecks = true;
    juce::String helpHostName;
};

juce::PopupMenu build (const State& state);

/** The export length an id stands for (1..8), or 0 when the id is not one of the length items. */
int exportBarsFor (int id);

} // namespace Brasmote::SettingsMenu
