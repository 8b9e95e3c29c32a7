#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

namespace xelto::XmlReader
{

/** Reads untrusted XML with a streaming parser whose stack does not grow with the document, into
    the framework's element tree. Refused (nullptr): malformed text, more than maxBytes, nesting
    deeper than maxNestingDepth, any document type or entity declaration, any processing
    instruction (our files hold none, and the framework's own reader loops for ever on one followed
    by text, should such a text reach it later), and any encoding other than UTF-8 or UTF-16
    (decoded by the parser itself, with or without a byte-order mark). The XML declaration is
    read as such. Comments are dropped and white-space-only text is not kept, as the framework's
    own reader does. */
std::unique_ptr<juce::XmlElement> parse (const void* data, std::size_t size, std::size_t maxBytes);

/** The framework's binary XML block (a host's state blob): a magic number, the text's length and
    the text, read as the framework reads it (the length cut to what the block holds, the text
    ending at its first zero byte), then parsed as above. */
std::unique_ptr<juce::XmlElement> parseBinaryBlock (const void* data, std::size_t size, std::size_t maxBytes);

/** The header of that block, for callers that check the block's own shape first. */
inline constexpr juce::uint32 binaryBlockMagic = 0x21324356;
inline constexpr std::size_t binaryBlockHeaderBytes = 8;

} // namespace xelto::XmlReader
