#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <utility>

namespace Brasmote::RegularFile
{

/** Why a file was not read. */
enum class Refusal
{
    none,
    missing,
    notRegular,
    tooLarge,
    unreadable
};

/** A file descriptor opened for reading, closed when the handle goes. */
class Handle
{
public:
    Handle() = default;
    explicit Handle (int descriptorToOwn) noexcept : descriptor (descriptorToOwn) {}
    Handle (Handle&& other) noexcept;
    Handle& operator= (Handle&& other) noexcept;
    ~Handle();

    Handle (const Handle&) = delete;
    Handle& operator= (const Handle&) = delete;

    bool isOpen() const noexcept { return descriptor >= 0; }
    int get() const noexcept { return descriptor; }

private:
    int descriptor = -1;
};

/** Opens a file for reading only when it is a regular file (after following links). The open
    itself never waits: a FIFO, a terminal or a device is opened without blocking, seen by fstat
    and closed again. Every file the program reads comes through here. */
Handle open (const juce::File& file, Refusal& refusal);

struct Contents
{
    juce::MemoryBlock data;
    Refusal refusal = Refusal::unreadable;

    bool wasRead() const noexcept { return refusal == Refusal::none; }
};

/** The whole file when it is a regular file of at most maxBytes; never reads more than
    maxBytes + 1 bytes, so a file that grows while it is read cannot take memory without bound. */
Contents read (const juce::File& file, size_t maxBytes);

/** Whether the path names a regular file (links followed), without opening it. */
bool isRegular (const juce::File& file);

} // namespace Brasmote::RegularFile
