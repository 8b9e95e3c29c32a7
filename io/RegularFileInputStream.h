#pragma once

#include "RegularFile.h"

#include <memory>

namespace Brasmote
{

/** A stream over a file opened by RegularFile::open, for readers that take a file piece by piece
    (a WAV reader, a hash of a large download) instead of whole. */
class RegularFileInputStream : public juce::InputStream
{
public:
    /** The stream of a regular file, or none when RegularFile::open refuses it. */
    static std::unique_ptr<RegularFileInputStream> open (const juce::File& file);

    juce::int64 getTotalLength() override;
    bool isExhausted() override;
    int read (void* destBuffer, int maxBytesToRead) override;
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64 newPosition) override;

    /** Whether a read failed (a failed read returns 0 bytes, as the end does). */
    bool failedToRead() const noexcept { return failed; }

private:
    explicit RegularFileInputStream (RegularFile::Handle openFile) : handle (std::move (openFile)) {}

    RegularFile::Handle handle;
    juce::int64 position = 0;
    bool failed = false;
};

} // namespace Brasmote
