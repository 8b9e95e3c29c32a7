// Interposes the C allocation functions in the shared test binary so a test can prove that a piece
// of code allocates nothing. Both operator new (which calls malloc) and JUCE's heap blocks (which
// call malloc and realloc directly) pass through here. Counting is per thread and only inside a
// ScopedAllocationCounter; the memory itself comes from glibc's own allocator (or, in a sanitizer
// build, from the sanitizer's, which reports to hooks instead).

#include "AllocationCounter.h"
#include "SanitizerBuild.h"

#include <cerrno>
#include <cstddef>

#if BRASMOTE_SANITIZER_OWNS_MALLOC
// Declared here: GCC's sanitizer headers do not include the allocator interface.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, std::size_t),
    void (*) (const volatile void*));
#endif

namespace
{
thread_local int countingDepth = 0;
thread_local long allocationCount = 0;
thread_local long deallocationCount = 0;

inline void countAllocation() noexcept
{
    if (countingDepth > 0)
        ++allocationCount;
}

inline void countDeallocation (const void* p) noexcept
{
    if (p != nullptr && countingDepth > 0)
        ++deallocationCount;
}
} // namespace

#if BRASMOTE_SANITIZER_OWNS_MALLOC

// A sanitizer replaces malloc itself; it tells its hooks of every allocation and free instead.
namespace
{
void allocationHook (const volatile void*, std::size_t) { countAllocation(); }
void deallocationHook (const volatile void* p) { countDeallocation (const_cast<const void*> (p)); }

[[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (allocationHook, deallocationHook);
} // namespace

#else

extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void __libc_free (void*);
}

extern "C"
{
    void* malloc (std::size_t size)
    {
        countAllocation();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        countAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, std::size_t size)
    {
        countAllocation();
        return __libc_realloc (p, size);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        countAllocation();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        countAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size)
    {
        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        countAllocation();
        void* p = __libc_memalign (alignment, size);
        if (p == nullptr)
            return ENOMEM;
        *result = p;
        return 0;
    }

    void free (void* p)
    {
        countDeallocation (p);
        __libc_free (p);
    }
}

#endif

namespace BrasmoteTests
{

ScopedAllocationCounter::ScopedAllocationCounter() noexcept
    : allocationsAtStart (allocationCount), deallocationsAtStart (deallocationCount)
{
    ++countingDepth;
}

ScopedAllocationCounter::~ScopedAllocationCounter() noexcept
{
    --countingDepth;
}

long ScopedAllocationCounter::allocations() const noexcept { return allocationCount - allocationsAtStart; }
long ScopedAllocationCounter::deallocations() const noexcept { return deallocationCount - deallocationsAtStart; }

} // namespace BrasmoteTests
