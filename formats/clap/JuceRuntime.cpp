#include "JuceRuntime.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Brasmote::Clap::JuceRuntime
{

namespace
{
    int instances = 0;
    // Never torn down by the module's static destructors: a host that exits with instances alive
    // (without deinit) would run JUCE's shutdown from exit(), into its event loop and our driver.
    juce::ScopedJuceInitialiser_GUI* runtime = nullptr;
} // namespace

void acquire()
{
    if (instances++ == 0)
        runtime = new juce::ScopedJuceInitialiser_GUI();

    // A host may create instances from another thread than the first; its main thread is ours.
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
}

void release()
{
    if (instances > 0 && --instances == 0)
    {
        delete runtime;
        runtime = nullptr;
    }
}

int instanceCount() noexcept
{
    return instances;
}

} // namespace Brasmote::Clap::JuceRuntime
