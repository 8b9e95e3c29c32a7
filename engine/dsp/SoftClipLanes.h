#pragma once

#include <xmmintrin.h>

namespace Brasmote::Dsp
{

/** sc on the four lanes of x at once, with its operations in the same order: the same bits as
    sc lane by lane. The clamp's two comparisons are ordered as std::clamp's, so a NaN stays NaN. */
inline __m128 scLanes (__m128 x) noexcept
{
    const __m128 v = _mm_max_ps (_mm_set1_ps (-4.0f), _mm_min_ps (_mm_set1_ps (4.0f), x));
    const __m128 v2 = _mm_mul_ps (v, v);
    const __m128 numerator = _mm_mul_ps (v, _mm_add_ps (v2, _mm_set1_ps (27.0f)));
    return _mm_div_ps (numerator, _mm_add_ps (_mm_mul_ps (_mm_set1_ps (9.0f), v2), _mm_set1_ps (27.0f)));
}

} // namespace Brasmote::Dsp
