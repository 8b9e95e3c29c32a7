/*
 * Exercises the editor's header, info strip and page switching through the real widgets and
 * compares the processor's state with what the widgets then show. A button's triggerClick only
 * posts the click, so the message loop is pumped before a result is read, while synchronous knob
 * changes and direct calls are checked at once. Widget to model and model to widget are tested
 * apart: a control must write its own field, and a sync from the model must write nothing back.
 */
#include "ui/support/EditorFixture.h"
#include "ui/support/InputBuilders.h"

namespace
{
using namespace BrasmoteTests;

// Combo box ids start at 1, because JUCE keeps 0 for no selection, so each field receives the id
// minus one: id 4 gives speed 3, id 10 gives key root 9 and id 7 gives scale 6.
TEST_F (EditorTest, HeaderControlsWriteTheirGlobalField)
{
    auto& e = ed();

    // setSelectedId notifies asynchronously by default, so the three fields are read only after
    // the pump.
    e.speedBox.setSelectedId (4);
    e.keyBox.setSelectedId (10);
    e.scaleBox.setSelectedId (7);
    pumpFor (20);
    auto g = proc().getGlobalParams();
    EXPECT_EQ (g.speed, 3);
    EXPECT_EQ (g.keyRoot, 9);
    EXPECT_EQ (g.scale, 6);

    // KEY changes only the key-lock flag; the boxes keep their selection.
    const bool lockBefore = g.keyLock;
    e.keyLockButton.triggerClick();
    pumpFor (20);
    g = proc().getGlobalParams();
    EXPECT_NE (g.keyLock, lockBefore);
    EXPECT_EQ (g.keyRoot, 9);
    EXPECT_EQ (e.keyBox.getSelectedId(), 10);

    e.bpmLockButton.triggerClick();
    pumpFor (20);
    EXPECT_TRUE (proc().getGlobalParams().bpmLocked);

    // The synchronous notification runs the knob's handler inside setValue, so the model and the
    // readout can be read without pumping.
    e.tempoKnob.setValue (140.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (proc().getGlobalParams().bpm, 140.0f);
    EXPECT_EQ (e.bpmReadout.displayedBpm, 140);

    // Double-click (or Alt-click) returns the tempo to 118 and the readout follows.
    EXPECT_TRUE (e.tempoKnob.isDoubleClickReturnEnabled());
    // The return value is applied by hand, which checks the configured default and the handler
    // without simulating the mouse gesture.
    e.tempoKnob.setValue (e.tempoKnob.getDoubleClickReturnValue(), juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (proc().getGlobalParams().bpm, 118.0f);
    EXPECT_EQ (e.bpmReadout.displayedBpm, 118);
}

// The button's text names what the next click will do, so it reads STOP while the transport runs
// and PLAY once it has stopped.
TEST_F (EditorTest, PlayButtonRunsTheTransportAndShowsStop)
{
    ed().playButton.triggerClick();
    pumpFor (20);
    EXPECT_TRUE (proc().isPlaying());
    EXPECT_EQ (ed().playButton.getButtonText(), "STOP");
    ed().playButton.triggerClick();
    pumpFor (20);
    EXPECT_FALSE (proc().isPlaying());
    EXPECT_EQ (ed().playButton.getButtonText(), "PLAY");
}

TEST_F (EditorTest, SyncHeaderShowsTheModelAndFiresNoHandler)
{
    auto g = proc().getGlobalParams();
    // The knob holds whole BPM and shows 97, while the model must keep 97.4. A handler that wrote
    // the widget's value back would be caught by the lost fraction.
    g.bpm = 97.4f;
    g.speed = 9; // out of range: shown clamped
    g.keyRoot = 4;
    g.scale = 2;
    g.keyLock = false;
    g.bpmLocked = true;
    proc().setGlobalParams (g);
    // Setting the parameters marks the state modified, so the flag is cleared here; if it is set
    // afterwards, the sync did it.
    proc().setModified (false);

    ed().syncHeader();

    EXPECT_EQ (ed().tempoKnob.getValue(), 97.0);
    EXPECT_EQ (ed().bpmReadout.displayedBpm, 97);
    // Ids are one above the model's values: speed 9 is clamped to 3 and shown as id 4, key root 4
    // is id 5 and scale 2 is id 3.
    EXPECT_EQ (ed().speedBox.getSelectedId(), 4);
    EXPECT_EQ (ed().keyBox.getSelectedId(), 5);
    EXPECT_EQ (ed().scaleBox.getSelectedId(), 3);
    EXPECT_FALSE (ed().keyLockButton.getToggleState());
    EXPECT_TRUE (ed().bpmLockButton.getToggleState());
    // Gives asynchronous combo box notifications time to arrive; without the pump a handler set
    // off by the sync would go unnoticed.
    pumpFor (20);

    // No handler ran: the model still holds what was set, not what the widgets show, and the
    // sync did not mark the state modified.
    const auto after = proc().getGlobalParams();
    EXPECT_EQ (after.speed, 9);
    EXPECT_FLOAT_EQ (after.bpm, 97.4f);
    EXPECT_FALSE (proc().isModified());
    EXPECT_EQ (ed().presetPill.presetName, proc().getCurrentPresetName());
}

TEST_F (EditorTest, TypedTempoIsClampedAndEscapeCommitsNothing)
{
    auto& readout = ed().bpmReadout;
    // 7 is raised to the lower limit 20, 999 is cut to the upper limit 400 and 133 passes
    // unchanged. The order matters, because the checks after the loop expect 133 to be the last
    // committed tempo.
    const std::pair<const char*, float> cases[] = { { "7", 20.0f }, { "999", 400.0f }, { "133", 133.0f } };
    for (const auto& [typed, expected] : cases)
    {
        readout.beginEdit();
        ASSERT_TRUE (readout.isEditing());
        readout.bpmEditor.setText (typed);
        readout.commitEdit();
        EXPECT_FALSE (readout.isEditing());
        EXPECT_FLOAT_EQ (proc().getGlobalParams().bpm, expected) << typed;
        EXPECT_EQ (ed().tempoKnob.getValue(), expected);
    }

    // Cancelling drops the typed 250, which lies within the range and would have been accepted by
    // a commit.
    readout.beginEdit();
    readout.bpmEditor.setText ("250");
    readout.cancelEdit();
    EXPECT_FLOAT_EQ (proc().getGlobalParams().bpm, 133.0f);

    readout.beginEdit();
    readout.bpmEditor.setText ("  ");
    readout.commitEdit(); // empty commits nothing
    EXPECT_FLOAT_EQ (proc().getGlobalParams().bpm, 133.0f);

    // The editor accepts three digits and nothing else.
    readout.beginEdit();
    // Inserted text passes through the editor's input restrictions: the letter is dropped from
    // 12a34, and the limit of three characters then cuts 1234 to 123.
    readout.bpmEditor.insertTextAtCaret ("12a34");
    EXPECT_EQ (readout.bpmEditor.getText(), "123");
    readout.cancelEdit();
}

// Only the sign of the wheel delta counts, not its size: 0.9 and 0.01 each add one BPM and -5
// takes one away, which leaves the start value plus one.
TEST_F (EditorTest, WheelNudgesOneBpmPerEventWithinTheRange)
{
    auto& readout = ed().bpmReadout;
    auto wheel = [&] (float dy)
    {
        juce::MouseWheelDetails d {};
        d.deltaY = dy;
        readout.mouseWheelMove (mouseEventAt (readout, { 5.0f, 5.0f }, noButtons()), d);
    };

    const float start = proc().getGlobalParams().bpm;
    wheel (0.9f);
    wheel (0.01f);
    EXPECT_FLOAT_EQ (proc().getGlobalParams().bpm, start + 2.0f);
    wheel (-5.0f);
    EXPECT_FLOAT_EQ (proc().getGlobalParams().bpm, start + 1.0f);
    wheel (0.0005f); // below the threshold
    EXPECT_FLOAT_EQ (proc().getGlobalParams().bpm, start + 1.0f);

    int commits = 0;
    // The handler installed by the editor is kept and called from the wrapper, so commits are
    // counted without cutting the readout off from the model.
    auto keep = readout.onBpmCommitted;
    readout.onBpmCommitted = [&] (float v)
    {
        ++commits;
        keep (v);
    };
    // Only the displayed value is moved to the upper limit; the model still holds the start tempo
    // plus one. The readout steps from what it displays, so this is enough to test the limit.
    readout.displayedBpm = 400;
    wheel (1.0f); // at the top: nothing changes, nothing is called
    EXPECT_EQ (commits, 0);
}

TEST_F (EditorTest, ExportButtonTogglesThePopoverAndGivesTheFocusBack)
{
    ed().exportButton.triggerClick();
    pumpFor (20);
    EXPECT_TRUE (ed().exportPopover.isVisible());
    EXPECT_EQ (ed().exportPopover.anchorArea, ed().exportButton.getBounds());

    bool focusedEditor = false;
    // The editor's own close handler still runs first inside the wrapper; the flag then records
    // that closing by the second click went through onClose.
    auto keep = ed().exportPopover.onClose;
    ed().exportPopover.onClose = [&]
    {
        keep();
        focusedEditor = true;
    };
    ed().exportButton.triggerClick();
    pumpFor (20);
    EXPECT_FALSE (ed().exportPopover.isVisible());
    EXPECT_TRUE (focusedEditor);
}

TEST_F (EditorTest, MutateAndPresetStepsRefreshTheEditor)
{
    // A voice other than the first is selected beforehand, so that the reset to voice 0 on a
    // preset change can be seen.
    ed().selectedVoice = 3;
    ed().nextPresetButton.triggerClick();
    pumpFor (20);
    EXPECT_EQ (proc().getFactoryPresetIndex(), 1);
    EXPECT_EQ (ed().selectedVoice, 0);
    ed().prevPresetButton.triggerClick();
    // From index 1 the first click goes back to 0 and the second wraps to the last preset. Both
    // are queued and delivered by the same pump.
    ed().prevPresetButton.triggerClick();
    pumpFor (20);
    EXPECT_EQ (proc().getFactoryPresetIndex(), (int) proc().getFactoryPresets().size() - 1); // wraps

    // Cleared so that the modified flag checked below can only come from the mutation.
    proc().setModified (false);
    ed().mutateButton.triggerClick();
    pumpFor (20);
    EXPECT_TRUE (proc().isModified());
    EXPECT_TRUE (proc().canUndo());
}

TEST_F (EditorTest, PageButtonsSwitchWhatIsShown)
{
    ed().masterPageButton.triggerClick();
    pumpFor (20);
    EXPECT_EQ (ed().viewPage, 1);
    EXPECT_TRUE (ed().masterPageButton.getToggleState());
    EXPECT_FALSE (ed().kitPageButton.getToggleState());
    EXPECT_TRUE (ed().sculptPanel.isVisible());
    EXPECT_TRUE (ed().fxRackPanel.isVisible());
    // Taking the widgets as plain components lets one loop check different types; voice knob 7 and
    // global knob 5 are the last of their rows.
    for (juce::Component* kitOnly : std::initializer_list<juce::Component*> { &ed().chamberField, &ed().stepMatrix, &ed().familyBox, &ed().hitButton, ed().voiceKnobs[7].get(), ed().globalKnobs[5].get() })
        EXPECT_FALSE (kitOnly->isVisible());

    ed().setViewPage (7); // clamped
    EXPECT_EQ (ed().viewPage, 1);
    ed().kitPageButton.triggerClick();
    pumpFor (20);
    EXPECT_EQ (ed().viewPage, 0);
    EXPECT_TRUE (ed().chamberField.isVisible());
    EXPECT_FALSE (ed().sculptPanel.isVisible());
}

TEST_F (EditorTest, StatusPillClickWithoutAnUpdateDoesNothing)
{
    ed().statusPill.triggerClick();
    pumpFor (20);
    EXPECT_FALSE (ed().updateOverlay.isVisible());
    EXPECT_FALSE (ed().statusPill.isVisible());
}

TEST_F (EditorTest, InfoStripTextsAndMeterColours)
{
    // The arguments are page, voice count and playing bank. Page 1 leaves out the voice count, and
    // the bank index is clamped before it becomes a letter: 99 gives D and -4 gives A.
    EXPECT_EQ (Brasmote::BrasmoteAudioProcessorEditor::infoStripText (0, 6, 0), "VOICES: 6 / 10   |   PLAYING BANK: A");
    EXPECT_EQ (Brasmote::BrasmoteAudioProcessorEditor::infoStripText (1, 6, 2), "MASTER BUS   |   PLAYING BANK: C");
    EXPECT_EQ (Brasmote::BrasmoteAudioProcessorEditor::infoStripText (0, 10, 99), "VOICES: 10 / 10   |   PLAYING BANK: D");
    EXPECT_EQ (Brasmote::BrasmoteAudioProcessorEditor::infoStripText (0, 10, -4), "VOICES: 10 / 10   |   PLAYING BANK: A");
    EXPECT_TRUE (Brasmote::BrasmoteAudioProcessorEditor::midiMapBannerText (3).startsWith ("MIDI MAP ACTIVE (3)   |   CLICK ANY CONTROL"));

    // The values pin the colour limits: 0.95 is red, 0.9 is not yet red, 0.7 is still the middle
    // colour and 0.65 is already green.
    const std::pair<float, juce::uint32> colours[] = { { 0.95f, 0xffd9646a }, { 0.9f, 0xffdcc08e }, { 0.7f, 0xffdcc08e }, { 0.65f, 0xff6fbfa6 }, { 0.1f, 0xff6fbfa6 } };
    for (const auto& [peak, argb] : colours)
        EXPECT_EQ (Brasmote::BrasmoteAudioProcessorEditor::meterColour (peak).getARGB(), argb) << peak;
}

TEST_F (EditorTest, RecordButtonRevealsTheRecordingsFolderThroughThePlatformActions)
{
    // The callback is called directly, and the request is read back from the fixture's platform
    // object.
    ed().recordButton.onRevealFolder();
    ASSERT_EQ (platform.revealed.size(), 1);
    EXPECT_EQ (platform.revealed[0], proc().getRecordingsFolder());
}

} // namespace
