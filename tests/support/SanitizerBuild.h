#pragma once

// Whether this test program runs under AddressSanitizer or ThreadSanitizer. They bring their own
// allocator, so the allocation counter uses their hooks, and peak-memory figures include their
// shadow memory and quarantine and are not the program's own.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    #define BRASMOTE_SANITIZER_OWNS_MALLOC 1
#elif defined(__has_feature)
    #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
        #define BRASMOTE_SANITIZER_OWNS_MALLOC 1
    #endif
#endif

namespace BrasmoteTests
{
#if BRASMOTE_SANITIZER_OWNS_MALLOC
inline constexpr bool sanitizerOwnsMalloc = true;
#else
inline constexpr bool sanitizerOwnsMalloc = false;
#endif
} // namespace BrasmoteTests
