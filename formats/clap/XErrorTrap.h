#pragma once

#include <cstdint>

namespace Brasmote::Clap
{

/** In a plug-in JUCE installs no X error handler, and Xlib's default one ends the host's process.
    While the trap is held (by each editor that exists), errors on JUCE's own display connection
    are logged and dropped; errors on any other connection, the host's, go to the handler that
    was installed before. The last release collects JUCE's pending errors first, then puts the
    previous handler back. Main thread only; JUCE's runtime must be up. */
namespace XErrorTrap
{
    void acquire();
    void release();

    /** True when window exists on the X server. Needs the trap held: a window that is not there
        is an error on JUCE's connection. */
    bool windowExists (std::uint64_t window);
} // namespace XErrorTrap

} // namespace Brasmote::Clap
