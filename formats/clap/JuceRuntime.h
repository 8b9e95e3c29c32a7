#pragma once

namespace Brasmote::Clap
{

/** JUCE's GUI runtime for the module: started with the first instance on the host's main
    thread, which becomes JUCE's message thread, and stopped after the last. Main thread only. */
namespace JuceRuntime
{
    void acquire();
    void release();
    int instanceCount() noexcept;
} // namespace JuceRuntime

} // namespace Brasmote::Clap
