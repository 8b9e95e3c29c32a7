#pragma once

#include "engine/dsp/CompilerHints.h"
#include <array>
#include <cmath>

namespace Brasmote::Dsp
{

/** The exponential envelopes exp(-n / (sr * tau)) of one hit, stepped by a per-sample factor held
    in double instead of a fresh exp every sample (the drift over ten seconds at 192 kHz stays far
    below a float ulp). Entries are taken in the order a sample asks for them; an entry re-anchors
    with the exact exp whenever its tau differs or it missed a sample, so a branch that skips an
    envelope or a changed order costs speed, never accuracy. */
struct HitEnvelopes
{
    static constexpr int numEntries = 13;

    /** The stages that step their envelopes by fill own fixed entries: a core rendered a run at a
        time the first ones, the layers the last three (the foley layer takes the signal layer's and
        one of its own, as a hit has one or the other). The envelopes taken by next, in the order a
        sample asks for them, use the entries before the layers'. */
    static constexpr int foleyLayerEntry = numEntries - 3;
    static constexpr int signalLayerEntry = numEntries - 2;
    static constexpr int warpLayerEntry = numEntries - 1;
    static constexpr int numSampleEntries = foleyLayerEntry;

    std::array<double, numEntries> value {};
    std::array<double, numEntries> factor {};
    std::array<float, numEntries> tau {};
    std::array<int, numEntries> age {}; // the age value holds for; -1: empty
    int nextEntry = 0;

    HitEnvelopes() noexcept { clear(); }

    void clear() noexcept
    {
        age.fill (-1);
        nextEntry = 0;
    }

    /** Called before each sample: the sample's envelopes take the entries from the first. */
    void beginSample() noexcept { nextEntry = 0; }

    static double exact (int n, float tauSeconds, double sampleRate) noexcept
    {
        return std::exp (-(double) n / (sampleRate * (double) tauSeconds));
    }

    /** exp(-n / (sampleRate * tauSeconds)) for this sample's next envelope. */
    BRASMOTE_ALWAYS_INLINE float next (int n, float tauSeconds, double sampleRate) noexcept
    {
        if (nextEntry >= numSampleEntries)
            return (float) exact (n, tauSeconds, sampleRate);

        const auto i = (std::size_t) nextEntry++;
        anchor (i, n, tauSeconds, sampleRate);

        const double v = value[i];
        value[i] = v * factor[i];
        age[i] = n + 1;
        return (float) v;
    }

    /** The envelope of entry 0..numEntries-1 for ages n .. n + count - 1, stepped exactly as next
        steps it one sample at a time. */
    BRASMOTE_ALWAYS_INLINE void fill (int entry, int n, float tauSeconds, double sampleRate, float* out, int count) noexcept
    {
        const auto i = (std::size_t) entry;
        anchor (i, n, tauSeconds, sampleRate);

        double v = value[i];
        const double f = factor[i];

        for (int k = 0; k < count; ++k)
        {
            out[k] = (float) v;
            v *= f;
        }

        value[i] = v;
        age[i] = n + count;
    }

    /** An entry stepped inside the caller's own loop, as fill steps it: beginSteps, then next
        once a sample, then endSteps with the ages it covered. */
    struct Stepper
    {
        double value = 0.0;
        double factor = 1.0;

        BRASMOTE_ALWAYS_INLINE float next() noexcept
        {
            const double v = value;
            value = v * factor;
            return (float) v;
        }
    };

    BRASMOTE_ALWAYS_INLINE Stepper beginSteps (int entry, int n, float tauSeconds, double sampleRate) noexcept
    {
        const auto i = (std::size_t) entry;
        anchor (i, n, tauSeconds, sampleRate);
        return { value[i], factor[i] };
    }

    BRASMOTE_ALWAYS_INLINE void endSteps (int entry, const Stepper& steps, int n, int count) noexcept
    {
        const auto i = (std::size_t) entry;
        value[i] = steps.value;
        age[i] = n + count;
    }

    /** One envelope of a run: its entry, its tau and where its values go. */
    struct Fill
    {
        int entry = 0;
        float tauSeconds = 1.0f;
        float* out = nullptr;
    };

    /** fill for several different entries over the same ages. Their steps interleave in one loop,
        so each entry's multiplications wait only on its own, not on the other entries'. */
    template <std::size_t numFills>
    BRASMOTE_ALWAYS_INLINE void fillTogether (const std::array<Fill, numFills>& fills, int n, double sampleRate, int count) noexcept
    {
        std::array<double, numFills> v, f;

        for (std::size_t e = 0; e < numFills; ++e)
        {
            const auto i = (std::size_t) fills[e].entry;
            anchor (i, n, fills[e].tauSeconds, sampleRate);
            v[e] = value[i];
            f[e] = factor[i];
        }

        for (int k = 0; k < count; ++k)
            for (std::size_t e = 0; e < numFills; ++e)
            {
                fills[e].out[k] = (float) v[e];
                v[e] *= f[e];
            }

        for (std::size_t e = 0; e < numFills; ++e)
        {
            const auto i = (std::size_t) fills[e].entry;
            value[i] = v[e];
            age[i] = n + count;
        }
    }

private:
    BRASMOTE_ALWAYS_INLINE void anchor (std::size_t i, int n, float tauSeconds, double sampleRate) noexcept
    {
        if (__builtin_expect (age[i] != n || tau[i] != tauSeconds, 0))
            reanchor (i, n, tauSeconds, sampleRate);
    }

    BRASMOTE_NOINLINE void reanchor (std::size_t i, int n, float tauSeconds, double sampleRate) noexcept
    {
        value[i] = exact (n, tauSeconds, sampleRate);
        factor[i] = std::exp (-1.0 / (sampleRate * (double) tauSeconds));
        tau[i] = tauSeconds;
    }
};

} // namespace Brasmote::Dsp
