#pragma once

#include "engine/dsp/CompilerHints.h"
#include <cmath>
#include <cstdint>
#include <emmintrin.h>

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

/** Replaces each of count values by its sine, as fastSine does. */
inline void fastSineInPlace (float* values, int count) noexcept
{
    using namespace FastSine;
    int i = 0;

    for (; i + 4 <= count; i += 4)
    {
        const __m128 x = _mm_loadu_ps (values + i);
        const __m128 magnitude = _mm_andnot_ps (_mm_set1_ps (-0.0f), x);

        if (_mm_movemask_ps (_mm_cmpnle_ps (magnitude, _mm_set1_ps (limit))) != 0)
        {
            for (int j = i; j < i + 4; ++j)
                values[j] = fastSine (values[j]);

            continue;
        }

        __m128 k = _mm_add_ps (_mm_mul_ps (x, _mm_set1_ps (invPi)), _mm_set1_ps (roundMagic));
        k = _mm_sub_ps (k, _mm_set1_ps (roundMagic));
        __m128 r = _mm_sub_ps (x, _mm_mul_ps (k, _mm_set1_ps (pi1)));
        r = _mm_sub_ps (r, _mm_mul_ps (k, _mm_set1_ps (pi2)));
        r = _mm_sub_ps (r, _mm_mul_ps (k, _mm_set1_ps (pi3)));
        const __m128 r2 = _mm_mul_ps (r, r);
        __m128 p = _mm_set1_ps (c9);
        p = _mm_add_ps (_mm_mul_ps (p, r2), _mm_set1_ps (c7));
        p = _mm_add_ps (_mm_mul_ps (p, r2), _mm_set1_ps (c5));
        p = _mm_add_ps (_mm_mul_ps (p, r2), _mm_set1_ps (c3));
        const __m128 s = _mm_add_ps (r, _mm_mul_ps (_mm_mul_ps (r, r2), p));

        // An odd multiple of pi flips the sign.
        const __m128i odd = _mm_slli_epi32 (_mm_cvttps_epi32 (k), 31);
        _mm_storeu_ps (values + i, _mm_xor_ps (s, _mm_castsi128_ps (odd)));
    }

    for (; i < count; ++i)
        values[i] = fastSine (values[i]);
}

} // namespace Brasmote::Dsp
