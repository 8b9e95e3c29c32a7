#include "FxSlotProcessor.h"
#include "engine/dsp/CompilerHints.h"

#include "DspCommon.h"
#include "FastCosine.h"
#include "FastSine.h"
#include "FastSineLanes.h"
#include "SampleRateRange.h"
#include "SoftClipLanes.h"
#include "StereoLanes.h"

#include "engine/model/EffectType.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace Brasmote
{

namespace
{
    constexpr float pi = 3.14159265358979f;
    constexpr float twoPi = 6.28318530717959f;

    constexpr float chopRates[] { 1.0f, 2.0f, 4.0f, 6.0f, 8.0f, 16.0f };
    constexpr float gateRates[] { 1.0f, 2.0f, 3.0f, 4.0f, 8.0f };
    constexpr float stepRates[] { 1.0f, 2.0f, 4.0f, 8.0f };
    constexpr float stepLevels[] { 0.18f, 0.78f, 0.35f, 0.95f, 0.25f, 0.62f, 0.85f, 0.45f };

    /** What every effect shares while it runs: the write head of the delay lines and the slot's
        generator. */
    struct Head
    {
        int writeIndex;
        std::uint32_t seed;
    };

    float draw (Head& h) noexcept { return Dsp::drawUnit24 (h.seed); }

    /** The tap for a read d samples behind the write position, d limited to the line. ceil (d) - d
        is exact in float for d >= 1, so the fraction is the one a read in double would find. */
    DelayTap tapAt (float d, int bufferLength) noexcept
    {
        const float distance = Dsp::clampSafe (d, 1.0f, (float) (bufferLength - 4));
        const int whole = (int) distance;
        const int back = (float) whole < distance ? whole + 1 : whole;
        return { back, (float) back - distance };
    }

    /** A slot's two delay lines as its effect sees them over a block. */
    struct DelayLines
    {
        float* left;
        float* right;
        int length;
    };

    void writeInput (const Head& h, const DelayLines& lines, float l, float r) noexcept
    {
        lines.left[h.writeIndex] = l;
        lines.right[h.writeIndex] = r;
    }

    void advance (Head& h, const DelayLines& lines) noexcept
    {
        if (++h.writeIndex >= lines.length)
            h.writeIndex = 0;
    }

    /** A captured chop or repeat starts at readStart and the write head comes round to it from
        behind once bufferLength minus its length samples have been written since the capture: from
        then on it would play fresh audio with a click, so it ends before that write. */
    bool writeHeadReachedCapture (const Head& h, int readStart) noexcept { return h.writeIndex == readStart; }

    /** Moves a modulation phase on by one frame's step, within 0..1. */
    void stepPhase (double& phase, double step) noexcept
    {
        phase += step;

        if (phase >= 1.0)
            phase -= 1.0;
    }

    //==============================================================================
    // Plans: what each effect derives from its parameters, worked out when an input moved.

    void planChop (FxSlotPlan& plan, float sr, int len) noexcept
    {
        auto& c = plan.chop;
        const double rate = chopRates[std::clamp ((int) (5.99f * plan.p1), 0, 5)] / plan.secondsPerBeat;
        const int chop = (int) ((double) sr / std::max (rate, 0.5));
        c.length = chop < 64 ? 64 : std::min (chop, len / 4);
        c.clockStep = rate / sr;
        c.gateOpenBelow = 0.78 * plan.p2 + 0.14;
        c.captureChance = 0.85f * plan.p3;
    }

    void planStutter (FxSlotPlan& plan, float sr, int len) noexcept
    {
        auto& c = plan.stutter;
        const double spb = plan.secondsPerBeat;
        c.clockStep = 4.0 / spb / sr;
        c.sliceLength = std::clamp ((int) (spb / (16.0 - 13.0 * plan.p2) * sr), 128, len / 4);
        c.repeatChance = 0.72f * plan.p1;

        // Each cycle of four repeats climbs (or falls) a quarter of the pitch range per repeat.
        for (size_t k = 0; k < c.rates.size(); ++k)
            c.rates[k] = std::clamp (std::exp2 ((float) k * 0.25f * (2.0f * plan.p3 - 1.0f)), 0.5f, 2.5f);
    }

    void planCrush (FxSlotPlan& plan) noexcept
    {
        auto& c = plan.crush;
        c.holdPeriod = (std::uint64_t) std::max ((int) (42.0f * plan.p1 * plan.p1 + 1.0f), 1);
        c.steps = std::exp2 (11.0f - 8.5f * plan.p2);
        c.dropouts = plan.p3 > 0.02f;
        c.dropoutChance = 0.0018f * plan.p3;
    }

    void planGate (FxSlotPlan& plan, float sr) noexcept
    {
        auto& c = plan.gate;
        const double rate = gateRates[std::clamp ((int) (4.99f * plan.p1), 0, 4)];
        c.clockStep = rate / plan.secondsPerBeat / sr;
        const double swing = 0.16 * plan.p3;
        c.firstOpenBelow = 0.48 + swing;
        c.secondOpenBelow = 0.48 - swing;
        c.envelopeRate = 0.246f * plan.p2 + 0.004f;
    }

    void planBounce (FxSlotPlan& plan, float sr, int len) noexcept
    {
        auto& c = plan.bounce;
        const float h = 0.78f - 0.3f * plan.p2;
        const float d = (280.0f * plan.p1 + 40.0f) * 0.001f * sr;
        c.taps = { tapAt (d, len),
            tapAt ((1.0f + h) * d, len),
            tapAt ((1.0f + h + h * h) * d, len),
            tapAt ((1.0f + h + h * h + h * h * h) * d, len) };
        c.feedback = 0.72f * std::clamp (0.82f * plan.p3, 0.0f, 0.82f);
    }

    // The comb's left line sits on the key's note, the right line a fifth above.
    void planComb (FxSlotPlan& plan, float sr, int len) noexcept
    {
        auto& c = plan.comb;
        const int keyRoot = plan.inputs.keyRoot;
        int note = keyRoot + 36 + (int) std::lround (24.0f * plan.p1);

        if (plan.inputs.scale >= 0)
            note = Dsp::keyLockNote (note, plan.inputs.scale, keyRoot);

        const float f = std::clamp (440.0f * std::exp2 ((float) (note - 69) / 12.0f), 45.0f, 1800.0f);
        c.left = tapAt (sr / f, len);
        c.right = tapAt (sr / (1.4983f * f), len);
        c.damping = 0.88f - 0.72f * plan.p3;
        c.feedback = 0.52f * plan.p2 + 0.42f;
    }

    void planStepFilter (FxSlotPlan& plan, float sr) noexcept
    {
        auto& c = plan.stepFilter;
        c.clockStep = stepRates[std::clamp ((int) (3.99f * plan.p1), 0, 3)] / plan.secondsPerBeat / sr;
        c.step = -1;
    }

    // The step filter moves its cutoff once per step; between steps its coefficients stay put.
    const Dsp::SvfCoefficients& stepFilterCoefficients (const FxSlotPlan& plan, int step, float sr) noexcept
    {
        auto& c = plan.stepFilter;

        if (c.step != step)
        {
            const float level = stepLevels[step];
            const float fc = std::clamp (160.0f * std::pow (45.0f, (level - 0.55f) * plan.p3 + 0.55f), 120.0f, 0.38f * sr);
            c.svf = Dsp::makeSvf (std::tan (pi * fc / sr), 1.4f - 1.22f * plan.p2);
            c.step = step;
        }

        return c.svf;
    }

    void planTape (FxSlotPlan& plan, float sr) noexcept
    {
        auto& c = plan.tape;
        c.phaseStep = 3.8 / sr;
        c.drive = 2.4f * plan.p2 + 1.0f;
        c.root = std::sqrt (c.drive);
        c.smoothing = 0.82f - 0.6f * plan.p2;
        c.crackles = plan.p3 > 0.02f;
        c.crackleChance = 0.0022f * plan.p3;
    }

    void planCrystals (FxSlotPlan& plan) noexcept
    {
        auto& c = plan.crystals;
        const float p1 = plan.p1;
        const float ratio = p1 < 0.33f ? 1.498f : (p1 < 0.66f ? 2.0f : 0.5f);
        c.window = 4100.0f * plan.p2 + 1100.0f;
        c.grainStep = (1.0f - ratio) / c.window;
        c.feedback = 0.58f * plan.p3;
    }

    void planPhaser (FxSlotPlan& plan, float sr) noexcept
    {
        auto& c = plan.phaser;
        c.phaseStep = (5.35 * plan.p1 * plan.p1 + 0.15) / sr;
        c.depth = 0.71f * plan.p2;
        c.feedback = 0.65f * plan.p3;
    }

    void planDoppler (FxSlotPlan& plan, float sr) noexcept
    {
        auto& c = plan.doppler;
        c.phaseStep = (6.3 * plan.p1 * plan.p1 + 0.2) / sr;
        c.tremolo = 0.28f * plan.p2;
    }

    void planNoir (FxSlotPlan& plan, float sr, int len) noexcept
    {
        auto& c = plan.noir;
        c.phaseStep = 0.65 / sr;
        c.size = plan.p1 + 0.35f;
        c.firstLine = 1187.0f * c.size;
        c.secondLine = 1733.0f * c.size;
        c.thirdLine = tapAt (2503.0f * c.size, len);
        c.fourthLine = tapAt (3319.0f * c.size, len);
        c.damping = 0.85f - 0.65f * plan.p2;
        c.feedback = 0.39f * plan.p1 + 0.45f;
    }

    void planSnap (FxSlotPlan& plan) noexcept
    {
        auto& c = plan.snap;
        c.drive = 3.2f * plan.p2 + 1.0f;
        c.root = std::sqrt (c.drive);
        c.bias = 0.12f * plan.p3;
        // The bias bends the curve for a signal; its own output for silence is taken away, so
        // silence in stays silence out (a constant here would be chopped into clicks downstream).
        c.rest = Dsp::sc (c.bias * c.drive) / c.root;
        c.attack = 4.5f * plan.p1;
    }

    //==============================================================================
    // The effects take a frame with both channels in vector lanes (see StereoLanes.h): wherever
    // both channels go through the same operations, they do so side by side.
    using Dsp::lanes;
    using Dsp::leftOf;
    using Dsp::rightOf;
    using Dsp::scLanes;

    BRASMOTE_ALWAYS_INLINE inline __m128 splat (float v) noexcept { return _mm_set1_ps (v); }

    /** Linear-interpolated reads of the two lines side by side, the left one at its tap and the
        right one at its own. */
    BRASMOTE_ALWAYS_INLINE inline __m128 readTaps (const Head& h, const DelayLines& lines, DelayTap left, DelayTap right) noexcept
    {
        const int len = lines.length;
        int i = h.writeIndex - left.back, k = h.writeIndex - right.back;

        if (i < 0)
            i += len;

        if (k < 0)
            k += len;

        const int j = i + 1 < len ? i + 1 : 0, m = k + 1 < len ? k + 1 : 0;
        const __m128 older = lanes (lines.left[i], lines.right[k]);
        const __m128 newer = lanes (lines.left[j], lines.right[m]);
        return _mm_add_ps (older, _mm_mul_ps (_mm_sub_ps (newer, older), lanes (left.frac, right.frac)));
    }

    BRASMOTE_ALWAYS_INLINE inline void writeLanes (const Head& h, const DelayLines& lines, __m128 v) noexcept
    {
        writeInput (h, lines, leftOf (v), rightOf (v));
    }

    /** The usual result: the dry frame moved towards the wet one by the mix. */
    BRASMOTE_ALWAYS_INLINE inline __m128 mixWet (const FxSlotPlan& plan, __m128 x, __m128 y) noexcept
    {
        return _mm_add_ps (x, _mm_mul_ps (splat (plan.mix), _mm_sub_ps (y, x)));
    }

    /** std::round of each lane (halves away from zero, the sign of a zero kept), without a call. */
    BRASMOTE_ALWAYS_INLINE inline __m128 roundLanes (__m128 v) noexcept
    {
        const __m128 sign = _mm_and_ps (v, splat (-0.0f));
        const __m128 whole = _mm_cvtepi32_ps (_mm_cvttps_epi32 (v)); // exact below 2^23
        const __m128 up = _mm_cmpge_ps (Dsp::magnitude (_mm_sub_ps (v, whole)), splat (0.5f));
        const __m128 rounded = _mm_or_ps (_mm_add_ps (whole, _mm_and_ps (up, _mm_or_ps (splat (1.0f), sign))), sign);

        // From 2^23 on every float is whole; a NaN stays itself.
        const __m128 small = _mm_cmplt_ps (Dsp::magnitude (v), splat (8388608.0f));
        return _mm_or_ps (_mm_and_ps (small, rounded), _mm_andnot_ps (small, v));
    }

    /** MICRO CHOP: the last chop played backwards, under a tempo gate */
    BRASMOTE_ALWAYS_INLINE inline __m128 microChop (Head& h, FxStates::MicroChop& s, const DelayLines& lines, const FxSlotPlan& plan, __m128 x) noexcept
    {
        const auto& c = plan.chop;
        const int len = lines.length;

        if (writeHeadReachedCapture (h, s.readStart))
            s.active = false;

        writeLanes (h, lines, x);
        s.clock += c.clockStep;

        if (s.clock >= 1.0)
        {
            s.clock -= 1.0;
            s.active = c.captureChance > draw (h);
            s.readStart = (h.writeIndex - c.length + len) % len;
        }

        __m128 v = x;

        if (s.active)
        {
            const int k = (int) ((1.0 - s.clock) * c.length);
            const int index = (s.readStart + (k < 0 ? 0 : std::min (k, c.length - 1))) % len;
            v = lanes (lines.left[index], lines.right[index]);
        }

        s.gateEnv += ((s.clock < c.gateOpenBelow ? 1.0f : 0.0f) - s.gateEnv) * 0.08f;
        advance (h, lines);
        return mixWet (plan, x, _mm_mul_ps (splat (s.gateEnv), v));
    }

    /** STUTTER GLITCH: sixteenth-note repeats of the last slice */
    BRASMOTE_ALWAYS_INLINE inline __m128 stutterGlitch (Head& h, FxStates::StutterGlitch& s, const DelayLines& lines, const FxSlotPlan& plan, __m128 x) noexcept
    {
        const auto& c = plan.stutter;
        const int len = lines.length;
        __m128 y = x;

        if (writeHeadReachedCapture (h, s.readStart))
            s.repeating = false;

        writeLanes (h, lines, x);
        s.clock += c.clockStep;

        if (s.clock >= 1.0)
        {
            s.clock -= 1.0;

            if (! s.repeating && c.repeatChance > draw (h))
            {
                s.repeatLength = c.sliceLength;
                s.readPos = 0.0f;
                s.repeatCount = 0;
                s.readStart = (h.writeIndex + len - s.repeatLength) % len;
                s.repeatTotal = 2 + (int) (5.0f * draw (h));
                s.repeating = true;
            }
        }

        if (s.repeating)
        {
            const float rate = c.rates[(size_t) (s.repeatCount % 4)];
            const float q = s.readPos;
            const int whole = (int) q;
            const int i = (s.readStart + whole) % len;
            const int j = i + 1 < len ? i + 1 : 0;
            const float frac = q - (float) whole;
            const float fade = std::clamp (std::min ({ q / 24.0f, ((float) s.repeatLength - q) / 24.0f, 1.0f }), 0.0f, 1.0f);
            const __m128 older = lanes (lines.left[i], lines.right[i]);
            const __m128 newer = lanes (lines.left[j], lines.right[j]);
            y = _mm_mul_ps (_mm_add_ps (older, _mm_mul_ps (_mm_sub_ps (newer, older), splat (frac))), splat (fade));
            s.readPos = q + rate;

            if (s.readPos >= (float) s.repeatLength)
            {
                s.readPos = 0.0f;

                if (++s.repeatCount >= s.repeatTotal)
                    s.repeating = false;
            }
        }

        advance (h, lines);
        return mixWet (plan, x, y);
    }

    /** CLICK CRUSH: sample-rate and bit reduction with dropouts */
    BRASMOTE_ALWAYS_INLINE inline __m128 clickCrush (Head& h, FxStates::ClickCrush& s, const DelayLines&, const FxSlotPlan& plan, __m128 x) noexcept
    {
        const auto& c = plan.crush;

        if (s.counter % c.holdPeriod == 0)
            s.held = _mm_div_ps (roundLanes (_mm_mul_ps (splat (c.steps), x)), splat (c.steps));

        ++s.counter;
        __m128 y = s.held;

        if (s.dropout > 0)
        {
            --s.dropout;
            y = _mm_mul_ps (y, splat (0.04f));
        }
        else if (c.dropouts && c.dropoutChance > draw (h))
        {
            s.dropout = 80 + (int) (900.0f * draw (h));
            const float click = (draw (h) - 0.5f) * 0.45f * plan.p3;
            y = _mm_add_ps (y, lanes (click, -click)); // a - b is a + (-b)
        }

        return mixWet (plan, x, y);
    }

    /** PULSE GATE: two swung pulses per cycle; the mix is the gate depth */
    BRASMOTE_ALWAYS_INLINE inline __m128 pulseGate (Head&, FxStates::PulseGate& s, const DelayLines&, const FxSlotPlan& plan, __m128 x) noexcept
    {
        const auto& c = plan.gate;
        s.clock += c.clockStep;

        if (s.clock >= 2.0)
            s.clock -= 2.0;

        const bool open = s.clock < 1.0 ? s.clock < c.firstOpenBelow : s.clock - 1.0 < c.secondOpenBelow;
        s.gateEnv += c.envelopeRate * ((open ? 1.0f : 0.0f) - s.gateEnv);
        const float gain = 1.0f + plan.mix * (s.gateEnv - 1.0f);
        return _mm_mul_ps (x, splat (gain));
    }

    /** BOUNCE DELAY: four taps closing in like a bouncing ball, ping-pong feedback */
    BRASMOTE_ALWAYS_INLINE inline __m128 bounceDelay (Head& h, FxStates::BounceDelay&, const DelayLines& lines, const FxSlotPlan& plan, __m128 x) noexcept
    {
        const auto& c = plan.bounce;
        const __m128 first = readTaps (h, lines, c.taps[0], c.taps[1]); // the first bounce of each side
        const __m128 later = readTaps (h, lines, c.taps[2], c.taps[3]);
        writeLanes (h, lines, scLanes (_mm_add_ps (_mm_mul_ps (splat (c.feedback), Dsp::crossed (first)), x)));
        advance (h, lines);
        return mixWet (plan, x, _mm_add_ps (_mm_mul_ps (splat (0.45f), later), _mm_mul_ps (splat (0.55f), first)));
    }

    /** COMB RESONATOR: left line on the key's note, right line a fifth above */
    BRASMOTE_ALWAYS_INLINE inline __m128 combResonator (Head& h, FxStates::CombResonator& s, const DelayLines& lines, const FxSlotPlan& plan, __m128 x) noexcept
    {
        const auto& c = plan.comb;
        const __m128 v = readTaps (h, lines, c.left, c.right);
        s.damp = _mm_add_ps (s.damp, _mm_mul_ps (_mm_sub_ps (v, s.damp), splat (c.damping)));
        const __m128 in = _mm_add_ps (_mm_mul_ps (splat (c.feedback), s.damp), _mm_mul_ps (splat (0.42f), x));
        writeLanes (h, lines, scLanes (in));
        advance (h, lines);
        return mixWet (plan, x, s.damp);
    }

    /** Moves the step filter's eight-step sequence on by one frame. */
    void stepSequence (FxStates::StepFilter& s, const FxSlotPlan::StepFilter& c) noexcept
    {
        s.clock += c.clockStep;

        if (s.clock >= 8.0)
            s.clock -= 8.0;
    }

    /** STEP FILTER: a low-pass whose cutoff steps through an eight-step sequence */
    BRASMOTE_ALWAYS_INLINE inline __m128 stepFilter (Head&, FxStates::StepFilter& s, const DelayLines&, const FxSlotPlan& plan, __m128 x) noexcept
    {
        stepSequence (s, plan.stepFilter);
        const auto& svf = stepFilterCoefficients (plan, (int) s.clock & 7, plan.inputs.sampleRate);

        // Dsp::svfStep on both channels.
        const __m128 b3 = _mm_sub_ps (x, s.low2);
        const __m128 b1 = _mm_add_ps (_mm_mul_ps (splat (svf.a1), s.low1), _mm_mul_ps (splat (svf.a2), b3));
        const __m128 b2 = _mm_add_ps (_mm_add_ps (s.low2, _mm_mul_ps (splat (svf.a2), s.low1)), _mm_mul_ps (splat (svf.a3), b3));
        s.low1 = _mm_sub_ps (_mm_mul_ps (splat (2.0f), b1), s.low1);
        s.low2 = _mm_sub_ps (_mm_mul_ps (splat (2.0f), b2), s.low2);
        return mixWet (plan, x, scLanes (_mm_mul_ps (splat (1.15f), b2)));
    }

    /** The modulation a sweeping effect works out for a stretch of frames before it runs them: its
        phases stepped frame by frame as before, their sines four or eight frames at a time. */
    constexpr int maxSweep = 64;

    /** The sines of count values in place, as Dsp::fastSine gives them one by one. */
    void sinesInPlace (float* values, int count) noexcept { Dsp::fastSineInPlace (values, count); }

    /** The taps of a sweep's reads, frame by frame. */
    struct SweptTaps
    {
        int back[maxSweep];
        float frac[maxSweep];

        DelayTap operator[] (int i) const noexcept { return { back[i], frac[i] }; }
    };

    /** tapAt of count distances, four at a time with the same operations: the same taps. */
    void tapsAt (const float* distance, int count, int bufferLength, SweptTaps& taps) noexcept
    {
        // clampSafe's order: a distance that is not a number gives the shortest.
        const __m128 shortest = splat (1.0f), longest = splat ((float) (bufferLength - 4));
        int i = 0;

        for (; i + 4 <= count; i += 4)
        {
            const __m128 d = _mm_max_ps (_mm_min_ps (longest, _mm_loadu_ps (distance + i)), shortest);
            const __m128i whole = _mm_cvttps_epi32 (d);
            const __m128i short_ = _mm_castps_si128 (_mm_cmplt_ps (_mm_cvtepi32_ps (whole), d));
            const __m128i back = _mm_sub_epi32 (whole, short_); // a true comparison is -1
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (taps.back + i), back);
            _mm_storeu_ps (taps.frac + i, _mm_sub_ps (_mm_cvtepi32_ps (back), d));
        }

        for (; i < count; ++i)
        {
            const DelayTap tap = tapAt (distance[i], bufferLength);
            taps.back[i] = tap.back;
            taps.frac[i] = tap.frac;
        }
    }

    struct TapeSweep
    {
        SweptTaps left, right; // the right line reads 14 samples further back
    };

    void sweepTape (FxStates::WornTape& s, const FxSlotPlan& plan, int n, TapeSweep& w) noexcept
    {
        float wobble[maxSweep], left[maxSweep], right[maxSweep];

        for (int i = 0; i < n; ++i)
        {
            stepPhase (s.modPhase, plan.tape.phaseStep);
            const float t = (float) s.modPhase;
            wobble[i] = 21.3f * t;
            left[i] = twoPi * t;
        }

        sinesInPlace (wobble, n);
        sinesInPlace (left, n);

        for (int i = 0; i < n; ++i)
        {
            left[i] = (0.4f * wobble[i] + 0.6f) * left[i] * 110.0f * plan.p1 + 140.0f;
            right[i] = left[i] + 14.0f;
        }

        tapsAt (left, n, plan.inputs.bufferLength, w.left);
        tapsAt (right, n, plan.inputs.bufferLength, w.right);
    }

    /** WORN TAPE: wow and flutter, saturation, dull top and crackle */
    BRASMOTE_ALWAYS_INLINE inline __m128 wornTape (Head& h, FxStates::WornTape& s, const DelayLines& lines, const FxSlotPlan& plan, __m128 x, const TapeSweep& w, int i) noexcept
    {
        const auto& c = plan.tape;
        writeLanes (h, lines, x);
        const __m128 e = readTaps (h, lines, w.left[i], w.right[i]);
        advance (h, lines);
        const __m128 saturated = _mm_div_ps (scLanes (_mm_mul_ps (splat (c.drive), e)), splat (c.root));
        s.tone = _mm_add_ps (s.tone, _mm_mul_ps (_mm_sub_ps (saturated, s.tone), splat (c.smoothing)));
        __m128 y = s.tone;

        if (c.crackles && c.crackleChance > draw (h))
        {
            const float k = (draw (h) - 0.5f) * 0.24f * plan.p3;
            y = _mm_add_ps (y, lanes (k, 0.8f * k));
        }

        return mixWet (plan, x, y);
    }

    /** Moves both grains of the pitch shifter on by one frame. */
    void stepGrains (FxStates::Crystals& s, const FxSlotPlan::Crystals& c) noexcept
    {
        s.grainPhase += c.grainStep;

        if (s.grainPhase >= 1.0f)
            s.grainPhase -= 1.0f;
        else if (s.grainPhase < 0.0f)
            s.grainPhase += 1.0f;

        // The second grain runs half a cycle behind; for a phase in 0..1 this wrap is exact.
        const float shifted = s.grainPhase + 0.5f;
        s.grainPhase2 = shifted >= 1.0f ? shifted - 1.0f : shifted;
    }

    struct CrystalsSweep
    {
        SweptTaps tap, tap2; // the two grains' reads
        float window[maxSweep], window2[maxSweep];
    };

    void sweepCrystals (FxStates::Crystals& s, const FxSlotPlan& plan, int n, CrystalsSweep& w) noexcept
    {
        const auto& c = plan.crystals;
        float distance[maxSweep], distance2[maxSweep];

        for (int i = 0; i < n; ++i)
        {
            stepGrains (s, c);
            distance[i] = c.window * s.grainPhase + 64.0f;
            distance2[i] = c.window * s.grainPhase2 + 64.0f;
            w.window[i] = pi * s.grainPhase;
            w.window2[i] = pi * s.grainPhase2;
        }

        sinesInPlace (w.window, n);
        sinesInPlace (w.window2, n);
        tapsAt (distance, n, plan.inputs.bufferLength, w.tap);
        tapsAt (distance2, n, plan.inputs.bufferLength, w.tap2);
    }

    /** CRYSTALS: two-grain pitch shifter with cross feedback */
    BRASMOTE_ALWAYS_INLINE inline __m128 crystals (Head& h, FxStates::Crystals&, const DelayLines& lines, const FxSlotPlan& plan, __m128 x, const CrystalsSweep& w, int i) noexcept
    {
        const auto& c = plan.crystals;
        const DelayTap tap = w.tap[i], tap2 = w.tap2[i];
        const __m128 grain = _mm_mul_ps (readTaps (h, lines, tap, tap), splat (w.window[i]));
        const __m128 grain2 = _mm_mul_ps (readTaps (h, lines, tap2, tap2), splat (w.window2[i]));
        const __m128 y = _mm_add_ps (grain2, grain);
        writeLanes (h, lines, scLanes (_mm_add_ps (_mm_mul_ps (splat (c.feedback), Dsp::crossed (y)), x)));
        advance (h, lines);
        return mixWet (plan, x, y);
    }

    /** PRISM PHASER: four allpass stages per side, sides swept in quadrature. Its sines stay in
        its loop, where they hide behind the stages' latency. */
    BRASMOTE_ALWAYS_INLINE inline __m128 prismPhaser (Head&, FxStates::PrismPhaser& s, const DelayLines&, const FxSlotPlan& plan, __m128 x) noexcept
    {
        const auto& c = plan.phaser;
        stepPhase (s.modPhase, c.phaseStep);
        const float theta = twoPi * (float) s.modPhase;

        // Dsp::fastSine and Dsp::fastCosine of theta side by side.
        const __m128 sweep = Dsp::fastSineLanes (lanes (theta, theta + Dsp::fastCosineQuarterTurn));
        const __m128 a = _mm_add_ps (_mm_mul_ps (_mm_add_ps (_mm_mul_ps (splat (0.5f), sweep), splat (0.5f)), splat (c.depth)), splat (0.15f));

        // Feedback in, four first-order allpass stages, the result kept; both sides at once.
        __m128 in = _mm_add_ps (x, _mm_mul_ps (splat (c.feedback), s.feedback));

        for (auto& z : s.allpass)
        {
            const __m128 out = _mm_sub_ps (z, _mm_mul_ps (a, in));
            z = _mm_add_ps (_mm_mul_ps (a, out), in);
            in = out;
        }

        s.feedback = scLanes (in);
        return mixWet (plan, x, _mm_mul_ps (splat (0.65f), _mm_add_ps (s.feedback, x)));
    }

    struct DopplerSweep
    {
        SweptTaps left, right;
        float tremolo[maxSweep]; // a = 0.28 p2 cos: the left side's gain is 0.72 + a, the right's 0.72 - a
    };

    void sweepDoppler (FxStates::DopplerOrbit& s, const FxSlotPlan& plan, int n, DopplerSweep& w) noexcept
    {
        const auto& c = plan.doppler;
        float sine[maxSweep], left[maxSweep], right[maxSweep];

        for (int i = 0; i < n; ++i)
        {
            stepPhase (s.modPhase, c.phaseStep);
            const float theta = twoPi * (float) s.modPhase;
            sine[i] = theta;
            w.tremolo[i] = theta + Dsp::fastCosineQuarterTurn; // as Dsp::fastCosine
        }

        sinesInPlace (sine, n);
        sinesInPlace (w.tremolo, n);

        for (int i = 0; i < n; ++i)
        {
            w.tremolo[i] = c.tremolo * w.tremolo[i];
            const float sw = plan.p3 * sine[i];
            left[i] = (1.0f + sw) * 380.0f * plan.p2 + 40.0f;
            right[i] = (1.0f - sw) * 380.0f * plan.p2 + 40.0f;
        }

        tapsAt (left, n, plan.inputs.bufferLength, w.left);
        tapsAt (right, n, plan.inputs.bufferLength, w.right);
    }

    /** DOPPLER ORBIT: a source circling the listener */
    BRASMOTE_ALWAYS_INLINE inline __m128 dopplerOrbit (Head& h, FxStates::DopplerOrbit&, const DelayLines& lines, const FxSlotPlan& plan, __m128 x, const DopplerSweep& w, int i) noexcept
    {
        writeLanes (h, lines, x);
        const float a = w.tremolo[i];
        const __m128 y = _mm_mul_ps (readTaps (h, lines, w.left[i], w.right[i]), lanes (0.72f + a, 0.72f - a));
        advance (h, lines);
        return mixWet (plan, x, y);
    }

    struct NoirSweep
    {
        SweptTaps first, second; // the two modulated lines' reads
    };

    void sweepNoir (FxStates::NoirSpace& s, const FxSlotPlan& plan, int n, NoirSweep& w) noexcept
    {
        const auto& c = plan.noir;
        float first[maxSweep], second[maxSweep];

        for (int i = 0; i < n; ++i)
        {
            stepPhase (s.modPhase, c.phaseStep);
            first[i] = twoPi * (float) s.modPhase;
        }

        sinesInPlace (first, n);

        for (int i = 0; i < n; ++i)
        {
            const float wobble = first[i] * plan.p3 * 18.0f;
            first[i] = c.firstLine + wobble;
            second[i] = c.secondLine - wobble;
        }

        tapsAt (first, n, plan.inputs.bufferLength, w.first);
        tapsAt (second, n, plan.inputs.bufferLength, w.second);
    }

    /** NOIR SPACE: four damped feedback lines crossed between the sides */
    BRASMOTE_ALWAYS_INLINE inline __m128 noirSpace (Head& h, FxStates::NoirSpace& s, const DelayLines& lines, const FxSlotPlan& plan, __m128 x, const NoirSweep& sw, int i) noexcept
    {
        const auto& c = plan.noir;
        const __m128 modulated = readTaps (h, lines, sw.first[i], sw.second[i]);
        const __m128 fixed = readTaps (h, lines, c.thirdLine, c.fourthLine);
        const __m128 taps = _mm_movelh_ps (modulated, fixed); // the four lines, one to a lane
        s.damp = _mm_add_ps (s.damp, _mm_mul_ps (_mm_sub_ps (taps, s.damp), splat (c.damping)));

        // Left (d1 + d2 + d3 + d4), right (d1 - d2 + d3 - d4), summed in that order.
        const __m128 d = s.damp;
        const __m128 flipOdd = lanes (0.0f, -0.0f);
        const __m128 d1 = _mm_shuffle_ps (d, d, _MM_SHUFFLE (0, 0, 0, 0));
        const __m128 d2 = _mm_xor_ps (_mm_shuffle_ps (d, d, _MM_SHUFFLE (1, 1, 1, 1)), flipOdd);
        const __m128 d3 = _mm_shuffle_ps (d, d, _MM_SHUFFLE (2, 2, 2, 2));
        const __m128 d4 = _mm_xor_ps (_mm_shuffle_ps (d, d, _MM_SHUFFLE (3, 3, 3, 3)), flipOdd);
        __m128 sum = _mm_add_ps (_mm_add_ps (_mm_add_ps (d1, d2), d3), d4);
        sum = _mm_mul_ps (_mm_mul_ps (_mm_mul_ps (sum, splat (0.5f)), splat (c.feedback)), splat (0.72f));
        writeLanes (h, lines, scLanes (_mm_add_ps (sum, _mm_mul_ps (splat (0.55f), x))));
        advance (h, lines);

        // (d3 + d1, d4 + d2), lanes 2 and 3 cleared.
        const __m128 wet = _mm_add_ps (_mm_movehl_ps (_mm_setzero_ps(), d), _mm_movelh_ps (d, _mm_setzero_ps()));
        return mixWet (plan, x, _mm_mul_ps (splat (0.55f), wet));
    }

    /** TRANSIENT SNAP: attack boost from two followers, drive and a stereo bias */
    BRASMOTE_ALWAYS_INLINE inline __m128 transientSnap (Head&, FxStates::TransientSnap& s, const DelayLines&, const FxSlotPlan& plan, __m128 x) noexcept
    {
        const auto& c = plan.snap;
        const float e = (std::abs (leftOf (x)) + std::abs (rightOf (x))) * 0.5f;
        s.fast += (e - s.fast) * 0.16f;
        s.slow += (e - s.slow) * 0.007f;
        const float g = 1.0f + c.attack * std::max (s.fast - s.slow, 0.0f);
        const __m128 driven = _mm_mul_ps (_mm_add_ps (_mm_mul_ps (splat (g), x), lanes (c.bias, -c.bias)), splat (c.drive));
        const __m128 y = _mm_add_ps (_mm_div_ps (scLanes (driven), splat (c.root)), lanes (-c.rest, c.rest));
        return mixWet (plan, x, y);
    }

    using Dsp::isQuiet;

    template <size_t n>
    bool isQuiet (const __m128 (&values)[n]) noexcept
    {
        return std::all_of (std::begin (values), std::end (values), [] (__m128 v)
            { return isQuiet (v); });
    }

    //==============================================================================
    // Each effect's rules in one place: its state, how it plans, the frame it runs, whether it
    // writes the delay lines, and for resting whether it may, whether its states are quiet, how
    // they are silenced and how its phases and clocks move on one frame. The defaults are an
    // effect that never rests and writes no lines.

    /** An effect without a sweep runs each frame from its state alone. */
    struct NoSweep
    {
    };

    struct FxRules
    {
        static constexpr bool writesLines = false;
        using Sweep = NoSweep;

        template <typename State>
        static void sweep (State&, const FxSlotPlan&, int, NoSweep&) noexcept
        {
        }

        static bool canRest (const FxSlotPlan&) noexcept { return false; }

        template <typename State>
        static bool statesQuiet (const State&) noexcept
        {
            return true;
        }

        template <typename State>
        static void silenceStates (State&) noexcept
        {
        }

        template <typename State>
        static void restStep (State&, const FxSlotPlan&) noexcept
        {
        }
    };

    /** Rests with nothing to silence and nothing to move on. */
    struct RestingFxRules : FxRules
    {
        static bool canRest (const FxSlotPlan&) noexcept { return true; }
    };

    struct EmptyFx : FxRules
    {
        static void plan (FxSlotPlan&, float, int) noexcept {}
    };

    // The chopper, the stutter, the crusher and the gate never rest: their clocks draw from the
    // generator or their gates move with a tempo, which costs about as much as the effect itself.
    struct MicroChopFx : FxRules
    {
        static constexpr auto state = &FxSlotRunState::microChop;
        static void plan (FxSlotPlan& p, float sr, int len) noexcept { planChop (p, sr, len); }
        static constexpr auto run = microChop;
        static constexpr bool writesLines = true;
    };

    struct StutterGlitchFx : FxRules
    {
        static constexpr auto state = &FxSlotRunState::stutterGlitch;
        static void plan (FxSlotPlan& p, float sr, int len) noexcept { planStutter (p, sr, len); }
        static constexpr auto run = stutterGlitch;
        static constexpr bool writesLines = true;
    };

    struct ClickCrushFx : FxRules
    {
        static constexpr auto state = &FxSlotRunState::clickCrush;
        static void plan (FxSlotPlan& p, float, int) noexcept { planCrush (p); }
        static constexpr auto run = clickCrush;
    };

    struct PulseGateFx : FxRules
    {
        static constexpr auto state = &FxSlotRunState::pulseGate;
        static void plan (FxSlotPlan& p, float sr, int) noexcept { planGate (p, sr); }
        static constexpr auto run = pulseGate;
    };

    struct BounceDelayFx : RestingFxRules
    {
        static constexpr auto state = &FxSlotRunState::bounceDelay;
        static void plan (FxSlotPlan& p, float sr, int len) noexcept { planBounce (p, sr, len); }
        static constexpr auto run = bounceDelay;
        static constexpr bool writesLines = true;
    };

    struct CombResonatorFx : RestingFxRules
    {
        using State = FxStates::CombResonator;
        static constexpr auto state = &FxSlotRunState::combResonator;
        static void plan (FxSlotPlan& p, float sr, int len) noexcept { planComb (p, sr, len); }
        static constexpr auto run = combResonator;
        static constexpr bool writesLines = true;
        static bool statesQuiet (const State& s) noexcept { return isQuiet (s.damp); }
        static void silenceStates (State& s) noexcept { s.damp = _mm_setzero_ps(); }
    };

    struct StepFilterFx : RestingFxRules
    {
        using State = FxStates::StepFilter;
        static constexpr auto state = &FxSlotRunState::stepFilter;
        static void plan (FxSlotPlan& p, float sr, int) noexcept { planStepFilter (p, sr); }
        static constexpr auto run = stepFilter;

        static bool statesQuiet (const State& s) noexcept { return isQuiet (s.low1) && isQuiet (s.low2); }
        static void silenceStates (State& s) noexcept { s.low1 = s.low2 = _mm_setzero_ps(); }
        static void restStep (State& s, const FxSlotPlan& p) noexcept { stepSequence (s, p.stepFilter); }
    };

    struct WornTapeFx : FxRules
    {
        using State = FxStates::WornTape;
        static constexpr auto state = &FxSlotRunState::wornTape;
        static void plan (FxSlotPlan& p, float sr, int) noexcept { planTape (p, sr); }
        static constexpr auto run = wornTape;
        using Sweep = TapeSweep;
        static constexpr auto sweep = sweepTape;
        static constexpr bool writesLines = true;
        // The tape's crackle sounds on silence.
        static bool canRest (const FxSlotPlan& p) noexcept { return ! p.tape.crackles; }
        static bool statesQuiet (const State& s) noexcept { return isQuiet (s.tone); }
        static void silenceStates (State& s) noexcept { s.tone = _mm_setzero_ps(); }
        static void restStep (State& s, const FxSlotPlan& p) noexcept { stepPhase (s.modPhase, p.tape.phaseStep); }
    };

    struct CrystalsFx : RestingFxRules
    {
        using State = FxStates::Crystals;
        static constexpr auto state = &FxSlotRunState::crystals;
        static void plan (FxSlotPlan& p, float, int) noexcept { planCrystals (p); }
        static constexpr auto run = crystals;
        using Sweep = CrystalsSweep;
        static constexpr auto sweep = sweepCrystals;
        static constexpr bool writesLines = true;
        static void restStep (State& s, const FxSlotPlan& p) noexcept { stepGrains (s, p.crystals); }
    };

    struct PrismPhaserFx : RestingFxRules
    {
        using State = FxStates::PrismPhaser;
        static constexpr auto state = &FxSlotRunState::prismPhaser;
        static void plan (FxSlotPlan& p, float sr, int) noexcept { planPhaser (p, sr); }
        static constexpr auto run = prismPhaser;

        static bool statesQuiet (const State& s) noexcept { return isQuiet (s.feedback) && isQuiet (s.allpass); }

        static void silenceStates (State& s) noexcept
        {
            s.feedback = _mm_setzero_ps();
            std::fill (std::begin (s.allpass), std::end (s.allpass), _mm_setzero_ps());
        }

        static void restStep (State& s, const FxSlotPlan& p) noexcept { stepPhase (s.modPhase, p.phaser.phaseStep); }
    };

    struct DopplerOrbitFx : RestingFxRules
    {
        using State = FxStates::DopplerOrbit;
        static constexpr auto state = &FxSlotRunState::dopplerOrbit;
        static void plan (FxSlotPlan& p, float sr, int) noexcept { planDoppler (p, sr); }
        static constexpr auto run = dopplerOrbit;
        using Sweep = DopplerSweep;
        static constexpr auto sweep = sweepDoppler;
        static constexpr bool writesLines = true;
        static void restStep (State& s, const FxSlotPlan& p) noexcept { stepPhase (s.modPhase, p.doppler.phaseStep); }
    };

    struct NoirSpaceFx : RestingFxRules
    {
        using State = FxStates::NoirSpace;
        static constexpr auto state = &FxSlotRunState::noirSpace;
        static void plan (FxSlotPlan& p, float sr, int len) noexcept { planNoir (p, sr, len); }
        static constexpr auto run = noirSpace;
        using Sweep = NoirSweep;
        static constexpr auto sweep = sweepNoir;
        static constexpr bool writesLines = true;
        static bool statesQuiet (const State& s) noexcept { return isQuiet (s.damp, 0xf); }
        static void silenceStates (State& s) noexcept { s.damp = _mm_setzero_ps(); }
        static void restStep (State& s, const FxSlotPlan& p) noexcept { stepPhase (s.modPhase, p.noir.phaseStep); }
    };

    struct TransientSnapFx : RestingFxRules
    {
        using State = FxStates::TransientSnap;
        static constexpr auto state = &FxSlotRunState::transientSnap;
        static void plan (FxSlotPlan& p, float, int) noexcept { planSnap (p); }
        static constexpr auto run = transientSnap;
        static bool statesQuiet (const State& s) noexcept { return isQuiet (s.fast) && isQuiet (s.slow); }
        static void silenceStates (State& s) noexcept { s.fast = s.slow = 0.0f; }
    };

    /** True for the rules of an effect type, false for the empty slot's. */
    template <typename Fx>
    constexpr bool runs = ! std::is_same_v<Fx, EmptyFx>;

    /** The effect's own state in a slot. */
    template <typename Fx>
    auto& stateOf (FxSlotRunState& s) noexcept
    {
        return s.*Fx::state;
    }

    template <typename Fx>
    const auto& stateOf (const FxSlotRunState& s) noexcept
    {
        return s.*Fx::state;
    }

    /** An effect's reset: a fresh state of its own. */
    template <typename Fx>
    void resetEffect (FxSlotRunState& s) noexcept
    {
        if constexpr (runs<Fx>)
            stateOf<Fx> (s) = {};
    }

    /** The one switch on the type: f gets the type's rules, so whatever f does with them is
        compiled per effect and inlines. A type outside the list is empty. */
    template <typename F>
    BRASMOTE_ALWAYS_INLINE inline decltype (auto) visitEffect (EffectType type, F&& f) noexcept
    {
        switch (type)
        {
            case EffectType::microChop:
                return f (MicroChopFx {});
            case EffectType::stutterGlitch:
                return f (StutterGlitchFx {});
            case EffectType::clickCrush:
                return f (ClickCrushFx {});
            case EffectType::pulseGate:
                return f (PulseGateFx {});
            case EffectType::bounceDelay:
                return f (BounceDelayFx {});
            case EffectType::combResonator:
                return f (CombResonatorFx {});
            case EffectType::stepFilter:
                return f (StepFilterFx {});
            case EffectType::wornTape:
                return f (WornTapeFx {});
            case EffectType::crystals:
                return f (CrystalsFx {});
            case EffectType::prismPhaser:
                return f (PrismPhaserFx {});
            case EffectType::dopplerOrbit:
                return f (DopplerOrbitFx {});
            case EffectType::noirSpace:
                return f (NoirSpaceFx {});
            case EffectType::transientSnap:
                return f (TransientSnapFx {});
            case EffectType::empty:
                break;
        }

        return f (EmptyFx {});
    }

    /** Runs an effect over a block in place, on copies of the slot's head and of the effect's own
        state. With guarded set, a frame whose result is not a finite number clears the slot and is
        silent, so the next frame sounds again. */
    template <typename Fx>
    bool runFrames (FxSlotState& s, float* left, float* right, int numFrames, bool guarded) noexcept
    {
        const DelayLines lines { s.bufferL.data(), s.bufferR.data(), s.bufferLength };
        auto& stored = stateOf<Fx> (s);
        Head head { s.writeIndex, s.seed };
        auto state = stored;
        bool cleared = false;

        // The plan as a local, which the lines' stores cannot touch: its values stay in registers.
        const FxSlotPlan plan = s.plan;

        // A sweeping effect works out its modulation for up to maxSweep frames from sweepStart on
        // (its phases move on over them), then runs them.
        typename Fx::Sweep sweep;
        int sweepStart = 0, sweepEnd = 0;

        for (int i = 0; i < numFrames; ++i)
        {
            __m128 out;

            if constexpr (std::is_same_v<typename Fx::Sweep, NoSweep>)
            {
                out = Fx::run (head, state, lines, plan, lanes (left[i], right[i]));
            }
            else
            {
                if (i == sweepEnd)
                {
                    sweepStart = i;
                    sweepEnd = i + std::min (numFrames - i, maxSweep);
                    Fx::sweep (state, plan, sweepEnd - sweepStart, sweep);
                }

                out = Fx::run (head, state, lines, plan, lanes (left[i], right[i]), sweep, i - sweepStart);
            }

            float l = leftOf (out), r = rightOf (out);

            if (guarded && ! std::isfinite (l + r))
            {
                s.seed = head.seed;
                resetFxSlot (s);
                head = { s.writeIndex, s.seed };
                state = stored;
                sweepEnd = i + 1; // the next frame sweeps afresh from the reset phases
                l = r = 0.0f;
                cleared = true;
            }

            left[i] = l;
            right[i] = r;
        }

        s.writeIndex = head.writeIndex;
        s.seed = head.seed;
        stored = state;
        return cleared;
    }

    template <typename Fx>
    bool runBlockOf (FxSlotState& s, float* left, float* right, int numFrames, bool guarded) noexcept
    {
        if constexpr (runs<Fx>)
            return runFrames<Fx> (s, left, right, numFrames, guarded);
        else
            return false;
    }

    // One type switch per block: each case runs its effect's own loop, so the effect inlines.
    bool runEffect (FxSlotState& s, float* left, float* right, int numFrames, bool guarded) noexcept
    {
        return visitEffect (effectTypeOf (s.plan.inputs.type), [&] (auto fx) noexcept
            { return runBlockOf<decltype (fx)> (s, left, right, numFrames, guarded); });
    }

    void makePlan (FxSlotPlan& plan, const FxSlotPlan::Inputs& inputs) noexcept
    {
        plan.inputs = inputs;
        plan.p1 = Dsp::clampSafe (inputs.p1, 0.0f, 1.0f);
        plan.p2 = Dsp::clampSafe (inputs.p2, 0.0f, 1.0f);
        plan.p3 = Dsp::clampSafe (inputs.p3, 0.0f, 1.0f);
        plan.mix = Dsp::clampSafe (inputs.mix, 0.0f, 1.0f);
        plan.secondsPerBeat = 60.0 / inputs.tempo;
        const float sr = inputs.sampleRate;
        const int len = inputs.bufferLength;

        visitEffect (effectTypeOf (inputs.type), [&] (auto fx) noexcept
            { decltype (fx)::plan (plan, sr, len); });

        plan.valid = true;
    }

    /** The inputs a plan is made from; the comb's key follows the globals. */
    FxSlotPlan::Inputs planInputs (const FxSlot& slot, double effectsTempo, const GlobalParams& globals, float sampleRate, int bufferLength) noexcept
    {
        FxSlotPlan::Inputs in;
        in.type = slot.type;
        in.p1 = slot.p1;
        in.p2 = slot.p2;
        in.p3 = slot.p3;
        in.mix = slot.mix;
        in.tempo = effectsTempo > 10.0 ? (effectsTempo < 800.0 ? effectsTempo : 800.0) : 10.0;
        in.sampleRate = sampleRate;
        in.bufferLength = bufferLength;

        if (effectTypeOf (slot.type) == EffectType::combResonator)
        {
            // Scale values past the tables behave alike: none snaps, 1..7 pick a mask, larger use the last.
            in.scale = globals.keyLock ? (globals.scale <= 0 ? 0 : std::min (globals.scale, 7)) : -1;
            in.keyRoot = std::clamp (globals.keyRoot, -100000, 100000);
        }

        return in;
    }
} // namespace

int fxSlotBufferLength (double sampleRate) noexcept
{
    const double rate = sampleRate > 0.0 ? std::min (sampleRate, Dsp::highestSampleRate) : 0.0;
    return std::max (16 + (int) std::trunc (1.6 * rate), 8192);
}

void prepareFxSlot (FxSlotState& state, int bufferLength)
{
    state.bufferLength = std::max (bufferLength, 8);
    state.bufferL.assign ((size_t) state.bufferLength, 0.0f);
    state.bufferR.assign ((size_t) state.bufferLength, 0.0f);
    resetFxSlot (state);
}

void resetFxSlot (FxSlotState& s) noexcept
{
    std::fill (s.bufferL.begin(), s.bufferL.end(), 0.0f);
    std::fill (s.bufferR.begin(), s.bufferR.end(), 0.0f);
    resetFxSlotState (s);
    s.quietWrites = s.bufferLength; // nothing but silence in the lines
}

int clearFxSlotMemory (FxSlotState& s, int from, int count) noexcept
{
    const int length = (int) std::min (s.bufferL.size(), s.bufferR.size());
    const int start = std::clamp (from, 0, length);
    const int end = start + std::clamp (count, 0, length - start);
    std::fill (s.bufferL.begin() + start, s.bufferL.begin() + end, 0.0f);
    std::fill (s.bufferR.begin() + start, s.bufferR.begin() + end, 0.0f);
    return end;
}

void resetFxSlotState (FxSlotState& s) noexcept
{
    s.writeIndex = 0;

    for (int type = storedValue (firstEffectType); type <= storedValue (lastEffectType); ++type)
        visitEffect (effectTypeOf (type), [&s] (auto fx) noexcept
            { resetEffect<decltype (fx)> (s); });

    s.quietWrites = 0; // the lines are cleared apart, and may still hold sound
}

namespace
{
    /** True when the slot can run: a known type, a prepared buffer and a rate; the plan is then
        up to date. */
    bool readyToRun (FxSlotState& s, const FxSlot& slot, double effectsTempo, const GlobalParams& globals, float sampleRate) noexcept
    {
        const int len = s.bufferLength;

        if (! isEffectType (slot.type) || len < 8 || (int) s.bufferL.size() != len || (int) s.bufferR.size() != len
            || ! (sampleRate > 0.0f))
            return false;

        const auto inputs = planInputs (slot, effectsTempo, globals, sampleRate, len);

        if (! s.plan.valid || ! (s.plan.inputs == inputs))
            makePlan (s.plan, inputs);

        return true;
    }
} // namespace

void processFxSlot (FxSlotState& s,
    float& left,
    float& right,
    const FxSlot& slot,
    double effectsTempo,
    const GlobalParams& globals,
    float sampleRate) noexcept
{
    if (readyToRun (s, slot, effectsTempo, globals, sampleRate))
        runEffect (s, &left, &right, 1, false);
}

namespace
{
    //==============================================================================
    // Resting: a slot whose input is silence and whose memory and states hold nothing audible
    // would only work out near-zero values; it moves its phases and clocks on exactly instead, so
    // it takes up where it would have been the moment input returns.

    template <typename Fx>
    bool mayRest (const FxSlotState& s) noexcept
    {
        const bool linesQuiet = ! Fx::writesLines || s.quietWrites >= s.bufferLength;
        return Fx::canRest (s.plan) && linesQuiet && Fx::statesQuiet (stateOf<Fx> (s));
    }

    /** numFrames frames of silence into both lines, as a resting slot's decayed writes. */
    void writeSilence (FxSlotState& s, int numFrames) noexcept
    {
        for (int i = 0; i < numFrames; ++i)
        {
            s.bufferL[(size_t) s.writeIndex] = 0.0f;
            s.bufferR[(size_t) s.writeIndex] = 0.0f;

            if (++s.writeIndex >= s.bufferLength)
                s.writeIndex = 0;
        }
    }

    /** A resting slot's frames: the near-silent states become silence, the lines take silence and
        every phase and clock moves on as the effect would move it; the output stays silence. */
    template <typename Fx>
    void rest (FxSlotState& s, int numFrames) noexcept
    {
        auto& state = stateOf<Fx> (s);
        Fx::silenceStates (state);

        for (int i = 0; i < numFrames; ++i)
            Fx::restStep (state, s.plan);

        if constexpr (Fx::writesLines)
            writeSilence (s, numFrames);
    }

    /** Counts how long the lines have taken nothing but near-silence: numFrames frames were just
        written from writeStart on. Frames with input, or a slot cleared on the way, start it over. */
    void noteWrites (FxSlotState& s, int writeStart, int numFrames, bool silentInput, bool cleared) noexcept
    {
        bool quiet = silentInput && ! cleared;

        for (int i = 0, k = writeStart; quiet && i < std::min (numFrames, s.bufferLength); ++i)
        {
            quiet = isQuiet (s.bufferL[(size_t) k]) && isQuiet (s.bufferR[(size_t) k]);

            if (++k >= s.bufferLength)
                k = 0;
        }

        s.quietWrites = quiet ? std::min (s.quietWrites + numFrames, s.bufferLength) : 0;
    }
} // namespace

void processFxSlotBlock (FxSlotState& s,
    float* left,
    float* right,
    int numFrames,
    const FxSlot& slot,
    double effectsTempo,
    const GlobalParams& globals,
    float sampleRate) noexcept
{
    if (numFrames <= 0 || ! readyToRun (s, slot, effectsTempo, globals, sampleRate))
        return;

    const bool silentInput = Dsp::isSilence (left, right, numFrames);

    visitEffect (effectTypeOf (s.plan.inputs.type), [&] (auto fx) noexcept
        {
            using Fx = decltype (fx);

            if constexpr (runs<Fx>)
            {
                if (silentInput && mayRest<Fx> (s))
                {
                    rest<Fx> (s, numFrames);
                    return;
                }

                const int writeStart = s.writeIndex;
                const bool cleared = runFrames<Fx> (s, left, right, numFrames, true);

                if constexpr (Fx::writesLines)
                    noteWrites (s, writeStart, numFrames, silentInput, cleared);
            } });
}

} // namespace Brasmote
