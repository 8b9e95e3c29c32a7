#pragma once

#include <juce_core/juce_core.h>

namespace Brasmote
{

/** A new file beside a target, made for this write alone: it is created with O_CREAT | O_EXCL |
    O_NOFOLLOW, so a name that is already taken (a planted link, dangling or not, a FIFO, another
    writer's file) is passed over for another instead of being written through. Deleted when it
    goes, unless it was put in the target's place. */
class TemporarySibling
{
public:
    /** The first name tried: hidden, the target's name fitted so the whole fits the file system,
        ".part" at the end. Later tries put a random part before ".part". */
    static juce::File firstNameFor (const juce::File& target);

    explicit TemporarySibling (const juce::File& target);
    ~TemporarySibling();

    TemporarySibling (const TemporarySibling&) = delete;
    TemporarySibling& operator= (const TemporarySibling&) = delete;

    bool isOpen() const noexcept { return descriptor >= 0; }
    /** Open for writing only; -1 when no name could be taken. */
    int getDescriptor() const noexcept { return descriptor; }
    const juce::File& getFile() const noexcept { return file; }

    /** Closes the file and, when the close succeeds, renames it over target (one atomic step in
        one folder; a link at target is replaced, not followed). */
    bool replace (const juce::File& target);

private:
    bool close();

    juce::File file;
    int descriptor = -1;
    bool placed = false;
};

} // namespace Brasmote
