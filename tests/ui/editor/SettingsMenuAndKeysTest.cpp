/*
 * Tests the settings menu and the editor's keyboard handling without opening a menu or sending
 * real key events. Menus are built from a state object by SettingsMenu::build and flattened into
 * text lines; choices are passed as ids to handleSettingsMenuResult, and keys go straight to
 * keyPressed and keyStateChanged. What follows is read from the processor, the editor's children,
 * or the platform stub that records folders and web addresses. Key handling has an order that the
 * tests rely on: an open overlay or name field comes before shortcuts and audition keys.
 */
#include "persistence/DataFolders.h"
#include "ui/common/DeliverableSettings.h"
#include "ui/editor/AuditionKeys.h"
#include "ui/editor/SettingsMenu.h"
#include "ui/editor/StandaloneHooks.h"
#include "ui/support/EditorFixture.h"
#include "ui/support/InputBuilders.h"
#include "ui/support/MenuFlattener.h"

using namespace BrasmoteTests;
using namespace Brasmote;

namespace
{
/** Sets the three standalone hooks for a test's lifetime, counting their calls in order. */
struct ScopedHooks
{
    // The hooks keep a reference to the caller's array, so that array has to be declared before
    // this object and outlive it.
    explicit ScopedHooks (juce::StringArray& calls)
    {
        standaloneAudioSettingsHook = [&calls]
        { calls.add ("audio"); };
        standaloneResetAudioHook = [&calls]
        { calls.add ("reset"); };
        standaloneRelaunchHook = [&calls]
        { calls.add ("relaunch"); };
    }
    // The hooks live longer than a test, so they are emptied here. Otherwise a later test would
    // call into a dead array, and its menu would show the standalone entries.
    ~ScopedHooks()
    {
        standaloneAudioSettingsHook = nullptr;
        standaloneResetAudioHook = nullptr;
        standaloneRelaunchHook = nullptr;
    }
};

juce::KeyPress key (int code, juce::ModifierKeys mods = {}, juce::juce_wchar typed = 0) { return juce::KeyPress (code, mods, typed); }
} // namespace

class SettingsMenuTest : public EditorTest
{
protected:
    // Asks the editor for its state at each call, so ticks and counts follow what the test has
    // just done.
    juce::StringArray menu() { return describeMenu (SettingsMenu::build (ed().settingsMenuState())); }
};

TEST_F (SettingsMenuTest, PluginMenuWithNothingMappedOrModulated)
{
    // With a modulated knob left, the menu would gain a line for clearing knob LFOs and no longer
    // match the list.
    for (int i = 0; i < numKnobLfos; ++i) // the default preset modulates a few knobs
        proc().setKnobLfo (i, {});
    // A line is the item's id, its text and its state; submenu entries are indented and the
    // submenu itself has id 0. Export lengths use 100 plus the number of bars. The standalone
    // hooks are not set here, so audio settings, engine reset and relaunch do not appear.
    const juce::StringArray expected {
        "[header] AUDIO & ENGINE",
        "12 Panic / Silence All Voices",
        "---",
        "[header] WORKFLOW & MIDI",
        "18 Undo Mutation  (Cmd+Z) (disabled)",
        "19 Redo Mutation  (Cmd+Shift+Z) (disabled)",
        "28 Save as User Preset  (Cmd+S)",
        "29 Save Preset As New...  (Cmd+Shift+S)",
        "---",
        "20 Tempo Lock",
        "21 Auto-Follow A/B/C/D Banks (ticked)",
        "24 MIDI Map Mode",
        "26 Unlock All Parameters & Modules",
        "0 WAV / MIDI Export Length >",
        "  101 1 Bar",
        "  102 2 Bars",
        "  104 4 Bars (ticked)",
        "  108 8 Bars",
        "27 Open Recordings Folder",
        "22 Open User Presets Folder",
        "23 Reset to Default Session",
        "---",
        "[header] UPDATES  -  BRAS MOTE v1.0.0 (Build 57)",
        "51 Check for Updates...",
        "52 Automatically Check for Updates (ticked)",
        "---",
        "[header] HELP",
        "30 Keyboard Shortcuts",
        "31 Help & User Guide  (" + DeliverableSettings::get().helpHostName() + ")",
        "---",
        "41 About Bras Mote",
    };
    // Joined into one string, a mismatch is reported as a line by line difference of the whole
    // menu.
    EXPECT_EQ (menu().joinIntoString ("\n"), expected.joinIntoString ("\n"));
}

TEST_F (SettingsMenuTest, HooksCountsAndUpdateLinesAppearWhenThereIsSomethingToShow)
{
    juce::StringArray calls;
    ScopedHooks hooks (calls);

    // build() works from this copy alone, so mappings, LFOs and an update can be claimed without
    // setting any of them up.
    auto state = ed().settingsMenuState();
    state.usedMappings = 3;
    state.enabledKnobLfos = 2;
    state.updateAvailable = true;
    state.latestVersionLabel = "v1.2.0 (Build 60)";
    state.canUndo = true;
    const auto lines = describeMenu (SettingsMenu::build (state));

    // An available update shows twice under id 50: as the first line of the menu, and in the
    // updates section, where it takes the place of the check item.
    EXPECT_EQ (lines[0], "50 Update Available: Bras Mote v1.2.0 (Build 60) - Install...");
    EXPECT_EQ (lines[1], "---");
    EXPECT_TRUE (lines.contains ("10 Audio & MIDI Settings..."));
    EXPECT_TRUE (lines.contains ("11 Reset Audio Engine"));
    EXPECT_TRUE (lines.contains ("40 Relaunch Bras Mote"));
    EXPECT_TRUE (lines.contains ("25 Clear All MIDI Mappings (3)"));
    EXPECT_TRUE (lines.contains ("32 Clear All Knob LFOs (2)"));
    EXPECT_TRUE (lines.contains ("18 Undo Mutation  (Cmd+Z)"));
    EXPECT_TRUE (lines.contains ("50 Install Update (v1.2.0 (Build 60))..."));
    EXPECT_FALSE (lines.contains ("51 Check for Updates..."));

    state.downloadInProgress = true;
    // 0.426 has to read as 43%, so the percentage is rounded; cutting it off would give 42%.
    state.downloadProgress = 0.426f;
    EXPECT_EQ (describeMenu (SettingsMenu::build (state))[0], "50 Downloading Update (43%) - Show Progress...");

    // The hooks are reached, the audio reset after the panic reset.
    ed().handleSettingsMenuResult (SettingsMenu::audioSettings);
    ed().handleSettingsMenuResult (SettingsMenu::resetAudio);
    ed().handleSettingsMenuResult (SettingsMenu::relaunch);
    EXPECT_EQ (calls, (juce::StringArray { "audio", "reset", "relaunch" }));
}

TEST_F (SettingsMenuTest, EachIdDoesItsAction)
{
    auto& e = ed();

    // 150 would mean 50 bars, which is not on offer, and ends as 8. It comes after the case for 2
    // bars, so the 8 must have been set by this call and cannot be left over from an earlier one.
    for (const auto& [id, bars] : std::vector<std::pair<int, int>> { { 108, 8 }, { 101, 1 }, { 102, 2 }, { 150, 8 } })
    {
        e.handleSettingsMenuResult (id);
        EXPECT_EQ (proc().getExportBars(), bars) << id;
    }
    e.handleSettingsMenuResult (102);
    EXPECT_TRUE (menu().contains ("  102 2 Bars (ticked)"));

    e.handleSettingsMenuResult (SettingsMenu::tempoLock);
    EXPECT_TRUE (proc().getGlobalParams().bpmLocked);
    // Following starts out on, so one choice turns it off, both in the matrix and on its button.
    e.handleSettingsMenuResult (SettingsMenu::followBanks);
    EXPECT_FALSE (e.stepMatrix.follow);
    EXPECT_FALSE (e.stepMatrix.followButton.getToggleState());
    e.handleSettingsMenuResult (SettingsMenu::midiMapMode);
    EXPECT_TRUE (proc().getMidiMap().isMapMode());
    // Leaves map mode again, so the steps below run in the normal state.
    e.handleSettingsMenuResult (SettingsMenu::midiMapMode);

    // Compares with the value read first, so the check holds whichever way the setting starts.
    const bool autoChecks = proc().getUpdateService().getAutoCheckUpdates();
    e.handleSettingsMenuResult (SettingsMenu::automaticChecks);
    EXPECT_NE (proc().getUpdateService().getAutoCheckUpdates(), autoChecks);

    // Moves voice and preset away from 0 first; without that a reset that did nothing would pass.
    e.selectedVoice = 4;
    proc().loadFactoryPreset (7, false);
    e.handleSettingsMenuResult (SettingsMenu::defaultSession);
    EXPECT_EQ (proc().getFactoryPresetIndex(), 0);
    EXPECT_EQ (e.selectedVoice, 0);

    // Both pages share one overlay. Switching to the second while the first is open shows that the
    // button text and the website button are set anew for each page.
    e.handleSettingsMenuResult (SettingsMenu::keyboardShortcuts);
    EXPECT_TRUE (e.aboutOverlay.isVisible());
    EXPECT_EQ (e.aboutOverlay.page, AboutModalOverlay::shortcutsPage);
    EXPECT_EQ (e.aboutOverlay.doneButton.getButtonText(), "GOT IT");
    EXPECT_FALSE (e.aboutOverlay.websiteButton.isVisible());
    e.handleSettingsMenuResult (SettingsMenu::about);
    EXPECT_EQ (e.aboutOverlay.page, AboutModalOverlay::aboutPage);
    EXPECT_EQ (e.aboutOverlay.doneButton.getButtonText(), "CLOSE");
    EXPECT_TRUE (e.aboutOverlay.websiteButton.isVisible());

    // The platform stub collects these calls. The two folders must arrive in this order, and help
    // must go to the web list instead.
    e.handleSettingsMenuResult (SettingsMenu::openRecordingsFolder);
    e.handleSettingsMenuResult (SettingsMenu::openPresetsFolder);
    e.handleSettingsMenuResult (SettingsMenu::help);
    EXPECT_EQ (platform.revealed, (juce::Array<juce::File> { proc().getRecordingsFolder(), DataFolders::getUserPresetFolder() }));
    EXPECT_EQ (platform.webAddresses, juce::StringArray { DeliverableSettings::get().helpPageAddress });

    // Save on a factory preset asks for a name; ids outside the table do nothing.
    e.handleSettingsMenuResult (SettingsMenu::savePreset);
    EXPECT_TRUE (e.presetPill.nameEditor.isVisible());
    // 0 is what JUCE returns for a dismissed menu. No expectation follows the loop: passing means
    // that the calls return without harm.
    for (const int id : { 0, -3, 7, 99, 999 })
        e.handleSettingsMenuResult (id);
}

TEST_F (SettingsMenuTest, SaveInPlaceOnAUserPresetFlashes)
{
    // Loading the preset after saving it makes it the current one, so Save already has a name and
    // needs no field.
    ASSERT_TRUE (proc().saveUserPreset ("Kit One"));
    ASSERT_TRUE (proc().loadUserPreset ("Kit One"));
    ed().handleSettingsMenuResult (SettingsMenu::savePreset);
    EXPECT_TRUE (ed().presetPill.savedFlash);
    EXPECT_FALSE (ed().presetPill.nameEditor.isVisible());
}

//==============================================================================
class KeyboardTest : public EditorTest
{
protected:
    /** Takes the velocity a key left for a voice's next block (0 when none). */
    float pendingTrigger (int voice) { return ProcessorTestAccess::takeAudition (proc(), voice); }
};

TEST (AuditionKeys, CodesAndCharactersInEitherCase)
{
    struct Case
    {
        int code;
        juce::juce_wchar typed;
        int voice;
    };
    // Letters are given by upper case code, lower case code or both, and ';' and ':' share a voice
    // since Shift turns one into the other. -1 stands for a key that plays nothing.
    const Case cases[] = {
        { 65, 0, 0 },
        { 97, 'a', 0 },
        { 83, 'S', 1 },
        { 'l', 'l', 8 },
        { 59, ';', 9 },
        { 58, ':', 9 },
        { 'q', 'q', -1 },
        { 'z', 'z', -1 },
        { '1', '1', -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (AuditionKeys::voiceFor (juce::KeyPress (c.code, {}, c.typed)), c.voice) << c.code;

    EXPECT_EQ (AuditionKeys::velocityFor ({}), 0.88f);
    EXPECT_EQ (AuditionKeys::velocityFor (juce::ModifierKeys::shiftModifier), 1.0f);
    EXPECT_EQ (AuditionKeys::velocityFor (juce::ModifierKeys::altModifier), 0.45f);
}

TEST_F (KeyboardTest, AuditionKeysPlayOnceUntilReleasedAndOnlyActiveVoices)
{
    auto& e = ed();
    const int active = proc().getActiveVoiceCount();

    EXPECT_TRUE (e.keyPressed (key (97, {}, 'a')));
    EXPECT_TRUE (e.heldVoiceKeys[0]);
    EXPECT_FLOAT_EQ (pendingTrigger (0), 0.88f);

    // The held key repeats: consumed, no new hit.
    EXPECT_TRUE (e.keyPressed (key (97, {}, 'a')));
    EXPECT_EQ (pendingTrigger (0), 0.0f);

    // Released (no display reads every key as up): armed again.
    EXPECT_TRUE (e.keyStateChanged (false));
    EXPECT_FALSE (e.keyStateChanged (false));
    EXPECT_TRUE (e.keyPressed (key (65, juce::ModifierKeys::shiftModifier, 'A')));
    EXPECT_FLOAT_EQ (pendingTrigger (0), 1.0f);
    // Without this release the next press would count as a repeat of the held key and leave no
    // velocity.
    e.keyStateChanged (false);
    EXPECT_TRUE (e.keyPressed (key (65, juce::ModifierKeys::altModifier, 'a')));
    EXPECT_FLOAT_EQ (pendingTrigger (0), 0.45f);

    // A key of an inactive voice is consumed and plays nothing; an unmapped key is not consumed.
    ASSERT_LT (active, numVoices);
    EXPECT_TRUE (e.keyPressed (key (59, {}, ';')));
    EXPECT_EQ (pendingTrigger (9), 0.0f);
    EXPECT_FALSE (e.keyPressed (key ('q', {}, 'q')));
}

TEST_F (KeyboardTest, CommandShortcutsTransportAndArrows)
{
    auto& e = ed();
    const auto cmd = juce::ModifierKeys::commandModifier;
    const auto cmdShift = juce::ModifierKeys (juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier);

    // Empty histories: consumed, nothing changes.
    EXPECT_TRUE (e.keyPressed (key (122, cmd, 'z')));
    EXPECT_TRUE (e.keyPressed (key (90, cmdShift, 'Z')));
    EXPECT_TRUE (e.keyPressed (key ('y', cmd, 'y')));

    // Kept to show that undo brings back the exact parameters and does not merely shorten the
    // history. canUndo() being false afterwards shows that one mutation is one undo step.
    const auto before = proc().getVoiceParams (0);
    proc().mutateAll();
    EXPECT_TRUE (e.keyPressed (key (122, cmd, 'z')));
    EXPECT_FALSE (proc().canUndo());
    EXPECT_EQ (proc().getVoiceParams (0), before);
    EXPECT_TRUE (e.keyPressed (key (90, cmdShift, 'Z')));
    EXPECT_TRUE (proc().canUndo());
    // Undoes once more so that Command+Y, the second way to redo, has something to bring back.
    EXPECT_TRUE (e.keyPressed (key (122, cmd, 'z')));
    EXPECT_TRUE (e.keyPressed (key (89, cmd, 'y')));
    EXPECT_TRUE (proc().canUndo());

    // Command with another key falls through: Command+A plays no voice either.
    EXPECT_FALSE (e.keyPressed (key ('a', cmd, 'a')));

    // Save: a factory preset asks for a name.
    EXPECT_TRUE (e.keyPressed (key ('s', cmd, 's')));
    EXPECT_TRUE (e.presetPill.nameEditor.isVisible());
    EXPECT_FALSE (e.keyPressed (key (juce::KeyPress::spaceKey))) << "typing a name takes every key";
    // Hides the field directly, because while it is visible the editor lets every key go to the
    // name.
    e.presetPill.nameEditor.setVisible (false);

    EXPECT_TRUE (e.keyPressed (key (juce::KeyPress::spaceKey)));
    EXPECT_TRUE (proc().isPlaying());
    EXPECT_EQ (e.playButton.getButtonText(), "STOP");
    EXPECT_TRUE (e.keyPressed (key (juce::KeyPress::spaceKey)));
    EXPECT_FALSE (proc().isPlaying());
    EXPECT_EQ (e.playButton.getButtonText(), "PLAY");

    // Arrows step presets with wrap.
    proc().loadFactoryPreset (0, false);
    EXPECT_TRUE (e.keyPressed (key (juce::KeyPress::upKey)));
    EXPECT_EQ (proc().getFactoryPresetIndex(), (int) proc().getFactoryPresets().size() - 1);
    EXPECT_TRUE (e.keyPressed (key (juce::KeyPress::downKey)));
    EXPECT_EQ (proc().getFactoryPresetIndex(), 0);
}

TEST_F (KeyboardTest, OverlaysComeFirst)
{
    auto& e = ed();
    e.handleSettingsMenuResult (SettingsMenu::about);
    ASSERT_TRUE (e.aboutOverlay.isVisible());
    EXPECT_FALSE (e.keyPressed (key (juce::KeyPress::spaceKey))) << "the about page takes the key and does not consume it";
    EXPECT_FALSE (proc().isPlaying());
    // Return closes the about page and is consumed, unlike the space bar just before.
    EXPECT_TRUE (e.keyPressed (key (juce::KeyPress::returnKey)));
    EXPECT_FALSE (e.aboutOverlay.isVisible());

    e.updateOverlay.setBounds (e.getLocalBounds());
    e.updateOverlay.openForInstall();
    // Here the result is true although nothing starts to play: the card swallows the key, where
    // the about page only blocked it.
    EXPECT_TRUE (e.keyPressed (key (juce::KeyPress::spaceKey))) << "the update card consumes every key";
    EXPECT_FALSE (proc().isPlaying());
    e.updateOverlay.close();
}
