#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Brasmote
{

/** Makes JUCE read the X events that Xlib already holds for it. JUCE reads its X connection only
    when the connection's socket becomes readable, but any round trip to the X server made on the
    message thread outside that reader (the editor's visibility question, the tooltip's mouse
    query) moves the events that arrived meanwhile from the socket into Xlib's queue. There they
    wait for the next event the server happens to send: to an idle window, a close request could
    wait for ever. When the queue holds events, an event the window sends itself makes the socket
    readable again. Does nothing for a component without a window or off X. */
void handOverQueuedXEvents (const juce::Component& component);

} // namespace Brasmote
