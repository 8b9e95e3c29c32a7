// JUCE declares its X11 window system only for those who ask for the X headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "WindowVisibility.h"

namespace Brasmote
{

namespace
{
#if JUCE_LINUX || JUCE_BSD
    bool isViewableOnX (const juce::ComponentPeer& peer)
    {
        auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
        auto* display = system != nullptr ? system->getDisplay() : nullptr;
        const auto window = (::Window) peer.getNativeHandle();
        if (display == nullptr || window == 0)
            return true;

        XWindowAttributes attributes {};
        juce::XWindowSystemUtilities::ScopedXLock lock;
        if (juce::X11Symbols::getInstance()->xGetWindowAttributes (display, window, &attributes) == 0)
            return true;
        return attributes.map_state == IsViewable;
    }

    bool isMinimisedOnX (const juce::ComponentPeer& peer)
    {
        // JUCE reads WM_STATE without checking that the atom exists: before any window manager
        // ran, that is a BadAtom error, which ends a plug-in's host.
        auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
        return system != nullptr && system->getAtoms().state != 0 && peer.isMinimised();
    }
#endif
} // namespace

bool isHiddenFromView (const juce::Component& component)
{
    auto* peer = component.getPeer();
    if (peer == nullptr)
        return false;
    // Not isShowing(): on the top level it asks JUCE's unguarded minimised test.
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return true;

#if JUCE_LINUX || JUCE_BSD
    return isMinimisedOnX (*peer) || ! isViewableOnX (*peer);
#else
    return peer->isMinimised();
#endif
}

} // namespace Brasmote
