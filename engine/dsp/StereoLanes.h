#pragma once

#include "engine/dsp/CompilerHints.h"
#include "engine/dsp/DspCommon.h"

#include <xmmintrin.h>

/** A stereo value in vector lanes: left in lane 0, right in lane 1, lanes 2 and 3 zero (which every
    operation the engine does on them keeps zero). Both channels then go through the same operations
    in the same order as they would one after the other, so the bits are the same. */
namespace Brasmote::Dsp
{

BRASMOTE_ALWAYS_INLINE inline __m128 lanes (float left, float right) noexcept { return _mm_setr_ps (left, right, 0.0f, 0.0f); }
BRASMOTE_ALWAYS_INLINE inline float leftOf (__m128 v) noexcept { return _mm_cvtss_f32 (v); }
BRASMOTE_ALWAYS_INLINE inline float rightOf (__m128 v) noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 1, 1, 1))); }

/** The channels crossed: right in lane 0, left in lane 1. */
BRASMOTE_ALWAYS_INLINE inline __m128 crossed (__m128 v) noexcept { return _mm_shuffle_ps (v, v, _MM_SHUFFLE (3, 2, 0, 1)); }

BRASMOTE_ALWAYS_INLINE inline __m128 magnitude (__m128 v) noexcept { return _mm_andnot_ps (_mm_set1_ps (-0.0f), v); }

/** isQuiet for every lane of v that mask names (bit k for lane k). */
BRASMOTE_ALWAYS_INLINE inline bool isQuiet (__m128 v, int mask = 0x3) noexcept
{
    return (_mm_movemask_ps (_mm_cmplt_ps (magnitude (v), _mm_set1_ps (quietLevel))) & mask) == mask;
}

} // namespace Brasmote::Dsp
