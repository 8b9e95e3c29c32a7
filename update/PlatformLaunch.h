#pragma once

#include <juce_core/juce_core.h>

namespace xelto
{

/** Opens an allowed web address in the default browser. On Linux the opener gets the address as
    one argument of its argument list, so no shell ever reads it. True when the opener started
    and did not report a failure. */
bool openWebAddress (const juce::String& address, bool allowLoopbackHttp);

/** Starts an installer file with no arguments, by an argument list. True only when it started
    (on Linux: it is running, or ended at once with exit code 0). */
bool startInstallerFile (const juce::File& installer);

} // namespace xelto
