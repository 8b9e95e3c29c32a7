// JUCE declares its X11 window system only for those who ask for the X headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "WindowLimits.h"

namespace Brasmote
{

WindowLimitsKeeper::WindowLimitsKeeper (juce::Component& w) : window (&w)
{
    window->addComponentListener (this);
    pass();
}

WindowLimitsKeeper::~WindowLimitsKeeper()
{
    if (window != nullptr)
        window->removeComponentListener (this);
}

void WindowLimitsKeeper::componentMovedOrResized (juce::Component&, bool, bool)
{
    pass();
}

// Clearing the pointer lets the keeper outlive its window: the destructor and pass() both test it
// before use.
void WindowLimitsKeeper::componentBeingDeleted (juce::Component& c)
{
    c.removeComponentListener (this);
    window = nullptr;
}

// Without a native window or a running X connection nothing is handed over, and the next move or
// resize tries again. On platforms other than Linux and BSD the body is empty.
void WindowLimitsKeeper::pass()
{
#if JUCE_LINUX || JUCE_BSD
    auto* peer = window != nullptr ? window->getPeer() : nullptr;
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    if (peer != nullptr && system != nullptr && peer->getNativeHandle() != nullptr)
        system->updateConstraints ((::Window) peer->getNativeHandle());
#endif
}

} // namespace Brasmote
