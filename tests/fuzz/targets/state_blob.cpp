// A host's state blob, through setStateInformation as a VST3 host (or the CLAP layer) hands it in.
#include "../support/FuzzEnvironment.h"
#include "processor/BrasmoteAudioProcessor.h"

namespace
{
struct Fixture
{
    Fixture()
    {
        BrasmoteFuzz::Environment::get();
        processor = std::make_unique<Brasmote::BrasmoteAudioProcessor>();
        processor->getStateInformation (freshState);
    }

    std::unique_ptr<Brasmote::BrasmoteAudioProcessor> processor;
    juce::MemoryBlock freshState;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static Fixture fixture;
    // Each input starts from the same state, so a finding replays alone.
    fixture.processor->setStateInformation (fixture.freshState.getData(), (int) fixture.freshState.getSize());
    fixture.processor->setStateInformation (data, (int) size);
    return 0;
}
