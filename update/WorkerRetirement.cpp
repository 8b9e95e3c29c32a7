/*
 * Stops worker threads within a deadline and hands the late ones to detached threads that wait for
 * them and delete them. A shared count of these, guarded by one mutex, lets
 * waitForAbandonedWorkers() sleep until it reaches zero.
 */
#include "WorkerRetirement.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace xelto
{

namespace
{
    struct Abandoned
    {
        std::mutex mutex;
        std::condition_variable ended;
        int running = 0;
    };

    Abandoned& abandoned()
    {
        static Abandoned state;
        return state;
    }
} // namespace

bool askToExitAndWait (juce::Thread& worker, juce::uint32 deadline)
{
    worker.signalThreadShouldExit();
    worker.notify();

    const auto now = juce::Time::getMillisecondCounter();
    // With the deadline at 1200 and now at 1050 this waits 150 ms; past the deadline it only
    // looks.
    return worker.waitForThreadToExit (deadline > now ? (int) (deadline - now) : 0);
}

void abandon (std::unique_ptr<juce::Thread> worker)
{
    if (worker == nullptr)
        return;

    {
        // Counted before the thread starts, so a waiter cannot miss it.
        const std::lock_guard<std::mutex> lock (abandoned().mutex);
        ++abandoned().running;
    }

    std::thread ([finishing = std::move (worker)]() mutable
        {
        finishing->waitForThreadToExit (-1);
        finishing.reset();

        // The count drops only after the worker is deleted.
        auto& state = abandoned();
        const std::lock_guard<std::mutex> lock (state.mutex);
        --state.running;
        state.ended.notify_all(); })
        .detach();
}

bool waitForAbandonedWorkers (int timeoutMs)
{
    auto& state = abandoned();
    std::unique_lock<std::mutex> lock (state.mutex);
    return state.ended.wait_for (lock, std::chrono::milliseconds (timeoutMs), [&state]
        { return state.running == 0; });
}

} // namespace xelto
