#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace BrasmoteTests
{

/** The framework's binary XML block written by hand, so a test can hand a host blob any text at
    all: magic, text length, the text and a terminator. */
inline juce::MemoryBlock binaryXmlBlob (const std::string& text)
{
    juce::MemoryBlock blob;
    juce::MemoryOutputStream out (blob, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size() + 1);
    out.write (text.data(), text.size());
    out.writeByte (0);
    return blob;
}

} // namespace BrasmoteTests
