/*
 * Connects the header's widgets to the processor and copies the processor's state back into them.
 * A handler for a global setting reads the whole GlobalParams, changes its one field and writes
 * the struct back, so the processor holds the state and the widgets show it. syncHeader works in
 * the other direction and sets the controls without notification, so that a refresh does not come
 * back as an edit. Saving and marking presets runs through the pill's callbacks, which report
 * failures on the pill itself. refreshStatusPill follows the update service and lays the window
 * out again, because the pill takes part in the layout.
 */
#include "BrasmoteAudioProcessorEditor.h"

#include "ui/common/PlatformActions.h"
#include "ui/overlays/UpdateOverlayModel.h"
#include "ui/panels/EditGestures.h"
#include "ui/theme/Palette.h"

// The header's controls: configuration, handlers, syncHeader, the EXPORT toggle and the update
// status pill.

namespace Brasmote
{

namespace
{
    // The three counts must equal the number of items passed to fillCombo for the matching box. A
    // smaller count would fold the last items into one index, a larger one would let an index
    // without an item through.
    constexpr int numSpeeds = 4;
    constexpr int numKeyRoots = 12;
    constexpr int numScales = 8;

    void fillCombo (juce::ComboBox& box, const juce::StringArray& items)
    {
        // Ids start at 1 because juce::ComboBox reserves 0 for "nothing selected".
        for (int i = 0; i < items.size(); ++i)
            box.addItem (items[i], i + 1);
        box.setWantsKeyboardFocus (false);
    }

    /** A combo's chosen id as a model index, clamped to 0..count - 1. */
    int comboIndex (const juce::ComboBox& box, int count)
    {
        // With nothing selected the id is 0, and the resulting -1 is clamped to index 0. The third
        // speed, id 3, gives index 2.
        return juce::jlimit (0, count - 1, box.getSelectedId() - 1);
    }

    /** The id that shows a model index, clamped so a stray value never selects nothing. */
    int comboId (int index, int count)
    {
        // The reverse of comboIndex: a scale index of 9 with 8 scales is clamped to 7 and shown as
        // id 8.
        return juce::jlimit (0, count - 1, index) + 1;
    }
} // namespace

// Besides styling, this fills the std::function members that other code calls directly: the space
// key runs playButton.onClick, so it must be set before keys arrive. The lambdas capture this,
// which holds because the widgets are members of the editor.
void BrasmoteAudioProcessorEditor::configureHeader()
{
    // If a click moved the focus to a button, Return would press that button again. Leaving the
    // focus at the editor keeps Space, the arrows and the audition letters going to its
    // keyPressed.
    for (juce::Button* b : std::initializer_list<juce::Button*> { &playButton, &bpmLockButton, &keyLockButton, &prevPresetButton, &nextPresetButton, &mutateButton, &exportButton, &settingsButton, &kitPageButton, &masterPageButton, &midiMapButton, &statusPill })
        b->setWantsKeyboardFocus (false);

    playButton.setClickingTogglesState (true);
    playButton.setColour (juce::TextButton::buttonOnColourId, Theme::accentBlueDeep);
    playButton.onClick = [this]
    {
        // From the run flag, not the toggle: the button is lit while the host plays too.
        processor.setPlaying (! processor.isPlaying());
        // The click has already flipped the toggle state, which may not match the transport, so
        // light, text and tooltip are set again from the run flag and the meters.
        syncTransport (processor.getGlobalParams());
    };

    recordButton.setWantsKeyboardFocus (false);
    recordButton.setTooltip ("Record live 24-bit stereo WAV master output (Right-click: Reveal Recordings)");
    recordButton.onClick = [this]
    { toggleRecordWithSaveDialog(); };
    recordButton.onRevealFolder = [this]
    { PlatformActions::get().revealFile (processor.getRecordingsFolder()); };
    // An asynchronous juce::FileChooser has to outlive the call that opens it, which is why the
    // chooser is held by a member and not by a local variable.
    launchSaveDialog = [this] (const SaveDialog::Request& request, SaveDialog::ResultHandler onResult)
    { SaveDialog::launchNative (fileChooser, request, std::move (onResult)); };
    askToReplace = [this] (const juce::File& target, std::function<void (bool)> answer)
    { SaveDialog::askNative (this, target, std::move (answer)); };

    tempoKnob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    tempoKnob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // The interval of 1.0 makes the knob move in whole BPM.
    tempoKnob.setRange (BpmReadout::minBpm, BpmReadout::maxBpm, 1.0);
    tempoKnob.setDoubleClickReturnValue (true, BpmReadout::defaultBpm);
    EditGestures::bracketDrags (tempoKnob, processor);
    tempoKnob.setWantsKeyboardFocus (false);
    tempoKnob.onValueChange = [this]
    {
        // g is a copy, so nothing changes until setGlobalParams. Starting from the current values
        // keeps the other global settings as they are.
        auto g = processor.getGlobalParams();
        g.bpm = (float) tempoKnob.getValue();
        processor.setGlobalParams (g);
        bpmReadout.setDisplayedBpm (g.bpm);
    };

    bpmReadout.onBpmCommitted = [this] (float typed)
    {
        auto g = processor.getGlobalParams();
        g.bpm = (float) BpmReadout::clampBpm (typed);
        processor.setGlobalParams (g);
        // With a notification, onValueChange would run and write the knob's value, rounded to its
        // whole steps, over the tempo just typed.
        tempoKnob.setValue (g.bpm, juce::dontSendNotification);
        bpmReadout.setDisplayedBpm (g.bpm);
    };
    // The text field had the focus while typing; handing it back lets the shortcuts and audition
    // keys work without a click.
    bpmReadout.onEditingFinished = [this]
    { grabKeyboardFocus(); };

    bpmLockButton.setClickingTogglesState (true);
    bpmLockButton.iconColour = Theme::accent;
    bpmLockButton.setTooltip ("Lock Tempo BPM when switching presets or mutating");
    bpmLockButton.onClick = [this]
    {
        // The button toggles itself before onClick runs, so its state is already the wanted one
        // and is stored, not inverted.
        auto g = processor.getGlobalParams();
        g.bpmLocked = bpmLockButton.getToggleState();
        processor.setGlobalParams (g);
    };

    // An item's position is the value kept in g.speed, so "1x" is stored as 1. Reordering the list
    // would change what existing values mean; the same holds for key and scale.
    fillCombo (speedBox, { "1/2x", "1x", "3/2x", "2x" });
    speedBox.onChange = [this]
    {
        auto g = processor.getGlobalParams();
        g.speed = comboIndex (speedBox, numSpeeds);
        processor.setGlobalParams (g);
    };
    fillCombo (keyBox, { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" });
    keyBox.onChange = [this]
    {
        auto g = processor.getGlobalParams();
        g.keyRoot = comboIndex (keyBox, numKeyRoots);
        processor.setGlobalParams (g);
    };
    fillCombo (scaleBox, { "Chromatic", "Minor", "Major", "Dorian", "Phrygian", "Lydian", "Pentatonic", "Harmonic Min" });
    scaleBox.onChange = [this]
    {
        auto g = processor.getGlobalParams();
        g.scale = comboIndex (scaleBox, numScales);
        processor.setGlobalParams (g);
    };

    keyLockButton.setClickingTogglesState (true);
    keyLockButton.onClick = [this]
    {
        auto g = processor.getGlobalParams();
        g.keyLock = keyLockButton.getToggleState();
        processor.setGlobalParams (g);
    };

    prevPresetButton.onClick = [this]
    { presetBrowser.stepPreset (-1, true); };
    nextPresetButton.onClick = [this]
    { presetBrowser.stepPreset (+1, true); };

    presetPill.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    presetPill.setWantsKeyboardFocus (false);
    presetPill.onNameClick = [this]
    { togglePresetBrowser(); };
    presetPill.onHeartClick = [this]
    {
        // A changed sound is kept as a new favourite user preset rather than marking the old one.
        if (processor.isModified())
        {
            if (processor.saveCurrentAsUserPreset (true).isNotEmpty())
            {
                // A non-empty result means the preset was stored. The pill takes over the new name
                // and heart before it flashes.
                syncHeader();
                presetPill.showSavedFlash();
            }
            else
            {
                presetPill.showFailedFlash (notSavedText (processor.getCurrentPresetName()));
            }
            return;
        }

        // Without a current preset id there is nothing to mark, and the click does nothing.
        if (const auto id = processor.getCurrentPresetId(); id.isNotEmpty())
        {
            // toggleFavourite returns the state that holds afterwards. For an unmarked preset
            // wanted is true, so a returned false means the mark was not kept and the pill says
            // so.
            const bool wanted = ! processor.isFavourite (id);
            if (presetBrowser.toggleFavourite (id) != wanted)
                presetPill.showFailedFlash (PresetBrowserOverlay::favouriteNotStoredText);
            syncHeader();
        }
    };
    presetPill.onSaveClick = [this]
    {
        if (! processor.isUserPresetActive())
        {
            // Only a user preset is saved in place. Otherwise the name field opens with a
            // suggested name, and the saving happens in onRenameCommitted.
            presetPill.startRename (processor.makeMutationName());
            return;
        }
        saveCurrentUserPreset();
    };
    presetPill.onRenameCommitted = [this] (const juce::String& name)
    {
        if (! processor.saveUserPreset (name))
        {
            // The typed name stays in the field, to try again or change.
            presetPill.startRename (name);
            presetPill.showFailedFlash (notSavedText (name));
            return;
        }
        syncHeader();
        presetPill.showSavedFlash();
        grabKeyboardFocus();
    };

    mutateButton.setTooltip ("Mutate all unlocked voices, patterns, and FX");
    mutateButton.onClick = [this]
    {
        processor.mutateAll();
        // A mutation reaches voices, patterns and effects, so syncHeader alone would leave the
        // panels showing old values.
        refreshAll();
    };

    exportButton.setTooltip ("Export or Drag WAV Audio Loop & MIDI Groove Pattern to DAW");
    exportButton.onClick = [this]
    { toggleExportPopover(); };

    settingsButton.setTooltip ("Settings, Audio, Help & Relaunch");
    settingsButton.onClick = [this]
    { openSettingsMenu(); };

    kitPageButton.onClick = [this]
    { setViewPage (EditorPage::kitAndGroove); };
    masterPageButton.onClick = [this]
    { setViewPage (EditorPage::masterAndFx); };

    midiMapButton.setClickingTogglesState (true);
    midiMapButton.setColour (juce::TextButton::buttonOnColourId, Theme::midiLearn);
    // The dash is a multi-byte UTF-8 sequence, which juce::String's plain char constructor does
    // not accept as text; fromUTF8 decodes it.
    midiMapButton.setTooltip (juce::String::fromUTF8 ("Toggle Universal MIDI Learn mode \xe2\x80\x94 click any control (including header) to map CC or Note"));
    midiMapButton.onClick = [this]
    { setMidiMapMode (midiMapButton.getToggleState()); };

    statusPill.onClick = [this]
    {
        auto& service = processor.getUpdateService();
        // Asked again at the click, since the service may have moved on after the pill was last
        // refreshed.
        if (service.isUpdateAvailable() || service.isDownloadInProgress())
            updateOverlay.openForInstall();
    };
}

void BrasmoteAudioProcessorEditor::syncHeader()
{
    const auto g = processor.getGlobalParams();

    syncTransport (g);
    tempoKnob.setValue (g.bpm, juce::dontSendNotification);

    bpmLockButton.setToggleState (g.bpmLocked, juce::dontSendNotification);
    speedBox.setSelectedId (comboId (g.speed, numSpeeds), juce::dontSendNotification);
    keyBox.setSelectedId (comboId (g.keyRoot, numKeyRoots), juce::dontSendNotification);
    scaleBox.setSelectedId (comboId (g.scale, numScales), juce::dontSendNotification);
    keyLockButton.setToggleState (g.keyLock, juce::dontSendNotification);

    const auto name = processor.getCurrentPresetName();
    const bool favourite = processor.isFavourite (processor.getCurrentPresetId());
    const bool modified = processor.isModified();
    const bool user = processor.isUserPresetActive();
    lastModified = modified;

    // The pill is repainted only when one of its four shown values differs, so repeated syncs cost
    // no painting.
    if (presetPill.presetName != name || presetPill.favourite != favourite || presetPill.modified != modified || presetPill.userPreset != user)
    {
        presetPill.presetName = name;
        presetPill.favourite = favourite;
        presetPill.modified = modified;
        presetPill.userPreset = user;
        presetPill.repaint();
    }
}

void BrasmoteAudioProcessorEditor::syncTransport (const GlobalParams& g)
{
    const bool running = processor.isPlaying();
    // The run flag lights the button at once, before an audio block has reported back. If the host
    // plays while the flag is off, sequencerRan keeps it lit although the text still reads PLAY.
    playButton.setToggleState (running || meters.sequencerRan != 0, juce::dontSendNotification);
    playButton.setButtonText (running ? "STOP" : "PLAY");
    playButton.setTooltip (meters.hostSynced != 0 ? "Synced to the host: the host's transport drives the sequencer" : juce::String());
    bpmReadout.setDisplayedBpm (meters.tempoFromHost != 0 ? meters.blockTempo : g.bpm);
}

void BrasmoteAudioProcessorEditor::togglePresetBrowser()
{
    if (presetBrowser.isVisible())
        presetBrowser.closeBrowser();
    else
        presetBrowser.openAtCurrentPreset();
}

void BrasmoteAudioProcessorEditor::toggleExportPopover()
{
    if (exportPopover.isVisible())
    {
        exportPopover.close();
        return;
    }

    // Taken at every opening, because a resize may have moved the button since the last one.
    exportPopover.anchorArea = exportButton.getBounds();
    exportPopover.syncExportControls();
    exportPopover.open();
}

void BrasmoteAudioProcessorEditor::refreshStatusPill()
{
    auto& service = processor.getUpdateService();
    // Read before the states below, so that a change arriving in between leaves the service's
    // counter different from the stored one.
    lastUpdateCounter = service.getChangeCounter();

    if (updateOverlay.isVisible())
        updateOverlay.repaint();

    // Tested before availability, so progress wins when both are true.
    if (service.isDownloadInProgress())
    {
        statusPill.setButtonText ("UPDATING " + juce::String (UpdateOverlayModel::downloadPercent (service.getDownloadProgress())) + "%");
        statusPill.setToggleState (true, juce::dontSendNotification);
        statusPill.setVisible (true);
    }
    else if (service.isUpdateAvailable())
    {
        statusPill.setButtonText ("UPDATE " + service.getLatestVersionLabel());
        statusPill.setToggleState (true, juce::dontSendNotification);
        statusPill.setVisible (true);
    }
    else
    {
        statusPill.setVisible (false);
    }

    // The pill's visibility is an input of EditorLayout, so the strip must be placed again after
    // it changes.
    resized();
    repaint();
}

} // namespace Brasmote
