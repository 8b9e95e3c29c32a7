/*
 * Sends desktop requests through one replaceable object: get() returns the installed override, or
 * a shared default when there is none. ScopedOverride swaps the installed pointer for its
 * lifetime.
 */
#include "PlatformActions.h"

#include "update/PlatformLaunch.h"

#include <juce_events/juce_events.h>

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
    return xelto::startFile (program, arguments);
}

void PlatformActions::quitApplication()
{
    // There may be no application object, as when running inside a plugin host; then this does
    // nothing.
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

// The pointer is not owned, so the replacement must outlive this object. Nested overrides must end
// in reverse order, as each restores what it found.
PlatformActions::ScopedOverride::ScopedOverride (PlatformActions& replacement) : previous (installed())
{
    installed() = &replacement;
}

PlatformActions::ScopedOverride::~ScopedOverride()
{
    installed() = previous;
}

} // namespace Brasmote
