#pragma once

#include "engine/dsp/CompilerHints.h"
#include <cmath>
#include <cstdint>

namespace Brasmote::Dsp
{

/** sin(x) in float within a few ulps of the exact value, with no call into the maths library, so a
    run of samples takes four sines per instruction. The argument is reduced by the nearest multiple
    of pi, split in three parts so the reduction stays exact, and an odd polynomial takes the rest.
    Beyond FastSine::limit (never reached by a phase or a fold) the library's sine takes over. The
    scalar and the vector form do the same operations in the same order: both give the same bits. */
namespace FastSine
{
    constexpr float limit = 8192.0f;
    constexpr float invPi = 0.318309886183790671538f;
    constexpr float roundMagic = 12582912.0f; // 1.5 * 2^23: adding it rounds to an integer
    constexpr float pi1 = 3.140625f;
    constexpr float pi2 = 9.67502593994140625e-4f;
    constexpr float pi3 = 1.509957990978376432e-7f;
    constexpr float c3 = -1.666665971e-1f;
    constexpr float c5 = 8.333078585e-3f;
    constexpr float c7 = -1.981069071916863322258e-4f;
    constexpr float c9 = 2.6083159809786593541503e-6f;
} // namespace FastSine

BRASMOTE_ALWAYS_INLINE inline float fastSine (float x) noexcept
{
    using namespace FastSine;

    if (! (std::abs (x) <= limit))
        return std::sin (x);

    float k = x * invPi + roundMagic;
    k = k - roundMagic;
    const float r = ((x - k * pi1) - k * pi2) - k * pi3;
    const float r2 = r * r;
    float p = c9;
    p = p * r2 + c7;
    p = p * r2 + c5;
    p = p * r2 + c3;
    const float s = r + (r * r2) * p;
    return ((int) k & 1) != 0 ? -s : s;
}

/** Replaces each of count values by its sine, as fastSine does: eight at a time where the
    processor has AVX2, else four. Every form does fastSine's operations lane by lane, in its order,
    so all give the same bits. */
void fastSineInPlace (float* values, int count) noexcept;

namespace FastSine
{
    /** fastSineInPlace four at a time, whatever the processor. */
    void inPlaceFourWide (float* values, int count) noexcept;
} // namespace FastSine

} // namespace Brasmote::Dsp
