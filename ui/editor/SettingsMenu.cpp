/*
 * Builds the settings popup from a State snapshot and translates export-length ids back into bars.
 * The section builders append to one menu in a fixed order, and what they show depends only on the
 * State, so the caller must fill it in afresh before each opening. Nothing is carried out here: a
 * choice comes back to the caller as an id. Entries that do not apply are left out, except undo
 * and redo, which are greyed.
 */
#include "SettingsMenu.h"

#include "ui/overlays/UpdateOverlayModel.h"

namespace Brasmote::SettingsMenu
{

namespace
{
    void addUpdateStatus (juce::PopupMenu& menu, const State& s)
    {
        // A running download takes precedence over the plain offer. Both entries carry the
        // installUpdate id, so the handler cannot tell them apart by it. With neither, the early
        // return also skips the separator, and the menu starts with its first section.
        if (s.downloadInProgress)
            menu.addItem (installUpdate, "Downloading Update (" + juce::String (UpdateOverlayModel::downloadPercent (s.downloadProgress)) + "%) - Show Progress...");
        else if (s.updateAvailable)
            menu.addItem (installUpdate, "Update Available: Bras Mote " + s.latestVersionLabel + " - Install...");
        else
            return;
        menu.addSeparator();
    }

    void addAudioSection (juce::PopupMenu& menu, const State& s)
    {
        menu.addSectionHeader ("AUDIO & ENGINE");
        if (s.hasAudioSettingsHook)
            menu.addItem (audioSettings, "Audio & MIDI Settings...");
        if (s.hasResetAudioHook)
            menu.addItem (resetAudio, "Reset Audio Engine");
        menu.addItem (panic, "Panic / Silence All Voices");
        menu.addSeparator();
    }

    void addWorkflowSection (juce::PopupMenu& menu, const State& s)
    {
        menu.addSectionHeader ("WORKFLOW & MIDI");
        // The third argument enables the item, and the fourth, used further down, ticks it.
        menu.addItem (undo, "Undo Mutation  (Cmd+Z)", s.canUndo);
        menu.addItem (redo, "Redo Mutation  (Cmd+Shift+Z)", s.canRedo);
        menu.addItem (savePreset, s.userPresetActive ? "Save Preset  (Cmd+S)" : "Save as User Preset  (Cmd+S)");
        menu.addItem (savePresetAs, "Save Preset As New...  (Cmd+Shift+S)");
        menu.addSeparator();

        menu.addItem (tempoLock, "Tempo Lock", true, s.tempoLocked);
        menu.addItem (followBanks, "Auto-Follow A/B/C/D Banks", true, s.followBanks);
        menu.addItem (midiMapMode, "MIDI Map Mode", true, s.mapMode);
        if (s.usedMappings > 0)
            menu.addItem (clearMappings, "Clear All MIDI Mappings (" + juce::String (s.usedMappings) + ")");
        if (s.enabledKnobLfos > 0)
            menu.addItem (clearKnobLfos, "Clear All Knob LFOs (" + juce::String (s.enabledKnobLfos) + ")");
        menu.addItem (unlockAll, "Unlock All Parameters & Modules");

        juce::PopupMenu lengths;
        // The bar count is added to the base, giving ids 101, 102, 104 and 108. Other ids must
        // stay below the base, or exportBarsFor would take them for lengths.
        for (const int bars : { 1, 2, 4, 8 })
            lengths.addItem (exportBarsBase + bars, juce::String (bars) + (bars == 1 ? " Bar" : " Bars"), true, s.exportBars == bars);
        menu.addSubMenu ("WAV / MIDI Export Length", lengths);

        menu.addItem (openRecordingsFolder, "Open Recordings Folder");
        menu.addItem (openPresetsFolder, "Open User Presets Folder");
        menu.addItem (defaultSession, "Reset to Default Session");
        menu.addSeparator();
    }

    void addUpdatesSection (juce::PopupMenu& menu, const State& s)
    {
        menu.addSectionHeader ("UPDATES  -  BRAS MOTE " + s.installedVersionLabel);
        // Shares its id with the entry at the top of the menu, so both lead to the same action.
        if (s.updateAvailable)
            menu.addItem (installUpdate, "Install Update (" + s.latestVersionLabel + ")...");
        else
            menu.addItem (checkForUpdates, "Check for Updates...");
        menu.addItem (automaticChecks, "Automatically Check for Updates", true, s.automaticChecks);
        menu.addSeparator();
    }

    void addHelpSection (juce::PopupMenu& menu, const State& s)
    {
        menu.addSectionHeader ("HELP");
        menu.addItem (keyboardShortcuts, "Keyboard Shortcuts");
        menu.addItem (help, "Help & User Guide  (" + s.helpHostName + ")");
        menu.addSeparator();
        if (s.hasRelaunchHook)
            menu.addItem (relaunch, "Relaunch Bras Mote");
        menu.addItem (about, "About Bras Mote");
    }
} // namespace

juce::PopupMenu build (const State& state)
{
    juce::PopupMenu menu;
    addUpdateStatus (menu, state);
    addAudioSection (menu, state);
    addWorkflowSection (menu, state);
    addUpdatesSection (menu, state);
    addHelpSection (menu, state);
    return menu;
}

int exportBarsFor (int id)
{
    // Id 104 gives 4, while 41 and 100 fall below 1 and give 0. Offsets from 9 to 99 are cut to 8,
    // and from 200 upwards the result is 0 again.
    const int bars = id - exportBarsBase;
    if (bars < 1 || bars >= exportBarsBase)
        return 0;
    return juce::jmin (bars, maximumExportBars);
}

} // namespace Brasmote::SettingsMenu
