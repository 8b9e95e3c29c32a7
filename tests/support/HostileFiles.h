#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace BrasmoteTests
{

/** A FIFO that nobody writes to: a reader that opens it blocking waits for ever. */
inline bool makeFifo (const juce::File& file)
{
    file.deleteFile();
    return ::mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0;
}

inline bool makeLink (const juce::File& link, const char* target)
{
    link.deleteFile();
    return ::symlink (target, link.getFullPathName().toRawUTF8()) == 0;
}

/** Runs a reader against a FIFO and fails when it does not come back on its own; a reader stuck
    in the FIFO is then let go by opening and closing the writing end, so the suite goes on. */
inline void expectReturnsFromFifo (const juce::File& fifo, const std::function<void()>& reader)
{
    auto done = std::async (std::launch::async, reader);
    if (done.wait_for (std::chrono::seconds (10)) == std::future_status::ready)
        return done.get();

    ADD_FAILURE() << "the reader blocked on the FIFO " << fifo.getFullPathName();
    for (int i = 0; i < 100 && done.wait_for (std::chrono::milliseconds (50)) != std::future_status::ready; ++i)
        if (const int writer = ::open (fifo.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK); writer >= 0)
            ::close (writer);
    done.wait();
}

} // namespace BrasmoteTests
