/*
 * Drives a libcurl multi handle on the thread that reads from it. step() does the work: curl runs
 * what is ready and fills the headers and pending bytes through two callbacks, then status, length
 * and the end of the transfer are recorded, or a short wait follows. connect() steps until the
 * headers are in, read() until bytes are pending or the transfer is over. A cancelling thread
 * touches just the atomic flag and curl's wake-up call; the remaining state has no lock and
 * belongs to the reading thread.
 */
#include "HttpTransfer.h"

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace xelto
{

namespace
{
    // The longest one wait on the connection lasts; cancel() ends it earlier.
    constexpr int pollMs = 100;
    // Like a connection time-out, a body slower than this for that long is given up.
    constexpr long slowestBytesPerSecond = 100;

    CURL* easyOf (void* p) { return static_cast<CURL*> (p); }
    CURLM* multiOf (void* p) { return static_cast<CURLM*> (p); }

    void initialiseCurlOnce()
    {
        // Global set-up must be complete before a handle is made; call_once makes transfers
        // constructed at the same time on other threads wait for it.
        static std::once_flag once;
        std::call_once (once, []
            { curl_global_init (CURL_GLOBAL_DEFAULT); });
    }
} // namespace

HttpTransfer::HttpTransfer (const Request& request)
{
    initialiseCurlOnce();
    easy = curl_easy_init();
    multi = curl_multi_init();

    if (easy == nullptr || multi == nullptr)
    {
        // With finished set, connect() and read() return without stepping, so a missing handle is
        // never used.
        finished = failed = true;
        return;
    }

    auto* e = easyOf (easy);
    curl_slist* headers = nullptr;
    for (const auto& line : juce::StringArray::fromLines (request.extraHeaders))
        if (line.trim().isNotEmpty())
            headers = curl_slist_append (headers, line.trim().toRawUTF8());
    // curl copies each line but not the list itself, so the list must live as long as the easy
    // handle.
    headerList = headers;

    // The chain stops at the first option curl refuses, and the transfer then starts out as
    // failed. NOSIGNAL keeps curl from using process-wide signals for time-outs, which would
    // disturb other threads.
    bool ok = curl_easy_setopt (e, CURLOPT_URL, request.address.toRawUTF8()) == CURLE_OK
              && curl_easy_setopt (e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK
              && curl_easy_setopt (e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK
              && curl_easy_setopt (e, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK
              && curl_easy_setopt (e, CURLOPT_WRITEFUNCTION, receiveBody) == CURLE_OK
              && curl_easy_setopt (e, CURLOPT_WRITEDATA, this) == CURLE_OK
              && curl_easy_setopt (e, CURLOPT_HEADERFUNCTION, receiveHeader) == CURLE_OK
              && curl_easy_setopt (e, CURLOPT_HEADERDATA, this) == CURLE_OK
              && (headers == nullptr || curl_easy_setopt (e, CURLOPT_HTTPHEADER, headers) == CURLE_OK);

    // The low-speed time is in whole seconds: 12000 ms gives 12, while 500 ms would give 0, which
    // turns the check off, and is raised to 1.
    if (ok && request.connectionTimeoutMs > 0)
        ok = curl_easy_setopt (e, CURLOPT_CONNECTTIMEOUT_MS, (long) request.connectionTimeoutMs) == CURLE_OK
             && curl_easy_setopt (e, CURLOPT_LOW_SPEED_LIMIT, slowestBytesPerSecond) == CURLE_OK
             && curl_easy_setopt (e, CURLOPT_LOW_SPEED_TIME, (long) juce::jmax (1, request.connectionTimeoutMs / 1000)) == CURLE_OK;

    if (! ok || curl_multi_add_handle (multiOf (multi), e) != CURLM_OK)
        finished = failed = true;
}

HttpTransfer::~HttpTransfer()
{
    // The order matters: detach the easy handle, free it, then the multi handle, and last the
    // header list the easy handle referred to.
    if (multi != nullptr && easy != nullptr)
        curl_multi_remove_handle (multiOf (multi), easyOf (easy));
    if (easy != nullptr)
        curl_easy_cleanup (easyOf (easy));
    if (multi != nullptr)
        curl_multi_cleanup (multiOf (multi));
    curl_slist_free_all (static_cast<curl_slist*> (headerList));
}

void HttpTransfer::cancel() noexcept
{
    // The flag is set before the wake-up, so the woken thread finds it in its next step. A wake-up
    // sent between two polls is not lost: it ends the next one at once.
    cancelled.store (true);
    if (multi != nullptr)
        curl_multi_wakeup (multiOf (multi));
}

bool HttpTransfer::isError() const noexcept
{
    return failed || cancelled.load();
}

//==============================================================================
size_t HttpTransfer::receiveBody (char* data, size_t size, size_t count, void* self)
{
    auto& t = *static_cast<HttpTransfer*> (self);
    const size_t bytes = size * count;
    t.headersDone = true;
    t.pending.append (data, bytes);
    // Any other count than the one received would make curl abort the transfer.
    return bytes;
}

size_t HttpTransfer::receiveHeader (char* data, size_t size, size_t count, void* self)
{
    auto& t = *static_cast<HttpTransfer*> (self);
    const size_t bytes = size * count;
    const auto line = juce::String::fromUTF8 (data, (int) bytes).trimEnd();

    if (line.startsWith ("HTTP/"))
    {
        // A new response begins (after a 100 Continue, say): only the last one's headers count.
        t.responseHeaders.clear();
        t.headersDone = false;
    }
    else if (line.isEmpty())
    {
        // An empty line ends a header block. After an interim status such as 100 the wait goes on;
        // from 200 up the headers are complete.
        long code = 0;
        curl_easy_getinfo (easyOf (t.easy), CURLINFO_RESPONSE_CODE, &code);
        t.headersDone = code >= 200;
    }
    else if (const int colon = line.indexOfChar (':'); colon > 0)
    {
        const auto name = line.substring (0, colon).trim();
        const auto value = line.substring (colon + 1).trim();
        const auto earlier = t.responseHeaders[name];
        // A repeated header is joined with a comma: "a" and then "b" become "a,b".
        t.responseHeaders.set (name, earlier.isEmpty() ? value : earlier + "," + value);
    }

    return bytes;
}

//==============================================================================
void HttpTransfer::step()
{
    if (finished)
        return;

    // The cancel becomes finished and failed here, on the reading thread, which is the one that
    // writes these two flags.
    if (cancelled.load())
    {
        finished = failed = true;
        return;
    }

    // Remembered to tell below whether this round brought anything; if it did, the caller gets it
    // without a wait.
    const auto before = pending.getSize();
    const bool hadHeaders = headersDone;
    int running = 0;
    if (curl_multi_perform (multiOf (multi), &running) != CURLM_OK)
    {
        finished = failed = true;
        return;
    }

    int left = 0;
    while (auto* message = curl_multi_info_read (multiOf (multi), &left))
        if (message->msg == CURLMSG_DONE)
        {
            finished = true;
            failed = message->data.result != CURLE_OK;
        }

    if (running == 0)
        finished = true;

    if (headersDone || finished)
    {
        long code = 0;
        if (curl_easy_getinfo (easyOf (easy), CURLINFO_RESPONSE_CODE, &code) == CURLE_OK)
            statusCode = (int) code;
        // Stays at -1 when the server names no length.
        curl_off_t length = -1;
        if (curl_easy_getinfo (easyOf (easy), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
            contentLength = (juce::int64) length;
    }

    // Nothing came this round: wait for the connection, the library's own timers, or cancel().
    if (! finished && pending.getSize() == before && headersDone == hadHeaders)
        curl_multi_poll (multiOf (multi), nullptr, 0, pollMs, nullptr);
}

bool HttpTransfer::connect()
{
    while (! headersComplete() && ! cancelled.load())
        step();

    // A transfer that failed after its headers still counts as connected; isError() reports the
    // failure.
    return ! cancelled.load() && headersDone && statusCode > 0;
}

juce::int64 HttpTransfer::getTotalLength()
{
    return contentLength;
}

bool HttpTransfer::isExhausted()
{
    // Bytes already received are still handed out after the end of the transfer.
    return pendingStart >= pending.getSize() && (finished || cancelled.load());
}

int HttpTransfer::read (void* destination, int maxBytes)
{
    if (destination == nullptr || maxBytes <= 0)
        return 0;

    while (pendingStart >= pending.getSize() && ! finished)
    {
        // Reset only once everything has been read, so the buffer does not grow with the whole
        // body.
        pending.reset();
        pendingStart = 0;
        step();
    }

    const auto available = pending.getSize() - pendingStart;
    const auto n = juce::jmin ((size_t) maxBytes, available);
    if (n == 0)
        return 0;
    // With 1000 bytes pending and room for 600, this call copies 600 and the next one the
    // remaining 400 without touching the connection.
    std::memcpy (destination, static_cast<const char*> (pending.getData()) + pendingStart, n);
    pendingStart += n;
    position += (juce::int64) n;
    return (int) n;
}

} // namespace xelto
