#pragma once

#include "GuiTestFixture.h"
#include "processor/BrasmoteAudioProcessor.h"
#include "support/ProcessorTestAccess.h"
#include "support/ScratchEnvironment.h"
#include "ui/common/PlatformActions.h"
#include "ui/editor/BrasmoteAudioProcessorEditor.h"

#include <memory>
#include <string>

namespace BrasmoteTests
{

/** Records what the interface asked of the desktop instead of doing it. */
struct RecordingPlatformActions : Brasmote::PlatformActions
{
    juce::StringArray webAddresses;
    juce::Array<juce::File> revealed, started;
    int quitRequests = 0;

    bool openWebAddress (const juce::String& address) override
    {
        webAddresses.add (address);
        return true;
    }
    bool revealFile (const juce::File& f) override
    {
        revealed.add (f);
        return true;
    }
    bool startProgram (const juce::File& program, const juce::StringArray&) override
    {
        started.add (program);
        return true;
    }
    void quitApplication() override { ++quitRequests; }
};

/** A real processor and its editor, as a host builds them, with HOME and TMPDIR in a fresh scratch
    folder and the desktop actions recorded. The editor is built by createEditor and destroyed
    before the processor. */
class EditorTest : public GuiTest
{
protected:
    EditorTest() : scratch (makeScratchEnvironment())
    {
        processor = std::make_unique<Brasmote::BrasmoteAudioProcessor>();
        editor.reset (dynamic_cast<Brasmote::BrasmoteAudioProcessorEditor*> (processor->createEditor()));
    }

    ~EditorTest() override
    {
        editor.reset();
        processor.reset();
        removeScratchEnvironment (scratch);
    }

    Brasmote::BrasmoteAudioProcessorEditor& ed() { return *editor; }
    Brasmote::BrasmoteAudioProcessor& proc() { return *processor; }

    /** Publishes a snapshot as an audio block would and runs one timer tick. */
    void tickWith (const Brasmote::UiMeterSnapshot& snapshot)
    {
        Brasmote::ProcessorTestAccess::publishMeters (*processor, snapshot);
        editor->timerCallback();
    }

    std::string scratch;
    RecordingPlatformActions platform;
    Brasmote::PlatformActions::ScopedOverride platformOverride { platform };
    std::unique_ptr<Brasmote::BrasmoteAudioProcessor> processor;
    std::unique_ptr<Brasmote::BrasmoteAudioProcessorEditor> editor;
};

} // namespace BrasmoteTests
