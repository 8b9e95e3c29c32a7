#include "FxSlotProcessor.h"

#include "DspCommon.h"

#include "engine/model/EffectType.h"

#include <algorithm>
#include <cmath>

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

    float draw (FxSlotState& s) noexcept { return Dsp::drawUnit24 (s.seed); }

    /** Linear-interpolated read d samples behind the write position. */
    float readDelay (const FxSlotState& s, const float* buffer, float d) noexcept
    {
        const int len = s.bufferLength;
        double pos = (double) s.writeIndex - (double) Dsp::clampSafe (d, 1.0f, (float) (len - 4));

        if (pos < 0.0)
            pos += len;

        int i = (int) pos;
        const float frac = (float) (pos - (double) i);

        if (i >= len)
            i -= len;

        const int j = i + 1 < len ? i + 1 : 0;
        return buffer[i] + (buffer[j] - buffer[i]) * frac;
    }

    void writeInput (FxSlotState& s, float l, float r) noexcept
    {
        s.bufferL[(size_t) s.writeIndex] = l;
        s.bufferR[(size_t) s.writeIndex] = r;
    }

    void advance (FxSlotState& s) noexcept
    {
        if (++s.writeIndex >= s.bufferLength)
            s.writeIndex = 0;
    }

    /** A captured chop or repeat starts at readStart and the write head comes round to it from
        behind once bufferLength minus its length samples have been written since the capture: from
        then on it would play fresh audio with a click, so it ends before that write. */
    bool writeHeadReachedCapture (const FxSlotState& s) noexcept { return s.writeIndex == s.readStart; }

    void wrapUnit (double& phase) noexcept
    {
        if (phase >= 1.0)
            phase -= 1.0;
    }

    bool sameInputs (const FxSlotState::Coefficients& c, int type, int key, float a, float b, float d) noexcept
    {
        return c.valid && c.type == type && c.key == key && c.a == a && c.b == b && c.c == d;
    }

    void storeInputs (FxSlotState::Coefficients& c, int type, int key, float a, float b, float d) noexcept
    {
        c.valid = true;
        c.type = type;
        c.key = key;
        c.a = a;
        c.b = b;
        c.c = d;
    }

    // The comb's two line lengths follow the key; they change only when the key or p1 does.
    void combDelays (FxSlotState& s, float p1, const GlobalParams& globals, float sr) noexcept
    {
        // Scale values past the tables behave alike: none snaps, 1..7 pick a mask, larger use the last.
        const int effectiveScale = globals.keyLock ? (globals.scale <= 0 ? 0 : std::min (globals.scale, 7)) : -1;
        const int keyRoot = std::clamp (globals.keyRoot, -100000, 100000);
        auto& c = s.coefficients;

        if (sameInputs (c, storedValue (EffectType::combResonator), keyRoot, p1, sr, (float) effectiveScale))
            return;

        int note = keyRoot + 36 + (int) std::lround (24.0f * p1);

        if (effectiveScale >= 0)
            note = Dsp::keyLockNote (note, effectiveScale, keyRoot);

        const float f = std::clamp (440.0f * std::exp2 ((float) (note - 69) / 12.0f), 45.0f, 1800.0f);
        c.c1 = sr / f;
        c.c2 = sr / (1.4983f * f);
        storeInputs (c, storedValue (EffectType::combResonator), keyRoot, p1, sr, (float) effectiveScale);
    }

    // The step filter moves its cutoff once per step; between steps its coefficients stay put.
    Dsp::SvfCoefficients stepFilterCoefficients (FxSlotState& s, int step, float p2, float p3, float sr) noexcept
    {
        auto& c = s.coefficients;

        if (! sameInputs (c, storedValue (EffectType::stepFilter), step, p2, p3, sr))
        {
            const float level = stepLevels[step];
            const float fc = std::clamp (160.0f * std::pow (45.0f, (level - 0.55f) * p3 + 0.55f), 120.0f, 0.38f * sr);
            const auto svf = Dsp::makeSvf (std::tan (pi * fc / sr), 1.4f - 1.22f * p2);
            c.c1 = svf.k;
            c.c2 = svf.a1;
            c.c3 = svf.a2;
            c.c4 = svf.a3;
            storeInputs (c, storedValue (EffectType::stepFilter), step, p2, p3, sr);
        }

        return { c.c1, c.c2, c.c3, c.c4 };
    }

    /** One sample's input to an effect: the dry frame, the limited parameters and mix, the rate and
        the tempo's seconds per beat. */
    struct SlotInput
    {
        float xL, xR;
        float p1, p2, p3, m;
        float sr;
        double spb;
        const GlobalParams& globals;
    };

    struct Frame
    {
        float l, r;
    };

    /** The usual result: the dry frame moved towards the wet one by the mix. */
    Frame mixWet (const SlotInput& in, float yL, float yR) noexcept
    {
        return { in.xL + in.m * (yL - in.xL), in.xR + in.m * (yR - in.xR) };
    }

    /** MICRO CHOP: the last chop played backwards, under a tempo gate */
    Frame microChop (FxSlotState& s, const SlotInput& in) noexcept
    {
        const float xL = in.xL, xR = in.xR;
        const float p1 = in.p1, p2 = in.p2, p3 = in.p3;
        const float sr = in.sr;
        const double spb = in.spb;
        const int len = s.bufferLength;
        float* const bufL = s.bufferL.data();
        float* const bufR = s.bufferR.data();
        float yL = xL, yR = xR;

        if (writeHeadReachedCapture (s))
            s.chopActive = false;

        writeInput (s, xL, xR);
        const double rate = chopRates[std::clamp ((int) (5.99f * p1), 0, 5)] / spb;
        int chop = (int) ((double) sr / std::max (rate, 0.5));
        chop = chop < 64 ? 64 : std::min (chop, len / 4);
        s.clock += rate / sr;

        if (s.clock >= 1.0)
        {
            s.clock -= 1.0;
            s.chopActive = 0.85f * p3 > draw (s);
            s.readStart = (s.writeIndex - chop + len) % len;
        }

        float vL = xL, vR = xR;

        if (s.chopActive)
        {
            const int k = (int) ((1.0 - s.clock) * chop);
            const int index = (s.readStart + (k < 0 ? 0 : std::min (k, chop - 1))) % len;
            vL = bufL[index];
            vR = bufR[index];
        }

        s.gateEnv += ((s.clock < 0.78 * p2 + 0.14 ? 1.0f : 0.0f) - s.gateEnv) * 0.08f;
        yL = s.gateEnv * vL;
        yR = s.gateEnv * vR;
        advance (s);
        return mixWet (in, yL, yR);
    }

    /** STUTTER GLITCH: sixteenth-note repeats of the last slice */
    Frame stutterGlitch (FxSlotState& s, const SlotInput& in) noexcept
    {
        const float xL = in.xL, xR = in.xR;
        const float p1 = in.p1, p2 = in.p2, p3 = in.p3;
        const float sr = in.sr;
        const double spb = in.spb;
        const int len = s.bufferLength;
        float* const bufL = s.bufferL.data();
        float* const bufR = s.bufferR.data();
        float yL = xL, yR = xR;

        if (writeHeadReachedCapture (s))
            s.repeating = false;

        writeInput (s, xL, xR);
        s.clock += 4.0 / spb / sr;

        if (s.clock >= 1.0)
        {
            s.clock -= 1.0;

            if (! s.repeating && 0.72f * p1 > draw (s))
            {
                s.repeatLength = std::clamp ((int) (spb / (16.0 - 13.0 * p2) * sr), 128, len / 4);
                s.readPos = 0.0f;
                s.repeatCount = 0;
                s.readStart = (s.writeIndex + len - s.repeatLength) % len;
                s.repeatTotal = 2 + (int) (5.0f * draw (s));
                s.repeating = true;
            }
        }

        if (s.repeating)
        {
            const float rate = std::clamp (std::exp2 ((float) (s.repeatCount % 4) * 0.25f * (2.0f * p3 - 1.0f)), 0.5f, 2.5f);
            const float q = s.readPos;
            const int whole = (int) q;
            const int i = (s.readStart + whole) % len;
            const int j = i + 1 < len ? i + 1 : 0;
            const float frac = q - (float) whole;
            const float fade = std::clamp (std::min ({ q / 24.0f, ((float) s.repeatLength - q) / 24.0f, 1.0f }), 0.0f, 1.0f);
            yL = (bufL[i] + (bufL[j] - bufL[i]) * frac) * fade;
            yR = (bufR[i] + (bufR[j] - bufR[i]) * frac) * fade;
            s.readPos = q + rate;

            if (s.readPos >= (float) s.repeatLength)
            {
                s.readPos = 0.0f;

                if (++s.repeatCount >= s.repeatTotal)
                    s.repeating = false;
            }
        }

        advance (s);
        return mixWet (in, yL, yR);
    }

    /** CLICK CRUSH: sample-rate and bit reduction with dropouts */
    Frame clickCrush (FxSlotState& s, const SlotInput& in) noexcept
    {
        const float xL = in.xL, xR = in.xR;
        const float p1 = in.p1, p2 = in.p2, p3 = in.p3;
        float yL = xL, yR = xR;

        const auto period = (std::uint64_t) std::max ((int) (42.0f * p1 * p1 + 1.0f), 1);

        if (s.crushCounter % period == 0)
        {
            const float steps = std::exp2 (11.0f - 8.5f * p2);
            s.heldL = std::round (steps * xL) / steps;
            s.heldR = std::round (steps * xR) / steps;
        }

        ++s.crushCounter;
        yL = s.heldL;
        yR = s.heldR;

        if (s.dropout > 0)
        {
            --s.dropout;
            yL *= 0.04f;
            yR *= 0.04f;
        }
        else if (p3 > 0.02f && 0.0018f * p3 > draw (s))
        {
            s.dropout = 80 + (int) (900.0f * draw (s));
            const float c = (draw (s) - 0.5f) * 0.45f * p3;
            yL += c;
            yR -= c;
        }
        return mixWet (in, yL, yR);
    }

    /** PULSE GATE: two swung pulses per cycle; the mix is the gate depth */
    Frame pulseGate (FxSlotState& s, const SlotInput& in) noexcept
    {
        const float xL = in.xL, xR = in.xR;
        const float p1 = in.p1, p2 = in.p2, p3 = in.p3;
        const float m = in.m;
        const float sr = in.sr;
        const double spb = in.spb;

        const double rate = gateRates[std::clamp ((int) (4.99f * p1), 0, 4)];
        s.clock += rate / spb / sr;

        if (s.clock >= 2.0)
            s.clock -= 2.0;

        const double swing = 0.16 * p3;
        const bool open = s.clock < 1.0 ? s.clock < 0.48 + swing : s.clock - 1.0 < 0.48 - swing;
        s.gateEnv += (0.246f * p2 + 0.004f) * ((open ? 1.0f : 0.0f) - s.gateEnv);
        return { xL * (1.0f + m * (s.gateEnv - 1.0f)), xR * (1.0f + m * (s.gateEnv - 1.0f)) };
    }

    /** BOUNCE DELAY: four taps closing in like a bouncing ball, ping-pong feedback */
    Frame bounceDelay (FxSlotState& s, const SlotInput& in) noexcept
    {
        const float xL = in.xL, xR = in.xR;
        const float p1 = in.p1, p2 = in.p2, p3 = in.p3;
        const float sr = in.sr;
        float* const bufL = s.bufferL.data();
        float* const bufR = s.bufferR.data();
        float yL = xL, yR = xR;

        const float h = 0.78f - 0.3f * p2;
        const float d = (280.0f * p1 + 40.0f) * 0.001f * sr;
        const float a = readDelay (s, bufL, d);
        const float b = readDelay (s, bufR, (1.0f + h) * d);
        const float c = readDelay (s, bufL, (1.0f + h + h * h) * d);
        const float e = readDelay (s, bufR, (1.0f + h + h * h + h * h * h) * d);
        const float fb = std::clamp (0.82f * p3, 0.0f, 0.82f);
        writeInput (s, Dsp::sc (0.72f * fb * b + xL), Dsp::sc (0.72f * fb * a + xR));
        advance (s);
        yL = 0.45f * c + 0.55f * a;
        yR = 0.45f * e + 0.55f * b;
        return mixWet (in, yL, yR);
    }

    /** COMB RESONATOR: left line on the key's note, right line a fifth above */
    Frame combResonator (FxSlotState& s, const SlotInput& in) noexcept
    {
        const float xL = in.xL, xR = in.xR;
        const float p1 = in.p1, p2 = in.p2, p3 = in.p3;
        const float sr = in.sr;
        float* const bufL = s.bufferL.data();
        float* const bufR = s.bufferR.data();
        float yL = xL, yR = xR;

        combDelays (s, p1, in.globals, sr);
        const float vR = readDelay (s, bufR, s.coefficients.c2);
        const float vL = readDelay (s, bufL, s.coefficients.c1);
        const float k = 0.88f - 0.72f * p3;
        s.memR += (vR - s.memR) * k;
        s.memL += (vL - s.memL) * k;
        const float g = 0.52f * p2 + 0.42f;
        writeInput (s, Dsp::sc (g * s.memL + 0.42f * xL), Dsp::sc (g * s.memR + 0.42f * xR));
        advance (s);
        yL = s.memL;
        yR = s.memR;
        return mixWet (in, yL, yR);
    }

    /** STEP FILTER: a low-pass whose cutoff steps through an eight-step sequence */
    Frame stepFilter (FxSlotState& s, const SlotInput& in) noexcept
    {
        const float xL = in.xL, xR = in.xR;
        const float p1 = in.p1, p2 = in.p2, p3 = in.p3;
        const float sr = in.sr;
        const double spb = in.spb;
        float yL = xL, yR = xR;

        const double rate = stepRates[std::clamp ((int) (3.99f * p1), 0, 3)];
        s.clock += rate / spb / sr;

        if (s.clock >= 8.0)
            s.clock -= 8.0;

        const auto c = stepFilterCoefficients (s, (int) s.clock & 7, p2, p3, sr);
        yL = Dsp::sc (1.15f * Dsp::svfStep (c, xL, s.svfL1, s.svfL2).low);
        yR = Dsp::sc (1.15f * Dsp::svfStep (c, xR, s.svfR1, s.svfR2).low);
        return mixWet (in, yL, yR);
    }

    /** WORN TAPE: wow and flutter, saturation, dull top and crackle */
    Frame wornTape (FxSlotState& s, const SlotInput& in) noexcept
    {
        const float xL = in.xL, xR = in.xR;
        const float p1 = in.p1, p2 = in.p2, p3 = in.p3;
        const float sr = in.sr;
        float* const bufL = s.bufferL.data();
        float* const bufR = s.bufferR.data();
        float yL = xL, yR = xR;

        writeInput (s, xL, xR);
        s.modPhase += 3.8 / sr;
        wrapUnit (s.modPhase);
        const float t = (float) s.modPhase;
        const float d = (0.4f * std::sin (21.3f * t) + 0.6f) * std::sin (twoPi * t) * 110.0f * p1 + 140.0f;
        const float eL = readDelay (s, bufL, d);
        const float eR = readDelay (s, bufR, d + 14.0f);
        advance (s);
        const float drive = 2.4f * p2 + 1.0f;
        const float root = std::sqrt (drive);
        const float c = 0.82f - 0.6f * p2;
        s.memL += (Dsp::sc (drive * eL) / root - s.memL) * c;
        s.memR += (Dsp::sc (drive * eR) / root - s.memR) * c;
        yL = s.memL;
        yR = s.memR;

        if (p3 > 0.02f && 0.0022f * p3 > draw (s))
        {
            const float k = (draw (s) - 0.5f) * 0.24f * p3;
            yL += k;
            yR += 0.8f * k;
        }
        return mixWet (in, yL, yR);
    }

    /** CRYSTALS: two-grain pitch shifter with cross feedback */
    Frame crystals (FxSlotState& s, const SlotInput& in) noexcept
    {
        const float xL = in.xL, xR = in.xR;
        const float p1 = in.p1, p2 = in.p2, p3 = in.p3;
        float* const bufL = s.bufferL.data();
        float* const bufR = s.bufferR.data();
        float yL = xL, yR = xR;

        const float ratio = p1 < 0.33f ? 1.498f : (p1 < 0.66f ? 2.0f : 0.5f);
        const float w = 4100.0f * p2 + 1100.0f;
        s.grainPhase += (1.0f - ratio) / w;

        if (s.grainPhase >= 1.0f)
            s.grainPhase -= 1.0f;
        else if (s.grainPhase < 0.0f)
            s.grainPhase += 1.0f;

        s.grainPhase2 = std::fmod (s.grainPhase + 0.5f, 1.0f);
        const float ph = s.grainPhase, ph2 = s.grainPhase2;
        const float win = std::sin (pi * ph), win2 = std::sin (pi * ph2);
        yL = readDelay (s, bufL, w * ph2 + 64.0f) * win2 + readDelay (s, bufL, w * ph + 64.0f) * win;
        yR = readDelay (s, bufR, w * ph2 + 64.0f) * win2 + readDelay (s, bufR, w * ph + 64.0f) * win;
        const float fb = 0.58f * p3;
        writeInput (s, Dsp::sc (fb * yR + xL), Dsp::sc (fb * yL + xR));
        advance (s);
        return mixWet (in, yL, yR);
    }

    /** PRISM PHASER: four allpass stages per side, sides swept in quadrature */
    Frame prismPhaser (FxSlotState& s, const SlotInput& in) noexcept
    {
        const float xL = in.xL, xR = in.xR;
        const float p1 = in.p1, p2 = in.p2, p3 = in.p3;
        const float sr = in.sr;
        float yL = xL, yR = xR;

        s.modPhase += (5.35 * p1 * p1 + 0.15) / sr;
        wrapUnit (s.modPhase);
        const float theta = twoPi * (float) s.modPhase;
        const float depth = 0.71f * p2;
        const float aL = (0.5f * std::sin (theta) + 0.5f) * depth + 0.15f;
        const float aR = (0.5f * std::cos (theta) + 0.5f) * depth + 0.15f;

        auto run = [p3] (float x, float a, float& mem, std::array<float, 4>& z)
        {
            float in = x + 0.65f * p3 * mem;

            for (auto& state : z)
            {
                const float out = state - a * in;
                state = a * out + in;
                in = out;
            }

            mem = Dsp::sc (in);
        };

        run (xL, aL, s.memL, s.allpassL);
        run (xR, aR, s.memR, s.allpassR);
        yL = 0.65f * (s.memL + xL);
        yR = 0.65f * (s.memR + xR);
        return mixWet (in, yL, yR);
    }

    /** DOPPLER ORBIT: a source circling the listener */
    Frame dopplerOrbit (FxSlotState& s, const SlotInput& in) noexcept
    {
        const float xL = in.xL, xR = in.xR;
        const float p1 = in.p1, p2 = in.p2, p3 = in.p3;
        const float sr = in.sr;
        float* const bufL = s.bufferL.data();
        float* const bufR = s.bufferR.data();
        float yL = xL, yR = xR;

        writeInput (s, xL, xR);
        s.modPhase += (6.3 * p1 * p1 + 0.2) / sr;
        wrapUnit (s.modPhase);
        const float theta = twoPi * (float) s.modPhase;
        const float a = 0.28f * p2 * std::cos (theta);
        const float sw = p3 * std::sin (theta);
        yL = readDelay (s, bufL, (1.0f + sw) * 380.0f * p2 + 40.0f) * (0.72f + a);
        yR = readDelay (s, bufR, (1.0f - sw) * 380.0f * p2 + 40.0f) * (0.72f - a);
        advance (s);
        return mixWet (in, yL, yR);
    }

    /** NOIR SPACE: four damped feedback lines crossed between the sides */
    Frame noirSpace (FxSlotState& s, const SlotInput& in) noexcept
    {
        const float xL = in.xL, xR = in.xR;
        const float p1 = in.p1, p2 = in.p2, p3 = in.p3;
        const float sr = in.sr;
        float* const bufL = s.bufferL.data();
        float* const bufR = s.bufferR.data();
        float yL = xL, yR = xR;

        s.modPhase += 0.65 / sr;
        wrapUnit (s.modPhase);
        const float z = p1 + 0.35f;
        const float w = std::sin (twoPi * (float) s.modPhase) * p3 * 18.0f;
        const float taps[4] { readDelay (s, bufL, 1187.0f * z + w),
            readDelay (s, bufR, 1733.0f * z - w),
            readDelay (s, bufL, 2503.0f * z),
            readDelay (s, bufR, 3319.0f * z) };
        const float k = 0.85f - 0.65f * p2;

        for (size_t i = 0; i < 4; ++i)
            s.damp[i] += (taps[i] - s.damp[i]) * k;

        const float d1 = s.damp[0], d2 = s.damp[1], d3 = s.damp[2], d4 = s.damp[3];
        const float g = 0.39f * p1 + 0.45f;
        writeInput (s,
            Dsp::sc ((d1 + d2 + d3 + d4) * 0.5f * g * 0.72f + 0.55f * xL),
            Dsp::sc ((d1 - d2 + d3 - d4) * 0.5f * g * 0.72f + 0.55f * xR));
        advance (s);
        yL = 0.55f * (d3 + d1);
        yR = 0.55f * (d4 + d2);
        return mixWet (in, yL, yR);
    }

    /** TRANSIENT SNAP: attack boost from two followers, drive and a stereo bias */
    Frame transientSnap (FxSlotState& s, const SlotInput& in) noexcept
    {
        const float xL = in.xL, xR = in.xR;
        const float p1 = in.p1, p2 = in.p2, p3 = in.p3;
        float yL = xL, yR = xR;

        const float e = (std::abs (xL) + std::abs (xR)) * 0.5f;
        s.fast += (e - s.fast) * 0.16f;
        s.slow += (e - s.slow) * 0.007f;
        const float drive = 3.2f * p2 + 1.0f;
        const float root = std::sqrt (drive);
        const float g = 1.0f + 4.5f * p1 * std::max (s.fast - s.slow, 0.0f);
        const float b = 0.12f * p3;
        // The bias bends the curve for a signal; its own output for silence is taken away, so
        // silence in stays silence out (a constant here would be chopped into clicks downstream).
        const float rest = Dsp::sc (b * drive) / root;
        yL = Dsp::sc ((g * xL + b) * drive) / root - rest;
        yR = Dsp::sc ((g * xR - b) * drive) / root + rest;
        return mixWet (in, yL, yR);
    }

    using SlotProcess = Frame (*) (FxSlotState&, const SlotInput&) noexcept;

    /** The effect of each stored type, at index type - 1. */
    constexpr SlotProcess slotProcesses[numEffectTypes] { microChop,
        stutterGlitch,
        clickCrush,
        pulseGate,
        bounceDelay,
        combResonator,
        stepFilter,
        wornTape,
        crystals,
        prismPhaser,
        dopplerOrbit,
        noirSpace,
        transientSnap };
} // namespace

int fxSlotBufferLength (double sampleRate) noexcept
{
    const double rate = sampleRate > 0.0 ? sampleRate : 0.0;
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
    s.clock = 0.0;
    s.modPhase = 0.0;
    s.repeating = false;
    s.readStart = 0;
    s.repeatLength = 2048;
    s.readPos = 0.0f;
    s.repeatCount = 0;
    s.chopActive = false;
    s.gateEnv = 1.0f;
    s.crushCounter = 0;
    s.heldL = s.heldR = 0.0f;
    s.dropout = 0;
    s.svfL1 = s.svfL2 = s.svfR1 = s.svfR2 = 0.0f;
    s.memL = s.memR = 0.0f;
    s.allpassL.fill (0.0f);
    s.allpassR.fill (0.0f);
    s.damp.fill (0.0f);
    s.fast = s.slow = 0.0f;
    s.grainPhase = 0.0f;
    s.grainPhase2 = 0.5f;
}

void processFxSlot (FxSlotState& s,
    float& left,
    float& right,
    const FxSlot& slot,
    double effectsTempo,
    const GlobalParams& globals,
    float sampleRate) noexcept
{
    const int len = s.bufferLength;

    if (! isEffectType (slot.type) || len < 8 || (int) s.bufferL.size() != len || (int) s.bufferR.size() != len
        || ! (sampleRate > 0.0f))
        return;

    const double tempo = effectsTempo > 10.0 ? (effectsTempo < 800.0 ? effectsTempo : 800.0) : 10.0;
    const SlotInput in { left,
        right,
        Dsp::clampSafe (slot.p1, 0.0f, 1.0f),
        Dsp::clampSafe (slot.p2, 0.0f, 1.0f),
        Dsp::clampSafe (slot.p3, 0.0f, 1.0f),
        Dsp::clampSafe (slot.mix, 0.0f, 1.0f),
        sampleRate,
        60.0 / tempo,
        globals };

    const auto out = slotProcesses[slot.type - storedValue (firstEffectType)](s, in);
    left = out.l;
    right = out.r;
}

} // namespace Brasmote
