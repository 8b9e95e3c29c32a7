#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace Brasmote
{

/** Writes a file so that a failed write never destroys the file it replaces: the content goes to a
    temporary file created afresh beside the target (never through a link planted at its name),
    every write, the flush and the temporary file's final size are checked, and only then is the
    temporary renamed over the target. */
namespace SafeFileWriter
{
    /** The writer is handed the open stream and reports whether everything it wrote succeeded. */
    using Writer = std::function<bool (juce::OutputStream&)>;

    bool write (const juce::File& target, const Writer& writer, size_t bufferSize = 16384);

    /** UTF-8 without byte-order mark, line ends turned into CRLF. */
    bool writeText (const juce::File& target, const juce::String& text);

    /** Moves source to target so that a failure loses neither: source is copied beside target under
        a temporary name, the copy is checked, renamed over target (one atomic step in one folder)
        and only then is source deleted. On failure source and an existing target stay as they were.
        A target that is source itself changes nothing. */
    bool moveOver (const juce::File& source, const juce::File& target);

    /** The first name a temporary sibling of target is tried under: in its folder, and fitting the
        file system however long the target's name is. */
    juce::File temporarySiblingOf (const juce::File& target);
} // namespace SafeFileWriter

} // namespace Brasmote
