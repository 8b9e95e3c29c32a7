#include "JuceRuntime.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Brasmote::Clap::JuceRuntime
{

namespace
{
    int instances = 0;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> runtime;
} // namespace

void acquire()
{
    if (instances++ == 0)
        runtime = std::make_unique<juce::ScopedJuceInitialiser_GUI>();

    // A host may create instances from another thread than the first; its main thread is ours.
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
}

void release()
{
    if (instances > 0 && --instances == 0)
        runtime.reset();
}

int instanceCount() noexcept
{
    return instances;
}

} // namespace Brasmote::Clap::JuceRuntime
