#pragma once

#include "engine/dsp/CompilerHints.h"
#include "engine/dsp/FastSine.h"

#include <emmintrin.h>

namespace Brasmote::Dsp
{

/** fastSine's operations on four lanes at once, for arguments within FastSine::limit. */
BRASMOTE_ALWAYS_INLINE inline __m128 fastSineWithinLimit (__m128 x) noexcept
{
    using namespace FastSine;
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
    return _mm_xor_ps (s, _mm_castsi128_ps (odd));
}

/** True when a lane of x is beyond FastSine::limit or not a number. */
BRASMOTE_ALWAYS_INLINE inline bool beyondFastSineLimit (__m128 x) noexcept
{
    const __m128 magnitude = _mm_andnot_ps (_mm_set1_ps (-0.0f), x);
    return _mm_movemask_ps (_mm_cmpnle_ps (magnitude, _mm_set1_ps (FastSine::limit))) != 0;
}

/** fastSine of the four lanes of x at once: the same bits as fastSine lane by lane. */
BRASMOTE_ALWAYS_INLINE inline __m128 fastSineLanes (__m128 x) noexcept
{
    if (beyondFastSineLimit (x))
    {
        alignas (16) float values[4];
        _mm_store_ps (values, x);

        for (float& v : values)
            v = fastSine (v);

        return _mm_load_ps (values);
    }

    return fastSineWithinLimit (x);
}

} // namespace Brasmote::Dsp
