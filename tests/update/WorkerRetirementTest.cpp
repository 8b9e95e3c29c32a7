// Workers that outlive their owner: each abandoned worker is deleted once it ends, and the wait
// that a program's exit or a module's unload makes sees every one of them.

#include "update/WorkerRetirement.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>

namespace
{
/** A worker that ignores its exit signal for a while, as one held up in the network library. */
class DeafWorker : public juce::Thread
{
public:
    DeafWorker (int busyMs, std::shared_ptr<std::atomic<int>> deletions, juce::File markerFile = {})
        : juce::Thread ("DeafWorker"), busy (busyMs), deleted (std::move (deletions)), marker (std::move (markerFile))
    {
    }

    ~DeafWorker() override
    {
        deleted->fetch_add (1);
        if (marker != juce::File())
            marker.create();
    }

    void run() override { juce::Thread::sleep (busy); }

private:
    const int busy;
    std::shared_ptr<std::atomic<int>> deleted;
    const juce::File marker;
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

TEST (WorkerRetirement, TheProgramsExitWaitsForAnAbandonedWorker)
{
    // Exit runs the static teardown that a module's unload runs: it must not leave the reaper in
    // code about to go. The worker, deleted by its reaper, marks a file once it has ended. The
    // death test runs this again in a new process, which finds the file's name in its environment.
    constexpr const char* markerVariable = "BRASMOTE_TEST_REAPED_MARKER";
    const char* given = std::getenv (markerVariable);
    const auto marker = given != nullptr ? juce::File (given)
                                         : juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("reaped", ".txt");
    setenv (markerVariable, marker.getFullPathName().toRawUTF8(), 1);

    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (
        {
            auto worker = std::make_unique<DeafWorker> (400, std::make_shared<std::atomic<int>> (0), marker);
            worker->startThread();
            xelto::askToExitAndWait (*worker, juce::Time::getMillisecondCounter());
            xelto::abandon (std::move (worker));
            std::exit (0);
        },
        ::testing::ExitedWithCode (0),
        "");
    unsetenv (markerVariable);
    EXPECT_TRUE (marker.existsAsFile());
    marker.deleteFile();
}
