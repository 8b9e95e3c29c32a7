// A user preset file, read and loaded as the preset browser loads it.
#include "../support/FuzzEnvironment.h"
#include "persistence/DataFolders.h"
#include "processor/BrasmoteAudioProcessor.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The order of these statics matters: the environment redirects HOME before the processor is
    // built, and the snapshot needs the processor.
    static auto& environment = BrasmoteFuzz::Environment::get();
    static Brasmote::BrasmoteAudioProcessor processor;
    static juce::MemoryBlock freshState = []
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }();

    // Puts the first state back, so that what one input loaded does not carry over into the next.
    processor.setStateInformation (freshState.getData(), (int) freshState.getSize());
    const auto folder = Brasmote::DataFolders::getUserPresetFolder();
    folder.createDirectory();
    folder.getChildFile ("Fuzz.bmpreset").replaceWithData (data, size);
    processor.loadUserPreset ("Fuzz");
    (void) environment;
    return 0;
}
