#include "MasterFxEngine.h"

#include "engine/model/EffectType.h"
#include "engine/model/KnobSpecs.h"

#include "DspCommon.h"
#include "SampleRateRange.h"
#include "SoftClipLanes.h"
#include "StereoLanes.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>
#include <xmmintrin.h>

namespace Brasmote
{

namespace
{
    constexpr float pi = 3.14159265358979f;

    void clearNonFinite (float& v) noexcept
    {
        if (! std::isfinite (v))
            v = 0.0f;
    }

    /** A broken sample from the voices is silence here, so it can never reach a delay line. */
    void clearBrokenInput (float& sendLeft, float& sendRight, float& directLeft, float& directRight) noexcept
    {
        // One test covers the usual case, because the sum is non-finite whenever one of the four
        // is. Finite values whose sum overflows only lead to four checks that change nothing.
        if (! std::isfinite (sendLeft + sendRight + directLeft + directRight))
        {
            clearNonFinite (sendLeft);
            clearNonFinite (sendRight);
            clearNonFinite (directLeft);
            clearNonFinite (directRight);
        }
    }

    using Dsp::lanes;
    using Dsp::leftOf;
    using Dsp::magnitude;
    using Dsp::rightOf;

    /** True when every lane is below a tenth of a float's range: twelve such values and any of
        their partial sums are finite whatever their order. A NaN is not below it. */
    bool allModest (__m128 v) noexcept
    {
        return _mm_movemask_ps (_mm_cmplt_ps (magnitude (v), _mm_set1_ps (1.0e37f))) == 0xf;
    }
} // namespace

struct MasterFxEngine::ChainLanes
{
    __m128 dcIn, dcOut, sculpt1, sculpt2, peak;
    float punchFast, punchSlow;

    explicit ChainLanes (const MasterChainState& st) noexcept
        : dcIn (lanes (st.dcInL, st.dcInR)),
          dcOut (lanes (st.dcOutL, st.dcOutR)),
          sculpt1 (lanes (st.sculptL1, st.sculptR1)),
          sculpt2 (lanes (st.sculptL2, st.sculptR2)),
          peak (lanes (st.peakL, st.peakR)),
          punchFast (st.punchFast),
          punchSlow (st.punchSlow)
    {
    }

    void storeTo (MasterChainState& st) const noexcept
    {
        st.dcInL = leftOf (dcIn);
        st.dcInR = rightOf (dcIn);
        st.dcOutL = leftOf (dcOut);
        st.dcOutR = rightOf (dcOut);
        st.sculptL1 = leftOf (sculpt1);
        st.sculptR1 = rightOf (sculpt1);
        st.sculptL2 = leftOf (sculpt2);
        st.sculptR2 = rightOf (sculpt2);
        st.peakL = leftOf (peak);
        st.peakR = rightOf (peak);
        st.punchFast = punchFast;
        st.punchSlow = punchSlow;
    }

    void clearChainStates() noexcept
    {
        dcIn = dcOut = sculpt1 = sculpt2 = _mm_setzero_ps();
        punchFast = punchSlow = 0.0f;
    }

    /** The guard's test: the frame and every state finite, summed in the chain's own order when a
        value is large enough for the order to matter. */
    bool finite (__m128 x) const noexcept
    {
        if (allModest (x) && allModest (dcIn) && allModest (dcOut) && allModest (sculpt1) && allModest (sculpt2)
            && std::abs (punchFast) < 1.0e37f && std::abs (punchSlow) < 1.0e37f)
            return true;

        return std::isfinite (leftOf (x) + rightOf (x) + leftOf (dcIn) + rightOf (dcIn) + leftOf (dcOut) + rightOf (dcOut)
                              + leftOf (sculpt1) + leftOf (sculpt2) + rightOf (sculpt1) + rightOf (sculpt2) + punchFast + punchSlow);
    }
};

void MasterFxEngine::prepareMasterFx (double rate)
{
    sampleRate = Dsp::flooredEngineRate (rate, 22050.0);
    const int length = fxSlotBufferLength (sampleRate);

    for (auto& slot : slots)
        prepareFxSlot (slot, length);

    sculptCoefficients.valid = false;
    resetMasterFx();
}

// The meters are left out on purpose: they may still be falling while the chain is silent, and
// rest goes on decaying them.
bool MasterChainState::holdsNoSound() const noexcept
{
    using Dsp::isQuiet;
    return isQuiet (dcInL) && isQuiet (dcInR) && isQuiet (dcOutL) && isQuiet (dcOutR) && isQuiet (sculptL1)
           && isQuiet (sculptL2) && isQuiet (sculptR1) && isQuiet (sculptR2) && isQuiet (punchFast) && isQuiet (punchSlow);
}

void MasterChainState::rest (int numFrames, float* outLeft, float* outRight) noexcept
{
    clearChainStates();

    for (int i = 0; i < numFrames; ++i)
    {
        outLeft[i] = outRight[i] = 0.0f;
        // Same decay factor as in finishFrame, so a skipped frame leaves the meter where a
        // processed silent one would. With 0 as the first argument a NaN meter becomes 0.
        peakL = std::max (0.0f, 0.9985f * peakL);
        peakR = std::max (0.0f, 0.9985f * peakR);
    }
}

void MasterChainState::clearChainStates() noexcept
{
    dcInL = dcInR = dcOutL = dcOutR = 0.0f;
    sculptL1 = sculptL2 = sculptR1 = sculptR2 = 0.0f;
    punchFast = punchSlow = 0.0f;
}

void MasterFxEngine::resetMasterFx() noexcept
{
    for (auto& slot : slots)
        clearFxSlotMemory (slot, 0, slot.bufferLength);

    resetMasterFxStates();
}

void MasterFxEngine::resetMasterFxStates() noexcept
{
    for (auto& slot : slots)
        resetFxSlotState (slot);

    clearChainStates();
    resetMasterModulation (modulation);
    peakL = peakR = 0.0f;
}

void MasterFxEngine::processMasterSample (float sendLeft,
    float sendRight,
    float directLeft,
    float directRight,
    float& outLeft,
    float& outRight,
    const MasterFxParams& fx,
    const GlobalParams& globals,
    const MasterModulation* blockModulation) noexcept
{
    const MasterModulation& mod = blockModulation != nullptr ? *blockModulation : modulation.lastModulation;
    const ChainSettings chain = chainSettings (fx, globals, mod);
    clearBrokenInput (sendLeft, sendRight, directLeft, directRight);

    float l = sendLeft, r = sendRight;
    const float untouched = runRack (&l, &r, 1, fx, globals, chain);

    if (l == 0.0f && r == 0.0f && sendLeft == 0.0f && sendRight == 0.0f && directLeft == 0.0f && directRight == 0.0f
        && holdsNoSound())
    {
        rest (1, &outLeft, &outRight);
        return;
    }

    ChainLanes st (*this);
    const Frame out = finishFrame (st, sculptCoefficients.svf, l, r, { sendLeft, sendRight }, { directLeft, directRight }, untouched, chain);
    st.storeTo (*this);
    outLeft = out.l;
    outRight = out.r;
}

void MasterFxEngine::processMasterBlock (const float* sendLeft,
    const float* sendRight,
    const float* directLeft,
    const float* directRight,
    float* outLeft,
    float* outRight,
    int numFrames,
    const MasterFxParams& fx,
    const GlobalParams& globals,
    const MasterModulation* blockModulation) noexcept
{
    const MasterModulation& mod = blockModulation != nullptr ? *blockModulation : modulation.lastModulation;
    const ChainSettings chain = chainSettings (fx, globals, mod);

    // The rack runs slot by slot over a chunk, so each effect's loop keeps its state in registers;
    // the chunk is small enough to live on the stack.
    constexpr int maxChunk = 64;
    float l[maxChunk], r[maxChunk], sendL[maxChunk], sendR[maxChunk], directL[maxChunk], directR[maxChunk];

    for (int start = 0; start < numFrames; start += maxChunk)
    {
        const int n = std::min (numFrames - start, maxChunk);

        for (int i = 0; i < n; ++i)
        {
            sendL[i] = sendLeft[start + i];
            sendR[i] = sendRight[start + i];
            directL[i] = directLeft[start + i];
            directR[i] = directRight[start + i];
            clearBrokenInput (sendL[i], sendR[i], directL[i], directR[i]);
            l[i] = sendL[i];
            r[i] = sendR[i];
        }

        const float untouched = runRack (l, r, n, fx, globals, chain);

        if (Dsp::isSilence (l, r, n) && Dsp::isSilence (sendL, sendR, n) && Dsp::isSilence (directL, directR, n)
            && holdsNoSound())
        {
            rest (n, outLeft + start, outRight + start);
            continue;
        }

        const auto sculptSvf = sculptCoefficients.svf;
        ChainLanes st (*this);
        const ChunkInput input { l, r, sendL, sendR, directL, directR, n };

        // A chunk whose guard could trip goes frame by frame from its start instead, where a
        // broken frame clears the states the frames after it start from.
        if (! finishChunk (st, sculptSvf, input, untouched, chain, outLeft + start, outRight + start))
        {
            st = ChainLanes (*this);

            for (int i = 0; i < n; ++i)
            {
                const Frame out = finishFrame (st, sculptSvf, l[i], r[i], { sendL[i], sendR[i] }, { directL[i], directR[i] }, untouched, chain);
                outLeft[start + i] = out.l;
                outRight[start + i] = out.r;
            }
        }

        st.storeTo (*this);
    }
}

MasterFxEngine::ChainSettings MasterFxEngine::chainSettings (const MasterFxParams& fx, const GlobalParams& globals, const MasterModulation& mod) noexcept
{
    ChainSettings c;
    const double tempoIn = Dsp::effectiveTempo (globals.bpm, globals.speed);
    c.tempo = tempoIn >= 10.0 ? tempoIn : 10.0; // a NaN tempo runs at the slowest
    c.sampleRate = (float) sampleRate;
    c.fxScale = mod.fxScale;
    c.dry = Dsp::clampSafe (fx.dryLevel, 0.0f, 1.0f);
    c.sculptOn = fx.sculptOn;

    if (c.sculptOn)
    {
        const float cutoff = Dsp::clampSafe (mod.cutoff, Knobs::sculptCutoff.minimum, Knobs::sculptCutoff.maximum);
        const float reso = Dsp::clampSafe (fx.sculptReso, Knobs::sculptReso.minimum, Knobs::sculptReso.maximum);
        const float sr = c.sampleRate;
        auto& sculpt = sculptCoefficients;

        if (! sculpt.valid || sculpt.cutoff != cutoff || sculpt.reso != reso || sculpt.rate != sr)
        {
            const float fc = std::clamp (Knobs::sculptCutoffHz (cutoff), 45.0f, 0.41f * sr);
            sculpt.svf = Dsp::makeSvf (std::tan (pi * fc / sr), 1.65f - 1.51f * reso);
            sculpt.cutoff = cutoff;
            sculpt.reso = reso;
            sculpt.rate = sr;
            sculpt.valid = true;
        }

        c.sculptDrive = 1.0f + 2.2f * Dsp::clampSafe (fx.sculptDrive, 0.0f, 1.0f);
        c.sculptRoot = std::sqrt (c.sculptDrive);
        c.morph = Dsp::clampSafe (mod.morph, 0.0f, 1.0f);
    }

    c.punch = Dsp::clampSafe (fx.punch, 0.0f, 1.0f);
    c.punchOn = c.punch > 0.01f;
    c.punchDrive = 1.0f + 0.72f * c.punch;
    c.punchRoot = std::sqrt (c.punchDrive);
    c.gain = Dsp::clampSafe (1.15f * fx.masterGain, 0.0f, 1.45f);
    return c;
}

float MasterFxEngine::runRack (float* l, float* r, int n, const MasterFxParams& fx, const GlobalParams& globals, const ChainSettings& chain) noexcept
{
    // The enabled slots in series on the send pair; the result is the send's untouched share.
    float untouched = 1.0f;

    for (size_t i = 0; i < slots.size(); ++i)
    {
        const FxSlot& slot = fx.slots[i];

        // A skipped slot leaves both the signal and the untouched share as they are, and its state
        // does not advance.
        if (! slot.enabled || effectTypeOf (slot.type) == EffectType::empty)
            continue;

        // The parameters are const, so a copy carries the scaled mix. With fxScale 1.45 a mix of
        // 0.8 comes to 1.16 and is held at 1.
        FxSlot effective = slot;
        effective.mix = Dsp::clampSafe (chain.fxScale * Dsp::clampSafe (slot.mix, 0.0f, 1.0f), 0.0f, 1.0f);
        // Slots in series multiply their shares: mixes of 0.5 and 0.25 leave 0.5 * 0.75 = 0.375 of
        // the send.
        untouched *= 1.0f - effective.mix;

        // A frame that goes wrong clears its slot, so the next frame sounds again.
        processFxSlotBlock (slots[i], l, r, n, effective, chain.tempo, globals, chain.sampleRate);
    }

    return untouched;
}

bool MasterFxEngine::finishChunk (ChainLanes& st,
    const Dsp::SvfCoefficients& sculptSvf,
    const ChunkInput& in,
    float untouched,
    const ChainSettings& chain,
    float* outLeft,
    float* outRight) noexcept
{
    // finishFrame's operations stage by stage over the chunk: the stages that carry a state from
    // frame to frame run frame by frame with both channels in two lanes, the others over the
    // chunk two frames to a vector (left, right, next left, next right). Each value goes through
    // the same operations in the same order as frame by frame.
    constexpr int maxFrames = 64;
    alignas (16) float x[2 * maxFrames + 4];
    alignas (16) float gains[2 * maxFrames + 4];
    const int n = in.frames;
    const int values = 2 * n;
    ChainLanes work = st;
    __m128 large = _mm_setzero_ps(); // any lane that reached a tenth of a float's range

    const auto noteLarge = [&large] (__m128 v) noexcept
    { large = _mm_or_ps (large, _mm_cmpnlt_ps (magnitude (v), _mm_set1_ps (1.0e37f))); };

    // The states a stage that is off leaves as they are count too.
    noteLarge (work.sculpt1);
    noteLarge (work.sculpt2);
    noteLarge (lanes (work.punchFast, work.punchSlow));

    const auto overChunk = [values, &x] (auto step) noexcept
    {
        for (int i = 0; i < values; i += 4)
            _mm_store_ps (x + i, step (_mm_load_ps (x + i), i));
    };

    const auto loadPair = [] (const float* p) noexcept
    { return _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (p))); };
    const auto storePair = [] (float* p, __m128 v) noexcept
    { _mm_store_sd (reinterpret_cast<double*> (p), _mm_castps_pd (v)); };

    // Dry mix and DC blocker, frame by frame.
    const float dry = chain.dry;
    const __m128 sendShare = _mm_set1_ps ((1.0f - dry) * untouched);

    for (int i = 0; i < n; ++i)
    {
        __m128 v = lanes (in.l[i], in.r[i]);
        v = _mm_sub_ps (v, _mm_mul_ps (sendShare, lanes (in.sendL[i], in.sendR[i])));
        v = _mm_add_ps (v, _mm_mul_ps (_mm_set1_ps (dry), lanes (in.directL[i], in.directR[i])));
        const __m128 y = _mm_add_ps (_mm_sub_ps (v, work.dcIn), _mm_mul_ps (_mm_set1_ps (0.9965f), work.dcOut));
        work.dcIn = v;
        work.dcOut = y;
        noteLarge (v);
        noteLarge (y);
        storePair (x + 2 * i, y);
    }

    // The odd frame's unused lanes hold silence, which every stage keeps silent.
    x[values] = x[values + 1] = x[values + 2] = x[values + 3] = 0.0f;

    if (chain.sculptOn)
    {
        const __m128 drive = _mm_set1_ps (chain.sculptDrive), root = _mm_set1_ps (chain.sculptRoot);
        overChunk ([drive, root] (__m128 v, int) noexcept
            { return _mm_div_ps (Dsp::scLanes (_mm_mul_ps (drive, v)), root); });

        const __m128 a1 = _mm_set1_ps (sculptSvf.a1), a2 = _mm_set1_ps (sculptSvf.a2), a3 = _mm_set1_ps (sculptSvf.a3);
        const __m128 two = _mm_set1_ps (2.0f);
        const float morph = chain.morph;

        for (int i = 0; i < n; ++i)
        {
            const __m128 u = loadPair (x + 2 * i);
            const __m128 b3 = _mm_sub_ps (u, work.sculpt2);
            const __m128 band = _mm_add_ps (_mm_mul_ps (a1, work.sculpt1), _mm_mul_ps (a2, b3));
            const __m128 low = _mm_add_ps (_mm_add_ps (work.sculpt2, _mm_mul_ps (a2, work.sculpt1)), _mm_mul_ps (a3, b3));
            work.sculpt1 = _mm_sub_ps (_mm_mul_ps (two, band), work.sculpt1);
            work.sculpt2 = _mm_sub_ps (_mm_mul_ps (two, low), work.sculpt2);
            noteLarge (work.sculpt1);
            noteLarge (work.sculpt2);

            const __m128 bp = _mm_mul_ps (_mm_set1_ps (1.15f), band);
            __m128 v;

            if (morph <= 0.5f)
            {
                v = _mm_add_ps (low, _mm_mul_ps (_mm_sub_ps (bp, low), _mm_set1_ps (2.0f * morph)));
            }
            else
            {
                const __m128 hp = _mm_sub_ps (_mm_sub_ps (u, _mm_mul_ps (_mm_set1_ps (sculptSvf.k), band)), low);
                v = _mm_add_ps (bp, _mm_mul_ps (_mm_sub_ps (hp, bp), _mm_set1_ps (2.0f * (morph - 0.5f))));
            }

            storePair (x + 2 * i, v);
        }
    }

    if (chain.punchOn)
    {
        // The followers frame by frame, then each frame's drive over the chunk.
        for (int i = 0; i < n; ++i)
        {
            const float e = (std::abs (x[2 * i]) + std::abs (x[2 * i + 1])) * 0.5f;
            work.punchFast += (e - work.punchFast) * 0.14f;
            work.punchSlow += (e - work.punchSlow) * 0.008f;
            gains[2 * i] = gains[2 * i + 1] = 1.0f + 2.4f * chain.punch * std::max (work.punchFast - work.punchSlow, 0.0f);
            noteLarge (_mm_setr_ps (work.punchFast, work.punchSlow, 0.0f, 0.0f));
        }

        gains[values] = gains[values + 1] = gains[values + 2] = gains[values + 3] = 0.0f;
        const __m128 drive = _mm_set1_ps (chain.punchDrive), root = _mm_set1_ps (chain.punchRoot);
        overChunk ([drive, root, &gains] (__m128 v, int i) noexcept
            { return _mm_div_ps (Dsp::scLanes (_mm_mul_ps (_mm_mul_ps (v, _mm_load_ps (gains + i)), drive)), root); });
    }

    const __m128 gain = _mm_set1_ps (chain.gain);
    overChunk ([gain, &noteLarge] (__m128 v, int) noexcept
        {
            const __m128 y = Dsp::scLanes (_mm_mul_ps (gain, v));
            noteLarge (y);
            return y; });

    if (_mm_movemask_ps (large) != 0)
        return false; // the guard's sums might not be finite: frame by frame decides

    for (int i = 0; i < n; ++i)
    {
        const __m128 v = loadPair (x + 2 * i);
        work.peak = _mm_max_ps (_mm_mul_ps (_mm_set1_ps (0.9985f), work.peak), magnitude (v));
        outLeft[i] = x[2 * i];
        outRight[i] = x[2 * i + 1];
    }

    st = work;
    return true;
}

MasterFxEngine::Frame MasterFxEngine::finishFrame (ChainLanes& st,
    const Dsp::SvfCoefficients& sculptSvf,
    float l,
    float r,
    Frame send,
    Frame direct,
    float untouched,
    const ChainSettings& chain) noexcept
{
    // Both channels go through the same operations in the same order, each in its own lane.
    // Dry: the untouched send share is scaled like the direct pair; the wet share never is.
    const float dry = chain.dry;
    __m128 x = lanes (l, r);
    x = _mm_sub_ps (x, _mm_mul_ps (_mm_set1_ps ((1.0f - dry) * untouched), lanes (send.l, send.r)));
    x = _mm_add_ps (x, _mm_mul_ps (_mm_set1_ps (dry), lanes (direct.l, direct.r)));

    // DC blocker.
    {
        const __m128 y = _mm_add_ps (_mm_sub_ps (x, st.dcIn), _mm_mul_ps (_mm_set1_ps (0.9965f), st.dcOut));
        st.dcIn = x;
        st.dcOut = y;
        x = y;
    }

    if (chain.sculptOn)
    {
        // The drive's soft clip, then one step of the state-variable filter, then the morph.
        const __m128 u = _mm_div_ps (Dsp::scLanes (_mm_mul_ps (_mm_set1_ps (chain.sculptDrive), x)), _mm_set1_ps (chain.sculptRoot));
        const __m128 a1 = _mm_set1_ps (sculptSvf.a1), a2 = _mm_set1_ps (sculptSvf.a2), a3 = _mm_set1_ps (sculptSvf.a3);
        const __m128 two = _mm_set1_ps (2.0f);
        const __m128 b3 = _mm_sub_ps (u, st.sculpt2);
        const __m128 band = _mm_add_ps (_mm_mul_ps (a1, st.sculpt1), _mm_mul_ps (a2, b3));
        const __m128 low = _mm_add_ps (_mm_add_ps (st.sculpt2, _mm_mul_ps (a2, st.sculpt1)), _mm_mul_ps (a3, b3));
        st.sculpt1 = _mm_sub_ps (_mm_mul_ps (two, band), st.sculpt1);
        st.sculpt2 = _mm_sub_ps (_mm_mul_ps (two, low), st.sculpt2);

        const __m128 bp = _mm_mul_ps (_mm_set1_ps (1.15f), band);
        const float morph = chain.morph;

        if (morph <= 0.5f)
        {
            x = _mm_add_ps (low, _mm_mul_ps (_mm_sub_ps (bp, low), _mm_set1_ps (2.0f * morph)));
        }
        else
        {
            const __m128 hp = _mm_sub_ps (_mm_sub_ps (u, _mm_mul_ps (_mm_set1_ps (sculptSvf.k), band)), low);
            x = _mm_add_ps (bp, _mm_mul_ps (_mm_sub_ps (hp, bp), _mm_set1_ps (2.0f * (morph - 0.5f))));
        }
    }

    if (chain.punchOn)
    {
        const __m128 m = magnitude (x);
        const float e = (leftOf (m) + rightOf (m)) * 0.5f;
        st.punchFast += (e - st.punchFast) * 0.14f;
        st.punchSlow += (e - st.punchSlow) * 0.008f;
        const float g = 1.0f + 2.4f * chain.punch * std::max (st.punchFast - st.punchSlow, 0.0f);
        const __m128 driven = _mm_mul_ps (_mm_mul_ps (x, _mm_set1_ps (g)), _mm_set1_ps (chain.punchDrive));
        x = _mm_div_ps (Dsp::scLanes (driven), _mm_set1_ps (chain.punchRoot));
    }

    x = Dsp::scLanes (_mm_mul_ps (_mm_set1_ps (chain.gain), x));

    // The clipper would turn an infinite filter state into a stuck full-scale output, so the states
    // are checked with the samples; whatever broke is cleared and the frame is silent.
    if (! st.finite (x))
    {
        st.clearChainStates();
        x = _mm_setzero_ps();
    }

    // |x| first: a damaged meter value then heals at once instead of staying NaN.
    st.peak = _mm_max_ps (_mm_mul_ps (_mm_set1_ps (0.9985f), st.peak), magnitude (x));
    return { leftOf (x), rightOf (x) };
}

} // namespace Brasmote
