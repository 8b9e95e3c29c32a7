/*
 * Runs JUCE's Linux message loop from callbacks of a host's main loop. HostEventLoop::query
 * collects what a host offers, and one Driver keeps the registered instances in order of arrival,
 * with the front one attached to its host. Attached, it either mirrors JUCE's descriptors into the
 * host and dispatches them through onFd, or registers a timer whose ticks drain the queue. When
 * the front instance leaves, its host is detached before the next one is attached.
 */
#include "EventLoopDriver.h"

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <algorithm>
#include <set>
#include <vector>

namespace juce
{
// JUCE's own step of its Linux event loop (juce_linux_Messaging.cpp), as its host-driven loop uses it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace Brasmote::Clap
{

bool HostEventLoop::canDrive() const noexcept
{
    // Half a pair does not count: whatever is registered must also be removable.
    const bool fdsUsable = fds != nullptr && fds->register_fd != nullptr && fds->unregister_fd != nullptr;
    const bool timersUsable = timers != nullptr && timers->register_timer != nullptr && timers->unregister_timer != nullptr;
    return host != nullptr && (fdsUsable || timersUsable);
}

HostEventLoop HostEventLoop::query (const clap_host_t* host)
{
    HostEventLoop loop;
    loop.host = host;
    if (host == nullptr || host->get_extension == nullptr)
        return loop;

    loop.fds = static_cast<const clap_host_posix_fd_support_t*> (host->get_extension (host, clapExtPosixFdSupport));
    loop.timers = static_cast<const clap_host_timer_support_t*> (host->get_extension (host, clapExtTimerSupport));
    // An incomplete table is dropped, so attach and detach need to test only the pointer.
    if (loop.fds != nullptr && (loop.fds->register_fd == nullptr || loop.fds->unregister_fd == nullptr))
        loop.fds = nullptr;
    if (loop.timers != nullptr && (loop.timers->register_timer == nullptr || loop.timers->unregister_timer == nullptr))
        loop.timers = nullptr;
    return loop;
}

namespace
{
    // Used only without descriptor support; a posted message then waits for the next tick.
    constexpr uint32_t drainPeriodMs = 10;
    // A message that posts another must not keep one timer tick running for ever.
    constexpr int maxDispatchesPerDrain = 256;

    struct Candidate
    {
        // Only compared as an identity, never dereferenced here.
        const void* owner;
        HostEventLoop loop;
    };

    // The front candidate is the one whose host is attached; the others wait their turn.
    class Driver : private juce::LinuxEventLoopInternal::Listener
    {
    public:
        void add (const void* owner, const HostEventLoop& loop)
        {
            // A repeated add for the same owner changes nothing.
            if (! loop.canDrive() || findCandidate (owner) != candidates.end())
                return;

            // Stored before attach, which reads the front candidate.
            candidates.push_back ({ owner, loop });
            if (candidates.size() == 1)
                attach();
        }

        void remove (const void* owner)
        {
            const auto it = findCandidate (owner);
            if (it == candidates.end())
                return;

            // detach needs the front candidate's loop, so it runs before the erase, and attach
            // after it, when the next candidate has moved up. With A and B registered, removing A
            // detaches A's host and attaches B's; removing B leaves A's untouched.
            const bool wasDriving = it == candidates.begin();
            if (wasDriving)
                detach();
            candidates.erase (it);
            if (wasDriving && ! candidates.empty())
                attach();
        }

        void onFd (const void* owner, int fd)
        {
            // The second test drops a late callback for a descriptor that has already been
            // withdrawn.
            if (isDrivenBy (owner) && registeredFds.count (fd) != 0)
                juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
        }

        void onTimer (const void* owner, clap_id id)
        {
            if (isDrivenBy (owner) && hasTimer && id == timerId)
                drain();
        }

        // Can be false with candidates present, when the host refused the timer.
        bool isDriving() const noexcept { return listening || hasTimer; }

        void drain()
        {
            // JUCE's messages may be dispatched only on its message thread, and not at all without
            // a message manager.
            if (! juce::MessageManager::existsAndIsCurrentThread())
                return;
            // Stops at the first call that finds nothing pending; after 256 messages the rest wait
            // for the next drain.
            for (int i = 0; i < maxDispatchesPerDrain; ++i)
                if (! juce::dispatchNextMessageOnSystemQueue (true))
                    break;
        }

    private:
        std::vector<Candidate> candidates;
        std::set<int> registeredFds;
        bool hasTimer = false;
        clap_id timerId = clapInvalidId;
        bool listening = false;

        std::vector<Candidate>::iterator findCandidate (const void* owner)
        {
            return std::find_if (candidates.begin(), candidates.end(), [owner] (const Candidate& c)
                { return c.owner == owner; });
        }

        bool isDrivenBy (const void* owner) const noexcept
        {
            return ! candidates.empty() && candidates.front().owner == owner;
        }

        const HostEventLoop& driving() const { return candidates.front().loop; }

        void attach()
        {
            // Descriptors are preferred. Without them the timer table must be there, because add
            // takes only loops that can drive.
            const auto& loop = driving();
            if (loop.fds != nullptr)
            {
                juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*this);
                // Must be set before syncFds, which does nothing while it is false.
                listening = true;
                syncFds();
            }
            else
            {
                clap_id id = clapInvalidId;
                hasTimer = loop.timers->register_timer (loop.host, drainPeriodMs, &id);
                timerId = id;
            }
        }

        void detach()
        {
            const auto& loop = driving();
            if (listening)
            {
                // Stops JUCE's change notices before the descriptors are withdrawn, so none of
                // them is registered anew meanwhile.
                juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*this);
                listening = false;
            }
            // The set is filled only through loop.fds, so that pointer is not null when there is
            // something to withdraw.
            for (const int fd : registeredFds)
                loop.fds->unregister_fd (loop.host, fd);
            registeredFds.clear();

            if (hasTimer)
                loop.timers->unregister_timer (loop.host, timerId);
            hasTimer = false;
            timerId = clapInvalidId;
        }

        /** Brings the host's set of descriptors in line with JUCE's. */
        void syncFds()
        {
            // A call queued by fdCallbacksChanged may arrive after the driver has detached; it
            // ends here.
            if (candidates.empty() || ! listening)
                return;

            const auto& loop = driving();
            const auto current = juce::LinuxEventLoopInternal::getRegisteredFds();
            const std::set<int> wanted (current.begin(), current.end());

            // With 3 and 5 registered and 5 and 7 wanted, this loop withdraws 3 and keeps 5, and
            // the next one registers 7.
            for (auto it = registeredFds.begin(); it != registeredFds.end();)
            {
                if (wanted.count (*it) == 0)
                {
                    loop.fds->unregister_fd (loop.host, *it);
                    it = registeredFds.erase (it);
                }
                else
                {
                    ++it;
                }
            }

            // A descriptor the host refuses is not recorded, so the next sync offers it again.
            for (const int fd : wanted)
                if (registeredFds.count (fd) == 0 && loop.fds->register_fd (loop.host, fd, clapPosixFdRead | clapPosixFdError))
                    registeredFds.insert (fd);
        }

        // The queued call can hold this because the driver is never destroyed.
        void fdCallbacksChanged() override
        {
            // JUCE may add a descriptor from any thread; the host is told on its main thread.
            if (juce::MessageManager::existsAndIsCurrentThread())
                syncFds();
            else
                juce::MessageManager::callAsync ([this]
                    { syncFds(); });
        }
    };

    Driver& driver()
    {
        // Not destroyed at exit: JUCE's runtime, if still up then, would call a destroyed listener.
        static auto* instance = new Driver();
        return *instance;
    }
} // namespace

namespace EventLoopDriver
{
    void add (const void* owner, const HostEventLoop& loop) { driver().add (owner, loop); }
    void remove (const void* owner) { driver().remove (owner); }
    void onFd (const void* owner, int fd) { driver().onFd (owner, fd); }
    void onTimer (const void* owner, clap_id timerId) { driver().onTimer (owner, timerId); }
    bool isDriving() noexcept { return driver().isDriving(); }
    void drainPendingEvents() { driver().drain(); }
} // namespace EventLoopDriver

} // namespace Brasmote::Clap
