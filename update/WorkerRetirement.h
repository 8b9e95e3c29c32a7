#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace xelto
{

/** How long stopping a worker may hold up the message thread. */
inline constexpr int retireWaitMs = 200;
/** How long unloading the module (or the program's exit) waits for abandoned workers. */
inline constexpr int unloadWaitMs = 2000;

/** Asks a worker thread to exit (which cancels its open connection) and waits for it until
    deadline (a millisecond counter). True when it ended in time. */
bool askToExitAndWait (juce::Thread& worker, juce::uint32 deadline);

/** Takes over a worker that did not end in time (a cancel ends a transfer at once, but a name
    lookup may still hold the network library): a thread of its own waits for it and deletes it
    once it ends. The worker is never killed, which would leave locks and the network library
    undefined. The module's unload waits for these threads, at most unloadWaitMs. */
void abandon (std::unique_ptr<juce::Thread> worker);

/** Waits until every abandoned worker has ended, at most timeoutMs; true when none is left. For
    a program or module about to go (and for tests), never for a host's message thread while it runs. */
bool waitForAbandonedWorkers (int timeoutMs);

} // namespace xelto
