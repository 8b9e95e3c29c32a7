#include "ui/support/EditorFixture.h"
#include "ui/support/RepaintCounter.h"
#include "ui/support/Snapshot.h"

namespace
{
using namespace BrasmoteTests;

TEST_F (EditorTest, ModifiedFlagChangeResyncsTheHeader)
{
    ed().timerCallback();
    auto g = proc().getGlobalParams();
    g.bpm = 150.0f;
    proc().setGlobalParams (g); // marks the state modified
    ASSERT_TRUE (proc().isModified());
    EXPECT_NE (ed().bpmReadout.displayedBpm, 150);

    ed().timerCallback();
    EXPECT_EQ (ed().bpmReadout.displayedBpm, 150);
    EXPECT_TRUE (ed().presetPill.modified);
    EXPECT_TRUE (ed().lastModified);
}

TEST_F (EditorTest, RecordingRelaysTheHeaderOut)
{
    ASSERT_TRUE (proc().startRecording());
    ed().timerCallback();
    EXPECT_TRUE (ed().wasRecording);
    EXPECT_EQ (ed().recordButton.getWidth(), 66);
    EXPECT_EQ (ed().tempoKnob.getX(), 256);
    EXPECT_EQ (ed().presetPill.getBounds(), juce::Rectangle<int> (644, 20, 296, 28));
    EXPECT_EQ (ed().nextPresetButton.getX(), 942);

    proc().stopRecording();
    ed().timerCallback();
    EXPECT_EQ (ed().recordButton.getWidth(), 28);
    EXPECT_EQ (ed().tempoKnob.getX(), 218);
}

TEST_F (EditorTest, BankFollowTakesThePlayingBankWhileRunningAndTheLastOneAfterAStop)
{
    auto g = proc().getGlobalParams();
    g.chainMode = 1; // FWD
    g.editPattern = 0;
    proc().setGlobalParams (g);
    Brasmote::UiMeterSnapshot s;
    s.playingBank = 2;

    proc().setPlaying (true);
    tickWith (s);
    EXPECT_EQ (proc().getGlobalParams().editPattern, 2);
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ (ed().stepMatrix.bankButtons[(size_t) b].getToggleState(), b == 2);
    EXPECT_EQ (ed().chamberField.meters.playingBank, 2);
    EXPECT_EQ (ed().lastPlayingBank, 2);

    ed().stepMatrix.follow = false;
    s.playingBank = 3;
    tickWith (s);
    EXPECT_EQ (proc().getGlobalParams().editPattern, 2);

    ed().stepMatrix.follow = true;
    s.playingBank = 17; // clamped to D
    tickWith (s);
    EXPECT_EQ (proc().getGlobalParams().editPattern, 3);

    // Stopped near a bar's end: the run's last block publishes bank A after the run flag dropped.
    // The lit bank and the info strip both end on it.
    s.playingBank = 1;
    tickWith (s);
    proc().setPlaying (false);
    s.playingBank = 0;
    tickWith (s);
    EXPECT_EQ (proc().getGlobalParams().editPattern, 0);
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ (ed().stepMatrix.bankButtons[(size_t) b].getToggleState(), b == 0);
    EXPECT_TRUE (Brasmote::BrasmoteAudioProcessorEditor::infoStripText (0, proc().getActiveVoiceCount(), ed().meters.playingBank).endsWith ("PLAYING BANK: A"));

    // Stopped, a bank the user picks stays while the snapshot does not move.
    ed().stepMatrix.bankButtons[2].triggerClick();
    BrasmoteTests::pumpFor (20);
    for (int tick = 0; tick < 3; ++tick)
        tickWith (s);
    EXPECT_EQ (proc().getGlobalParams().editPattern, 2);
}

TEST_F (EditorTest, ABankPickedWithoutAChainSurvivesTicksOfAStaleSnapshot)
{
    // LOCK, running: the sequencer takes the picked bank from its next block, so the snapshots
    // until then still name the old playing bank.
    auto g = proc().getGlobalParams();
    g.chainMode = 0;
    g.editPattern = 0;
    proc().setGlobalParams (g);
    proc().setPlaying (true);
    Brasmote::UiMeterSnapshot stale;
    stale.playingBank = 0;
    tickWith (stale);

    ed().stepMatrix.bankButtons[2].triggerClick();
    BrasmoteTests::pumpFor (20);
    ASSERT_EQ (proc().getGlobalParams().editPattern, 2);
    for (int tick = 0; tick < 5; ++tick)
        tickWith (stale);

    EXPECT_EQ (proc().getGlobalParams().editPattern, 2);
    EXPECT_TRUE (ed().stepMatrix.bankButtons[2].getToggleState());
    EXPECT_TRUE (ed().stepMatrix.follow) << "without a chain a bank click keeps the follow on";
    proc().setPlaying (false);
}

TEST_F (EditorTest, SavedFlashEndsOnTheTimer)
{
    ed().presetPill.showSavedFlash();
    ed().presetPill.savedFlashUntil = juce::Time::getMillisecondCounter() - 1;
    ed().timerCallback();
    EXPECT_FALSE (ed().presetPill.savedFlash);
}

TEST_F (EditorTest, CallbacksShareTheSelectedVoice)
{
    auto& map = proc().getMidiMap();

    ed().chamberField.onVoiceSelected (4);
    EXPECT_EQ (ed().selectedVoice, 4);
    EXPECT_EQ (ed().stepMatrix.selectedVoice, 4);
    EXPECT_EQ (map.getSelectedVoice(), 4);

    ed().stepMatrix.onVoiceSelected (42); // clamped to the active voices
    EXPECT_EQ (ed().selectedVoice, proc().getActiveVoiceCount() - 1);
    EXPECT_EQ (ed().chamberField.selectedVoice, ed().selectedVoice);
    EXPECT_EQ (map.getSelectedVoice(), ed().selectedVoice);

    auto g = proc().getGlobalParams();
    g.activeVoiceCount = 2;
    proc().setGlobalParams (g);
    ed().stepMatrix.onVoiceCountChanged();
    EXPECT_EQ (ed().selectedVoice, 1);
    EXPECT_EQ (map.getSelectedVoice(), 1);

    // Every overlay's close gives the keyboard back; the knob-LFO popover's change refreshes badges.
    for (auto* overlay : std::initializer_list<Brasmote::OverlayComponent*> { &ed().aboutOverlay, &ed().exportPopover, &ed().knobLfoPopover, &ed().presetBrowser })
        EXPECT_TRUE (overlay->onClose);
    EXPECT_TRUE (ed().knobLfoPopover.onChange);
    EXPECT_TRUE (ed().sculptPanel.onKnobLfoRequest);
    EXPECT_TRUE (ed().fxRackPanel.onLearnRequest);

    const auto areas = ed().midiMapOverlay.getPassThroughAreas();
    ASSERT_EQ (areas.size(), 3u);
    EXPECT_EQ (areas[2], ed().midiMapButton.getBounds());
}

TEST_F (EditorTest, PresetLoadSelectsTheFirstVoiceForTheCardAndTheMidiMap)
{
    ed().chamberField.onVoiceSelected (3);
    ASSERT_EQ (proc().getMidiMap().getSelectedVoice(), 3);

    ed().presetBrowser.stepPreset (1, true);

    EXPECT_EQ (ed().selectedVoice, 0);
    EXPECT_EQ (proc().getMidiMap().getSelectedVoice(), 0);
    EXPECT_EQ (ed().chamberField.selectedVoice, 0);
}

TEST_F (EditorTest, RefreshAllClampsTheSelectionIntoTheActiveVoices)
{
    ed().selectedVoice = 9;
    ed().refreshAll();
    EXPECT_EQ (ed().selectedVoice, proc().getActiveVoiceCount() - 1);
    EXPECT_EQ (proc().getMidiMap().getSelectedVoice(), ed().selectedVoice);
    ed().selectedVoice = -3;
    ed().refreshAll();
    EXPECT_EQ (ed().selectedVoice, 0);
}

} // namespace

namespace
{
using namespace BrasmoteTests;

TEST_F (EditorTest, MasterMetersShowTheSnapshotOnBothPages)
{
    Brasmote::UiMeterSnapshot s;
    s.masterPeakL = 0.95f; // red
    s.masterPeakR = 0.5f; // green, half way
    tickWith (s);

    auto isRed = [] (juce::Colour c)
    { return c.getRed() > 150 && c.getRed() > c.getGreen() + 40; };
    auto isGreen = [] (juce::Colour c)
    { return c.getGreen() > 120 && c.getGreen() > c.getRed() + 30; };
    auto isDark = [] (juce::Colour c)
    { return c.getPerceivedBrightness() < 0.12f; };

    // Page 0: two vertical bars filled from the bottom of the meter column.
    auto kit = renderComponent (ed());
    const auto m = ed().voiceMeterArea;
    ASSERT_EQ (m, juce::Rectangle<int> (1201, 336, 16, 62));
    EXPECT_TRUE (isRed (kit.getPixelAt (m.getX() + 2, m.getBottom() - 8)));
    EXPECT_TRUE (isRed (kit.getPixelAt (m.getX() + 2, m.getY() + 6)));
    EXPECT_TRUE (isGreen (kit.getPixelAt (m.getX() + 10, m.getBottom() - 8)));
    EXPECT_TRUE (isDark (kit.getPixelAt (m.getX() + 10, m.getY() + 6))) << "the right bar is only half full";

    // Page 1: two horizontal bars filled from the left.
    ed().setViewPage (1);
    tickWith (s);
    auto master = renderComponent (ed());
    const auto h = ed().masterMeterArea;
    EXPECT_TRUE (isRed (master.getPixelAt (h.getRight() - 6, h.getY() + 2)));
    EXPECT_TRUE (isGreen (master.getPixelAt (h.getX() + 6, h.getY() + 10)));
    EXPECT_TRUE (isDark (master.getPixelAt (h.getRight() - 6, h.getY() + 10)));
}

} // namespace

namespace
{
using namespace BrasmoteTests;

TEST_F (EditorTest, TheVoiceCountRepaintsTheInfoStripWhenItChanges)
{
    ed().setVisible (true);
    auto& repaints = RepaintCounter::attach (ed());
    const auto strip = ed().infoStripArea;
    ed().timerCallback();
    repaints.clear();
    ed().timerCallback();
    EXPECT_FALSE (repaints.repainted (strip)) << "nothing changed";

    ASSERT_GE (proc().addVoice (0, 0), 0);
    ed().timerCallback();
    EXPECT_TRUE (repaints.repainted (strip)) << "a voice was added";

    repaints.clear();
    ASSERT_TRUE (proc().removeVoice (0));
    ed().timerCallback();
    EXPECT_TRUE (repaints.repainted (strip)) << "a voice was removed";
}

} // namespace
