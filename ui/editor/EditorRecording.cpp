#include "BrasmoteAudioProcessorEditor.h"

#include "io/RegularFileInputStream.h"
#include "persistence/SafeFileWriter.h"

// The record button's start and stop, and the dialog that keeps a stopped take.

namespace Brasmote
{

bool BrasmoteAudioProcessorEditor::takeHasAudio (const juce::File& take)
{
    auto in = RegularFileInputStream::open (take);
    if (in == nullptr)
        return false;

    // JUCE's WAV writer always leaves a full header, so the file's size says nothing: the frames do.
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (in.release(), true));
    return reader != nullptr && reader->lengthInSamples > 0;
}

void BrasmoteAudioProcessorEditor::toggleRecordWithSaveDialog()
{
    if (! processor.isRecording())
    {
        processor.startRecording();
        // The button widens while a take runs and everything right of it moves.
        resized();
        recordButton.repaint();
        return;
    }

    const juce::File take (processor.stopRecording());
    resized();
    recordButton.repaint();

    // An empty take, or one that could not be written whole, stays where it is.
    if (take == juce::File() || ! takeHasAudio (take))
        return;

    SaveDialog::Request request;
    request.title = "Save Recorded Audio (24-bit WAV)";
    request.defaultFile = processor.getRecordingsFolder().getChildFile (processor.getExportBaseName() + "_Live.wav");
    request.pattern = "*.wav";

    juce::Component::SafePointer<BrasmoteAudioProcessorEditor> self (this);
    launchSaveDialog (request, [self, take] (const juce::File& chosen)
        {
            if (self != nullptr)
                self->saveTake (take, chosen); });
}

void BrasmoteAudioProcessorEditor::saveTake (const juce::File& take, const juce::File& chosen)
{
    if (chosen == juce::File())
    {
        take.deleteFile(); // a cancelled dialog discards the take
        return;
    }

    // The dialog warned about the name typed; the fix-up's name asks again, and a refusal keeps the take.
    SaveDialog::confirmTarget (
        chosen, ".wav", askToReplace, [take] (const juce::File& target)
        { SafeFileWriter::moveOver (take, target); },
        nullptr);
}

} // namespace Brasmote
