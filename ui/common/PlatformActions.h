#pragma once

#include <juce_core/juce_core.h>

namespace Brasmote
{

/** What the user interface asks of the desktop: open a web address, show a file or folder, start a
    program, quit the program. One object serves the whole interface; tests install a recorder in
    its place so nothing is really started. On Linux the defaults pass every path and address as one
    argument of an argument list, so no shell ever reads them. */
class PlatformActions
{
public:
    virtual ~PlatformActions();

    /** Opens an https address (or http on 127.0.0.1) in the default browser; false when refused. */
    virtual bool openWebAddress (const juce::String& address);
    /** Opens a folder, or a file's folder, in the file manager. */
    virtual bool revealFile (const juce::File& fileOrFolder);
    /** Starts a program or installer file with the given arguments. */
    virtual bool startProgram (const juce::File& program, const juce::StringArray& arguments);
    /** Asks the running application to quit; a plug-in inside a host has none and does nothing. */
    virtual void quitApplication();

    /** The installed actions, or the defaults when none are installed. Message thread. */
    static PlatformActions& get();

    /** Installs actions for its lifetime (a test's recorder), restoring the previous ones after. */
    class ScopedOverride
    {
    public:
        explicit ScopedOverride (PlatformActions& replacement);
        ~ScopedOverride();

    private:
        PlatformActions* previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedOverride)
    };

private:
    static PlatformActions*& installed();
};

} // namespace Brasmote
