#include "BrasmoteAudioProcessorEditor.h"

// The record button's start and stop.

namespace Brasmote
{

void BrasmoteAudioProcessorEditor::toggleRecordWithSaveDialog()
{
    if (processor.isRecording())
        processor.stopRecording();
    else
        processor.startRecording();

    // The button widens while a take runs and everything right of it moves.
    resized();
    recordButton.repaint();
}

} // namespace Brasmote
