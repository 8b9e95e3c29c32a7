#include "SafeFileWriter.h"

#include "TemporarySibling.h"
#include "io/RegularFileInputStream.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace Brasmote::SafeFileWriter
{

namespace
{
    /** A buffered stream into the temporary file's descriptor that remembers how far the content
        reaches and whether any write or seek came up short (a full disk shows only there). */
    class CheckedStream : public juce::OutputStream
    {
    public:
        CheckedStream (int fileDescriptor, size_t bufferSize)
            : descriptor (fileDescriptor), buffer (juce::jmax<size_t> (bufferSize, 1))
        {
        }

        void flush() override { flushBuffer(); }
        juce::int64 getPosition() override { return position; }

        bool setPosition (juce::int64 newPosition) override
        {
            if (! flushBuffer() || newPosition < 0 || ::lseek (descriptor, (off_t) newPosition, SEEK_SET) < 0)
                return fail();
            position = newPosition;
            return true;
        }

        bool write (const void* data, size_t numBytes) override
        {
            if (failed)
                return false;
            if (used + numBytes > buffer.getSize() && ! flushBuffer())
                return false;
            if (numBytes >= buffer.getSize())
            {
                if (! writeAll (static_cast<const char*> (data), numBytes))
                    return false;
            }
            else
            {
                buffer.copyFrom (data, (int) used, numBytes);
                used += numBytes;
            }
            position += (juce::int64) numBytes;
            end = juce::jmax (end, position);
            return true;
        }

        bool failed = false;
        juce::int64 end = 0;

    private:
        bool fail()
        {
            failed = true;
            return false;
        }

        bool flushBuffer()
        {
            const bool ok = used == 0 || writeAll (static_cast<const char*> (buffer.getData()), used);
            used = 0;
            return ok;
        }

        bool writeAll (const char* data, size_t numBytes)
        {
            while (numBytes > 0)
            {
                const auto n = ::write (descriptor, data, numBytes);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return fail();
                data += n;
                numBytes -= (size_t) n;
            }
            return true;
        }

        int descriptor;
        juce::MemoryBlock buffer;
        size_t used = 0;
        juce::int64 position = 0;
    };

    juce::int64 sizeOf (int descriptor)
    {
        struct stat info
        {
        };
        return ::fstat (descriptor, &info) == 0 ? (juce::int64) info.st_size : -1;
    }

    bool hasFolderFor (const juce::File& target)
    {
        return ! target.isDirectory() && target.getParentDirectory().isDirectory();
    }
} // namespace

juce::File temporarySiblingOf (const juce::File& target)
{
    return TemporarySibling::firstNameFor (target);
}

bool write (const juce::File& target, const Writer& writer, size_t bufferSize)
{
    if (! hasFolderFor (target))
        return false;

    TemporarySibling temporary (target);
    if (! temporary.isOpen())
        return false;

    CheckedStream out (temporary.getDescriptor(), bufferSize);
    bool ok = writer (out);
    out.flush();
    // The size on disk is checked too: a writer that seeks back leaves the end where it was.
    ok = ok && ! out.failed && sizeOf (temporary.getDescriptor()) == out.end;
    return ok && temporary.replace (target);
}

bool moveOver (const juce::File& source, const juce::File& target)
{
    if (source == target)
        return source.existsAsFile();
    if (! source.existsAsFile() || ! hasFolderFor (target))
        return false;

    // moveFileTo would delete the target before moving, and a move across file systems is a copy
    // that can fail halfway; a checked copy in the target's folder is renamed over it instead.
    auto in = RegularFileInputStream::open (source);
    if (in == nullptr)
        return false;
    const auto sourceSize = in->getTotalLength();
    const bool copied = write (target, [&in, sourceSize] (juce::OutputStream& out)
        { return out.writeFromInputStream (*in, -1) == sourceSize && ! in->failedToRead(); });
    if (! copied)
        return false;

    source.deleteFile();
    return true;
}

static bool writeWithCrlf (const juce::String& text, juce::OutputStream& out)
{
    // One pass over the bytes: a lone LF becomes CRLF, a CRLF stays as it is.
    const auto* bytes = text.toRawUTF8();
    const auto size = text.getNumBytesAsUTF8();
    juce::MemoryOutputStream crlf (size + size / 16 + 16);
    for (size_t i = 0; i < size; ++i)
    {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            crlf.writeByte ('\r');
        crlf.writeByte (bytes[i]);
    }
    return crlf.getDataSize() == 0 || out.write (crlf.getData(), crlf.getDataSize());
}

bool writeText (const juce::File& target, const juce::String& text)
{
    return write (target, [&text] (juce::OutputStream& out)
        { return writeWithCrlf (text, out); });
}

} // namespace Brasmote::SafeFileWriter
