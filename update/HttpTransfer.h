#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace xelto
{

/** One HTTP GET, read as a stream, that any thread can cut off at once.

    libcurl is driven here on the reading thread, which waits on the connection in short polls
    that cancel() wakes: a cut-off transfer ends within milliseconds, whatever the server does
    (never answers, stalls in the body, or never completes the connection). Redirects are not
    followed; only http and https are spoken. */
class HttpTransfer : public juce::InputStream
{
public:
    struct Request
    {
        juce::String address;
        /** Header lines, each ended by CRLF. */
        juce::String extraHeaders;
        /** When positive: the connection must be made within this many milliseconds. */
        int connectionTimeoutMs = 0;
    };

    explicit HttpTransfer (const Request& request);
    ~HttpTransfer() override;

    /** Waits for the status line and headers. False when nothing answered, the transfer
        failed before its headers, or it was cancelled. */
    bool connect();

    /** Ends the transfer as soon as the reading thread notices, which is at once. Any thread. */
    void cancel() noexcept;

    int getStatusCode() const noexcept { return statusCode; }
    /** The final response's headers (names as sent). */
    const juce::StringPairArray& getResponseHeaders() const noexcept { return responseHeaders; }
    /** True when the transfer ended early: an error, a body cut short, or a cancel. */
    bool isError() const noexcept;

    juce::int64 getTotalLength() override;
    bool isExhausted() override;
    int read (void* destination, int maxBytes) override;
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64) override { return false; }

private:
    /** One round of the transfer: runs what is ready, or waits a short poll. */
    void step();
    bool headersComplete() const noexcept { return headersDone || finished; }

    static size_t receiveBody (char* data, size_t size, size_t count, void* self);
    static size_t receiveHeader (char* data, size_t size, size_t count, void* self);

    void* easy = nullptr;
    void* multi = nullptr;
    void* headerList = nullptr;

    std::atomic<bool> cancelled { false };
    bool finished = false;
    bool failed = false;
    bool headersDone = false;
    int statusCode = 0;
    juce::int64 contentLength = -1;
    juce::int64 position = 0;
    juce::StringPairArray responseHeaders;
    juce::MemoryBlock pending;
    size_t pendingStart = 0;

    JUCE_DECLARE_NON_COPYABLE (HttpTransfer)
};

} // namespace xelto
