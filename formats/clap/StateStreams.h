#pragma once

#include "ClapAbi.h"

#include <juce_core/juce_core.h>

namespace Brasmote::Clap
{

/** The host's state streams, which may take or give less than asked for in one call. */
namespace StateStreams
{
    /** The most a state load reads; a longer stream is refused. */
    constexpr size_t maxStateBytes = 16u * 1024u * 1024u;

    bool writeAll (const clap_ostream_t* stream, const juce::MemoryBlock& data);
    /** Reads to the end of the stream; false on an error or past maxBytes. */
    bool readAll (const clap_istream_t* stream, juce::MemoryBlock& data, size_t maxBytes = maxStateBytes);

    /** True when data is one whole binary XML block of JUCE's, its text ended by its zero. Only
        the frame is looked at: the text is the processor's to read. */
    bool isWholeXmlBlock (const juce::MemoryBlock& data);
} // namespace StateStreams

} // namespace Brasmote::Clap
