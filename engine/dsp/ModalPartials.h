#pragma once

#include "engine/dsp/CompilerHints.h"
#include <algorithm>
#include <array>
#include <emmintrin.h>
#include <xmmintrin.h>

namespace Brasmote
{

/** One two-pole resonator of a voice's modal bank. */
struct ModalPartial
{
    float y1 = 0.0f;
    float y2 = 0.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
    float gain = 0.0f;

    float process (float x) noexcept
    {
        const float y = x * gain - a1 * y1 - a2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

constexpr int numModalPartials = 5;
using ModalPartials = std::array<ModalPartial, numModalPartials>;

/** Sends x through partials 0 to last (inclusive) and returns the sum of their outputs. */
inline float drivePartials (ModalPartials& partials, int last, float x) noexcept
{
    float sum = 0.0f;

    for (int i = 0; i <= last; ++i)
        sum += partials[(std::size_t) i].process (x);

    return sum;
}

/** A bank's partials 0 to last (2 to 4) held for a run: the first four side by side in the lanes
    of one vector, the fifth beside them. Each lane does a partial's operations in their order, and
    the sums take the partials from the first to the last, so the bits are those drivePartials
    gives. Load, drive, then store back. */
class PartialLanes
{
public:
    PartialLanes (const ModalPartials& partials, int lastPartial) noexcept
        : a1 (lane (partials, &ModalPartial::a1)),
          a2 (lane (partials, &ModalPartial::a2)),
          gain (lane (partials, &ModalPartial::gain)),
          y1 (lane (partials, &ModalPartial::y1)),
          y2 (lane (partials, &ModalPartial::y2)),
          fifth (partials[4]),
          last (lastPartial)
    {
    }

    /** drivePartials for four samples in a row: exc[0..3] in, their sums to out[0..3]. */
    BRASMOTE_ALWAYS_INLINE void driveFour (const float* exc, float* out) noexcept
    {
        const float x0 = exc[0], x1 = exc[1], x2 = exc[2], x3 = exc[3];
        __m128 p0 = step (x0), p1 = step (x1), p2 = step (x2), p3 = step (x3);
        _MM_TRANSPOSE4_PS (p0, p1, p2, p3); // now each holds one partial over the four samples

        __m128 sum = _mm_add_ps (_mm_setzero_ps(), p0);
        sum = _mm_add_ps (sum, p1);
        sum = _mm_add_ps (sum, p2);

        if (last >= 3)
            sum = _mm_add_ps (sum, p3);

        if (last >= 4)
        {
            const float f0 = fifth.process (x0), f1 = fifth.process (x1), f2 = fifth.process (x2), f3 = fifth.process (x3);
            sum = _mm_add_ps (sum, _mm_setr_ps (f0, f1, f2, f3));
        }

        _mm_storeu_ps (out, sum);
    }

    /** drivePartials for one sample. */
    float driveOne (float x) noexcept
    {
        alignas (16) float y[4];
        _mm_store_ps (y, step (x));
        float sum = 0.0f;

        for (int k = 0; k <= std::min (last, 3); ++k)
            sum += y[k];

        if (last >= 4)
            sum += fifth.process (x);

        return sum;
    }

    /** Steps partials 0 to 2 with x as drivePartials (partials, 2, x) does, leaving the fourth as
        it was; their sum is not wanted. */
    BRASMOTE_ALWAYS_INLINE void stepFirstThree (float x) noexcept
    {
        const __m128 fourth = _mm_castsi128_ps (_mm_setr_epi32 (0, 0, 0, -1));
        const __m128 lastY1 = y1;
        const __m128 lastY2 = y2;
        step (x);
        y1 = _mm_or_ps (_mm_andnot_ps (fourth, y1), _mm_and_ps (fourth, lastY1));
        y2 = _mm_or_ps (_mm_andnot_ps (fourth, y2), _mm_and_ps (fourth, lastY2));
    }

    /** Gives the partials the run drove their new memories; the others belong to other stages. */
    void storeTo (ModalPartials& partials) const noexcept
    {
        alignas (16) float m1[4], m2[4];
        _mm_store_ps (m1, y1);
        _mm_store_ps (m2, y2);

        for (int k = 0; k <= std::min (last, 3); ++k)
        {
            partials[(std::size_t) k].y1 = m1[k];
            partials[(std::size_t) k].y2 = m2[k];
        }

        if (last >= 4)
            partials[4] = fifth;
    }

private:
    static __m128 lane (const ModalPartials& p, float ModalPartial::*field) noexcept
    {
        return _mm_setr_ps (p[0].*field, p[1].*field, p[2].*field, p[3].*field);
    }

    BRASMOTE_ALWAYS_INLINE __m128 step (float x) noexcept
    {
        const __m128 y = _mm_sub_ps (_mm_sub_ps (_mm_mul_ps (_mm_set1_ps (x), gain), _mm_mul_ps (a1, y1)), _mm_mul_ps (a2, y2));
        y2 = y1;
        y1 = y;
        return y;
    }

    __m128 a1, a2, gain, y1, y2;
    ModalPartial fifth;
    int last;
};

/** drivePartials over a run: sends exc[i] through partials 0 to last (2 to 4) for each sample of
    the run and writes the sums to out (which may be exc). */
inline void drivePartialsOverRun (ModalPartials& partials, int last, const float* exc, float* out, int count) noexcept
{
    if (count < 4) // a sample or two: not worth the lanes' loading
    {
        for (int i = 0; i < count; ++i)
            out[i] = drivePartials (partials, last, exc[i]);

        return;
    }

    PartialLanes lanes (partials, last);
    int i = 0;

    for (; i + 4 <= count; i += 4)
        lanes.driveFour (exc + i, out + i);

    for (; i < count; ++i)
        out[i] = lanes.driveOne (exc[i]);

    lanes.storeTo (partials);
}

/** Two stages that ring the same partials in turns within each sample, over a run: for each
    sample, drivePartials (partials, 2, first[i]) with its sum unused, then drivePartials (partials,
    3, second[i]) with its sum to out[i]. */
inline void drivePartialsInTurnsOverRun (ModalPartials& partials, const float* first, const float* second, float* out, int count) noexcept
{
    PartialLanes lanes (partials, 3);

    for (int i = 0; i < count; ++i)
    {
        lanes.stepFirstThree (first[i]);
        out[i] = lanes.driveOne (second[i]);
    }

    lanes.storeTo (partials);
}

/** What shapes a hit's resonator bank. fixedRow < 0 blends the ratio rows by material instead. */
struct ModalSetup
{
    float frequency = 110.0f;
    float material = 0.0f;
    float tension = 0.0f;
    float warp = 0.0f;
    float decaySeconds = 0.3f;
    float tone = 0.5f;
    bool normalise = false;
    int fixedRow = -1;
};

/** Tunes the five partials for a new hit and clears their memories. */
void setupModalPartials (ModalPartials& partials, const ModalSetup& setup, double sampleRate) noexcept;

} // namespace Brasmote
