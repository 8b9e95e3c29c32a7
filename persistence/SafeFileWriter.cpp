#include "SafeFileWriter.h"

namespace Brasmote::SafeFileWriter
{

juce::File temporarySiblingOf (const juce::File& target)
{
    return target.getParentDirectory().getNonexistentChildFile ("." + target.getFileName() + ".part", "", false);
}

bool write (const juce::File& target, const Writer& writer, size_t bufferSize)
{
    if (target.isDirectory() || ! target.getParentDirectory().isDirectory())
        return false;

    const auto temporary = temporarySiblingOf (target);
    bool ok = false;
    {
        juce::FileOutputStream out (temporary, bufferSize);
        if (out.openedOk())
        {
            ok = writer (out);
            out.flush();
            ok = ok && out.getStatus().wasOk();
        }
    }

    ok = ok && temporary.existsAsFile() && temporary.moveFileTo (target);
    if (! ok)
        temporary.deleteFile();
    return ok;
}

bool writeText (const juce::File& target, const juce::String& text)
{
    const auto crlf = text.replace ("\r\n", "\n").replace ("\n", "\r\n");
    return write (target, [&crlf] (juce::FileOutputStream& out)
        {
        const auto bytes = crlf.toRawUTF8();
        const auto size = crlf.getNumBytesAsUTF8();
        return size == 0 || out.write (bytes, size); });
}

} // namespace Brasmote::SafeFileWriter
