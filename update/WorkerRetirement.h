#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace xelto
{

/** How long stopping a worker may hold up the message thread. */
inline constexpr int retireWaitMs = 200;

/** Asks a worker thread to exit (which cancels its open connection) and waits for it until
    deadline (a millisecond counter). True when it ended in time. */
bool askToExitAndWait (juce::Thread& worker, juce::uint32 deadline);

/** Takes over a worker that did not end in time (a connection attempt that a firewall swallows
    cannot be interrupted): a thread of its own waits for it and deletes it once it ends. The
    worker is never killed, which would leave locks and the network library undefined. */
void abandon (std::unique_ptr<juce::Thread> worker);

/** Waits until every abandoned worker has ended, at most timeoutMs; true when none is left. For
    a program that is about to exit (and for tests), never for the message thread of a host. */
bool waitForAbandonedWorkers (int timeoutMs);

} // namespace xelto
