#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace BrasmoteTests
{

/** The smallest processor an editor can be built on, for tests of components that look for
    their enclosing plug-in editor (menus open inside it). */
class NullProcessor : public juce::AudioProcessor
{
public:
    NullProcessor() : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)) {}

    const juce::String getName() const override { return "Null"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { buffer.clear(); }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

class NullEditor : public juce::AudioProcessorEditor
{
public:
    explicit NullEditor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p) { setSize (400, 300); }
};

/** A processor with an editor, for as long as a test needs them. */
struct EditorHost
{
    NullProcessor processor;
    NullEditor editor { processor };
};

} // namespace BrasmoteTests
