#include "SafeFileWriter.h"

#include "FileNameFitting.h"

namespace Brasmote::SafeFileWriter
{

namespace
{
    /** Room left in a temporary name for the dot, ".part" and a " (n)" that makes it unique. */
    constexpr int temporaryStemBytes = FileNameFitting::maxNameBytes - 32;

    /** Passes everything to the file's stream and remembers how far the content reaches and whether
        any write or seek was refused. The file stream itself says nothing when its buffer comes up
        short on a full disk at a flush or when it closes, so the file's size is checked against
        this afterwards. */
    class CheckedStream : public juce::OutputStream
    {
    public:
        explicit CheckedStream (juce::FileOutputStream& fileStream) : file (fileStream) {}

        void flush() override { file.flush(); }
        juce::int64 getPosition() override { return file.getPosition(); }

        bool setPosition (juce::int64 position) override
        {
            return note (file.setPosition (position));
        }

        bool write (const void* data, size_t numBytes) override
        {
            return note (file.write (data, numBytes));
        }

        bool failed = false;
        juce::int64 end = 0;

    private:
        bool note (bool ok)
        {
            failed = failed || ! ok;
            end = juce::jmax (end, file.getPosition());
            return ok;
        }

        juce::FileOutputStream& file;
    };
} // namespace

juce::File temporarySiblingOf (const juce::File& target)
{
    const auto stem = FileNameFitting::fitted (target.getFileName(), FileNameFitting::maxNameBytes, temporaryStemBytes);
    return target.getParentDirectory().getNonexistentChildFile ("." + stem + ".part", "", false);
}

bool write (const juce::File& target, const Writer& writer, size_t bufferSize)
{
    if (target.isDirectory() || ! target.getParentDirectory().isDirectory())
        return false;

    const auto temporary = temporarySiblingOf (target);
    bool ok = false;
    juce::int64 expectedSize = -1;
    {
        juce::FileOutputStream file (temporary, bufferSize);
        if (file.openedOk())
        {
            CheckedStream out (file);
            ok = writer (out);
            out.flush();
            ok = ok && ! out.failed && file.getStatus().wasOk();
            expectedSize = out.end;
        }
    }

    // A rename within the folder replaces the old file in one step; moveFileTo would delete it first.
    ok = ok && temporary.existsAsFile() && temporary.getSize() == expectedSize && temporary.replaceFileIn (target);
    if (! ok)
        temporary.deleteFile();
    return ok;
}

bool moveOver (const juce::File& source, const juce::File& target)
{
    if (source == target)
        return source.existsAsFile();
    if (! source.existsAsFile() || target.isDirectory() || ! target.getParentDirectory().isDirectory())
        return false;

    // moveFileTo would delete the target before moving, and a move across file systems is a copy
    // that can fail halfway; a checked copy in the target's folder is renamed over it instead.
    const auto temporary = temporarySiblingOf (target);
    const bool placed = source.copyFileTo (temporary) && temporary.existsAsFile()
                        && temporary.getSize() == source.getSize() && temporary.replaceFileIn (target);
    if (! placed)
    {
        temporary.deleteFile();
        return false;
    }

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
