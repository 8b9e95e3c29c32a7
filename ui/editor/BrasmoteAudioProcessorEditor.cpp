#include "BrasmoteAudioProcessorEditor.h"

// Construction and destruction of the window. Layout and paint live in EditorView.cpp, the timer
// in EditorTimer.cpp, the reactions to panels and overlays in EditorCallbacks.cpp.

namespace Brasmote
{

// JUCE's contract hands the returned editor to the caller, which deletes it.
juce::AudioProcessorEditor* BrasmoteAudioProcessor::createEditor()
{
    return new BrasmoteAudioProcessorEditor (*this);
}

BrasmoteAudioProcessorEditor::BrasmoteAudioProcessorEditor (BrasmoteAudioProcessor& processorToEdit) : juce::AudioProcessorEditor (processorToEdit), processor (processorToEdit)
{
    meters = UiMeterSnapshot {};

    recordButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    chamberField.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    midiMapOverlay.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    midiMapOverlay.setWantsKeyboardFocus (true);
    updateOverlay.setInterceptsMouseClicks (true, true);
    updateOverlay.setWantsKeyboardFocus (true);
    createVoiceKnobs();
    createGlobalKnobs();
    createTooltipWindow();

    setLookAndFeel (&lookAndFeel);
    setWantsKeyboardFocus (true);

    configureHeader();
    configureVoiceSection();
    connectPanelCallbacks();
    addChildrenInZOrder();
    layPanelsOverBackdrop();

    setViewPage (EditorPage::kitAndGroove);
    refreshAll();
    refreshStatusPill();

    setResizable (true, true);
    setResizeLimits (minWidth, minHeight, maxWidth, maxHeight);
    setSize (defaultWidth, defaultHeight);
    startTimerHz (timerHz);
}

BrasmoteAudioProcessorEditor::~BrasmoteAudioProcessorEditor()
{
    stopTimer();
    processor.endAllEditGestures(); // closed in the middle of a drag
    setLookAndFeel (nullptr);
    fileChooser.reset();
}

void BrasmoteAudioProcessorEditor::addChildrenInZOrder()
{
    // Back to front, in member order: header and voice controls, then the panels, then the
    // overlays (hidden), the preset browser above the knob-LFO popover and the update card on top.
    for (juce::Component* c : std::initializer_list<juce::Component*> { &playButton,
             &recordButton,
             &tempoKnob,
             &bpmReadout,
             &bpmLockButton,
             &speedBox,
             &keyBox,
             &scaleBox,
             &keyLockButton,
             &prevPresetButton,
             &presetPill,
             &nextPresetButton,
             &mutateButton,
             &exportButton,
             &settingsButton,
             &chamberField,
             &familyBox,
             &modelBox,
             &voiceLockButton,
             &voiceDiceButton,
             &hitButton })
        addAndMakeVisible (c);

    for (auto& knob : voiceKnobs)
        addAndMakeVisible (knob.get());
    for (auto& knob : globalKnobs)
        addAndMakeVisible (knob.get());

    addAndMakeVisible (kitPageButton);
    addAndMakeVisible (masterPageButton);
    addAndMakeVisible (midiMapButton);
    // Starts hidden; refreshStatusPill() decides when it shows.
    addChildComponent (statusPill);
    addAndMakeVisible (stepMatrix);
    addAndMakeVisible (sculptPanel);
    addAndMakeVisible (fxRackPanel);

    for (juce::Component* c : std::initializer_list<juce::Component*> { &midiMapOverlay,
             &aboutOverlay,
             &exportPopover,
             &knobLfoPopover,
             &presetBrowser,
             &updateOverlay })
        addChildComponent (c);
}

} // namespace Brasmote
