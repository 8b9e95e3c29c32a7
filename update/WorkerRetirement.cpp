#include "WorkerRetirement.h"

#include <chrono>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace xelto
{

namespace
{
    /** The abandoned workers' reapers. Each reaper holds a share of this, so it never signals
        state that the module's static teardown has destroyed under it. */
    struct Reapers
    {
        struct Reaper
        {
            std::thread thread;
            bool done = false;
        };

        std::mutex mutex;
        std::condition_variable ended;
        std::list<Reaper> reapers;
        int running = 0;

        ~Reapers()
        {
            // Only a reaper itself can drop the last share, from its own thread, once all other
            // reapers have finished: what is left is that thread's own handle.
            for (auto& r : reapers)
                if (r.thread.joinable())
                    r.thread.detach();
        }

        /** Joins the reapers that have finished; under the lock. */
        void joinFinished()
        {
            for (auto it = reapers.begin(); it != reapers.end();)
            {
                if (it->done && it->thread.joinable() && it->thread.get_id() != std::this_thread::get_id())
                {
                    it->thread.join();
                    it = reapers.erase (it);
                }
                else
                {
                    ++it;
                }
            }
        }
    };

    // Defined before the wait below, so it is still there when that runs at unload.
    const std::shared_ptr<Reapers> allReapers = std::make_shared<Reapers>();

    /** Unloading the module (dlclose, or the process's exit) runs static destructors: a reaper
        still running then would run code that is about to be unmapped, so it is waited for. */
    struct WaitAtUnload
    {
        ~WaitAtUnload() { waitForAbandonedWorkers (unloadWaitMs); }
    } waitAtUnload;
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

    auto reapers = allReapers;
    const std::lock_guard<std::mutex> lock (reapers->mutex);
    reapers->joinFinished();
    ++reapers->running;
    auto& reaper = reapers->reapers.emplace_back();

    reaper.thread = std::thread ([reapers, &reaper, finishing = std::move (worker)]() mutable
        {
        finishing->waitForThreadToExit (-1);
        finishing.reset();

        const std::lock_guard<std::mutex> ended (reapers->mutex);
        reaper.done = true;
        --reapers->running;
        reapers->ended.notify_all(); });
}

bool waitForAbandonedWorkers (int timeoutMs)
{
    const auto& reapers = allReapers;
    std::unique_lock<std::mutex> lock (reapers->mutex);
    const bool none = reapers->ended.wait_for (lock, std::chrono::milliseconds (juce::jmax (0, timeoutMs)), [&reapers]
        { return reapers->running == 0; });
    reapers->joinFinished();
    return none;
}

} // namespace xelto
