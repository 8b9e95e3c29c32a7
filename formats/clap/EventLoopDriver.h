#pragma once

#include "ClapAbi.h"

namespace Brasmote::Clap
{

/** What one instance's host offers to run JUCE's events on its main thread. */
struct HostEventLoop
{
    const clap_host_t* host = nullptr;
    const clap_host_posix_fd_support_t* fds = nullptr;
    const clap_host_timer_support_t* timers = nullptr;

    bool canDrive() const noexcept;
    static HostEventLoop query (const clap_host_t* host);
};

/** The module's one driver of JUCE's events, shared by its instances. It runs on the first
    registered host that can drive it: JUCE's descriptors go to the host's posix-fd-support, or
    else a short host timer drains the pending events. When that instance goes, the next takes
    over. Main thread only; the JUCE runtime must be up while any instance is registered. */
namespace EventLoopDriver
{
    void add (const void* owner, const HostEventLoop& loop);
    void remove (const void* owner);

    /** Host callbacks, forwarded by the instances; calls for another instance or timer are ignored. */
    void onFd (const void* owner, int fd);
    void onTimer (const void* owner, clap_id timerId);

    bool isDriving() noexcept;
    /** Runs pending JUCE events now, bounded. */
    void drainPendingEvents();
} // namespace EventLoopDriver

} // namespace Brasmote::Clap
