/*
 * Feeds a regular file to juce::InputStream readers straight from its descriptor, with no buffer
 * in between. position mirrors the descriptor's own offset, so read and setPosition change it only
 * after the system call has succeeded.
 */
#include "RegularFileInputStream.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace Brasmote
{

std::unique_ptr<RegularFileInputStream> RegularFileInputStream::open (const juce::File& file)
{
    RegularFile::Refusal refusal;
    auto handle = RegularFile::open (file, refusal);
    if (! handle.isOpen())
        return nullptr;
    return std::unique_ptr<RegularFileInputStream> (new RegularFileInputStream (std::move (handle)));
}

juce::int64 RegularFileInputStream::getTotalLength()
{
    struct stat info
    {
    };
    return ::fstat (handle.get(), &info) == 0 ? (juce::int64) info.st_size : -1;
}

bool RegularFileInputStream::isExhausted()
{
    // When fstat fails the length is -1, which every position reaches, so a reader's loop ends
    // instead of spinning.
    return failed || position >= getTotalLength();
}

int RegularFileInputStream::read (void* destBuffer, int maxBytesToRead)
{
    if (maxBytesToRead <= 0)
        return 0;

    for (;;)
    {
        const auto n = ::read (handle.get(), destBuffer, (size_t) maxBytesToRead);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            // Callers take a short read for the end; the flag keeps them from asking again.
            failed = true;
            return 0;
        }
        // At the end n is 0 and position stays; n fits an int because no more than maxBytesToRead
        // was asked for.
        position += n;
        return (int) n;
    }
}

bool RegularFileInputStream::setPosition (juce::int64 newPosition)
{
    if (newPosition < 0 || ::lseek (handle.get(), (off_t) newPosition, SEEK_SET) < 0)
        return false;
    position = newPosition;
    return true;
}

} // namespace Brasmote
