#pragma once
// The hints the engine's hot loops give the compiler, spelled once per compiler so the engine
// still builds with one that has other words for them (or none).

#if defined(__GNUC__) || defined(__clang__)
    #define BRASMOTE_ALWAYS_INLINE [[gnu::always_inline]]
    #define BRASMOTE_NOINLINE [[gnu::noinline]]
    #define BRASMOTE_RESTRICT __restrict
#elif defined(_MSC_VER)
    #define BRASMOTE_ALWAYS_INLINE
    #define BRASMOTE_NOINLINE __declspec(noinline)
    #define BRASMOTE_RESTRICT __restrict
#else
    #define BRASMOTE_ALWAYS_INLINE
    #define BRASMOTE_NOINLINE
    #define BRASMOTE_RESTRICT
#endif
