#include "MasterFxEngine.h"

#include "engine/model/EffectType.h"

#include "DspCommon.h"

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
} // namespace

void MasterFxEngine::prepareMasterFx (double rate)
{
    sampleRate = rate > 22050.0 ? rate : 22050.0;
    const int length = fxSlotBufferLength (sampleRate);

    for (auto& slot : slots)
        prepareFxSlot (slot, length);

    sculptCoefficients.valid = false;
    resetMasterFx();
}

void MasterFxEngine::clearChainStates() noexcept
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
    const double tempoIn = Dsp::effectiveTempo (globals.bpm, globals.speed);
    const double tempo = tempoIn >= 10.0 ? tempoIn : 10.0; // a NaN tempo runs at the slowest
    const float sr = (float) sampleRate;

    // A broken sample from the voices is silence here, so it can never reach a delay line.
    if (! std::isfinite (sendLeft + sendRight + directLeft + directRight))
    {
        clearNonFinite (sendLeft);
        clearNonFinite (sendRight);
        clearNonFinite (directLeft);
        clearNonFinite (directRight);
    }

    // Rack: the enabled slots in series on the send pair; V is the send's untouched share.
    float l = sendLeft, r = sendRight;
    float untouched = 1.0f;

    for (size_t i = 0; i < slots.size(); ++i)
    {
        const FxSlot& slot = fx.slots[i];

        if (! slot.enabled || effectTypeOf (slot.type) == EffectType::empty)
            continue;

        FxSlot effective = slot;
        effective.mix = Dsp::clampSafe (mod.fxScale * Dsp::clampSafe (slot.mix, 0.0f, 1.0f), 0.0f, 1.0f);
        untouched *= 1.0f - effective.mix;

        auto& state = slots[i];
        processFxSlot (state, l, r, effective, tempo, globals, sr);

        // Clearing the slot that went wrong lets the next frame sound again.
        if (! std::isfinite (l + r))
        {
            resetFxSlot (state);
            l = r = 0.0f;
        }
    }

    // Dry: the untouched send share is scaled like the direct pair; the wet share never is.
    const float dry = Dsp::clampSafe (fx.dryLevel, 0.0f, 1.0f);
    l = l - (1.0f - dry) * untouched * sendLeft + dry * directLeft;
    r = r - (1.0f - dry) * untouched * sendRight + dry * directRight;

    // DC blocker.
    {
        const float yl = l - dcInL + 0.9965f * dcOutL;
        dcInL = l;
        dcOutL = yl;
        l = yl;

        const float yr = r - dcInR + 0.9965f * dcOutR;
        dcInR = r;
        dcOutR = yr;
        r = yr;
    }

    if (fx.sculptOn)
    {
        const float cutoff = Dsp::clampSafe (mod.cutoff, 0.01f, 0.99f);
        const float reso = Dsp::clampSafe (fx.sculptReso, 0.0f, 0.96f);
        auto& c = sculptCoefficients;

        if (! c.valid || c.cutoff != cutoff || c.reso != reso || c.rate != sr)
        {
            const float fc = std::clamp (52.0f * std::pow (340.0f, cutoff), 45.0f, 0.41f * sr);
            c.svf = Dsp::makeSvf (std::tan (pi * fc / sr), 1.65f - 1.51f * reso);
            c.cutoff = cutoff;
            c.reso = reso;
            c.rate = sr;
            c.valid = true;
        }

        const float drive = 1.0f + 2.2f * Dsp::clampSafe (fx.sculptDrive, 0.0f, 1.0f);
        const float root = std::sqrt (drive);
        const float morph = Dsp::clampSafe (mod.morph, 0.0f, 1.0f);

        auto sculpt = [&svf = c.svf, drive, root, morph] (float x, float& s1, float& s2)
        {
            const float u = Dsp::sc (drive * x) / root;
            const auto out = Dsp::svfStep (svf, u, s1, s2);
            const float bp = 1.15f * out.band;

            if (morph <= 0.5f)
                return out.low + (bp - out.low) * (2.0f * morph);

            const float hp = u - svf.k * out.band - out.low;
            return bp + (hp - bp) * (2.0f * (morph - 0.5f));
        };

        l = sculpt (l, sculptL1, sculptL2);
        r = sculpt (r, sculptR1, sculptR2);
    }

    const float punch = Dsp::clampSafe (fx.punch, 0.0f, 1.0f);

    if (punch > 0.01f)
    {
        const float e = (std::abs (l) + std::abs (r)) * 0.5f;
        punchFast += (e - punchFast) * 0.14f;
        punchSlow += (e - punchSlow) * 0.008f;
        const float g = 1.0f + 2.4f * punch * std::max (punchFast - punchSlow, 0.0f);
        const float v = 1.0f + 0.72f * punch;
        const float root = std::sqrt (v);
        l = Dsp::sc (l * g * v) / root;
        r = Dsp::sc (r * g * v) / root;
    }

    const float gain = Dsp::clampSafe (1.15f * fx.masterGain, 0.0f, 1.45f);
    l = Dsp::sc (gain * l);
    r = Dsp::sc (gain * r);

    // The clipper would turn an infinite filter state into a stuck full-scale output, so the states
    // are checked with the samples; whatever broke is cleared and the frame is silent.
    if (! std::isfinite (l + r + dcInL + dcInR + dcOutL + dcOutR + sculptL1 + sculptL2 + sculptR1 + sculptR2
                         + punchFast + punchSlow))
    {
        clearChainStates();
        l = r = 0.0f;
    }

    outLeft = l;
    outRight = r;

    // |x| first: a damaged meter value then heals at once instead of staying NaN.
    peakL = std::max (std::abs (l), 0.9985f * peakL);
    peakR = std::max (std::abs (r), 0.9985f * peakR);
}

} // namespace Brasmote
