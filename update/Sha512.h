#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <functional>

namespace xelto
{

/** Fills digest with the SHA-512 of the bytes; false only if the crypto library fails. */
bool computeSha512 (const void* data, size_t size, std::array<juce::uint8, 64>& digest);

/** SHA-512 of the bytes as 128 lower-case hexadecimal characters (empty if hashing failed). */
juce::String sha512Hex (const void* data, size_t size);

/** SHA-512 of a file's content, read back from disk in 64 KiB pieces. Empty when the file cannot
    be read completely or shouldStop returned true between two pieces. */
juce::String sha512HexOfFile (const juce::File& file, const std::function<bool()>& shouldStop = {});

} // namespace xelto
