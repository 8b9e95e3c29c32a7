#include "StateStreams.h"

#include <limits>

namespace Brasmote::Clap::StateStreams
{

namespace
{
    constexpr uint64_t chunkBytes = 64 * 1024;
    // The header of JUCE's binary XML block: a magic number, then the text's length.
    constexpr uint32_t binaryXmlMagic = 0x21324356;
    constexpr size_t binaryXmlHeaderBytes = 8;
} // namespace

bool writeAll (const clap_ostream_t* stream, const juce::MemoryBlock& data)
{
    if (stream == nullptr || stream->write == nullptr)
        return false;

    auto* bytes = static_cast<const char*> (data.getData());
    size_t done = 0;
    while (done < data.getSize())
    {
        const auto written = stream->write (stream, bytes + done, data.getSize() - done);
        if (written <= 0 || (uint64_t) written > data.getSize() - done)
            return false;
        done += (size_t) written;
    }
    return true;
}

bool readAll (const clap_istream_t* stream, juce::MemoryBlock& data, size_t maxBytes)
{
    data.reset();
    if (stream == nullptr || stream->read == nullptr)
        return false;

    size_t total = 0;
    for (;;)
    {
        // One byte past the cap tells a stream at the cap from a longer one.
        const auto want = (uint64_t) juce::jmin ((size_t) chunkBytes, maxBytes + 1 - total);
        // Grown by doubling: a host that hands over a byte at a time must not cost a copy per byte.
        if (data.getSize() < total + (size_t) want)
            data.setSize (juce::jmin (maxBytes + 1, juce::jmax (total + (size_t) want, 2 * data.getSize())));
        const auto got = stream->read (stream, static_cast<char*> (data.getData()) + total, want);
        if (got == 0)
            break;
        if (got < 0 || (uint64_t) got > want)
            return false;

        total += (size_t) got;
        if (total > maxBytes)
            return false;
    }

    data.setSize (total);
    return true;
}

bool isWholeXmlBlock (const juce::MemoryBlock& data)
{
    if (data.getSize() <= binaryXmlHeaderBytes || data.getSize() > (size_t) std::numeric_limits<int>::max())
        return false;

    auto* bytes = static_cast<const juce::uint8*> (data.getData());
    if (juce::ByteOrder::littleEndianInt (bytes) != binaryXmlMagic)
        return false;

    // A cut-off stream is refused even where its text would still parse: the block ends in a zero.
    const auto textLength = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
    return textLength != 0 && textLength < data.getSize() - binaryXmlHeaderBytes;
}

} // namespace Brasmote::Clap::StateStreams
