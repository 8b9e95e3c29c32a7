#pragma once

#include <juce_core/juce_core.h>

namespace xelto
{

/** Asks a thread to exit and waits until it has, without ever killing it (a killed thread leaves
    locks and the network library in an undefined state). The exit signal cancels the thread's
    open connection, so the wait normally ends at once; when the network library cannot be
    interrupted (a connection attempt that a firewall swallows), it ends at the latest when that
    connection's own time-out strikes. */
inline void stopAndWait (juce::Thread& thread)
{
    thread.signalThreadShouldExit();
    thread.notify();
    thread.waitForThreadToExit (-1);
}

} // namespace xelto
