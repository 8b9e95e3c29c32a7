#pragma once

#include "engine/dsp/CompilerHints.h"
#include "engine/dsp/FastSine.h"
#include "engine/dsp/VoiceModelTraits.h"
#include "engine/dsp/VoiceSampleContext.h"
#include "engine/model/VoiceFamilies.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace Brasmote::Dsp
{

/** The stages every hit runs after its family core, and the per-sample loop around them. They live
    in a header so each core's loop is compiled with its stages inline: the model is chosen once per
    run of samples instead of once per sample. */
namespace VoiceLayers
{
    /** The decay constants of the signal layer's sine and the warp layer's ring sweep. */
    inline float signalTau (const VoiceSlot& s) noexcept { return std::max ((0.55f - 0.37f * s.signalShare) * s.decaySeconds, 0.008f); }
    constexpr float warpTau = 0.045f;
    constexpr float foleyDriveTau = 0.012f;
    constexpr float foleyNoiseTau = 0.035f;

    /** Each layer's sum for one sample once its envelopes and sines are known: every run path goes
        through these, so they stay one formula. */
    BRASMOTE_ALWAYS_INLINE inline float signalMix (const VoiceSlot& s, float x, float sine, float e, int n) noexcept
    {
        const float click = n < 8 ? 0.75f * (1.0f - (float) n / 8.0f) : 0.0f;
        const float k = s.family == VoiceFamily::mass ? 0.35f : 0.65f;
        return x + (0.88f * sine * e + k * click - x) * 0.86f * s.signalShare;
    }

    /** The foley layer's share, or 0 when the layer is silent. */
    inline float foleyShare (const VoiceSlot& s) noexcept
    {
        const float g = std::max (1.0f - s.signalShare - s.warpShare, 0.0f);
        return g <= 0.04f ? 0.0f : std::clamp (0.85f * g, 0.0f, 0.85f);
    }

    /** The foley layer drives partials 0 to foleyLastPartial with foleyDrive and mixes their sum in. */
    constexpr int foleyLastPartial = 3;

    BRASMOTE_ALWAYS_INLINE inline float foleyDrive (float pink, float driveEnv, int n) noexcept
    {
        return 0.45f * pink * driveEnv + (n == 0 ? 1.45f : 0.0f);
    }

    BRASMOTE_ALWAYS_INLINE inline float foleyMix (float m, float x, float pink, float noiseEnv, float body) noexcept
    {
        return x + (0.14f * pink * noiseEnv + 1.15f * body + 0.32f * x - x) * m;
    }

    /** The warp layer's ring frequency from its sweep envelope. */
    BRASMOTE_ALWAYS_INLINE inline float ringFrequency (const VoiceSlot& s, float e, float sampleRate) noexcept
    {
        const float w = s.warpShare;
        const float q = s.family == VoiceFamily::mass ? 1.618f : 1.73f + 2.14f * w;
        const float ringHz = (1.0f + 0.55f * w * e) * q * s.frequency;
        return ringHz < 48.0f ? 48.0f : std::min (ringHz, 0.36f * sampleRate);
    }

    /** Whether the warp layer holds its samples, and every how many. */
    inline bool warpHolds (const VoiceSlot& s) noexcept { return s.family != VoiceFamily::mass && s.warpShare > 0.2f; }
    inline int warpHoldPeriod (const VoiceSlot& s) noexcept { return std::max ((int) (26.0f * s.warpShare * s.warpShare + 2.0f), 2); }

    /** The warp layer's sum for one sample; holdNow says this sample starts a held one. */
    BRASMOTE_ALWAYS_INLINE inline float warpMix (VoiceSlot& s, float x, float fold, float ringSine, bool holdNow) noexcept
    {
        const float w = s.warpShare;
        const float ring = fold * (0.85f * ringSine + 0.45f) - fold;
        float y = 0.0f;

        if (s.family == VoiceFamily::mass)
        {
            y = fold + 0.35f * w * ring;
        }
        else
        {
            y = fold + 0.78f * w * ring;

            if (warpHolds (s))
            {
                if (holdNow)
                    s.holdValue = y;

                ++s.holdCounter;
                y = y + (s.holdValue - y) * 0.95f * (w - 0.2f);
            }
        }

        return x + (0.92f * y - x) * std::clamp (1.05f * w, 0.0f, 0.96f);
    }

    /** The tone filter's coefficient for a slot's tone. */
    inline float toneCoefficient (float tone) noexcept { return std::clamp (0.82f * tone + 0.14f, 0.06f, 0.98f); }

    /** The tone filter, the soft clip and the peak follower for one sample, on the caller's copies
        of the slot's state; returns the output and whether the hit ends with it. */
    BRASMOTE_ALWAYS_INLINE inline float toneStep (const VoiceSlot& s, float coeff, float& toneState, float& peak, int& age, float x, bool& ends) noexcept
    {
        const float tone = s.tone;
        toneState = toneState + (x - toneState) * coeff;
        const float y = toneState + 1.35f * tone * (x - toneState);

        const float out = sc (y * s.velocity * 1.15f);

        ++age;
        peak = std::max (0.9985f * peak, std::abs (out));

        const bool quiet = age > 1200 && age > s.lastExcitation && peak < 1.0e-4f;
        ends = age >= s.maxAge || quiet;
        return out;
    }

    /** The tone stage's state through a run, held in locals: step makes the run's sample i from
        x, stopping after the sample that ends the hit; end gives the slot its state back. */
    struct ToneRun
    {
        float coeff, toneState, peak;
        int age;
        int done;
        bool sounding = true;

        ToneRun (const VoiceSlot& s, int count) noexcept
            : coeff (toneCoefficient (s.tone)), toneState (s.toneState), peak (s.peak), age (s.age), done (count)
        {
        }

        /** sample (i, toneState) makes sample i before the stage; it may step the filter's state. */
        template <typename Sample>
        BRASMOTE_ALWAYS_INLINE void step (VoiceSlot& s, float* BRASMOTE_RESTRICT out, int i, Sample&& sample) noexcept
        {
            const float x = sample (i, toneState);
            bool ends = false;
            out[i] = toneStep (s, coeff, toneState, peak, age, x, ends);

            if (ends)
            {
                s.active = false;
                peak = 0.0f;
                done = i + 1;
                sounding = false;
            }
        }

        int end (VoiceSlot& s) const noexcept
        {
            s.toneState = toneState;
            s.peak = peak;
            s.age = age;
            return done;
        }
    };

    /** The tone stage over a run: sample (i, toneState) makes the run's sample i before it (it may
        step the tone filter's state itself), stopping after the sample that ends the hit; returns
        how many samples sounded. */
    template <typename Sample>
    BRASMOTE_ALWAYS_INLINE inline int toneOverRun (VoiceSlot& s, float* BRASMOTE_RESTRICT out, int count, Sample&& sample) noexcept
    {
        ToneRun tone (s, count);

        for (int i = 0; i < count && tone.sounding; ++i)
            tone.step (s, out, i, sample);

        return tone.end (s);
    }

    /** toneOverRun for two slots at once, their samples in turns: each waits on its own sample
        before, so the two slots' waits overlap. Returns how many samples each sounded. */
    template <typename SampleA, typename SampleB>
    BRASMOTE_ALWAYS_INLINE inline std::pair<int, int> toneOverRunPair (VoiceSlot& BRASMOTE_RESTRICT a, VoiceSlot& BRASMOTE_RESTRICT b, float* BRASMOTE_RESTRICT outA, float* BRASMOTE_RESTRICT outB, int count, SampleA&& sampleA, SampleB&& sampleB) noexcept
    {
        ToneRun toneA (a, count);
        ToneRun toneB (b, count);

        for (int i = 0; i < count && (toneA.sounding || toneB.sounding); ++i)
        {
            if (toneA.sounding)
                toneA.step (a, outA, i, sampleA);

            if (toneB.sounding)
                toneB.step (b, outB, i, sampleB);
        }

        return { toneA.end (a), toneB.end (b) };
    }

    /** The tone stage over a run of finished samples x; returns how many sounded. */
    inline int finishRun (VoiceSlot& BRASMOTE_RESTRICT s, const float* BRASMOTE_RESTRICT x, float* BRASMOTE_RESTRICT out, int count) noexcept
    {
        return toneOverRun (s, out, count, [x] (int i, float&) noexcept
            { return x[i]; });
    }

    /** Draws one sample's white noise and steps the pink filters with it. */
    BRASMOTE_ALWAYS_INLINE inline void drawNoise (VoiceSlot& s, float& white, float& pink) noexcept
    {
        const float r = drawSigned (s.seed);
        s.pink1 = 0.99765f * s.pink1 + 0.0990460f * r;
        s.pink2 = 0.963f * s.pink2 + 0.2965164f * r;
        s.pink3 = 0.57f * s.pink3 + 1.0526913f * r;
        white = r;
        pink = (s.pink1 + s.pink2 + s.pink3 + 0.1848f * r) * 0.26f;
    }

    /** Sets the context for the slot's next sample and draws its noise. Noise comes first so the
        cores' own draws always follow it. */
    inline void beginSample (VoiceSlot& s, VoiceSampleContext& c, int n) noexcept
    {
        c.n = n;
        c.t = (float) n / c.sr;
        s.envelopes.beginSample();
        drawNoise (s, c.white, c.pink);
    }

    inline VoiceSampleContext contextFor (VoiceSlot& s, float sampleRate) noexcept
    {
        VoiceSampleContext c;
        c.sr = sampleRate;
        c.radiansPerHz = voiceTwoPi / sampleRate;
        c.envelopes = &s.envelopes;
        return c;
    }

    /** One run's samples between the stages of renderLayeredRun. */
    struct RunScratch
    {
        std::array<float, maxVoiceRunSamples> x, signalSine, warpSine, signalEnv, fold;
        std::array<float, maxVoiceRunSamples> pink1, pink2, pink3; // the filters after each sample
        std::array<float, maxVoiceRunSamples> white, pink; // each sample's noise
        std::array<float, maxVoiceRunSamples> drawn; // what a core drew after each sample's noise
        std::array<float, maxVoiceRunSamples> coreRing; // what a core that rings the foley layer's partials drives them with
    };

    /** Keeps the pink filters after the run's sample u. */
    BRASMOTE_ALWAYS_INLINE inline void keepPinkFilters (const VoiceSlot& s, RunScratch& r, std::size_t u) noexcept
    {
        r.pink1[u] = s.pink1;
        r.pink2[u] = s.pink2;
        r.pink3[u] = s.pink3;
    }

    /** The foley layer over a whole run: its envelopes first, then its resonators sample by sample.
        With coreRings, the core rings partials 0 to 2 with r.coreRing within each sample before the
        layer drives them: the two take turns sample by sample. */
    template <bool coreRings>
    inline void foleyOverRun (VoiceSlot& BRASMOTE_RESTRICT s, const VoiceSampleContext& BRASMOTE_RESTRICT c, RunScratch& BRASMOTE_RESTRICT r, int n0, int count) noexcept
    {
        const float m = foleyShare (s);

        if (m == 0.0f)
        {
            if (coreRings)
                drivePartialsOverRun (s.partials, 2, r.coreRing.data(), r.coreRing.data(), count);

            return;
        }

        std::array<float, maxVoiceRunSamples> driveEnv, noiseEnv;
        s.envelopes.fillTogether<2> ({ { { HitEnvelopes::foleyLayerEntry, foleyDriveTau, driveEnv.data() },
                                         { HitEnvelopes::signalLayerEntry, foleyNoiseTau, noiseEnv.data() } } },
            n0,
            (double) c.sr,
            count);
        auto& body = driveEnv;

        for (int i = 0; i < count; ++i)
            body[(std::size_t) i] = foleyDrive (r.pink[(std::size_t) i], driveEnv[(std::size_t) i], n0 + i);

        if (coreRings)
            drivePartialsInTurnsOverRun (s.partials, r.coreRing.data(), body.data(), body.data(), count);
        else
            drivePartialsOverRun (s.partials, foleyLastPartial, body.data(), body.data(), count);

        for (int i = 0; i < count; ++i)
        {
            const auto u = (std::size_t) i;
            r.x[u] = foleyMix (m, r.x[u], r.pink[u], noiseEnv[u], body[u]);
        }
    }

    /** Which of the signal and warp layers sound for a slot. */
    struct LayerPlan
    {
        bool withSignal = false;
        bool withWarp = false;
    };

    template <bool pure>
    LayerPlan layerPlanOf (const VoiceSlot& s) noexcept
    {
        return { ! pure && s.signalShare > 0.06f, s.warpShare > 0.05f };
    }

    /** The signal and warp layers' envelopes and shared phase over a run, in one loop: each sample
        the signal layer's step, then the warp layer's at the ring frequency its envelope gives. */
    template <bool withSignal, bool withWarp>
    BRASMOTE_ALWAYS_INLINE inline void layerPhasesOverRun (VoiceSlot& BRASMOTE_RESTRICT s, const VoiceSampleContext& BRASMOTE_RESTRICT c, RunScratch& BRASMOTE_RESTRICT r, int n0, int count) noexcept
    {
        auto& envelopes = s.envelopes;
        const double rate = (double) c.sr;
        HitEnvelopes::Stepper signalEnv, warpEnv;

        if (withSignal)
            signalEnv = envelopes.beginSteps (HitEnvelopes::signalLayerEntry, n0, signalTau (s), rate);

        if (withWarp)
            warpEnv = envelopes.beginSteps (HitEnvelopes::warpLayerEntry, n0, warpTau, rate);

        float stepC = s.phaseC;

        for (int i = 0; i < count; ++i)
        {
            const auto u = (std::size_t) i;

            if (withSignal)
            {
                r.signalEnv[u] = signalEnv.next();
                advancePhase (stepC, s.frequency, c);
                r.signalSine[u] = stepC;
            }

            if (withWarp)
            {
                advancePhase (stepC, ringFrequency (s, warpEnv.next(), c.sr), c);
                r.warpSine[u] = stepC;
            }
        }

        s.phaseC = stepC;

        if (withSignal)
            envelopes.endSteps (HitEnvelopes::signalLayerEntry, signalEnv, n0, count);

        if (withWarp)
            envelopes.endSteps (HitEnvelopes::warpLayerEntry, warpEnv, n0, count);
    }

    /** What the signal and warp layers take over a run besides the samples they shape: their
        envelopes and shared phase, then its sines. */
    inline void layerSinesOverRun (VoiceSlot& BRASMOTE_RESTRICT s, const VoiceSampleContext& BRASMOTE_RESTRICT c, RunScratch& BRASMOTE_RESTRICT r, LayerPlan plan, int n0, int count) noexcept
    {
        if (plan.withSignal && plan.withWarp)
            layerPhasesOverRun<true, true> (s, c, r, n0, count);
        else if (plan.withSignal)
            layerPhasesOverRun<true, false> (s, c, r, n0, count);
        else if (plan.withWarp)
            layerPhasesOverRun<false, true> (s, c, r, n0, count);

        if (plan.withSignal)
            fastSineInPlace (r.signalSine.data(), count);

        if (plan.withWarp)
            fastSineInPlace (r.warpSine.data(), count);
    }

    /** The signal (or foley) and warp layers over a whole run: layerSinesOverRun, then the rest of
        each layer as a loop over the run, as one sample at a time would. */
    template <bool pure, bool coreRings>
    void layersOverRun (VoiceSlot& BRASMOTE_RESTRICT s, const VoiceSampleContext& BRASMOTE_RESTRICT c, RunScratch& BRASMOTE_RESTRICT r, int n0, int count) noexcept
    {
        static_assert (pure || ! coreRings, "only the foley layer shares the core's partials");

        if (pure)
            foleyOverRun<coreRings> (s, c, r, n0, count);

        const auto plan = layerPlanOf<pure> (s);
        const bool withSignal = plan.withSignal;
        const bool withWarp = plan.withWarp;
        const float w = s.warpShare;
        layerSinesOverRun (s, c, r, plan, n0, count);

        if (withSignal)
        {
            for (int i = 0; i < count; ++i)
            {
                const auto u = (std::size_t) i;
                r.x[u] = signalMix (s, r.x[u], r.signalSine[u], r.signalEnv[u], n0 + i);
            }
        }

        if (! withWarp)
            return;

        const float foldGain = 1.0f + 6.2f * w * w;
        const bool holds = warpHolds (s);
        const int period = warpHoldPeriod (s);
        int holdPhase = s.holdCounter % period; // the counter's remainder, stepped instead of divided

        for (int i = 0; i < count; ++i)
            r.fold[(std::size_t) i] = foldGain * r.x[(std::size_t) i];

        fastSineInPlace (r.fold.data(), count);

        for (int i = 0; i < count; ++i)
        {
            const auto u = (std::size_t) i;
            r.x[u] = warpMix (s, r.x[u], r.fold[u], r.warpSine[u], holdPhase == 0);

            if (holds)
                holdPhase = holdPhase + 1 == period ? 0 : holdPhase + 1;
        }
    }

    /** A core that renders its samples one at a time, drawing each sample's noise first. */
    template <float (*core) (VoiceSlot&, const VoiceSampleContext&)>
    struct SampleCore
    {
        static void render (VoiceSlot& BRASMOTE_RESTRICT s, VoiceSampleContext& BRASMOTE_RESTRICT c, RunScratch& BRASMOTE_RESTRICT r, int n0, int count) noexcept
        {
            for (int i = 0; i < count; ++i)
            {
                const auto u = (std::size_t) i;
                beginSample (s, c, n0 + i);
                r.pink[u] = c.pink;
                keepPinkFilters (s, r, u);
                r.x[u] = core (s, c);
            }
        }
    };

    using CoreOverRun = void (*) (VoiceSlot&, const VoiceSampleContext&, RunScratch&, int n0, int count) noexcept;

    /** Draws the run's sample u's noise, keeping the pink filters after it. */
    BRASMOTE_ALWAYS_INLINE inline void drawRunSampleNoise (VoiceSlot& s, RunScratch& r, std::size_t u) noexcept
    {
        drawNoise (s, r.white[u], r.pink[u]);
        keepPinkFilters (s, r, u);
    }

    /** Draws a run's noise. */
    inline void drawRunNoise (VoiceSlot& BRASMOTE_RESTRICT s, RunScratch& BRASMOTE_RESTRICT r, int count) noexcept
    {
        for (int i = 0; i < count; ++i)
            drawRunSampleNoise (s, r, (std::size_t) i);
    }

    /** The signal and warp layers' mixes for the run's sample u, of age n, once layerSinesOverRun
        has made their sines; holdNow says this sample starts a held one. */
    BRASMOTE_ALWAYS_INLINE inline float layerMixes (VoiceSlot& s, const RunScratch& r, LayerPlan plan, std::size_t u, int n, float x, bool holdNow) noexcept
    {
        if (plan.withSignal)
            x = signalMix (s, x, r.signalSine[u], r.signalEnv[u], n);

        if (plan.withWarp)
            x = warpMix (s, x, fastSine ((1.0f + 6.2f * s.warpShare * s.warpShare) * x), r.warpSine[u], holdNow);

        return x;
    }

    /** A hit that ends inside a run keeps the noise state of its last sample, which its slot's
        next hit carries on from. */
    inline void keepNoiseOfLastSample (VoiceSlot& s, const RunScratch& r, int done) noexcept
    {
        if (! s.active)
        {
            const auto last = (std::size_t) (done - 1);
            s.pink1 = r.pink1[last];
            s.pink2 = r.pink2[last];
            s.pink3 = r.pink3[last];
        }
    }

    /** A core that renders a whole run from the run's noise, drawn first: it draws nothing of its
        own, so the noise comes out as one sample at a time draws it. */
    template <CoreOverRun coreRun>
    struct RunCore
    {
        static void render (VoiceSlot& BRASMOTE_RESTRICT s, VoiceSampleContext& BRASMOTE_RESTRICT c, RunScratch& BRASMOTE_RESTRICT r, int n0, int count) noexcept
        {
            drawRunNoise (s, r, count);
            coreRun (s, c, r, n0, count);
        }
    };

    /** A core's own draw from the hit's generator for the sample of age n, made after the sample's
        noise; it may step the slot's hold stage, which the core then leaves alone. */
    using CoreDraw = float (*) (VoiceSlot&, const VoiceSampleContext&, int n) noexcept;

    /** A RunCore whose core draws from the hit's generator between the noise draws: each sample's
        noise and then the core's draw, in the order one sample at a time takes them, before the
        core renders the run from them. */
    template <CoreOverRun coreRun, CoreDraw draw>
    struct DrawingRunCore
    {
        static void render (VoiceSlot& BRASMOTE_RESTRICT s, VoiceSampleContext& BRASMOTE_RESTRICT c, RunScratch& BRASMOTE_RESTRICT r, int n0, int count) noexcept
        {
            for (int i = 0; i < count; ++i)
            {
                drawRunSampleNoise (s, r, (std::size_t) i);
                r.drawn[(std::size_t) i] = draw (s, c, n0 + i);
            }

            coreRun (s, c, r, n0, count);
        }
    };

    /** A run of a core that shares no state with the signal and warp layers: the core (a
        SampleCore or a RunCore) makes the run's raw samples, the layers run over the whole run, then
        the tone stage sample by sample. A hit that ends inside the run keeps the noise state of its
        last sample, which its slot's next hit carries on from. With coreRings the core leaves
        partials 0 to 2 to the foley layer (foleyOverRun). */
    template <typename Core, bool pure, bool coreRings = false>
    int renderLayeredRun (VoiceSlot& BRASMOTE_RESTRICT s, float sampleRate, float* BRASMOTE_RESTRICT out, int count) noexcept
    {
        auto c = contextFor (s, sampleRate);
        RunScratch r;
        const int n0 = s.age;
        count = std::min (count, maxVoiceRunSamples);

        Core::render (s, c, r, n0, count);
        layersOverRun<pure, coreRings> (s, c, r, n0, count);

        const int done = finishRun (s, r.x.data(), out, count);
        keepNoiseOfLastSample (s, r, done);
        return done;
    }
} // namespace VoiceLayers

} // namespace Brasmote::Dsp
