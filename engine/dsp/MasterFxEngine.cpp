#include "MasterFxEngine.h"

#include "engine/model/EffectType.h"

#include "DspCommon.h"
#include "SampleRateRange.h"

#include <algorithm>
#include <cmath>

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
        if (! std::isfinite (sendLeft + sendRight + directLeft + directRight))
        {
            clearNonFinite (sendLeft);
            clearNonFinite (sendRight);
            clearNonFinite (directLeft);
            clearNonFinite (directRight);
        }
    }
} // namespace

void MasterFxEngine::prepareMasterFx (double rate)
{
    sampleRate = Dsp::flooredEngineRate (rate, 22050.0);
    const int length = fxSlotBufferLength (sampleRate);

    for (auto& slot : slots)
        prepareFxSlot (slot, length);

    sculptCoefficients.valid = false;
    resetMasterFx();
}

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

    const Frame out = finishFrame (*this, sculptCoefficients.svf, l, r, { sendLeft, sendRight }, { directLeft, directRight }, untouched, chain);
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
        MasterChainState st = *this;

        for (int i = 0; i < n; ++i)
        {
            const Frame out = finishFrame (st, sculptSvf, l[i], r[i], { sendL[i], sendR[i] }, { directL[i], directR[i] }, untouched, chain);
            outLeft[start + i] = out.l;
            outRight[start + i] = out.r;
        }

        static_cast<MasterChainState&> (*this) = st;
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
        const float cutoff = Dsp::clampSafe (mod.cutoff, 0.01f, 0.99f);
        const float reso = Dsp::clampSafe (fx.sculptReso, 0.0f, 0.96f);
        const float sr = c.sampleRate;
        auto& sculpt = sculptCoefficients;

        if (! sculpt.valid || sculpt.cutoff != cutoff || sculpt.reso != reso || sculpt.rate != sr)
        {
            const float fc = std::clamp (52.0f * std::pow (340.0f, cutoff), 45.0f, 0.41f * sr);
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

        if (! slot.enabled || effectTypeOf (slot.type) == EffectType::empty)
            continue;

        FxSlot effective = slot;
        effective.mix = Dsp::clampSafe (chain.fxScale * Dsp::clampSafe (slot.mix, 0.0f, 1.0f), 0.0f, 1.0f);
        untouched *= 1.0f - effective.mix;

        // A frame that goes wrong clears its slot, so the next frame sounds again.
        processFxSlotBlock (slots[i], l, r, n, effective, chain.tempo, globals, chain.sampleRate);
    }

    return untouched;
}

float MasterFxEngine::sculpt (float x, float& s1, float& s2, const Dsp::SvfCoefficients& svf, const ChainSettings& chain) noexcept
{
    const float u = Dsp::sc (chain.sculptDrive * x) / chain.sculptRoot;
    const auto out = Dsp::svfStep (svf, u, s1, s2);
    const float bp = 1.15f * out.band;
    const float morph = chain.morph;

    if (morph <= 0.5f)
        return out.low + (bp - out.low) * (2.0f * morph);

    const float hp = u - svf.k * out.band - out.low;
    return bp + (hp - bp) * (2.0f * (morph - 0.5f));
}

MasterFxEngine::Frame MasterFxEngine::finishFrame (MasterChainState& st,
    const Dsp::SvfCoefficients& sculptSvf,
    float l,
    float r,
    Frame send,
    Frame direct,
    float untouched,
    const ChainSettings& chain) noexcept
{
    // Dry: the untouched send share is scaled like the direct pair; the wet share never is.
    const float dry = chain.dry;
    l = l - (1.0f - dry) * untouched * send.l + dry * direct.l;
    r = r - (1.0f - dry) * untouched * send.r + dry * direct.r;

    // DC blocker.
    {
        const float yl = l - st.dcInL + 0.9965f * st.dcOutL;
        st.dcInL = l;
        st.dcOutL = yl;
        l = yl;

        const float yr = r - st.dcInR + 0.9965f * st.dcOutR;
        st.dcInR = r;
        st.dcOutR = yr;
        r = yr;
    }

    if (chain.sculptOn)
    {
        l = sculpt (l, st.sculptL1, st.sculptL2, sculptSvf, chain);
        r = sculpt (r, st.sculptR1, st.sculptR2, sculptSvf, chain);
    }

    if (chain.punchOn)
    {
        const float e = (std::abs (l) + std::abs (r)) * 0.5f;
        st.punchFast += (e - st.punchFast) * 0.14f;
        st.punchSlow += (e - st.punchSlow) * 0.008f;
        const float g = 1.0f + 2.4f * chain.punch * std::max (st.punchFast - st.punchSlow, 0.0f);
        l = Dsp::sc (l * g * chain.punchDrive) / chain.punchRoot;
        r = Dsp::sc (r * g * chain.punchDrive) / chain.punchRoot;
    }

    l = Dsp::sc (chain.gain * l);
    r = Dsp::sc (chain.gain * r);

    // The clipper would turn an infinite filter state into a stuck full-scale output, so the states
    // are checked with the samples; whatever broke is cleared and the frame is silent.
    if (! std::isfinite (l + r + st.dcInL + st.dcInR + st.dcOutL + st.dcOutR + st.sculptL1 + st.sculptL2 + st.sculptR1 + st.sculptR2
                         + st.punchFast + st.punchSlow))
    {
        st.clearChainStates();
        l = r = 0.0f;
    }

    // |x| first: a damaged meter value then heals at once instead of staying NaN.
    st.peakL = std::max (std::abs (l), 0.9985f * st.peakL);
    st.peakR = std::max (std::abs (r), 0.9985f * st.peakR);
    return { l, r };
}

} // namespace Brasmote
