/*
 * Opens and reads files through POSIX calls, judging a path by the descriptor that was really
 * opened and not by an earlier look at the path. read gets its descriptor from open, which settles
 * the reason for a refusal, and the Handle closes it on every way out. isRegular asks about the
 * path alone, so its answer may be out of date by the time the file is opened.
 */
#include "RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Brasmote::RegularFile
{

Handle::Handle (Handle&& other) noexcept : descriptor (std::exchange (other.descriptor, -1)) {}

Handle& Handle::operator= (Handle&& other) noexcept
{
    if (this != &other)
    {
        // The old descriptor moves into a local that closes it at the end of this block, after the
        // new one has been taken over.
        Handle old (std::move (*this));
        descriptor = std::exchange (other.descriptor, -1);
    }
    return *this;
}

Handle::~Handle()
{
    if (descriptor >= 0)
        ::close (descriptor);
}

Handle open (const juce::File& file, Refusal& refusal)
{
    // Covers the fstat failure below, which returns without naming a reason of its own.
    refusal = Refusal::unreadable;
    if (file == juce::File())
    {
        refusal = Refusal::missing;
        return {};
    }

    // Non-blocking so that opening a FIFO with no writer returns at once; no controlling
    // terminal taken over by opening a tty.
    Handle handle (::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (! handle.isOpen())
    {
        refusal = (errno == ENOENT || errno == ENOTDIR) ? Refusal::missing : Refusal::unreadable;
        return {};
    }

    struct stat info
    {
    };
    if (::fstat (handle.get(), &info) != 0)
        return {};
    if (! S_ISREG (info.st_mode))
    {
        refusal = Refusal::notRegular;
        return {};
    }

    refusal = Refusal::none;
    return handle;
}

Contents read (const juce::File& file, size_t maxBytes)
{
    Contents contents;
    const auto handle = open (file, contents.refusal);
    if (! handle.isOpen())
        return contents;

    // The size is a hint only: the file may grow or shrink while it is read.
    struct stat info
    {
    };
    const auto hinted = ::fstat (handle.get(), &info) == 0 && info.st_size > 0 ? (size_t) info.st_size : 0;
    // One byte over the limit is enough to tell a file of exactly maxBytes from a larger one.
    const auto limit = maxBytes + 1;
    // The extra byte lets a file of the hinted size reach its end without growing the buffer: 100
    // bytes get a buffer of 101, and the next read returns 0.
    contents.data.setSize (juce::jlimit<size_t> (1, limit, hinted + 1));

    size_t total = 0;
    for (;;)
    {
        if (total == contents.data.getSize())
        {
            if (total == limit)
                break;
            contents.data.setSize (juce::jmin (limit, total * 2));
        }

        const auto n = ::read (handle.get(), static_cast<char*> (contents.data.getData()) + total, contents.data.getSize() - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            contents = {};
            contents.refusal = Refusal::unreadable;
            return contents;
        }
        if (n == 0)
            break;
        total += (size_t) n;
    }

    if (total > maxBytes)
    {
        contents = {};
        contents.refusal = Refusal::tooLarge;
        return contents;
    }

    contents.data.setSize (total);
    contents.refusal = Refusal::none;
    return contents;
}

bool isRegular (const juce::File& file)
{
    struct stat info
    {
    };
    return file != juce::File() && ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

} // namespace Brasmote::RegularFile
