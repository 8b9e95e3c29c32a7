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
    if (owner != nullptr)
        owner->removeListener (this);

    close();
}

bool CancellableRequest::wasCancelled() const
{
    return owner != nullptr && owner->threadShouldExit();
}

void CancellableRequest::exitSignalSent()
{
    const juce::ScopedLock lock (streamLock);

    if (stream != nullptr)
        stream->cancel();
}

void CancellableRequest::close()
{
    std::unique_ptr<juce::WebInputStream> finished;

    {
        const juce::ScopedLock lock (streamLock);
        finished = std::move (stream);
    }
}

juce::WebInputStream* CancellableRequest::open (const juce::String& address, const Options& options, int& statusCode)
{
    close();
    statusCode = 0;
    auto current = address;

    for (int redirects = 0;; ++redirects)
    {
        if (wasCancelled() || ! isAllowedAddress (current, options.allowLoopbackHttp))
            return nullptr;

        auto next = std::make_unique<juce::WebInputStream> (juce::URL (current), false);

        if (options.extraHeaders.isNotEmpty())
            next->withExtraHeaders (options.extraHeaders);

        if (options.connectionTimeoutMs > 0)
            next->withConnectionTimeout (options.connectionTimeoutMs);

        next->withNumRedirectsToFollow (0);
        auto* request = next.get();

        {
            const juce::ScopedLock lock (streamLock);
            stream = std::move (next);

            // An exit signal sent before the stream was visible to exitSignalSent.
            if (wasCancelled())
                request->cancel();
        }

        const bool connected = request->connect (nullptr);

        if (! connected || wasCancelled())
        {
            close();
            return nullptr;
        }

        // Without a status line nothing answered. With one, a transfer error (a body cut short)
        // stays on the stream for the reader to see: isError() after reading.
        statusCode = request->getStatusCode();

        if (statusCode <= 0)
        {
            close();
            return nullptr;
        }

        if (! isRedirectStatus (statusCode))
            return request;

        const auto location = request->getResponseHeaders()["Location"];
        close();

        if (redirects >= options.maxRedirects)
            return nullptr;

        current = resolveRedirect (current, location);

        if (current.isEmpty())
            return nullptr;
    }
}

} // namespace xelto
