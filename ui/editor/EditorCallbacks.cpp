/*
 * Routes what the panels and overlays report to the editor's own sync methods. A voice selection
 * from either panel ends in one path: store it, clamp it to the active voices, share it with the
 * MIDI map and both panels, then refresh the voice controls. Sharing copies the editor's index
 * outwards, so the clamp has to come first. Other reports re-read or repaint just the parts they
 * affect.
 */
#include "BrasmoteAudioProcessorEditor.h"

// What the editor does when its panels and overlays report something.

namespace Brasmote
{

void BrasmoteAudioProcessorEditor::clampSelectedVoice()
{
    // With 6 active voices a selection of 7 becomes 5. With none, the inner jmax keeps the upper
    // limit at 0 instead of -1, so the range stays valid and voice 0 is selected.
    selectedVoice = juce::jlimit (0, juce::jmax (0, processor.getActiveVoiceCount() - 1), selectedVoice);
}

void BrasmoteAudioProcessorEditor::shareSelectedVoice()
{
    // The MIDI map acts on the voice the card shows, so a mapped voice control never moves a
    // voice the user does not see.
    const int shared = juce::jlimit (0, numVoices - 1, selectedVoice);
    processor.getMidiMap().setSelectedVoice (shared);
    chamberField.selectedVoice = shared;
    stepMatrix.selectedVoice = shared;
}

void BrasmoteAudioProcessorEditor::selectVoiceFrom (int voice, bool fromChamberField)
{
    selectedVoice = voice;
    clampSelectedVoice();
    shareSelectedVoice();
    // Repaints just the panel that did not report the selection.
    if (fromChamberField)
        stepMatrix.grid.repaint();
    else
        chamberField.repaint();
    syncVoiceControls();
}

void BrasmoteAudioProcessorEditor::connectPanelCallbacks()
{
    chamberField.onVoiceSelected = [this] (int voice)
    { selectVoiceFrom (voice, true); };
    chamberField.onChanged = [this]
    { syncVoiceControls(); };

    stepMatrix.onVoiceSelected = [this] (int voice)
    { selectVoiceFrom (voice, false); };
    // Removing voices can leave the selection past the end, hence the clamp before sharing;
    // shareSelectedVoice() itself limits only to numVoices, not to the active count.
    stepMatrix.onVoiceCountChanged = [this]
    {
        clampSelectedVoice();
        shareSelectedVoice();
        chamberField.repaint();
        syncVoiceControls();
    };
    stepMatrix.onVoiceChanged = [this]
    { syncVoiceControls(); };

    sculptPanel.onMorphChanged = [this]
    {
        syncGlobalKnobs();
        chamberField.repaint();
    };
    sculptPanel.onChanged = [this]
    { repaint(); };
    fxRackPanel.onChanged = [this]
    { repaint(); };
    sculptPanel.onLearnRequest = [this] (MidiTarget target)
    { armMidiLearn (target); };
    fxRackPanel.onLearnRequest = [this] (MidiTarget target)
    { armMidiLearn (target); };
    sculptPanel.onKnobLfoRequest = [this] (int index, const juce::String& title, Theme::XeltoKnob& knob)
    { openKnobLfoPopover (index, title, knob); };
    fxRackPanel.onKnobLfoRequest = [this] (int index, const juce::String& title, Theme::XeltoKnob& knob)
    { openKnobLfoPopover (index, title, knob); };

    midiMapOverlay.getTargets = [this]
    { return collectMidiTargets(); };
    // Bounds are read at each call, so they follow a resize.
    midiMapOverlay.getPassThroughAreas = [this]
    { return std::vector<juce::Rectangle<int>> { kitPageButton.getBounds(), masterPageButton.getBounds(), midiMapButton.getBounds() }; };
    midiMapOverlay.onChange = [this]
    {
        // The map's own mode is the source for button and overlay. Setting the toggle silently
        // keeps the button's onClick from calling setMidiMapMode() again.
        const bool on = processor.getMidiMap().isMapMode();
        midiMapButton.setToggleState (on, juce::dontSendNotification);
        midiMapOverlay.setVisible (on);
        repaint();
    };

    // Closing an overlay gives the keyboard back to the editor, so the shortcuts work at once.
    for (OverlayComponent* overlay : std::initializer_list<OverlayComponent*> { &aboutOverlay, &exportPopover, &knobLfoPopover, &presetBrowser })
        overlay->onClose = [this]
        { grabKeyboardFocus(); };

    knobLfoPopover.onChange = [this]
    { refreshKnobLfoBadges(); };
    presetBrowser.onPresetChanged = [this]
    {
        // The old selection belongs to the previous preset, so it returns to voice 0 before
        // everything is re-read.
        selectedVoice = 0;
        refreshAll();
    };
}

} // namespace Brasmote
