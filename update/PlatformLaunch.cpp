#include "PlatformLaunch.h"

#include "AddressPolicy.h"

#if JUCE_LINUX || JUCE_BSD
    #include <unistd.h>
#endif

namespace xelto
{

namespace
{
#if JUCE_LINUX || JUCE_BSD
    /** Runs a program from an argument list. A program that ends within settleMs counts as started
        only with exit code 0: execvp failing in the child shows up exactly that way. */
    bool startProgram (const juce::StringArray& arguments, int settleMs)
    {
        juce::ChildProcess process;

        if (! process.start (arguments, 0))
            return false;

        if (! process.waitForProcessToFinish (settleMs))
            return true;

        return process.getExitCode() == 0;
    }
#endif
} // namespace

bool openWebAddress (const juce::String& address, bool allowLoopbackHttp)
{
    if (! isAllowedAddress (address, allowLoopbackHttp))
        return false;

#if JUCE_LINUX || JUCE_BSD
    return startProgram ({ "xdg-open", address }, 1000);
#else
    // Windows and macOS hand the address to the system's URL handler, not to a command shell.
    return juce::URL (address).launchInDefaultBrowser();
#endif
}

bool startInstallerFile (const juce::File& installer)
{
    return startFile (installer, {});
}

bool startFile (const juce::File& file, const juce::StringArray& arguments)
{
    if (! file.existsAsFile())
        return false;

    const auto path = file.getFullPathName();
    auto commandLine = juce::StringArray { path };
    commandLine.addArray (arguments);

#if JUCE_WINDOWS
    juce::ChildProcess process;
    return process.start (commandLine, 0);
#elif JUCE_MAC
    // Disk images and packages are opened by the system (Installer or Finder), not executed.
    if (arguments.isEmpty())
        return file.startAsProcess();
    juce::ChildProcess process;
    return process.start (commandLine, 0);
#else
    if (::access (path.toRawUTF8(), X_OK) == 0)
        return startProgram (commandLine, 300);

    return startProgram ({ "xdg-open", path }, 1000);
#endif
}

bool revealInFileManager (const juce::File& fileOrFolder)
{
    if (! fileOrFolder.exists())
        return false;

#if JUCE_LINUX || JUCE_BSD
    // xdg-open has no "select this file": the file's folder is opened instead.
    const auto folder = fileOrFolder.isDirectory() ? fileOrFolder : fileOrFolder.getParentDirectory();
    return startProgram ({ "xdg-open", folder.getFullPathName() }, 1000);
#else
    fileOrFolder.revealToUser();
    return true;
#endif
}

} // namespace xelto
