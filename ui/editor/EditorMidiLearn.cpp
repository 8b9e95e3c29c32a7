#include "BrasmoteAudioProcessorEditor.h"

// The editor's side of MIDI learn: map mode, arming a learn, and the actions the audio thread
// queued from mapped MIDI messages.

namespace Brasmote
{

void BrasmoteAudioProcessorEditor::setMidiMapMode (bool on)
{
    auto& map = processor.getMidiMap();
    if (on)
        map.armLearn ({}); // map mode with nothing armed
    else
        map.leaveMapMode();

    midiMapButton.setToggleState (on, juce::dontSendNotification);
    midiMapOverlay.setVisible (on);
    if (on)
    {
        midiMapOverlay.toFront (false);
        midiMapOverlay.grabKeyboardFocus();
    }
    repaint();
}

void BrasmoteAudioProcessorEditor::armMidiLearn (MidiTarget target)
{
    processor.getMidiMap().armLearn (target);
    midiMapButton.setToggleState (true, juce::dontSendNotification);
    midiMapOverlay.setVisible (true);
    midiMapOverlay.toFront (false);
    midiMapOverlay.grabKeyboardFocus();
    repaint();
}

void BrasmoteAudioProcessorEditor::consumePendingActions()
{
}

} // namespace Brasmote
