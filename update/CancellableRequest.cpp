/*
 * Runs one GET at a time, following redirects in a loop that gives each hop a fresh transfer. The
 * current transfer sits behind a lock because the requesting thread opens and frees it while the
 * sender of an exit signal or the deadline's watch thread may cancel it. Those two never free it:
 * they wake the blocked call, and the requesting thread cleans up.
 */
#include "CancellableRequest.h"

#include "AddressPolicy.h"

namespace xelto
{

namespace
{
    bool isRedirectStatus (int status)
    {
        return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    }
} // namespace

CancellableRequest::CancellableRequest (juce::Thread* ownerThread)
    : owner (ownerThread)
{
    if (owner != nullptr)
        owner->addListener (this);
}

CancellableRequest::~CancellableRequest()
{
    // Unregister first, so no later exit signal reaches an object being torn down.
    if (owner != nullptr)
        owner->removeListener (this);

    close();
}

bool CancellableRequest::wasCancelled() const
{
    return expired.load() || (owner != nullptr && owner->threadShouldExit());
}

void CancellableRequest::exitSignalSent()
{
    cancelStream();
}

void CancellableRequest::cancelStream()
{
    const juce::ScopedLock lock (streamLock);

    if (stream != nullptr)
        stream->cancel();
}

void CancellableRequest::releaseStream()
{
    // The transfer is destroyed when this goes out of scope, after the lock is released, so a
    // cancelling thread never waits for the clean-up.
    std::unique_ptr<HttpTransfer> finished;

    {
        const juce::ScopedLock lock (streamLock);
        finished = std::move (stream);
    }
}

void CancellableRequest::close()
{
    stopDeadline();
    releaseStream();
}

void CancellableRequest::startDeadline (int deadlineMs)
{
    stopDeadline();
    expired.store (false);

    if (deadlineMs <= 0)
        return;

    deadlineStopped = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (deadlineMs);
    deadlineWatch = std::thread ([this, end]
        {
        std::unique_lock<std::mutex> lock (deadlineMutex);
        // True means stopDeadline() came first; false means the time ran out.
        if (deadlineChanged.wait_until (lock, end, [this] { return deadlineStopped; }))
            return;

        // Set before cancelling: if open() has not stored its stream yet, its own wasCancelled()
        // check under the lock finds the flag.
        expired.store (true);
        lock.unlock();
        cancelStream(); });
}

void CancellableRequest::stopDeadline()
{
    if (! deadlineWatch.joinable())
        return;

    {
        const std::lock_guard<std::mutex> lock (deadlineMutex);
        deadlineStopped = true;
    }
    deadlineChanged.notify_all();
    // Never call this while holding streamLock: the watch takes that lock in cancelStream(), and
    // the join would deadlock.
    deadlineWatch.join();
}

HttpTransfer* CancellableRequest::open (const juce::String& address, const Options& options, int& statusCode)
{
    close();
    // Started once, outside the loop, so all hops share one deadline.
    startDeadline (options.deadlineMs);
    statusCode = 0;
    auto current = address;

    for (int redirects = 0;; ++redirects)
    {
        if (wasCancelled() || ! isAllowedAddress (current, options.allowLoopbackHttp))
            return nullptr;

        auto next = std::make_unique<HttpTransfer> (HttpTransfer::Request { current, options.extraHeaders, options.connectionTimeoutMs });
        auto* request = next.get();

        {
            const juce::ScopedLock lock (streamLock);
            stream = std::move (next);

            // An exit signal sent before the stream was visible to exitSignalSent.
            if (wasCancelled())
                request->cancel();
        }

        // Blocks without the lock, so that cancelStream() can get in.
        const bool connected = request->connect();

        if (! connected || wasCancelled())
        {
            releaseStream();
            return nullptr;
        }

        // Without a status line nothing answered. With one, a transfer error (a body cut short)
        // stays on the stream for the reader to see: isError() after reading.
        statusCode = request->getStatusCode();

        if (statusCode <= 0)
        {
            releaseStream();
            return nullptr;
        }

        if (! isRedirectStatus (statusCode))
            return request;

        const auto location = request->getResponseHeaders()["Location"];
        releaseStream();

        // With a limit of 5, five redirects are followed and a sixth ends the request; statusCode
        // keeps its 3xx value.
        if (redirects >= options.maxRedirects)
            return nullptr;

        current = resolveRedirect (current, location);

        if (current.isEmpty())
            return nullptr;
    }
}

} // namespace xelto
