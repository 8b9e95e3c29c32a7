/*
 * Creates a file under an unused name in the target's folder, lets the caller write through its
 * descriptor, then renames it over the target. The constructor claims the name, replace() closes
 * before renaming, and the destructor unlinks whatever was not placed. An empty file marks a
 * failed construction.
 */
#include "TemporarySibling.h"

#include "FileNameFitting.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <unistd.h>
#include <utility>

namespace Brasmote
{

namespace
{
    /** Room left in a temporary name for the dots, ".part" and the random part of a later try. */
    constexpr int temporaryStemBytes = FileNameFitting::maxNameBytes - 32;
    constexpr int maxTries = 64;
    constexpr int randomChars = 10;

    juce::String fittedStem (const juce::File& target)
    {
        return "." + FileNameFitting::fitted (target.getFileName(), FileNameFitting::maxNameBytes, temporaryStemBytes);
    }

    juce::String randomPart()
    {
        static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        std::random_device device;
        // Both bounds are inclusive: sizeof counts 36 characters plus the terminating zero, so 37
        // - 2 = 35 is the last index.
        std::uniform_int_distribution<int> pick (0, (int) sizeof (alphabet) - 2);
        juce::String part;
        for (int i = 0; i < randomChars; ++i)
            part += juce::String::charToString ((juce::juce_wchar) alphabet[pick (device)]);
        return part;
    }
} // namespace

juce::File TemporarySibling::firstNameFor (const juce::File& target)
{
    return target.getSiblingFile (fittedStem (target) + ".part");
}

TemporarySibling::TemporarySibling (const juce::File& target)
{
    for (int attempt = 0; attempt < maxTries && descriptor < 0; ++attempt)
    {
        file = attempt == 0 ? firstNameFor (target) : target.getSiblingFile (fittedStem (target) + "." + randomPart() + ".part");
        descriptor = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a taken name is worth another try; a missing folder or denied permission would fail
        // for every name.
        if (descriptor < 0 && errno != EEXIST)
            break;
    }
    if (descriptor < 0)
        file = juce::File();
}

TemporarySibling::~TemporarySibling()
{
    close();
    // Once placed, the temporary name is no longer ours to delete.
    if (! placed && file != juce::File())
        ::unlink (file.getFullPathName().toRawUTF8());
}

bool TemporarySibling::close()
{
    if (descriptor < 0)
        return true;
    // The descriptor becomes -1 before the result is known, so even a failed close is not repeated
    // on a number the system may have reused.
    return ::close (std::exchange (descriptor, -1)) == 0;
}

bool TemporarySibling::replace (const juce::File& target)
{
    if (file == juce::File() || placed)
        return false;
    if (! close())
        return false;
    placed = ::rename (file.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
    return placed;
}

} // namespace Brasmote
