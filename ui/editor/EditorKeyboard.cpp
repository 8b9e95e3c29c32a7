#include "BrasmoteAudioProcessorEditor.h"

#include "ui/editor/AuditionKeys.h"

// The computer keyboard: open overlays first, then the command shortcuts, the transport, preset
// stepping and the audition keys.

namespace Brasmote
{

void BrasmoteAudioProcessorEditor::parentHierarchyChanged()
{
    // A window (the standalone's, a host wrapper's) that does not want the focus hands it, when it
    // gets it from the window system, straight to the first component inside that does: the editor.
    if (auto* window = getTopLevelComponent(); window != this)
        window->setWantsKeyboardFocus (false);
}

void BrasmoteAudioProcessorEditor::takeFocusOnFirstShow()
{
    // Once, when the window first shows: without a focus event from the window system the
    // window would get every key until the user clicks into the editor.
    if (shownBefore || ! isShowing())
        return;

    shownBefore = true;
    if (! hasKeyboardFocus (true))
        grabKeyboardFocus();
}

bool BrasmoteAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    if (updateOverlay.isVisible())
        return updateOverlay.keyPressed (key);

    // Typing a name or a tempo: the keys belong to the text editor.
    if (presetPill.nameEditor.isVisible() || bpmReadout.isEditing())
        return false;

    for (juce::Component* overlay : std::initializer_list<juce::Component*> { &knobLfoPopover, &exportPopover, &aboutOverlay, &presetBrowser, &midiMapOverlay })
        if (overlay->isVisible())
            return overlay->keyPressed (key);

    const auto mods = key.getModifiers();
    if (mods.isCommandDown())
    {
        if (AuditionKeys::isLetter (key, 'Z'))
        {
            if (mods.isShiftDown() ? processor.redo() : processor.undo())
                refreshAll();
            return true;
        }
        if (AuditionKeys::isLetter (key, 'Y'))
        {
            if (processor.redo())
                refreshAll();
            return true;
        }
        if (AuditionKeys::isLetter (key, 'S'))
        {
            saveOrAskForName (mods.isShiftDown());
            return true;
        }
    }

    if (key.getKeyCode() == juce::KeyPress::spaceKey)
    {
        // The same as a click on PLAY, from the transport's own state.
        playButton.onClick();
        return true;
    }

    if (key.getKeyCode() == juce::KeyPress::upKey || key.getKeyCode() == juce::KeyPress::downKey)
    {
        presetBrowser.stepPreset (key.getKeyCode() == juce::KeyPress::downKey ? 1 : -1, true);
        return true;
    }

    return auditionFromKey (key);
}

bool BrasmoteAudioProcessorEditor::auditionFromKey (const juce::KeyPress& key)
{
    if (key.getModifiers().isCommandDown())
        return false;
    if (dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr)
        return false;

    const int voice = AuditionKeys::voiceFor (key);
    if (voice < 0)
        return false;

    if (voice >= processor.getActiveVoiceCount() || heldVoiceKeys[(size_t) voice])
        return true; // an inactive voice, or the keyboard repeating a held key

    heldVoiceKeys[(size_t) voice] = true;
    processor.auditionVoice (voice, AuditionKeys::velocityFor (key.getModifiers()));
    return true;
}

bool BrasmoteAudioProcessorEditor::keyStateChanged (bool)
{
    return releaseHeldVoiceKeys();
}

} // namespace Brasmote
