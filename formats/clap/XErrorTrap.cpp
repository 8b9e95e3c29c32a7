// JUCE's X11 declarations are asked for here alone: Xlib's macros must reach no other file.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "XErrorTrap.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace Brasmote::Clap::XErrorTrap
{

namespace
{
    int holds = 0;
    // A window that went away can fail every paint: the host's log gets the first few.
    constexpr int maxLoggedErrors = 16;
    std::atomic<int> loggedErrors { 0 };
    // Read by the handler, which Xlib calls on whichever thread reads a connection.
    std::atomic<::Display*> trapped { nullptr };
    std::atomic<XErrorHandler> previous { nullptr };

    int handleError (::Display* display, XErrorEvent* error)
    {
        if (display != nullptr && display == trapped.load())
        {
            // The request was JUCE's, about a window the host may have destroyed under it.
            if (loggedErrors.fetch_add (1) < maxLoggedErrors)
                juce::Logger::writeToLog ("Bras Mote: X error " + juce::String ((int) error->error_code) + " on request "
                                          + juce::String ((int) error->request_code) + " for resource 0x"
                                          + juce::String::toHexString ((juce::int64) error->resourceid) + " ignored");
            return 0;
        }

        const auto before = previous.load();
        return before != nullptr ? before (display, error) : 0;
    }

    ::Display* juceDisplay()
    {
        auto* system = juce::XWindowSystem::getInstance();
        return system != nullptr ? system->getDisplay() : nullptr;
    }
} // namespace

void acquire()
{
    if (holds++ > 0)
        return;

    auto* display = juceDisplay();
    trapped.store (display);
    loggedErrors.store (0);
    if (display == nullptr)
        return;

    const juce::XWindowSystemUtilities::ScopedXLock xLock;
    const auto before = juce::X11Symbols::getInstance()->xSetErrorHandler (handleError);
    if (before != handleError)
        previous.store (before);
}

void release()
{
    if (holds == 0 || --holds > 0)
        return;

    auto* display = trapped.load();
    if (display == nullptr)
        return;

    const juce::XWindowSystemUtilities::ScopedXLock xLock;
    auto* x = juce::X11Symbols::getInstance();
    // Errors for requests already sent (the editor's window going away) still arrive here.
    x->xSync (display, False);
    trapped.store (nullptr);

    // A handler the host installed over ours stays; ours then passes everything on.
    const auto current = x->xSetErrorHandler (previous.load());
    if (current != handleError)
        x->xSetErrorHandler (current);
}

bool windowExists (std::uint64_t window)
{
    auto* display = trapped.load();
    if (display == nullptr || window == 0)
        return false;

    const juce::XWindowSystemUtilities::ScopedXLock xLock;
    XWindowAttributes attributes {};
    return juce::X11Symbols::getInstance()->xGetWindowAttributes (display, (::Window) window, &attributes) != 0;
}

} // namespace Brasmote::Clap::XErrorTrap
