#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace BrasmoteTests
{

/** A small HTTP/1.1 server on 127.0.0.1 (an ephemeral port) that runs on threads of the test
    binary and serves canned answers by exact path (with query). Unknown paths answer 404.
    Every connection is closed after one answer. */
class LocalHttpServer
{
public:
    enum class Mode
    {
        normal, // Content-Length and the whole body
        noLength, // no Content-Length; the end of the body is the end of the connection
        truncated, // announces the whole body, sends only sendBytes of it, then closes
        stall, // reads the request and never answers (until the server stops)
        slow, // sends the body in chunkBytes pieces, chunkDelayMs apart
        endless // no Content-Length; sends the body, then fillByte until the client goes away
    };

    struct Response
    {
        int status = 200;
        juce::String contentType = "application/octet-stream";
        juce::MemoryBlock body;
        juce::StringPairArray headers;
        Mode mode = Mode::normal;
        size_t sendBytes = 0;
        size_t chunkBytes = 16384;
        int chunkDelayMs = 50;
        /** Huge answers without huge buffers here: after the body come fillBytes copies of
            fillByte (endlessly in endless mode), then tail. */
        juce::int64 fillBytes = 0;
        char fillByte = 'x';
        juce::MemoryBlock tail;
    };

    static Response json (const juce::String& text, int status = 200);
    static Response bytes (const juce::MemoryBlock& body, Mode mode = Mode::normal);
    static Response redirect (const juce::String& location, int status = 302);
    static Response stall();

    LocalHttpServer();
    ~LocalHttpServer();

    int getPort() const noexcept { return port; }
    /** "http://127.0.0.1:<port>" followed by path. */
    juce::String url (const juce::String& path) const;

    void serve (const juce::String& path, const Response& response);

    /** Requests seen so far, one text each: the request line and the headers. */
    juce::StringArray getRequests() const;
    int countRequestsFor (const juce::String& path) const;

private:
    void acceptLoop();
    void handle (int client);
    bool sendAll (int client, const char* data, size_t size);

    int listenFd = -1;
    int port = 0;
    std::atomic<bool> stopping { false };
    mutable std::mutex mutex;
    std::map<juce::String, Response> routes;
    juce::StringArray requests;
    std::vector<std::thread> handlers;
    std::thread acceptor;

    JUCE_DECLARE_NON_COPYABLE (LocalHttpServer)
};

/** A port on 127.0.0.1 whose accept queue is kept full, so a new connection attempt gets no
    answer at all, as behind a firewall that drops packets. */
class SwallowingPort
{
public:
    SwallowingPort();
    ~SwallowingPort();

    juce::String url (const juce::String& path) const;

private:
    int listenFd = -1;
    int port = 0;
    std::vector<int> fillers;

    JUCE_DECLARE_NON_COPYABLE (SwallowingPort)
};

/** Deterministic bytes that stand in for an installer. */
juce::MemoryBlock makeInstallerBody (size_t size, juce::uint32 seed = 1);

/** Runs the message loop until done() holds or timeoutMs passed; returns done(). */
bool pumpMessagesUntil (const std::function<bool()>& done, int timeoutMs);

} // namespace BrasmoteTests
