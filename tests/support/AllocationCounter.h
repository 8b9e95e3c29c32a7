#pragma once

namespace BrasmoteTests
{

/** Counts the heap allocations (operator new, malloc, realloc, ...) and frees made on this thread while it is alive.
    Other threads (message thread, timers) are not counted. Scopes may nest. */
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter() noexcept;

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

    long allocations() const noexcept;
    long deallocations() const noexcept;

private:
    long allocationsAtStart = 0;
    long deallocationsAtStart = 0;
};

} // namespace BrasmoteTests
