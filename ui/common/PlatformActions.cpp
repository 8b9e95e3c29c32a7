#include "ui/common/PlatformActions.h"

#include "update/PlatformLaunch.h"

#include <juce_events/juce_events.h>

#include <unistd.h>

namespace Brasmote
{

PlatformActions::~PlatformActions() = default;

bool PlatformActions::openWebAddress (const juce::String& address)
{
    return xelto::openWebAddress (address, false);
}

bool PlatformActions::revealFile (const juce::File& fileOrFolder)
{
    return xelto::revealInFileManager (fileOrFolder);
}

bool PlatformActions::startProgram (const juce::File& program, const juce::StringArray& arguments)
{
#if JUCE_LINUX || JUCE_BSD
    // A file that cannot run here (a Windows or macOS installer) is not a program: refuse it
    // rather than let a fork report a start that never happens.
    if (! program.existsAsFile() || ::access (program.getFullPathName().toRawUTF8(), X_OK) != 0)
        return false;
#endif
    return xelto::startFile (program, arguments);
}

void PlatformActions::quitApplication()
{
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}

PlatformActions*& PlatformActions::installed()
{
    static PlatformActions* current = nullptr;
    return current;
}

PlatformActions& PlatformActions::get()
{
    static PlatformActions defaults;
    auto* current = installed();
    return current != nullptr ? *current : defaults;
}

PlatformActions::ScopedOverride::ScopedOverride (PlatformActions& replacement) : previous (installed())
{
    installed() = &replacement;
}

PlatformActions::ScopedOverride::~ScopedOverride()
{
    installed() = previous;
}

} // namespace Brasmote
