// JUCE declares its X11 window system only for those who ask for the X headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "XEventHandover.h"

namespace Brasmote
{

void handOverQueuedXEvents ([[maybe_unused]] const juce::Component& component)
{
#if JUCE_LINUX || JUCE_BSD
    auto* peer = component.getPeer();
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = system != nullptr ? system->getDisplay() : nullptr;
    const auto window = peer != nullptr ? (::Window) peer->getNativeHandle() : 0;
    if (display == nullptr || window == 0)
        return;

    auto* x = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    if (x->xEventsQueued (display, QueuedAlready) == 0)
        return;

    // A predefined atom exists on every server without a round trip, and JUCE acts on no client
    // message of its type: the event only wakes the reader, which then empties the whole queue.
    constexpr Atom wakeMessageType = XA_INTEGER;
    XEvent wake {};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = window;
    wake.xclient.message_type = wakeMessageType;
    wake.xclient.format = 32;
    x->xSendEvent (display, window, False, NoEventMask, &wake);
    x->xFlush (display);
#endif
}

} // namespace Brasmote
