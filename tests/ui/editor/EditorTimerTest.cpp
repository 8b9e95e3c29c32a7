/*
 * Drives the editor by hand, through timerCallback or a tick with a chosen meter snapshot, and
 * checks that header, step rows, selection, meters and transport display follow the processor. A
 * test changes the processor or calls a control's callback, lets a tick run where the editor needs
 * one, then reads the editor's members or the pixels of a rendered picture. Clicks made with
 * triggerClick travel through the message queue, so the tests pump messages before they look at
 * the result.
 */
#include "ui/panels/StepMatrixGeometry.h"
#include "ui/support/EditorFixture.h"
#include "ui/support/RepaintCounter.h"
#include "ui/support/Snapshot.h"

namespace
{
using namespace BrasmoteTests;

TEST_F (EditorTest, ModifiedFlagChangeResyncsTheHeader)
{
    // Brings the header in line with the processor first, so the tempo set below is the only news
    // for the next tick.
    ed().timerCallback();
    auto g = proc().getGlobalParams();
    g.bpm = 150.0f;
    proc().setGlobalParams (g); // marks the state modified
    ASSERT_TRUE (proc().isModified());
    // The readout still shows the old tempo, which proves that the tick below does the update and
    // not setGlobalParams.
    EXPECT_NE (ed().bpmReadout.displayedBpm, 150);

    ed().timerCallback();
    EXPECT_EQ (ed().bpmReadout.displayedBpm, 150);
    EXPECT_TRUE (ed().presetPill.modified);
    EXPECT_TRUE (ed().lastModified);
}

// The record button grows from 28 to 66 while recording, and the tempo knob moves right by the
// same 38, from 218 to 256. Stopping must undo both.
TEST_F (EditorTest, RecordingRelaysTheHeaderOut)
{
    ASSERT_TRUE (proc().startRecording());
    ed().timerCallback();
    EXPECT_TRUE (ed().wasRecording);
    EXPECT_EQ (ed().recordButton.getWidth(), 66);
    EXPECT_EQ (ed().tempoKnob.getX(), 256);
    EXPECT_EQ (ed().presetPill.getBounds(), juce::Rectangle<int> (644, 20, 296, 28));
    // The pill ends at 644 + 296 = 940, so the next button follows after a gap of 2.
    EXPECT_EQ (ed().nextPresetButton.getX(), 942);

    proc().stopRecording();
    ed().timerCallback();
    EXPECT_EQ (ed().recordButton.getWidth(), 28);
    EXPECT_EQ (ed().tempoKnob.getX(), 218);
}

// Takes one editor through a whole run. Each step starts from the bank, follow state and snapshot
// the step before left behind, so the order matters.
TEST_F (EditorTest, BankFollowTakesThePlayingBankWhileRunningAndTheLastOneAfterAStop)
{
    auto g = proc().getGlobalParams();
    g.chainMode = 1; // FWD
    g.editPattern = 0;
    proc().setGlobalParams (g);
    Brasmote::UiMeterSnapshot s;
    s.playingBank = 2;

    proc().setPlaying (true);
    s.sequencerRan = 1;
    tickWith (s);
    EXPECT_EQ (proc().getGlobalParams().editPattern, 2);
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ (ed().stepMatrix.bankButtons[(size_t) b].getToggleState(), b == 2);
    EXPECT_EQ (ed().chamberField.meters.playingBank, 2);
    EXPECT_EQ (ed().lastPlayingBank, 2);

    // With follow off, the playing bank moves to 3 but the edited pattern has to stay at 2.
    ed().stepMatrix.follow = false;
    s.playingBank = 3;
    tickWith (s);
    EXPECT_EQ (proc().getGlobalParams().editPattern, 2);

    ed().stepMatrix.follow = true;
    s.playingBank = 17; // clamped to D
    tickWith (s);
    EXPECT_EQ (proc().getGlobalParams().editPattern, 3);

    // Stopped near a bar's end: the run's last block took bank A, and the first snapshot the
    // editor sees after it is already one of a block that did not run. The lit bank and the info
    // strip both end on A.
    s.playingBank = 1;
    tickWith (s);
    proc().setPlaying (false);
    s.playingBank = 0;
    s.sequencerRan = 0;
    tickWith (s);
    EXPECT_EQ (proc().getGlobalParams().editPattern, 0);
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ (ed().stepMatrix.bankButtons[(size_t) b].getToggleState(), b == 0);
    // The strip's text is built here from the meters the editor stored on the last tick, so this
    // also checks that the tick kept the new snapshot.
    EXPECT_TRUE (Brasmote::BrasmoteAudioProcessorEditor::infoStripText (0, proc().getActiveVoiceCount(), ed().meters.playingBank).endsWith ("PLAYING BANK: A"));

    // Stopped, a bank the user picks stays while the snapshot does not move.
    ed().stepMatrix.bankButtons[2].triggerClick();
    // The click is a posted message and has no effect until the message loop has run.
    BrasmoteTests::pumpFor (20);
    // The snapshot still names bank 0 while bank 2 was picked. Following its value on every tick
    // would undo the pick on the first of these three; only a move of the playing bank may do
    // that.
    for (int tick = 0; tick < 3; ++tick)
        tickWith (s);
    EXPECT_EQ (proc().getGlobalParams().editPattern, 2);

    // A run that ends while the master page is shown: back on the kit page the follow catches up.
    ed().setViewPage (1);
    // sequencerRan is still 0 from the stop above, so the move from bank 0 to 3 alone must be
    // enough for the kit page to catch up.
    s.playingBank = 3;
    tickWith (s);
    ed().setViewPage (0);
    tickWith (s);
    EXPECT_EQ (proc().getGlobalParams().editPattern, 3);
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
    stale.sequencerRan = 1;
    // Shows the editor bank 0 while the edited pattern is 0 as well, so the later ticks with this
    // snapshot bring nothing new to follow.
    tickWith (stale);

    ed().stepMatrix.bankButtons[2].triggerClick();
    BrasmoteTests::pumpFor (20);
    // Ends the test if the click itself failed, so a wrong bank after the loop can be put down to
    // the ticks.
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
    // Overwrites the end time after the flash has started, placing it 1 ms in the past, so the
    // test need not wait for it.
    ed().presetPill.savedFlashUntil = juce::Time::getMillisecondCounter() - 1;
    ed().timerCallback();
    EXPECT_FALSE (ed().presetPill.savedFlash);
}

// A selection made in the chamber field or in the step rows must reach the editor, the other panel
// and the MIDI map, because each keeps its own copy of the index.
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

    // Voice 4 could be selected above, so at least five voices were active and the selection now
    // sits on the last. Cutting the count to 2 must bring it down to index 1, in the MIDI map as
    // well.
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
    // Guards the index below, as areas[2] exists only if there are three entries.
    ASSERT_EQ (areas.size(), 3u);
    EXPECT_EQ (areas[2], ed().midiMapButton.getBounds());
}

TEST_F (EditorTest, PresetLoadSelectsTheFirstVoiceForTheCardAndTheMidiMap)
{
    // Starts from voice 3 so that the return to voice 0 is a real change.
    ed().chamberField.onVoiceSelected (3);
    ASSERT_EQ (proc().getMidiMap().getSelectedVoice(), 3);

    ed().presetBrowser.stepPreset (1, true);

    EXPECT_EQ (ed().selectedVoice, 0);
    EXPECT_EQ (proc().getMidiMap().getSelectedVoice(), 0);
    EXPECT_EQ (ed().chamberField.selectedVoice, 0);
}

TEST_F (EditorTest, RefreshAllClampsTheSelectionIntoTheActiveVoices)
{
    // Writes the member directly, past the clamping of the selection callbacks, so refreshAll
    // alone has to pull 9 down to the last active voice and, further below, -3 up to 0.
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

    // Colours are told apart by ranges and not by exact values: red must be above 150 and lead
    // green by more than 40.
    auto isRed = [] (juce::Colour c)
    { return c.getRed() > 150 && c.getRed() > c.getGreen() + 40; };
    auto isGreen = [] (juce::Colour c)
    { return c.getGreen() > 120 && c.getGreen() > c.getRed() + 30; };
    auto isDark = [] (juce::Colour c)
    { return c.getPerceivedBrightness() < 0.12f; };

    // Page 0: two vertical bars filled from the bottom of the meter column.
    auto kit = renderComponent (ed());
    const auto m = ed().voiceMeterArea;
    // The sample points below depend on this layout: in a column 16 wide, x + 2 falls into the
    // left bar and x + 10 into the right one.
    ASSERT_EQ (m, juce::Rectangle<int> (1201, 336, 16, 62));
    EXPECT_TRUE (isRed (kit.getPixelAt (m.getX() + 2, m.getBottom() - 8)));
    EXPECT_TRUE (isRed (kit.getPixelAt (m.getX() + 2, m.getY() + 6)));
    EXPECT_TRUE (isGreen (kit.getPixelAt (m.getX() + 10, m.getBottom() - 8)));
    // Half full means about 31 of the 62 pixels. The sample 8 above the bottom lies inside the
    // fill, this one 6 below the top lies outside.
    EXPECT_TRUE (isDark (kit.getPixelAt (m.getX() + 10, m.getY() + 6))) << "the right bar is only half full";

    // Page 1: two horizontal bars filled from the left.
    ed().setViewPage (1);
    // Ticks once more after the switch, so the page now shown has received the snapshot before it
    // is rendered.
    tickWith (s);
    auto master = renderComponent (ed());
    const auto h = ed().masterMeterArea;
    // The bars now lie one above the other: y + 2 samples the left channel and y + 10 the right.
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
    // JUCE ignores repaint calls on a component that is not visible, so the counter would see
    // nothing without this.
    ed().setVisible (true);
    auto& repaints = RepaintCounter::attach (ed());
    const auto strip = ed().infoStripArea;
    ed().timerCallback();
    // Drops whatever the first tick repainted while settling, so the next check sees only the tick
    // that has nothing new.
    repaints.clear();
    ed().timerCallback();
    EXPECT_FALSE (repaints.repainted (strip)) << "nothing changed";

    // A negative result would mean no voice was added, and the repaint check below would prove
    // nothing.
    ASSERT_GE (proc().addVoice (0, 0), 0);
    ed().timerCallback();
    EXPECT_TRUE (repaints.repainted (strip)) << "a voice was added";

    repaints.clear();
    ASSERT_TRUE (proc().removeVoice (0));
    ed().timerCallback();
    EXPECT_TRUE (repaints.repainted (strip)) << "a voice was removed";
}

} // namespace

namespace
{
using namespace BrasmoteTests;

/** A host's play head: a tempo, and a musical position while synced. */
struct HostPlayHead : juce::AudioPlayHead
{
    bool synced = true;
    bool playing = false;
    double bpm = 100.0;
    double ppq = 0.0;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        // Left unset, the position stays empty, which lets a reader tell a host that gives only a
        // tempo from one standing at position 0.
        if (synced)
            info.setPpqPosition (ppq);
        info.setIsPlaying (playing);
        return info;
    }
};

// Runs real audio blocks behind the editor with a play head the test controls, so the display is
// checked against meters from processBlock instead of a made-up snapshot.
class TransportDisplay : public EditorTest
{
protected:
    TransportDisplay()
    {
        proc().prepareToPlay (48000.0, 512);
        proc().setPlayHead (&head);
    }
    // The head is a member of this class and is destroyed before the fixture's base, which holds
    // the processor, so the processor has to drop its pointer first.
    ~TransportDisplay() override { proc().setPlayHead (nullptr); }

    /** A quarter second of blocks, the host's position moving while it plays, then a timer tick. */
    void play()
    {
        // 24 blocks of 512 samples at 48000 Hz are 12288 samples, or 0.256 s.
        for (int b = 0; b < 24; ++b)
        {
            juce::MidiBuffer midi;
            proc().processBlock (audio, midi);
            // The position moves on after its block and only while the host plays, by 512 * 100 /
            // (60 * 48000), about 0.018 quarter notes, at 100 bpm.
            if (head.playing)
                head.ppq += 512.0 * head.bpm / (60.0 * 48000.0);
        }
        ed().timerCallback();
    }

    /** Whether lane 0's playing step shows the playhead's bright outline. */
    bool playheadShown()
    {
        namespace Geo = Brasmote::StepMatrixGeometry;
        auto& grid = ed().stepMatrix.grid;
        const auto image = renderComponent (grid);
        const auto row = Geo::row (0, grid.rowHeight());
        const float xc = Geo::stepsLeft + (float) ed().meters.laneStep[0] * Geo::stepWidth (grid.getWidth()) + 2.0f;
        // Takes the brightest of three neighbouring pixels, so an outline that lands one pixel off
        // through rounding is still found.
        float brightest = 0.0f;
        for (int x = (int) xc - 1; x <= (int) xc + 1; ++x) // left of the level bar
            brightest = std::max (brightest, image.getPixelAt (x, (int) (row.top + row.labelHeight / 2.0f)).getPerceivedBrightness());
        return brightest > 0.6f;
    }

    HostPlayHead head;
    juce::AudioBuffer<float> audio { 2, 512 };
};

TEST_F (TransportDisplay, ShowsWhatTheSequencerDoes)
{
    const int modelBpm = Brasmote::BpmReadout::clampBpm (proc().getGlobalParams().bpm);
    // If the model's tempo were 100 too, the checks below could not tell it from the host's.
    ASSERT_NE (modelBpm, 100);

    struct Case
    {
        const char* what;
        bool synced, hostPlaying, runFlag;
        bool lit;
        const char* text;
        bool hostTooltip;
        int bpm;
        bool playhead;
    };
    // The button's text follows the run flag, while its light is on when either the host or the
    // flag runs. The playhead follows the host where it gives a position, and the run flag where
    // it gives only a tempo.
    const Case cases[] = {
        { "the host plays", true, true, false, true, "PLAY", true, 100, true },
        { "PLAY while the host is stopped", true, false, true, true, "STOP", true, 100, false },
        { "the host stopped", true, false, false, false, "PLAY", true, 100, false },
        { "a tempo without a position, running", false, false, true, true, "STOP", false, 100, true },
    };
    for (const auto& c : cases)
    {
        head.synced = c.synced;
        head.playing = c.hostPlaying;
        // A click toggles the flag, which carries over between rows, so it is made only when the
        // row needs the other state: on for the second, off for the third, on again for the
        // fourth.
        if (proc().isPlaying() != c.runFlag)
        {
            ed().playButton.triggerClick();
            pumpFor (20);
        }
        play();

        EXPECT_EQ (proc().isPlaying(), c.runFlag) << c.what;
        EXPECT_EQ (ed().playButton.getToggleState(), c.lit) << c.what;
        EXPECT_EQ (ed().playButton.getButtonText(), juce::String (c.text)) << c.what;
        EXPECT_EQ (ed().playButton.getTooltip().contains ("host's transport"), c.hostTooltip) << c.what;
        EXPECT_EQ (ed().bpmReadout.displayedBpm, c.bpm) << c.what;
        EXPECT_EQ (playheadShown(), c.playhead) << c.what;
    }

    // Without a host tempo the readout shows the model's again.
    proc().setPlayHead (nullptr);
    // The run flag is still on from the last row, so the sequencer runs on without any host.
    play();
    EXPECT_EQ (ed().bpmReadout.displayedBpm, modelBpm);
    EXPECT_TRUE (playheadShown()) << "the run flag drives the sequencer";
}

} // namespace
