/*
 * Answers HTTP requests on loopback with prepared responses over plain POSIX sockets. One thread
 * accepts, and each connection gets its own thread, which reads the request head, records it and
 * copies the matching route under the mutex, then sends with no lock held. Socket waits are cut
 * into 20 ms polls so that the stopping flag, set in the destructor, ends them before the threads
 * are joined. The rest is a port whose accept queue is filled up, a seeded byte generator and a
 * message loop pump for asynchronous tests.
 */
#include "LocalHttpServer.h"

#include <juce_events/juce_events.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace BrasmoteTests
{

LocalHttpServer::Response LocalHttpServer::json (const juce::String& text, int status)
{
    Response r;
    r.status = status;
    r.contentType = "application/json";
    // The size is in UTF-8 bytes without the terminating null, so the announced length also fits
    // text beyond ASCII, where one character can take several bytes.
    r.body.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
    return r;
}

LocalHttpServer::Response LocalHttpServer::bytes (const juce::MemoryBlock& body, Mode mode)
{
    Response r;
    r.body = body;
    r.mode = mode;
    return r;
}

LocalHttpServer::Response LocalHttpServer::redirect (const juce::String& location, int status)
{
    Response r;
    r.status = status;
    r.contentType = "text/plain";
    r.headers.set ("Location", location);
    return r;
}

LocalHttpServer::Response LocalHttpServer::stall()
{
    Response r;
    r.mode = Mode::stall;
    return r;
}

LocalHttpServer::LocalHttpServer()
{
    // libcurl honours proxy variables; a proxy must never see the test traffic.
    setenv ("no_proxy", "127.0.0.1", 1);
    setenv ("NO_PROXY", "127.0.0.1", 1);

    listenFd = ::socket (AF_INET, SOCK_STREAM, 0);
    jassert (listenFd >= 0);

    int yes = 1;
    ::setsockopt (listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof (yes));

    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname below reads back which one.
    address.sin_port = 0;

    if (::bind (listenFd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0
        && ::listen (listenFd, 16) == 0)
    {
        socklen_t length = sizeof (address);
        ::getsockname (listenFd, reinterpret_cast<sockaddr*> (&address), &length);
        port = ntohs (address.sin_port);
    }

    // Started last, because the thread polls listenFd at once.
    acceptor = std::thread ([this]
        { acceptLoop(); });
}

LocalHttpServer::~LocalHttpServer()
{
    stopping.store (true);
    // The acceptor is joined first: it alone adds to handlers, so afterwards the vector can be
    // walked without the lock.
    acceptor.join();

    for (auto& t : handlers)
        t.join();

    ::close (listenFd);
}

juce::String LocalHttpServer::url (const juce::String& path) const
{
    return "http://127.0.0.1:" + juce::String (port) + path;
}

void LocalHttpServer::serve (const juce::String& path, const Response& response)
{
    const std::lock_guard<std::mutex> lock (mutex);
    // Replaces an earlier answer for the path. A connection already being answered keeps the copy
    // it took.
    routes[path] = response;
}

juce::StringArray LocalHttpServer::getRequests() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return requests;
}

int LocalHttpServer::countRequestsFor (const juce::String& path) const
{
    const std::lock_guard<std::mutex> lock (mutex);
    int n = 0;

    // The space after path makes the whole target match: "/a" counts "GET /a HTTP/1.1" but not
    // "GET /ab HTTP/1.1" or "GET /a?x=1 HTTP/1.1".
    for (auto& r : requests)
        if (r.startsWith ("GET " + path + " "))
            ++n;

    return n;
}

void LocalHttpServer::acceptLoop()
{
    while (! stopping.load())
    {
        pollfd p { listenFd, POLLIN, 0 };

        if (::poll (&p, 1, 20) <= 0)
            continue;

        const int client = ::accept (listenFd, nullptr, nullptr);

        if (client < 0)
            continue;

        const std::lock_guard<std::mutex> lock (mutex);
        handlers.emplace_back ([this, client]
            { handle (client); });
    }
}

// Returns true once the kernel has taken the whole buffer, false when the server stops or the
// connection fails. A size of 0 gives true at once.
bool LocalHttpServer::sendAll (int client, const char* data, size_t size)
{
    while (size > 0)
    {
        if (stopping.load())
            return false;

        pollfd p { client, POLLOUT, 0 };

        if (::poll (&p, 1, 20) <= 0)
            continue;

        // A writable socket may have room for just part of the data; MSG_DONTWAIT sends that part
        // instead of blocking, and the loop goes on from there. MSG_NOSIGNAL turns a closed
        // connection into an error, where SIGPIPE would end the test binary.
        const auto n = ::send (client, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);

        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;

        if (n <= 0)
            return false;

        data += n;
        size -= (size_t) n;
    }

    return true;
}

void LocalHttpServer::handle (int client)
{
    std::string request;
    char buffer[4096];

    // The head may arrive in several pieces, so the blank line is searched for in everything read
    // so far.
    while (request.find ("\r\n\r\n") == std::string::npos && ! stopping.load())
    {
        pollfd p { client, POLLIN, 0 };

        if (::poll (&p, 1, 20) <= 0)
            continue;

        const auto n = ::recv (client, buffer, sizeof (buffer), 0);

        if (n <= 0)
            break;

        request.append (buffer, (size_t) n);
    }

    // If the client closed before the blank line, find returns npos and substr keeps whatever
    // arrived.
    const juce::String text (request.substr (0, request.find ("\r\n\r\n")));
    // "GET /a?b=1 HTTP/1.1" becomes "/a?b=1 HTTP/1.1" and then "/a?b=1", which is the key that
    // serve() stored.
    const auto target = text.upToFirstOccurrenceOf ("\r\n", false, false)
                            .fromFirstOccurrenceOf (" ", false, false)
                            .upToLastOccurrenceOf (" ", false, false);

    Response response;
    bool known = false;

    {
        // Recording comes before sending, so a client that has its answer finds its request in
        // getRequests(). The response is copied because serve() may replace the route while this
        // thread is still sending.
        const std::lock_guard<std::mutex> lock (mutex);
        requests.add (text);

        if (auto it = routes.find (target); it != routes.end())
        {
            response = it->second;
            known = true;
        }
    }

    if (! known)
        response = json ("{\"error\": \"not found\"}", 404);

    if (response.mode == Mode::stall)
    {
        while (! stopping.load())
            std::this_thread::sleep_for (std::chrono::milliseconds (10));

        ::close (client);
        return;
    }

    juce::String head;
    head << "HTTP/1.1 " << response.status << " " << (response.status < 300 ? "OK" : response.status < 400 ? "Found"
                                                                                                           : "Error")
         << "\r\n"
         << "Content-Type: " << response.contentType << "\r\n"
         << "Connection: close\r\n";

    // Taken from the full sizes, before truncated mode cuts size below: with a body of 1000 and
    // sendBytes of 300 the header says 1000, and the client sees the connection end 700 bytes
    // short.
    const auto announced = (juce::int64) response.body.getSize() + response.fillBytes + (juce::int64) response.tail.getSize();

    if (response.mode != Mode::noLength && response.mode != Mode::endless)
        head << "Content-Length: " << announced << "\r\n";

    for (auto& key : response.headers.getAllKeys())
        head << key << ": " << response.headers[key] << "\r\n";

    head << "\r\n";

    auto* body = static_cast<const char*> (response.body.getData());
    auto size = response.body.getSize();

    if (response.mode == Mode::truncated)
        size = std::min (size, response.sendBytes);

    if (sendAll (client, head.toRawUTF8(), head.getNumBytesAsUTF8()))
    {
        if (response.mode == Mode::slow)
        {
            // A body of 40000 with chunkBytes at 16384 goes out as 16384, 16384 and 7232.
            for (size_t sent = 0; sent < size && ! stopping.load();)
            {
                const auto piece = std::min (response.chunkBytes, size - sent);

                if (! sendAll (client, body + sent, piece))
                    break;

                sent += piece;
                std::this_thread::sleep_for (std::chrono::milliseconds (response.chunkDelayMs));
            }
        }
        else if (response.mode == Mode::endless || response.fillBytes > 0)
        {
            // One 64 KiB block is sent again and again, so memory use doesn't grow with fillBytes:
            // 100000 goes out as 65536 and then 34464. In endless mode the loop ends only when
            // sending fails, so tail is not sent.
            const std::vector<char> fill (65536, response.fillByte);
            bool open = sendAll (client, body, size);

            for (juce::int64 sent = 0; open && (response.mode == Mode::endless || sent < response.fillBytes);)
            {
                const auto piece = response.mode == Mode::endless ? fill.size() : (size_t) std::min<juce::int64> ((juce::int64) fill.size(), response.fillBytes - sent);
                open = sendAll (client, fill.data(), piece);
                sent += (juce::int64) piece;
            }

            if (open)
                sendAll (client, static_cast<const char*> (response.tail.getData()), response.tail.getSize());
        }
        else
        {
            sendAll (client, body, size);
        }
    }

    ::shutdown (client, SHUT_WR);
    ::close (client);
}

SwallowingPort::SwallowingPort()
{
    listenFd = ::socket (AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);

    // Backlog 0 asks for the shortest queue, so that few connections fill it.
    if (::bind (listenFd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0 && ::listen (listenFd, 0) == 0)
    {
        socklen_t length = sizeof (address);
        ::getsockname (listenFd, reinterpret_cast<sockaddr*> (&address), &length);
        port = ntohs (address.sin_port);

        // Nobody accepts: these fill the queue, and the kernel drops every later SYN.
        for (int i = 0; i < 4; ++i)
        {
            // Non-blocking, because a connect that finds the queue full would otherwise hold up
            // the constructor.
            const int filler = ::socket (AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect (filler, reinterpret_cast<sockaddr*> (&address), sizeof (address));
            // Kept open until the destructor, since the queue must stay full for the life of the
            // object.
            fillers.push_back (filler);
        }

        // The connects return before their handshakes are done; this gives the kernel time to
        // queue them.
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }
}

SwallowingPort::~SwallowingPort()
{
    for (auto filler : fillers)
        ::close (filler);

    ::close (listenFd);
}

juce::String SwallowingPort::url (const juce::String& path) const
{
    return "http://127.0.0.1:" + juce::String (port) + path;
}

// The same seed gives the same bytes, and a shorter block is a prefix of a longer one. The 32-bit
// state wraps on overflow and its top byte is the output: seed 1 makes x 1015568748 and the first
// byte 60.
juce::MemoryBlock makeInstallerBody (size_t size, juce::uint32 seed)
{
    juce::MemoryBlock block (size);
    auto* bytes = static_cast<juce::uint8*> (block.getData());
    auto x = seed;

    for (size_t i = 0; i < size; ++i)
    {
        x = 1664525u * x + 1013904223u;
        bytes[i] = (juce::uint8) (x >> 24);
    }

    return block;
}

// Call it on the message thread. The condition is tested before the first dispatch and once more
// at the end, so done must bear repeated calls, and a result that arrives in the last 5 ms slice
// still counts.
bool pumpMessagesUntil (const std::function<bool()>& done, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! done() && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    return done();
}

} // namespace BrasmoteTests
