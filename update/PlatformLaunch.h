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

/** Starts a file with arguments, by an argument list: an executable runs itself, anything else
    is handed to the desktop's opener. True only when it started, as for startInstallerFile. */
bool startFile (const juce::File& file, const juce::StringArray& arguments);

/** Shows a file or folder in the desktop's file manager: a folder is opened, a file's folder is
    opened (with the file selected where the system can). On Linux the path is one argument of the
    opener's argument list. */
bool revealInFileManager (const juce::File& fileOrFolder);

} // namespace xelto
