#include "BrasmoteAudioProcessorEditor.h"

#include "WindowVisibility.h"
#include "XEventHandover.h"

#include "engine/model/ChainMode.h"
#include "engine/model/VoiceKeys.h"

// The 45 Hz poll: everything the editor keeps in step with the processor, repainting only what
// the tick changed.

namespace Brasmote
{

bool BrasmoteAudioProcessorEditor::releaseHeldVoiceKeys()
{
    // A voice key's code is its character (Linux gives printable keys their character); ';' also counts as ':'.
    bool released = false;
    for (int i = 0; i < numVoices; ++i)
    {
        if (! heldVoiceKeys[(size_t) i])
            continue;
        bool down = juce::KeyPress::isKeyCurrentlyDown (voiceKeys[(size_t) i]);
        if (i == numVoices - 1)
            down = down || juce::KeyPress::isKeyCurrentlyDown (lastVoiceShiftedKey);
        if (! down)
        {
            heldVoiceKeys[(size_t) i] = false;
            released = true;
        }
    }
    return released;
}

void BrasmoteAudioProcessorEditor::followPlayingBank()
{
    // The run's last block can publish the next bar's bank after the sequencer has stopped; a bank
    // that moved since the follow last looked (on the other page, perhaps) is followed then too, so
    // the lit bank and the info strip end on the same one.
    const bool bankMoved = meters.playingBank != followSeenBank;
    followSeenBank = meters.playingBank;
    if (! stepMatrix.follow || ! (meters.sequencerRan != 0 || bankMoved))
        return;

    // Without a chain the sequencer plays the edit bank anyway; following a snapshot taken before
    // the sequencer took a newly picked bank would write the old bank back.
    auto g = processor.getGlobalParams();
    if (g.chainMode == ChainMode::lock)
        return;

    const int bank = juce::jlimit (0, numBanks - 1, meters.playingBank);
    if (g.editPattern == bank)
        return;

    g.editPattern = bank;
    processor.setGlobalParams (g);
    for (int b = 0; b < numBanks; ++b)
        stepMatrix.bankButtons[(size_t) b].setToggleState (b == bank, juce::dontSendNotification);
}

void BrasmoteAudioProcessorEditor::repaintMasterMetersIfChanged (juce::Rectangle<int> area)
{
    const std::array<float, 3> now { meters.masterPeakL, meters.masterPeakR, (float) viewPage };
    if (now == shownMasterMeters)
        return;
    shownMasterMeters = now;
    repaint (area);
}

void BrasmoteAudioProcessorEditor::timerCallback()
{
    consumePendingActions();
    takeFocusOnFirstShow();
    releaseHeldVoiceKeys();
    meters = processor.getUiMeterSnapshot();

    // Out of sight nothing is painted, not even what changed; the first tick in sight again
    // refreshes everything once.
    if (isOutOfSight())
        return;
    refreshDisplays();
}

bool BrasmoteAudioProcessorEditor::isOutOfSight()
{
    // Out of sight the timer slows down and asks the window system only every few ticks: each
    // question is a round trip to the X server, the most a hidden editor's tick would cost. A
    // paint of the window (the window system showing it again) brings the next tick at once.
    if (hiddenFromView && --ticksUntilViewCheck > 0)
        return true;

    const bool hidden = isHiddenFromView (*this);
    // That question, like the tooltip's between ticks, may have read events JUCE has not seen.
    handOverQueuedXEvents (*this);
    if (hidden)
    {
        ticksUntilViewCheck = hiddenViewCheckTicks;
        if (! hiddenFromView)
        {
            hiddenFromView = true;
            tooltipWindow.reset(); // its timer asks the X server for the mouse 8 times a second
        }
        setTickRate (hiddenTimerHz);
        return true;
    }

    if (hiddenFromView)
    {
        hiddenFromView = false;
        setTickRate (timerHz);
        createTooltipWindow();
        refreshAll();
    }
    return false;
}

void BrasmoteAudioProcessorEditor::setTickRate (int hz)
{
    // A test or a benchmark that steps the ticks itself keeps the timer stopped.
    if (isTimerRunning() && getTimerInterval() != 1000 / hz)
        startTimerHz (hz);
}

void BrasmoteAudioProcessorEditor::showAgainSoon()
{
    if (! hiddenFromView)
        return;
    ticksUntilViewCheck = 0;
    setTickRate (timerHz);
}

void BrasmoteAudioProcessorEditor::createTooltipWindow()
{
    tooltipWindow = std::make_unique<juce::TooltipWindow> (this);
}

void BrasmoteAudioProcessorEditor::refreshDisplays()
{
    if (processor.getUpdateService().getChangeCounter() != lastUpdateCounter)
        refreshStatusPill();

    const int previousBank = lastPlayingBank;
    lastPlayingBank = meters.playingBank;
    syncTransport (processor.getGlobalParams());

    const bool recording = processor.isRecording();
    if (recording != wasRecording)
    {
        wasRecording = recording;
        resized();
    }
    if (recording)
        recordButton.repaint();

    if (presetPill.savedFlash && juce::Time::getMillisecondCounter() >= presetPill.savedFlashUntil)
    {
        presetPill.savedFlash = false;
        presetPill.repaint();
    }

    if (processor.isModified() != lastModified)
    {
        lastModified = processor.isModified();
        syncHeader();
    }

    syncControlsWithHostParameters();

    if (viewPage == EditorPage::masterAndFx)
    {
        sculptPanel.setMeterSnapshot (meters);
        repaintMasterMetersIfChanged (masterMeterArea.expanded (4));
    }
    else
    {
        chamberField.meters = meters;
        chamberField.repaintIfChanged();
        stepMatrix.meters = meters;
        followPlayingBank();
        stepMatrix.grid.repaintIfChanged();
        stepMatrix.repaintBankDots(); // the matrix itself paints only these; its header widgets repaint themselves
        repaintMasterMetersIfChanged (voiceMeterArea.expanded (4));
    }

    refreshKnobLfoBadges();

    if (knobLfoPopover.isVisible())
        knobLfoPopover.repaint (knobLfoPopover.cardArea.expanded (2));

    if (midiMapOverlay.isVisible())
    {
        auto& map = processor.getMidiMap();
        const int counter = map.getChangeCounter();
        if (counter != lastMidiMapCounter || map.isLearnArmed())
        {
            lastMidiMapCounter = counter;
            midiMapOverlay.repaint();
        }
    }

    const int voices = processor.getActiveVoiceCount();
    if (meters.playingBank != previousBank || voices != lastVoiceCount)
    {
        lastVoiceCount = voices;
        repaint (infoStripArea);
    }
}

} // namespace Brasmote
