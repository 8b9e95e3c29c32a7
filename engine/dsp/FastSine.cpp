/*
 * Replaces a run of floats by their sines in place, with the widest vector loop the processor can
 * run. fastSineInPlace tests a flag set during static initialisation and enters the eight-wide or
 * the four-wide loop; the eight-wide one hands its tail to the four-wide one, which finishes with
 * scalar fastSine. A change to the arithmetic in one width has to be made in the others too, or
 * results would differ between processors.
 */
#include "engine/dsp/FastSine.h"
#include "engine/dsp/FastSineLanes.h"

#include <emmintrin.h>

#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
    #include <immintrin.h>
    // The target attribute and the __builtin_cpu calls below are GCC and Clang extensions, so
    // other compilers get the four-wide loop alone.
    #define BRASMOTE_SINE_EIGHT_WIDE 1
#else
    #define BRASMOTE_SINE_EIGHT_WIDE 0
#endif

namespace Brasmote::Dsp
{

namespace FastSine
{
    void inPlaceFourWide (float* values, int count) noexcept
    {
        int i = 0;

        for (; i + 4 <= count; i += 4)
        {
            const __m128 x = _mm_loadu_ps (values + i);

            // One lane past the limit sends all four through fastSine, which decides per value, so
            // its neighbours still get their usual bits.
            if (beyondFastSineLimit (x))
            {
                for (int j = i; j < i + 4; ++j)
                    values[j] = fastSine (values[j]);

                continue;
            }

            _mm_storeu_ps (values + i, fastSineWithinLimit (x));
        }

        for (; i < count; ++i)
            values[i] = fastSine (values[i]);
    }
} // namespace FastSine

namespace
{
#if BRASMOTE_SINE_EIGHT_WIDE
    // No fused multiply-add: the target adds only the wider lanes, so each lane's operations and
    // roundings stay those of the four-wide form.
    [[gnu::target ("avx2")]] void inPlaceEightWide (float* values, int count) noexcept
    {
        using namespace FastSine;
        int i = 0;

        for (; i + 8 <= count; i += 8)
        {
            const __m256 x = _mm256_loadu_ps (values + i);
            const __m256 magnitude = _mm256_andnot_ps (_mm256_set1_ps (-0.0f), x);

            // The not-less-or-equal compare is also true for NaN, which therefore takes the scalar
            // path.
            if (_mm256_movemask_ps (_mm256_cmp_ps (magnitude, _mm256_set1_ps (limit), _CMP_NLE_US)) != 0)
            {
                for (int j = i; j < i + 8; ++j)
                    values[j] = fastSine (values[j]);

                continue;
            }

            // Rounds x / pi to the nearest integer: x = 4 gives 1.273, so k = 1, r is about 0.858
            // and the sign flips, giving about -0.757.
            __m256 k = _mm256_add_ps (_mm256_mul_ps (x, _mm256_set1_ps (invPi)), _mm256_set1_ps (roundMagic));
            k = _mm256_sub_ps (k, _mm256_set1_ps (roundMagic));
            __m256 r = _mm256_sub_ps (x, _mm256_mul_ps (k, _mm256_set1_ps (pi1)));
            r = _mm256_sub_ps (r, _mm256_mul_ps (k, _mm256_set1_ps (pi2)));
            r = _mm256_sub_ps (r, _mm256_mul_ps (k, _mm256_set1_ps (pi3)));
            const __m256 r2 = _mm256_mul_ps (r, r);
            __m256 p = _mm256_set1_ps (c9);
            p = _mm256_add_ps (_mm256_mul_ps (p, r2), _mm256_set1_ps (c7));
            p = _mm256_add_ps (_mm256_mul_ps (p, r2), _mm256_set1_ps (c5));
            p = _mm256_add_ps (_mm256_mul_ps (p, r2), _mm256_set1_ps (c3));
            const __m256 s = _mm256_add_ps (r, _mm256_mul_ps (_mm256_mul_ps (r, r2), p));

            // Moves the lowest bit of k into the sign position, so odd k, negative ones included,
            // negates the lane.
            const __m256i odd = _mm256_slli_epi32 (_mm256_cvttps_epi32 (k), 31);
            _mm256_storeu_ps (values + i, _mm256_xor_ps (s, _mm256_castsi256_ps (odd)));
        }

        // At most seven values remain: a count of 15 runs as 8, 4 and 3 single ones.
        FastSine::inPlaceFourWide (values + i, count - i);
    }

    bool processorHasAvx2() noexcept
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports ("avx2") != 0;
    }

    // Read once at start-up, so the audio thread only loads a flag. A call before this is set
    // takes the four-wide form: the same bits.
    const bool eightWide = processorHasAvx2();
#endif
} // namespace

void fastSineInPlace (float* values, int count) noexcept
{
#if BRASMOTE_SINE_EIGHT_WIDE
    if (eightWide)
    {
        inPlaceEightWide (values, count);
        return;
    }
#endif

    FastSine::inPlaceFourWide (values, count);
}

} // namespace Brasmote::Dsp
