#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Brasmote
{

/** Whether a component on the desktop is out of everyone's sight: hidden by JUCE's own flags, in
    a minimised window, or in a native window that the window system does not show. The last one
    JUCE never notices: a host that closes its plug-in window by unmapping its own top-level
    window leaves the editor's window mapped but unviewable, and JUCE goes on painting into it.
    A component with no window of its own or of a parent's (rendered to an image) is not hidden. */
bool isHiddenFromView (const juce::Component& component);

} // namespace Brasmote
