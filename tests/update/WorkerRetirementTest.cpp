// Workers that outlive their owner: each abandoned worker is deleted once it ends, and the wait
// that a program's exit or a module's unload makes sees every one of them.

#include "update/WorkerRetirement.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace
{
/** A worker that ignores its exit signal for a while, as one held up in the network library. */
class DeafWorker : public juce::Thread
{
public:
    DeafWorker (int busyMs, std::shared_ptr<std::atomic<int>> deletions)
        : juce::Thread ("DeafWorker"), busy (busyMs), deleted (std::move (deletions))
    {
    }

    ~DeafWorker() override { deleted->fetch_add (1); }

    void run() override { juce::Thread::sleep (busy); }

private:
    const int busy;
    std::shared_ptr<std::atomic<int>> deleted;
};
} // namespace

TEST (WorkerRetirement, AbandonedWorkersAreDeletedAndWaitedFor)
{
    auto deleted = std::make_shared<std::atomic<int>> (0);
    for (const int busyMs : { 300, 600 })
    {
        auto worker = std::make_unique<DeafWorker> (busyMs, deleted);
        ASSERT_TRUE (worker->startThread());
        EXPECT_FALSE (xelto::askToExitAndWait (*worker, juce::Time::getMillisecondCounter() + 50));
        xelto::abandon (std::move (worker));
    }

    EXPECT_FALSE (xelto::waitForAbandonedWorkers (0)) << "both still run";
    EXPECT_TRUE (xelto::waitForAbandonedWorkers (xelto::unloadWaitMs));
    EXPECT_EQ (deleted->load(), 2);
}
