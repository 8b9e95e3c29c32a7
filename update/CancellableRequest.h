#pragma once

#include "HttpTransfer.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace xelto
{

/** One GET request at a time for one thread, which another thread can cut off.

    Redirects are followed here rather than by the network library, so every hop is checked
    against isAllowedAddress before it is fetched. The owner thread's exit signal (stopThread
    or signalThreadShouldExit) cuts off a transfer in progress at once, in any phase, so whoever
    waits for that thread waits milliseconds, not for a connection time-out. */
class CancellableRequest : private juce::Thread::Listener
{
public:
    struct Options
    {
        juce::String extraHeaders;
        int connectionTimeoutMs = 0;
        /** When positive: the whole request, redirects and body included, is cut off this many
            milliseconds after open() began, however slowly the server answers. */
        int deadlineMs = 0;
        int maxRedirects = 5;
        bool allowLoopbackHttp = false;
    };

    /** owner: the thread that makes the requests, or nullptr for a request nobody cancels. */
    explicit CancellableRequest (juce::Thread* owner);
    ~CancellableRequest() override;

    /** Opens a GET of address. Returns nullptr when an address on the way is not allowed, more
        than maxRedirects redirects come, a redirect has no usable Location, nothing answered,
        or the owner was asked to exit. statusCode is the last HTTP status seen (0 if none).
        The stream stays valid until close() or the next open(); after reading it, isError()
        tells whether the body arrived whole. */
    HttpTransfer* open (const juce::String& address, const Options& options, int& statusCode);

    /** Ends the request and frees its stream. */
    void close();

    /** True once the owner thread has been asked to exit or the request's deadline passed. */
    bool wasCancelled() const;

private:
    void exitSignalSent() override;
    void cancelStream();
    void releaseStream();
    void startDeadline (int deadlineMs);
    void stopDeadline();

    juce::Thread* const owner;
    juce::CriticalSection streamLock;
    std::unique_ptr<HttpTransfer> stream;

    // The deadline's watch: a thread of its own that cuts the stream off when the time is up.
    std::mutex deadlineMutex;
    std::condition_variable deadlineChanged;
    bool deadlineStopped = false;
    std::atomic<bool> expired { false };
    std::thread deadlineWatch;

    JUCE_DECLARE_NON_COPYABLE (CancellableRequest)
};

} // namespace xelto
