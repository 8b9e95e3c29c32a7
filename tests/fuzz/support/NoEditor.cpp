#include "processor/BrasmoteAudioProcessor.h"

// The fuzzers drive the processor's readers only; the editor and its GUI code stay out of the build.
juce::AudioProcessorEditor* Brasmote::BrasmoteAudioProcessor::createEditor()
{
    return nullptr;
}
