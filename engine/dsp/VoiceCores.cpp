#include "engine/dsp/CompilerHints.h"
#include "engine/dsp/FastTanh.h"
#include "engine/dsp/SoftClipLanes.h"
#include "engine/dsp/VoiceLayers.h"
#include "engine/dsp/VoiceModelTraits.h"
#include "engine/dsp/VoiceSampleContext.h"
#include "engine/model/VoiceFamilies.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>
#include <utility>

namespace Brasmote::Dsp
{

namespace
{
    // Linear fade-in that reaches 1 after the given seconds and stays there: ramp (0.001, 0.002)
    // is 0.5. At t = 0 it is 0, so a tone multiplied by it starts without a step. The seconds must
    // not be zero.
    float ramp (float t, float seconds) noexcept { return std::min (t / seconds, 1.0f); }

    // ---------------------------------------------------------------- MASS: low percussion and subs

    float massPureSub (VoiceSlot& s, const VoiceSampleContext& c) noexcept
    {
        const float t = c.t;
        const float tn = s.tension;
        // The attack climbs linearly for 1.2 ms, and the decay is timed from the end of it, so
        // both pieces meet at exactly 1. The floor of 25 ms bounds the divisor when the decay
        // setting is tiny.
        const float a = t < 0.0012f ? t / 0.0012f
                                    : std::exp (-(t - 0.0012f) / std::max (0.58f * s.decaySeconds, 0.025f));

        // Pitch drop at the start of the hit: with the envelope at 1, tension 0 gives 1.15 times
        // the base frequency and tension 1 gives 2.15 times, and the time constant grows from 4 to
        // 18 ms along with it.
        advancePhase (s.phaseA, (1.0f + (tn + 0.15f) * env (c, 0.014f * tn + 0.004f)) * s.frequency, c);

        const float nf = (float) c.n;
        // The click is counted in samples, not seconds, so it shortens as the sample rate rises:
        // 18 samples are 0.375 ms at 48 kHz. The falling factor takes it to zero at the point
        // where it is cut off.
        const float click = c.n < 18 ? fastSine (0.58f * nf) * (1.0f - nf / 18.0f) * (0.55f * s.tone + 0.35f) : 0.0f;

        // The octave is read from the doubled fundamental phase rather than from a phase of its
        // own, so the two stay locked through the pitch drop.
        return ((fastSine (2.0f * s.phaseA) * (0.22f * s.material + 0.14f) + fastSine (s.phaseA)) * a * 0.96f + 0.52f * click) * 1.18f;
    }

    using Run = std::array<float, maxVoiceRunSamples>;
    using VoiceLayers::RunScratch;

    /** The sines of a phase stepped at a steady frequency through a run; the phase carries on
        from where the run leaves it. */
    void steadySinesOverRun (float& phase, float hz, const VoiceSampleContext& c, Run& out, int count) noexcept
    {
        // The phase is advanced before it is stored, so the first sample of a run lies one step
        // after the last sample of the run before. The array holds raw phases until the in-place
        // sine at the end.
        float step = phase;

        for (std::size_t i = 0; i < (std::size_t) count; ++i)
        {
            advancePhase (step, hz, c);
            out[i] = step;
        }

        phase = step;
        fastSineInPlace (out.data(), count);
    }

    /** What the low models' body takes over a run before its last mix: fmSine is the frequency-
        modulated sine, before the rumble model's rumble. */
    struct MassBody
    {
        Run ae, resonatorBody, secondHarmonic, fmSine, sineA;
    };

    /** The low models' body over a run up to its last mix: envelopes, phases and sines each a loop
        over the run, the resonators sample by sample. */
    void massBodyPrepare (VoiceSlot& BRASMOTE_RESTRICT s, const VoiceSampleContext& BRASMOTE_RESTRICT c, const RunScratch& BRASMOTE_RESTRICT r, int n0, int count, MassBody& BRASMOTE_RESTRICT m) noexcept
    {
        const int model = s.model;
        const float T = s.decaySeconds;
        const float tn = s.tension;
        const float mt = s.material;
        const float w = s.warpShare;
        const double rate = (double) c.sr;
        const auto size = (std::size_t) count;

        float k = 3.0f * tn + 1.6f;
        float tau = 0.0f;

        switch (model)
        {
            case MassModel::chestThump:
                k *= 0.65f;
                tau = 0.014f;
                break;
            case MassModel::rubberMembrane:
                k *= 1.45f;
                tau = 0.065f;
                break;
            case MassModel::subDrop:
                k *= 2.1f;
                tau = std::max (0.45f * T, 0.05f);
                break;
            case MassModel::tectonicRumble:
                k *= 0.4f;
                tau = 0.08f;
                break;
            default:
                tau = 0.04f * (1.0f - tn) + 0.015f;
                break;
        }

        auto& ae = m.ae;
        auto& phaseA = m.sineA;
        Run sweep, fmEnv, excEnv, h2Env, hz, phaseB, wobble, modulator;
        auto& envelopes = s.envelopes;
        enum Entry : int
        {
            ampEntry,
            sweepEntry,
            fmEntry,
            excitationEntry,
            harmonicEntry
        };
        envelopes.fillTogether<5> ({ { { ampEntry, std::max (0.52f * T, 0.022f), ae.data() },
                                       { sweepEntry, std::max (tau, 0.008f), sweep.data() },
                                       { fmEntry, std::max (0.28f * T, 0.015f), fmEnv.data() },
                                       { excitationEntry, 0.007f * (1.0f - tn) + 0.003f, excEnv.data() },
                                       { harmonicEntry, std::max (0.25f * T, 0.018f), h2Env.data() } } },
            n0,
            rate,
            count);

        for (std::size_t i = 0; i < size; ++i)
            hz[i] = (1.0f + k * sweep[i]) * s.frequency;

        if (model == MassModel::rubberMembrane)
        {
            for (std::size_t i = 0; i < size; ++i)
                wobble[i] = 28.0f * ((float) (n0 + (int) i) / c.sr);

            fastSineInPlace (wobble.data(), count);

            for (std::size_t i = 0; i < size; ++i)
                hz[i] *= 1.0f + 0.14f * tn * ae[i] * wobble[i];
        }

        const float q = model == MassModel::tectonicRumble ? 1.27f : 1.5f + 1.218f * (0.6f * mt + 0.4f * w);

        float stepA = s.phaseA;
        float stepB = s.phaseB;

        for (std::size_t i = 0; i < size; ++i)
        {
            advancePhase (stepA, hz[i], c);
            phaseA[i] = stepA;
            advancePhase (stepB, q * hz[i], c);
            phaseB[i] = stepB;
        }

        s.phaseA = stepA;
        s.phaseB = stepB;

        const float index = 0.14f + 3.06f * (0.65f * w + 0.35f * mt);
        std::copy_n (phaseB.begin(), size, modulator.begin());
        fastSineInPlace (modulator.data(), count);

        auto& fmSine = m.fmSine;

        for (std::size_t i = 0; i < size; ++i)
            fmSine[i] = fmEnv[i] * index * modulator[i] + phaseA[i];

        fastSineInPlace (fmSine.data(), count);

        // The resonators driven by the excitation, in place.
        auto& resonatorBody = m.resonatorBody;

        for (std::size_t i = 0; i < size; ++i)
            resonatorBody[i] = 0.48f * r.pink[i] * excEnv[i] + (n0 + (int) i == 0 ? 1.1f : 0.0f);

        drivePartialsOverRun (s.partials, 2, resonatorBody.data(), resonatorBody.data(), count);

        auto& harmonic = m.secondHarmonic;

        for (std::size_t i = 0; i < size; ++i)
            harmonic[i] = 2.0f * phaseA[i];

        fastSineInPlace (harmonic.data(), count);

        for (std::size_t i = 0; i < size; ++i)
            harmonic[i] = 0.22f * harmonic[i] * h2Env[i];

        fastSineInPlace (phaseA.data(), count);
    }

    /** The rumble model's rumble on b: it steps the tone filter's state. */
    BRASMOTE_ALWAYS_INLINE inline float massRumble (const VoiceSlot& s, float& toneState, float pink, float b) noexcept
    {
        toneState = toneState + (2.2f * pink - toneState) * 0.06f;
        return 0.85f * toneState * (0.6f * s.material + 0.4f) + 0.72f * b;
    }

    /** Above a little warp, b is folded through a sine of this. */
    constexpr float massFoldWarp = 0.18f;

    BRASMOTE_ALWAYS_INLINE inline float massFoldArgument (const VoiceSlot& s, float ae, float b) noexcept
    {
        return (1.0f + 3.6f * (s.warpShare - massFoldWarp) * ae) * b;
    }

    /** The body's last mix for sample i of the run, of age n, from its b. */
    BRASMOTE_ALWAYS_INLINE inline float massMix (const VoiceSlot& s, const MassBody& m, std::size_t i, float b, int n) noexcept
    {
        const float bodyShare = s.model <= 1 ? 0.58f : 0.32f;
        const float mix = 1.12f * (bodyShare * m.resonatorBody[i] * (0.65f * s.tone + 0.35f) + 0.88f * m.ae[i] * (m.secondHarmonic[i] + b));
        const float click = n < 10 ? 0.42f * (1.0f - (float) n / 10.0f) : 0.0f;
        return mix + (0.94f * m.ae[i] * m.sineA[i] + s.tone * click - mix) * 0.82f * s.signalShare;
    }

    /** The body of the low models but the rumble one over a run. */
    void massBodyRun (VoiceSlot& BRASMOTE_RESTRICT s, const VoiceSampleContext& BRASMOTE_RESTRICT c, RunScratch& BRASMOTE_RESTRICT r, int n0, int count) noexcept
    {
        MassBody m;
        massBodyPrepare (s, c, r, n0, count, m);
        const auto size = (std::size_t) count;

        Run folded;
        const float* tone = m.fmSine.data();

        if (s.warpShare > massFoldWarp)
        {
            for (std::size_t i = 0; i < size; ++i)
                folded[i] = massFoldArgument (s, m.ae[i], m.fmSine[i]);

            fastSineInPlace (folded.data(), count);
            tone = folded.data();
        }

        for (std::size_t i = 0; i < size; ++i)
            r.x[i] = massMix (s, m, i, tone[i], n0 + (int) i);
    }

    /** A run of a core that shares a state with the layers or the tone stage within each sample:
        the run's noise (with the core's own draws after each sample's, by draws), the core's body up
        to that state (prepare) and the layers' sines come first over the run (begin), then a mixer
        makes each sample from them, as one sample at a time would, before its tone stage. */
    template <typename Body>
    struct SharedRun
    {
        VoiceSampleContext c;
        RunScratch r;
        Body body;
        int n0 = 0;
        int count = 0;
        VoiceLayers::LayerPlan plan;

        template <void (*prepare) (VoiceSlot&, const VoiceSampleContext&, const RunScratch&, int, int, Body&) noexcept,
            void (*draws) (VoiceSlot&, const VoiceSampleContext&, RunScratch&, int, int, Body&) noexcept = nullptr>
        void begin (VoiceSlot& s, float sampleRate, int wanted) noexcept
        {
            c = VoiceLayers::contextFor (s, sampleRate);
            n0 = s.age;
            count = std::min (wanted, maxVoiceRunSamples);

            if constexpr (draws == nullptr)
                VoiceLayers::drawRunNoise (s, r, count);
            else
                draws (s, c, r, n0, count, body);

            prepare (s, c, r, n0, count, body);
            plan = VoiceLayers::layerPlanOf<false> (s);
            VoiceLayers::layerSinesOverRun (s, c, r, plan, n0, count);
        }

        /** The tone stage's sample i from mixer (body, scratch, layers, u, n, toneState). */
        template <typename Mixer>
        auto samplesOf (Mixer& mixer) noexcept
        {
            return [this, &mixer] (int i, float& toneState) noexcept
            { return mixer (body, r, plan, (std::size_t) i, n0 + i, toneState); };
        }
    };

    /** A SharedRun through its mixer: Mixer (slot, sampleRate) holds what the mixes carry from one
        sample to the next, Mixer::begin its run, end gives the slot back what the mixer held. */
    template <typename Mixer>
    int sharedStateRun (VoiceSlot& s, float sampleRate, float* BRASMOTE_RESTRICT out, int count) noexcept
    {
        Mixer mixer (s, sampleRate);
        SharedRun<typename Mixer::Body> run;
        Mixer::begin (run, s, sampleRate, count);

        const int done = VoiceLayers::toneOverRun (s, out, run.count, run.samplesOf (mixer));
        mixer.end();
        VoiceLayers::keepNoiseOfLastSample (s, run.r, done);
        return done;
    }

    /** sharedStateRun for two slots of the same model at once: each sample waits on the one before
        through the shared state, so the two slots' samples in turns overlap their waits. */
    template <typename Mixer>
    std::pair<int, int> sharedStateRunPair (VoiceSlot& a, VoiceSlot& b, float sampleRate, float* BRASMOTE_RESTRICT outA, float* BRASMOTE_RESTRICT outB, int count) noexcept
    {
        Mixer mixerA (a, sampleRate);
        Mixer mixerB (b, sampleRate);
        SharedRun<typename Mixer::Body> runA, runB;
        Mixer::begin (runA, a, sampleRate, count);
        Mixer::begin (runB, b, sampleRate, count);

        const auto done = VoiceLayers::toneOverRunPair (a, b, outA, outB, runA.count, runA.samplesOf (mixerA), runB.samplesOf (mixerB));
        mixerA.end();
        mixerB.end();
        VoiceLayers::keepNoiseOfLastSample (a, runA.r, done.first);
        VoiceLayers::keepNoiseOfLastSample (b, runB.r, done.second);
        return done;
    }

    /** The rumble model: its rumble steps the tone filter's state, which the tone stage then
        carries on from within each sample. */
    struct RumbleMixer
    {
        using Body = MassBody;

        VoiceSlot& s;
        bool folds;

        RumbleMixer (VoiceSlot& slot, float) noexcept : s (slot), folds (slot.warpShare > massFoldWarp) {}

        static void begin (SharedRun<Body>& run, VoiceSlot& slot, float sampleRate, int count) noexcept
        {
            run.begin<massBodyPrepare> (slot, sampleRate, count);
        }

        BRASMOTE_ALWAYS_INLINE float operator() (const MassBody& m, const RunScratch& r, VoiceLayers::LayerPlan plan, std::size_t u, int n, float& toneState) noexcept
        {
            float b = massRumble (s, toneState, r.pink[u], m.fmSine[u]);

            if (folds)
                b = fastSine (massFoldArgument (s, m.ae[u], b));

            // The low family never holds its samples.
            return VoiceLayers::layerMixes (s, r, plan, u, n, massMix (s, m, u, b, n), false);
        }

        void end() noexcept {}
    };

    // ---------------------------------------------------------------- SNAP: clicks, cracks, claps

    float snapScratch (VoiceSlot& s, const VoiceSampleContext& c) noexcept
    {
        const float a = env (c, std::max (0.32f * s.decaySeconds, 0.008f));
        // The pitch dives from 6.1 times the base frequency towards 1.6 times with a 4.5 ms time
        // constant.
        advancePhase (s.phaseA, (1.6f + 4.5f * env (c, 0.0045f)) * s.frequency, c);
        const float click = c.n < 6 ? 1.1f * (1.0f - (float) c.n / 6.0f) : 0.0f;
        const float v = (0.55f * fastSine (s.phaseA) + 0.45f * c.white) * a;
        // Subtracting 86 percent of the previous sample thins out the lows: a constant input comes
        // through at 14 percent. The click is added after this filter, so it keeps its full
        // weight.
        const float x = ((v - 0.86f * s.prevSample) * 0.88f + 0.55f * click) * 1.05f;
        // The filter remembers its input v, not its output x. Storing x would turn it into a
        // feedback filter with a different response.
        s.prevSample = v;
        return x;
    }

    /** The excitation of a hit's scheduled bursts over a run: an impulse at each burst, then a tail
        of tailLength samples shaped by tail (d, white, amp); each sample takes the bursts in their
        order, as one sample at a time would. */
    template <typename Tail>
    void layBursts (const VoiceSlot& s, const RunScratch& r, int n0, int count, float impulse, int tailLength, Tail tail, Run& bursts) noexcept
    {
        // Bursts are summed into the array, and a new Run starts with undefined contents, so it
        // must be cleared first.
        std::fill_n (bursts.begin(), (std::size_t) count, 0.0f);

        for (int j = 0; j < s.burstCount; ++j)
        {
            const int offset = s.burstOffset[(std::size_t) j];
            const float amp = s.burstAmp[(std::size_t) j];

            // The bounds clip the impulse and its tail to this run, which lets a burst cross run
            // boundaries. With offset 100, a tail of 11 and n0 = 96, i goes from 4 to 15 and d
            // from 0 to 11. If the next run starts at n0 = 105, i goes from 0 to 6 and d resumes
            // at 5. A burst that lies wholly outside gives an empty loop.
            for (int i = std::max (offset - n0, 0); i < std::min (offset + tailLength + 1 - n0, count); ++i)
            {
                const int d = n0 + i - offset;
                const auto u = (std::size_t) i;

                if (d == 0)
                    bursts[u] += impulse * amp;
                else
                    bursts[u] += tail (d, r.white[u], amp);
            }
        }
    }

    /** The claps and cracks over a run: envelopes, phases and sines each one loop over the run. */
    void snapBodyRun (VoiceSlot& BRASMOTE_RESTRICT s, const VoiceSampleContext& BRASMOTE_RESTRICT c, RunScratch& BRASMOTE_RESTRICT r, int n0, int count) noexcept
    {
        const int model = s.model;
        const float T = s.decaySeconds;
        const float tn = s.tension;
        const float w = s.warpShare;
        const float f = s.frequency;
        const double rate = (double) c.sr;
        const auto size = (std::size_t) count;

        Run bursts, b, body, noiseLayer, e1, e2, sineA, sineB, crackEnv;
        layBursts (
            s, r, n0, count, 1.4f, 11, [] (int d, float white, float amp)
            { return (1.0f - (float) d / 12.0f) * 0.36f * white * amp; },
            bursts);

        auto& envelopes = s.envelopes;
        enum Entry : int
        {
            bodyEntry,
            crackEntry,
            firstToneEntry,
            secondToneEntry
        };
        envelopes.fillTogether<2> ({ { { bodyEntry, std::max ((0.34f * s.tone + 0.24f) * T, 0.012f), b.data() },
                                       { crackEntry, std::max (0.16f * T, 0.005f), crackEnv.data() } } },
            n0,
            rate,
            count);

        for (std::size_t i = 0; i < size; ++i)
        {
            b[i] = r.white[i] * b[i];
            body[i] = (0.06f * s.material + 0.04f) * b[i] + bursts[i];
        }

        drivePartialsOverRun (s.partials, 4, body.data(), body.data(), count);

        const bool withNoiseLayer = model >= 1 && model <= 4;

        if (model == SnapModel::glassShard || model == SnapModel::iceCrack)
        {
            envelopes.fill (firstToneEntry, n0, 0.018f, rate, e1.data(), count);

            float stepB = s.phaseB;

            for (std::size_t i = 0; i < size; ++i)
            {
                advancePhase (stepB, (2.8f + 2.4f * tn) * f, c);
                sineB[i] = stepB;
            }

            s.phaseB = stepB;
        }
        else if (model == SnapModel::rimWhip)
        {
            envelopes.fill (firstToneEntry, n0, 0.012f, rate, e1.data(), count);
            envelopes.fill (secondToneEntry, n0, 0.025f, rate, e2.data(), count);

            float stepB = s.phaseB;

            for (std::size_t i = 0; i < size; ++i)
            {
                advancePhase (stepB, (0.8f + 3.2f * e1[i]) * f, c);
                sineB[i] = stepB;
            }

            s.phaseB = stepB;
        }
        else if (model == SnapModel::plasticPop)
        {
            envelopes.fill (firstToneEntry, n0, 0.016f, rate, e1.data(), count);

            float stepB = s.phaseB;

            for (std::size_t i = 0; i < size; ++i)
            {
                advancePhase (stepB, (0.7f + 1.8f * (1.0f - e1[i])) * f, c);
                sineB[i] = stepB;
            }

            s.phaseB = stepB;
        }

        if (withNoiseLayer)
            fastSineInPlace (sineB.data(), count);

        for (std::size_t i = 0; i < size; ++i)
        {
            if (model == SnapModel::glassShard || model == SnapModel::iceCrack)
                noiseLayer[i] = 0.25f * r.white[i] * e1[i] + 0.55f * sineB[i] * body[i];
            else if (model == SnapModel::rimWhip)
                noiseLayer[i] = 0.65f * e2[i] * sineB[i];
            else if (model == SnapModel::plasticPop)
                noiseLayer[i] = 0.72f * e1[i] * sineB[i];
            else
                noiseLayer[i] = 0.0f;
        }

        steadySinesOverRun (s.phaseA, (1.5f + 2.9f * w) * f, c, sineA, count);

        for (std::size_t i = 0; i < size; ++i)
        {
            const float core = 0.88f * body[i] + noiseLayer[i] + 0.26f * b[i] + 0.26f * bursts[i];
            const float p = core + (1.05f * sineA[i] * (0.85f * body[i] + 0.45f * b[i]) + 0.45f * body[i] - core) * 0.85f * w;
            const float crack = 1.05f * (0.5f * s.tone + 0.5f) * (0.48f * r.white[i] * crackEnv[i] + 0.55f * bursts[i]);
            r.x[i] = p + (crack - p) * 0.78f * s.signalShare;
        }
    }

    // ---------------------------------------------------------------- MICRO: tiny ticks and crackles

    float microDirac (VoiceSlot& s, const VoiceSampleContext& c) noexcept
    {
        const float a = env (c, std::max (0.0064f * s.decaySeconds + 0.0012f, 0.0007f));
        advancePhase (s.phaseA, s.frequency, c);
        // A pair of opposite impulses on the first two samples, whatever the sample rate. Tension
        // scales it from 0.45 to 1, so the click does not vanish at low tension.
        const float click = c.n == 0 ? 1.25f : (c.n == 1 ? -0.75f : 0.0f);
        return (fastSine (s.phaseA) * a * (0.35f * s.material + 0.55f) + (0.55f * s.tension + 0.45f) * click) * 0.92f;
    }

    /** What the ticks and crackles take over a run before their held samples. */
    struct MicroBody
    {
        Run bursts, a, body, sineA, d, tickEnv;
    };

    /** The ticks and crackles over a run up to their held samples: envelopes, phases and sines each
        one loop over the run, the resonators sample by sample. */
    void microBodyPrepare (VoiceSlot& BRASMOTE_RESTRICT s, const VoiceSampleContext& BRASMOTE_RESTRICT c, const RunScratch& BRASMOTE_RESTRICT r, int n0, int count, MicroBody& BRASMOTE_RESTRICT m) noexcept
    {
        const int model = s.model;
        const float T = s.decaySeconds;
        const float tn = s.tension;
        const float w = s.warpShare;
        const float f = s.frequency;
        const double rate = (double) c.sr;
        const auto size = (std::size_t) count;

        auto& bursts = m.bursts;
        auto& a = m.a;
        auto& body = m.body;
        auto& sineA = m.sineA;
        auto& d = m.d;
        auto& tickEnv = m.tickEnv;
        Run hz;
        layBursts (
            s, r, n0, count, 1.45f, 4, [] (int, float white, float amp)
            { return 0.28f * white * amp; },
            bursts);

        auto& envelopes = s.envelopes;
        enum Entry : int
        {
            ampEntry,
            tickEntry
        };
        envelopes.fillTogether<2> ({ { { ampEntry, std::max (0.42f * T, 0.008f), a.data() },
                                       { tickEntry, std::max (0.18f * T, 0.002f), tickEnv.data() } } },
            n0,
            rate,
            count);

        if (model == MicroModel::insectClick)
        {
            for (std::size_t i = 0; i < size; ++i)
                hz[i] = (150.0f * tn + 90.0f) * ((float) (n0 + (int) i) / c.sr);

            fastSineInPlace (hz.data(), count);
        }

        for (std::size_t i = 0; i < size; ++i)
        {
            if (model == MicroModel::waterDroplet)
                hz[i] = ((1.6f * tn + 1.2f) * (1.0f - a[i]) + 0.65f) * f;
            else if (model == MicroModel::insectClick)
                hz[i] = (1.0f + 0.35f * hz[i]) * f;
            else if (model == MicroModel::tapeSplice)
                hz[i] = (1.4f - 0.8f * (1.0f - a[i])) * f;
            else
                hz[i] = f;
        }

        float stepA = s.phaseA;
        float stepB = s.phaseB;

        for (std::size_t i = 0; i < size; ++i)
        {
            advancePhase (stepA, std::max (hz[i], 60.0f), c);
            sineA[i] = stepA;
            advancePhase (stepB, 2.71f * f, c);
            d[i] = stepB;
        }

        s.phaseA = stepA;
        s.phaseB = stepB;

        for (std::size_t i = 0; i < size; ++i)
            body[i] = (model == MicroModel::vinylStatic ? 0.14f : 0.03f) * (r.white[i] * a[i]) + bursts[i];

        drivePartialsOverRun (s.partials, 4, body.data(), body.data(), count);

        fastSineInPlace (d.data(), count);

        for (std::size_t i = 0; i < size; ++i)
            d[i] = 3.2f * w * d[i] + sineA[i];

        fastSineInPlace (d.data(), count);
        fastSineInPlace (sineA.data(), count);
    }

    /** Every how many counts of the hold counter the ticks take a new held sample. */
    int microHoldPeriod (const VoiceSlot& s) noexcept { return std::max ((int) (14.0f * s.warpShare + 1.0f), 1); }

    /** A hold counter's remainder, stepped with the counter instead of divided every time. */
    struct HoldPhase
    {
        int period = 1;
        int phase = 0;

        HoldPhase (int counter, int holdPeriod) noexcept : period (holdPeriod), phase (counter % holdPeriod) {}

        void step() noexcept { phase = phase + 1 == period ? 0 : phase + 1; }
    };

    /** The ticks' held sample and mix for sample i of the run, of age n; holdNow says this sample
        starts a held one. Counts the hold counter on. */
    BRASMOTE_ALWAYS_INLINE inline float microMix (VoiceSlot& s, const MicroBody& m, float white, std::size_t i, int n, bool holdNow) noexcept
    {
        const float w = s.warpShare;
        const float ra = white * m.a[i];
        const float di = m.a[i] * m.d[i];

        if (holdNow)
            s.holdValue = di;

        ++s.holdCounter;
        const float held = di + (s.holdValue - di) * 0.72f * w;

        float base = 0.0f;

        if (s.model == MicroModel::waterDroplet)
            base = 0.92f * m.a[i] * m.sineA[i] + 0.35f * m.body[i];
        else if (s.model == MicroModel::vinylStatic)
            base = 0.6f * m.body[i] + 0.65f * m.bursts[i] + 0.32f * ra;
        else
            base = 0.38f * m.a[i] * m.sineA[i] * (0.75f * s.material + 0.25f) + 0.86f * m.body[i];

        const float y = base + (0.82f * held + 0.52f * m.body[i] - base) * 0.85f * w;
        const float tick = 0.85f * m.tickEnv[i] * m.sineA[i] + (n == 0 ? 0.95f : 0.0f);
        return y + (tick - y) * 0.82f * s.signalShare;
    }

    /** The ticks and crackles over a run whose warp layer does not hold its samples. */
    void microBodyRun (VoiceSlot& BRASMOTE_RESTRICT s, const VoiceSampleContext& BRASMOTE_RESTRICT c, RunScratch& BRASMOTE_RESTRICT r, int n0, int count) noexcept
    {
        MicroBody m;
        microBodyPrepare (s, c, r, n0, count, m);
        HoldPhase hold (s.holdCounter, microHoldPeriod (s));

        for (int i = 0; i < count; ++i)
        {
            r.x[(std::size_t) i] = microMix (s, m, r.white[(std::size_t) i], (std::size_t) i, n0 + i, hold.phase == 0);
            hold.step();
        }
    }

    /** The ticks and crackles over a run whose warp layer holds its samples: both hold stages share
        the slot's held value and counter within each sample. */
    struct MicroHoldMixer
    {
        using Body = MicroBody;

        VoiceSlot& s;
        // The core counts the counter on, then the warp layer: each remainder steps with both.
        HoldPhase coreHold;
        HoldPhase warpHold;

        MicroHoldMixer (VoiceSlot& slot, float) noexcept
            : s (slot), coreHold (slot.holdCounter, microHoldPeriod (slot)), warpHold (slot.holdCounter, VoiceLayers::warpHoldPeriod (slot))
        {
        }

        static void begin (SharedRun<Body>& run, VoiceSlot& slot, float sampleRate, int count) noexcept
        {
            run.begin<microBodyPrepare> (slot, sampleRate, count);
        }

        BRASMOTE_ALWAYS_INLINE float operator() (const MicroBody& m, const RunScratch& r, VoiceLayers::LayerPlan plan, std::size_t u, int n, float&) noexcept
        {
            const float x = microMix (s, m, r.white[u], u, n, coreHold.phase == 0);
            coreHold.step();
            warpHold.step();
            const bool warpHoldsNow = warpHold.phase == 0;
            const float y = VoiceLayers::layerMixes (s, r, plan, u, n, x, warpHoldsNow);
            coreHold.step();
            warpHold.step();
            return y;
        }

        void end() noexcept {}
    };

    // ---------------------------------------------------------------- RESONATOR: tuned bodies, strings, pipes

    /** The heartbeat over a run: the beats' shapes and the phase one loop, then the two sines
        over the run, then the mix. */
    void resonatorHeartbeatRun (VoiceSlot& BRASMOTE_RESTRICT s, const VoiceSampleContext& BRASMOTE_RESTRICT c, RunScratch& BRASMOTE_RESTRICT r, int n0, int count) noexcept
    {
        const auto size = (std::size_t) count;
        const float tn = s.tension;
        const float L = std::clamp (0.38f * s.decaySeconds, 0.018f, 0.24f);
        const bool secondBeat = s.material > 0.22f;
        const float secondStart = 0.075f * (1.0f - tn) + 0.045f + L;
        const float len2 = 0.68f * L;
        Run beat, first, second;
        float step = s.phaseA;

        for (std::size_t i = 0; i < size; ++i)
        {
            const float t = (float) (n0 + (int) i) / c.sr;
            const float b1 = (t >= 0.0f && t <= L) ? std::min ((L - t) / 0.0045f, 1.0f) * std::min (t / 0.0022f, 1.0f) : 0.0f;
            float b2 = 0.0f;

            if (secondBeat)
            {
                const float sb = t - secondStart;

                if (sb >= 0.0f && sb <= len2)
                    b2 = 0.68f * std::min ((len2 - sb) / 0.0045f, 1.0f) * std::min (sb / 0.0022f, 1.0f);
            }

            advancePhase (step, (b2 > 0.01f ? 1.0f + 0.122f * tn : 1.0f) * s.frequency, c);
            beat[i] = std::max (b1, b2);
            first[i] = step;
            second[i] = 2.0f * step;
        }

        s.phaseA = step;
        fastSineInPlace (first.data(), count);
        fastSineInPlace (second.data(), count);

        for (std::size_t i = 0; i < size; ++i)
            r.x[i] = (0.06f * s.tone * second[i] + first[i]) * beat[i] * 0.82f;
    }

    /** The test tone over a run: its envelope, phase and three sines each one loop over the run. */
    void resonatorTestToneRun (VoiceSlot& BRASMOTE_RESTRICT s, const VoiceSampleContext& BRASMOTE_RESTRICT c, RunScratch& BRASMOTE_RESTRICT r, int n0, int count) noexcept
    {
        const auto size = (std::size_t) count;
        Run a, first, second, third;
        constexpr int ampEntry = 0;
        s.envelopes.fill (ampEntry, n0, std::max (0.62f * s.decaySeconds, 0.015f), (double) c.sr, a.data(), count);

        float step = s.phaseA;

        for (std::size_t i = 0; i < size; ++i)
        {
            advancePhase (step, s.frequency, c);
            first[i] = step;
            second[i] = 2.0f * step;
            third[i] = 3.0f * step;
        }

        s.phaseA = step;
        fastSineInPlace (first.data(), count);
        fastSineInPlace (second.data(), count);
        fastSineInPlace (third.data(), count);

        for (std::size_t i = 0; i < size; ++i)
        {
            const float t = (float) (n0 + (int) i) / c.sr;
            r.x[i] = (first[i] + 0.24f * s.material * second[i] + 0.14f * s.tension * third[i]) * ramp (t, 0.0018f) * a[i] * 0.84f;
        }
    }

    /** The bowed bar over a run: envelopes and sines one loop each, the resonators sample by sample. */
    void resonatorBowedBarRun (VoiceSlot& BRASMOTE_RESTRICT s, const VoiceSampleContext& BRASMOTE_RESTRICT c, RunScratch& BRASMOTE_RESTRICT r, int n0, int count) noexcept
    {
        const float tn = s.tension;
        const double rate = (double) c.sr;
        const auto size = (std::size_t) count;

        Run bow, sustain, bowSine, sineA;
        enum Entry : int
        {
            bowEntry,
            sustainEntry
        };
        s.envelopes.fillTogether<2> ({ { { bowEntry, 0.077f * (1.0f - tn) + 0.018f, bow.data() },
                                         { sustainEntry, std::max (0.72f * s.decaySeconds, 0.06f), sustain.data() } } },
            n0,
            rate,
            count);

        float stepA = s.phaseA;

        for (std::size_t i = 0; i < size; ++i)
        {
            bow[i] = (1.0f - bow[i]) * sustain[i];
            bowSine[i] = (67.0f * tn + 18.0f) * voiceTwoPi * ((float) (n0 + (int) i) / c.sr);
            advancePhase (stepA, s.frequency, c);
            sineA[i] = stepA;
        }

        s.phaseA = stepA;

        fastSineInPlace (bowSine.data(), count);
        fastSineInPlace (sineA.data(), count);

        Run& body = bowSine; // each sample's drive, then the resonators' output

        for (std::size_t i = 0; i < size; ++i)
            body[i] = (0.45f * bowSine[i] + 0.55f) * r.pink[i] * bow[i] * 0.95f;

        drivePartialsOverRun (s.partials, 4, body.data(), body.data(), count);

        for (std::size_t i = 0; i < size; ++i)
            r.x[i] = (0.24f * sineA[i] * bow[i] * (0.6f * s.material + 0.4f) + 0.85f * body[i]) * 0.82f;
    }

    /** The plucked strings over a run: envelopes and sines each one loop over the run, the
        resonators and the string's loop sample by sample. */
    void resonatorStringRun (VoiceSlot& BRASMOTE_RESTRICT s, const VoiceSampleContext& BRASMOTE_RESTRICT c, RunScratch& BRASMOTE_RESTRICT r, int n0, int count) noexcept
    {
        const int model = s.model;
        const float T = s.decaySeconds;
        const float tn = s.tension;
        const float tone = s.tone;
        const double rate = (double) c.sr;
        const auto size = (std::size_t) count;

        Run e, body, len, sineA, sineB, glassEnv, cleanEnv, lenEnv;
        auto& envelopes = s.envelopes;
        {
            enum Entry : int
            {
                excitationEntry,
                lengthEntry,
                glassEntry,
                cleanEntry
            };
            const HitEnvelopes::Fill excitation { excitationEntry, 0.0057f * (1.0f - tn) + 0.0018f, e.data() };
            const HitEnvelopes::Fill clean { cleanEntry, std::max (0.45f * T, 0.018f), cleanEnv.data() };

            if (model == ResonatorModel::springTank || model == ResonatorModel::metalPlate)
                envelopes.fillTogether<3> ({ { excitation, { lengthEntry, model == ResonatorModel::metalPlate ? 0.045f : 0.22f, lenEnv.data() }, clean } }, n0, rate, count);
            else if (model == ResonatorModel::struckGlass)
                envelopes.fillTogether<3> ({ { excitation, { glassEntry, std::max (0.85f * T, 0.06f), glassEnv.data() }, clean } }, n0, rate, count);
            else
                envelopes.fillTogether<2> ({ { excitation, clean } }, n0, rate, count);
        }

        for (std::size_t i = 0; i < size; ++i)
        {
            const int n = n0 + (int) i;
            e[i] = r.pink[i] * e[i];
            float impulse = 0.0f;

            if (model == ResonatorModel::springTank)
            {
                for (int k = 0; k < s.burstCount; ++k)
                    if (s.burstOffset[(std::size_t) k] == n)
                        impulse += 1.4f * s.burstAmp[(std::size_t) k];
            }
            else if (n == 0)
            {
                impulse = 1.55f;
            }

            body[i] = (0.14f * tn + 0.1f) * e[i] + impulse;
        }

        std::fill_n (len.begin(), size, s.delayLength);

        if (model == ResonatorModel::metalPlate)
        {
            for (std::size_t i = 0; i < size; ++i)
                len[i] *= 1.0f - 0.045f * tn * lenEnv[i];
        }
        else if (model == ResonatorModel::springTank)
        {
            for (std::size_t i = 0; i < size; ++i)
                sineA[i] = 44.0f * ((float) (n0 + (int) i) / c.sr);

            fastSineInPlace (sineA.data(), count);

            for (std::size_t i = 0; i < size; ++i)
                len[i] *= 1.0f + 0.03f * sineA[i] * lenEnv[i];
        }

        // The loop's state in registers through the run, written back after it. A sample reads the
        // line at least five samples behind where it writes (the length is at least 6), so four
        // samples at a time read only what earlier ones wrote: their reads come first, then the
        // filters sample by sample, then their feedback's saturation side by side in vector lanes.
        float allpass = s.loopAllpass;
        float lowpass = s.loopLowpass;
        int writeIndex = s.writeIndex;
        const bool saturates = s.warpShare > 0.18f;
        const float drive = 1.0f + 1.8f * s.warpShare;
        PartialLanes partials (s.partials, 4); // stepped beside the loop: neither waits on the other

        for (std::size_t i = 0; i < size; i += 4)
        {
            const std::size_t group = std::min<std::size_t> (4, size - i);
            alignas (16) float v[4] {}, fb[4] {};

            if (group == 4)
                partials.driveFour (body.data() + i, body.data() + i);
            else
                for (std::size_t k = 0; k < group; ++k)
                    body[i + k] = partials.driveOne (body[i + k]);

            for (std::size_t k = 0; k < group; ++k)
            {
                const int at = (writeIndex + (int) k) % voiceDelayLineSize;
                const float pos = (float) at - std::clamp (len[i + k], 6.0f, 4092.0f);
                const float base = std::floor (pos);
                const float fr = pos - base;
                const int j = (((int) base % voiceDelayLineSize) + voiceDelayLineSize) % voiceDelayLineSize;
                const float l0 = s.delayLine[(std::size_t) j];
                const float l1 = s.delayLine[(std::size_t) ((j + 1) % voiceDelayLineSize)];
                v[k] = l0 + (l1 - l0) * fr;
            }

            // The filters for sample k of the group; returns its feedback.
            const auto filter = [&] (std::size_t k) noexcept
            {
                if (model == ResonatorModel::springTank || model == ResonatorModel::metalPlate)
                {
                    // Dispersion: the spring and the plate smear their partials upward.
                    const float a = model == ResonatorModel::springTank ? 0.68f : 0.42f;
                    const float w = allpass - a * v[k];
                    allpass = a * w + v[k];
                    v[k] = w;
                }

                lowpass = lowpass + (0.62f * tone + 0.24f) * (v[k] - lowpass);
                len[i + k] = lowpass; // the loop's output, for the mix below
                const float f = lowpass * s.loopGain;
                return model == ResonatorModel::hollowPipe ? -0.96f * f : f;
            };

            __m128 feedback;

            if (group == 4)
            {
                // Gathered from registers: a load of four floats just stored one by one would
                // wait for the stores to reach the cache.
                const float f0 = filter (0);
                const float f1 = filter (1);
                const float f2 = filter (2);
                const float f3 = filter (3);
                feedback = _mm_setr_ps (f0, f1, f2, f3);
            }
            else
            {
                for (std::size_t k = 0; k < group; ++k)
                    fb[k] = filter (k);

                feedback = _mm_load_ps (fb);
            }

            if (saturates)
            {
                // Saturate for colour but divide the drive back out: the loop gain stays at or below
                // loopGain, so the string dies away in its decay time instead of droning.
                const __m128 d = _mm_set1_ps (drive);
                feedback = _mm_div_ps (scLanes (_mm_mul_ps (d, feedback)), d);
            }

            _mm_store_ps (fb, feedback);

            for (std::size_t k = 0; k < group; ++k)
            {
                const int n = n0 + (int) (i + k);
                const float pluck = 0.65f * e[i + k] + (n <= 9 ? 1.0f - 0.08f * (float) n : 0.0f);
                s.delayLine[(std::size_t) writeIndex] = 0.56f * pluck + fb[k];
                writeIndex = (writeIndex + 1) % voiceDelayLineSize;
            }
        }

        partials.storeTo (s.partials);
        s.loopAllpass = allpass;
        s.loopLowpass = lowpass;
        s.writeIndex = writeIndex;

        constexpr float stringShare[5] { 0.72f, 0.22f, 0.12f, 0.62f, 0.52f };
        const float share = stringShare[std::clamp (model, 0, 4)];

        if (model == ResonatorModel::struckGlass)
        {
            steadySinesOverRun (s.phaseA, s.frequency, c, sineA, count);
        }

        steadySinesOverRun (s.phaseB, s.frequency, c, sineB, count);

        for (std::size_t i = 0; i < size; ++i)
        {
            const float t = (float) (n0 + (int) i) / c.sr;
            const float glass = model == ResonatorModel::struckGlass ? 0.32f * glassEnv[i] * sineA[i] : 0.0f;
            const float y = ((1.0f - 0.35f * share) * body[i] + 0.92f * share * len[i] + glass) * 0.98f;
            const float clean = 0.84f * cleanEnv[i] * sineB[i] * ramp (t, 0.002f);
            r.x[i] = y + (clean - y) * 0.86f * s.signalShare;
        }
    }

    // ---------------------------------------------------------------- FRICTION: scrapes, brushes, breath

    float frictionNeedle (VoiceSlot& s, const VoiceSampleContext& c) noexcept
    {
        const float a = env (c, std::max (0.36f * s.decaySeconds, 0.012f));
        advancePhase (s.phaseA, 98.0f * s.tension + 22.0f, c);
        // A square gate instead of a smooth one: the sine is above 0.25 for about 42 percent of
        // each cycle. The closed level is 0.15, so the hiss thins out but does not stop.
        const float gate = fastSine (s.phaseA) > 0.25f ? 1.0f : 0.15f;
        const float hp = c.white - 0.9f * s.prevSample;
        s.prevSample = c.white;

        float pop = 0.0f;

        // One draw is made on each sample and a second only when a pop occurs, so adding or
        // skipping a draw changes the hit's later random values. The chance is 1.2 percent a
        // sample at material 0 and 3.5 percent at 1, or about 576 pops a second at 48 kHz for the
        // lower one.
        if (drawUnitUniform (s.seed) > 0.988f - 0.023f * s.material)
            pop = 0.72f * drawSigned (s.seed);

        return ramp (c.t, 0.003f) * a * (0.22f * hp * gate + 0.65f * pop) * 0.85f;
    }

    /** The brush model's tick for one sample, drawn after the sample's noise. */
    float frictionTick (VoiceSlot& s, const VoiceSampleContext&, int) noexcept
    {
        if (drawUnitUniform (s.seed) > 0.997f)
            return 0.42f * drawSigned (s.seed);

        return 0.0f;
    }

    /** The scrapes and brushes over a run: envelopes, phases and sines each one loop over the run,
        the resonators and the high-pass sample by sample. The brush model's ticks (frictionTick)
        come drawn in r.drawn. */
    void frictionBodyRun (VoiceSlot& BRASMOTE_RESTRICT s, const VoiceSampleContext& BRASMOTE_RESTRICT c, RunScratch& BRASMOTE_RESTRICT r, int n0, int count) noexcept
    {
        const int model = s.model;
        const float T = s.decaySeconds;
        const float tn = s.tension;
        const float mt = s.material;
        const float w = s.warpShare;
        const double rate = (double) c.sr;
        const auto size = (std::size_t) count;

        Run e, held, am, ff, body, grain, hpEnv;
        auto& envelopes = s.envelopes;
        enum Entry : int
        {
            strokeEntry,
            heldEntry,
            highPassEntry
        };
        envelopes.fillTogether<3> ({ { { strokeEntry, 0.062f * (1.0f - tn) + 0.008f, e.data() },
                                       { heldEntry, std::max (0.65f * T, 0.035f), held.data() },
                                       { highPassEntry, std::max (0.24f * T, 0.012f), hpEnv.data() } } },
            n0,
            rate,
            count);

        for (std::size_t i = 0; i < size; ++i)
            e[i] = (1.0f - e[i]) * held[i];

        float amRate = 59.0f * mt + 16.0f;

        if (model == FrictionModel::sandpaperBrush)
            amRate = 170.0f * tn + 90.0f;
        else if (model == FrictionModel::wireScrape)
            amRate = 115.0f * tn + 45.0f;
        else if (model == FrictionModel::vinylDrag)
            amRate = 18.0f * mt + 6.0f;

        float stepA = s.phaseA;

        for (std::size_t i = 0; i < size; ++i)
        {
            advancePhase (stepA, amRate, c);
            am[i] = stepA;
        }

        s.phaseA = stepA;

        if (model == FrictionModel::airBreath)
        {
            std::fill_n (am.begin(), size, 1.0f);
        }
        else
        {
            fastSineInPlace (am.data(), count);

            for (std::size_t i = 0; i < size; ++i)
                am[i] = 0.5f * am[i] + 0.5f;
        }

        const auto& noise = (model == FrictionModel::sandpaperBrush || model == FrictionModel::airBreath) ? r.white : r.pink;

        for (std::size_t i = 0; i < size; ++i)
        {
            ff[i] = (0.55f * am[i] + 0.45f) * noise[i] * e[i];
            body[i] = 0.92f * ff[i];
        }

        drivePartialsOverRun (s.partials, 4, body.data(), body.data(), count);

        if (model == FrictionModel::wireScrape)
        {
            steadySinesOverRun (s.phaseB, 1.73f * s.frequency, c, held, count);

            for (std::size_t i = 0; i < size; ++i)
                body[i] = 0.35f * held[i] * body[i] + 0.75f * body[i];
        }
        else if (model == FrictionModel::vinylDrag)
        {
            for (std::size_t i = 0; i < size; ++i)
                body[i] = r.drawn[i] * e[i] + 0.85f * body[i];
        }

        std::fill_n (grain.begin(), size, 1.0f);

        if (w > 0.15f)
        {
            for (std::size_t i = 0; i < size; ++i)
                grain[i] = (38.0f * w + 10.0f) * voiceTwoPi * ((float) (n0 + (int) i) / c.sr);

            fastSineInPlace (grain.data(), count);

            for (std::size_t i = 0; i < size; ++i)
                grain[i] = 1.0f + 0.82f * w * (0.5f * fastTanh (3.2f * grain[i]) + 0.5f - 1.0f);
        }

        const float kf = model == FrictionModel::airBreath ? 0.24f : (model == FrictionModel::sandpaperBrush ? 0.14f : 0.07f);

        for (std::size_t i = 0; i < size; ++i)
        {
            const float fl = ((0.6f * s.tone + 0.4f) * kf * ff[i] + 0.82f * body[i]) * grain[i] * 0.78f;
            const float hp = r.white[i] - 0.91f * s.prevSample;
            s.prevSample = r.white[i];
            r.x[i] = fl + (0.26f * hp * hpEnv[i] - fl) * 0.78f * s.signalShare;
        }
    }

    // ---------------------------------------------------------------- ANOMALY: synthetic and chaotic

    /** Where the hop model is within its hop at age n, 0 to 1. */
    float hopPosition (const VoiceSlot& s, int n, float sampleRate) noexcept
    {
        const float t = (float) n / sampleRate;
        const float hops = (86.0f * s.tension + 24.0f) * t; // never negative

        // fmod (hops, 1) without the library call: for a float from 0 to 2^23 the whole part is
        // exact and so is the difference, and from 2^23 on every float is whole.
        return hops < 8388608.0f ? hops - (float) (int) hops : 0.0f;
    }

    /** Every how many counts of the hold counter the glitch model takes a new held value. */
    int crackleHoldPeriod (const VoiceSlot& s) noexcept { return std::max ((int) (42.0f - 38.0f * s.tone), 2); }

    /** The glitch model's new held value: a draw, or silence. */
    float drawCrackleHold (VoiceSlot& s) noexcept
    {
        return 0.5f * s.tension + 0.35f > drawUnitUniform (s.seed) ? drawSigned (s.seed) : 0.0f;
    }

    /** Whether the hop model draws a new frequency ratio at age n: near the start of each hop. */
    constexpr float hopStartWithin = 0.03f;

    bool hopStarts (const VoiceSlot& s, int n, float sampleRate) noexcept { return hopPosition (s, n, sampleRate) < hopStartWithin; }

    float drawHopRatio (VoiceSlot& s) noexcept { return 0.5f + 2.0f * drawUnitUniform (s.seed); }

    /** The glitch and hop models' hold stage for the sample of age n, drawn after the sample's noise:
        returns the held value the sample plays. */
    float anomalyHoldDraw (VoiceSlot& s, const VoiceSampleContext& c, int n) noexcept
    {
        if (s.model == AnomalyModel::dataCrackle)
        {
            if (s.holdCounter % crackleHoldPeriod (s) == 0)
                s.holdValue = drawCrackleHold (s);

            ++s.holdCounter;
        }
        else if (s.model == AnomalyModel::granularBurst && hopStarts (s, n, c.sr))
        {
            s.holdValue = drawHopRatio (s);
        }

        return s.holdValue;
    }

    enum AnomalyEntry : int
    {
        anomalyAmpEntry,
        anomalyModelEntry
    };

    float anomalyAmpTau (const VoiceSlot& s) noexcept { return std::max (0.56f * s.decaySeconds, 0.025f); }

    /** What every model but the pip rings its partials with: the hit's first sample. */
    BRASMOTE_ALWAYS_INLINE inline void anomalyRingDrive (int n0, int count, float* drive) noexcept
    {
        for (int i = 0; i < count; ++i)
            drive[i] = n0 + i == 0 ? 1.35f : 0.0f;
    }

    /** An anomaly model's sample x with its partials' ring mixed in. */
    BRASMOTE_ALWAYS_INLINE inline float anomalyBlend (const VoiceSlot& s, float x, float ring) noexcept
    {
        const float b = 0.68f * x + 0.52f * ring;
        return b + (0.65f * s.warpShare + 0.35f) * (0.96f * x - b);
    }

    /** The synthetic and chaotic models over a run: envelopes and sines each one loop over the run,
        the chaotic map and the resonators sample by sample. The glitch and hop models' held values
        (anomalyHoldDraw) come drawn in r.drawn. */
    void anomalyRun (VoiceSlot& BRASMOTE_RESTRICT s, const VoiceSampleContext& BRASMOTE_RESTRICT c, RunScratch& BRASMOTE_RESTRICT r, int n0, int count) noexcept
    {
        const int model = s.model;
        const float T = s.decaySeconds;
        const float tn = s.tension;
        const float mt = s.material;
        const float f = s.frequency;
        const double rate = (double) c.sr;
        const auto size = (std::size_t) count;

        Run w, e, sineA, arg;
        auto& envelopes = s.envelopes;
        envelopes.fill (anomalyAmpEntry, n0, anomalyAmpTau (s), rate, w.data(), count);

        switch (model)
        {
            case AnomalyModel::fmPing:
            {
                envelopes.fill (anomalyModelEntry, n0, std::max (0.32f * T, 0.015f), rate, e.data(), count);

                float stepA = s.phaseA;
                float stepB = s.phaseB;

                for (std::size_t i = 0; i < size; ++i)
                {
                    advancePhase (stepA, f, c);
                    sineA[i] = stepA;
                    advancePhase (stepB, (1.414f + 3.318f * mt) * f, c);
                    arg[i] = stepB;
                }

                s.phaseA = stepA;
                s.phaseB = stepB;

                fastSineInPlace (arg.data(), count);

                for (std::size_t i = 0; i < size; ++i)
                    arg[i] = (4.9f * tn + 0.6f) * e[i] * arg[i] + sineA[i];

                fastSineInPlace (arg.data(), count);

                for (std::size_t i = 0; i < size; ++i)
                    r.x[i] = arg[i] * w[i];

                break;
            }
            case AnomalyModel::phaseTear:
            {
                float stepA = s.phaseA;

                for (std::size_t i = 0; i < size; ++i)
                {
                    // The map feeds on its own output: the library's sine keeps its orbit the one
                    // it always took (a sine a few ulps apart sends it elsewhere within tens of samples).
                    const float cx = std::sin ((2.4f * tn + 2.4f) * s.chaosX + 1.5f * s.chaosY);
                    s.chaosX = cx;
                    const float cy = std::cos (2.1f * s.chaosY - 1.3f * cx);
                    s.chaosY = cy;
                    advancePhase (stepA, (1.0f + 0.5f * mt * cx) * f, c);
                    arg[i] = 2.4f * cy + stepA;
                }

                s.phaseA = stepA;

                fastSineInPlace (arg.data(), count);

                for (std::size_t i = 0; i < size; ++i)
                    r.x[i] = arg[i] * w[i];

                break;
            }
            case AnomalyModel::dataCrackle:
            {
                // r.drawn: the held value of each sample (anomalyHoldDraw)
                steadySinesOverRun (s.phaseA, f, c, sineA, count);

                for (std::size_t i = 0; i < size; ++i)
                    r.x[i] = (0.55f * sineA[i] * r.drawn[i] + 0.72f * r.drawn[i]) * w[i];

                break;
            }
            case AnomalyModel::granularBurst:
            {
                // r.drawn: the hop's frequency ratio of each sample (anomalyHoldDraw)
                float stepA = s.phaseA;

                for (std::size_t i = 0; i < size; ++i)
                {
                    arg[i] = voicePi * hopPosition (s, n0 + (int) i, c.sr);
                    advancePhase (stepA, std::max (r.drawn[i], 0.5f) * f, c);
                    sineA[i] = stepA;
                }

                s.phaseA = stepA;

                fastSineInPlace (arg.data(), count);
                fastSineInPlace (sineA.data(), count);

                for (std::size_t i = 0; i < size; ++i)
                    r.x[i] = sineA[i] * arg[i] * w[i];

                break;
            }
            case AnomalyModel::telemetryPip:
            {
                envelopes.fill (anomalyModelEntry, n0, std::max (0.42f * T, 0.016f), rate, e.data(), count);

                float stepA = s.phaseA;

                for (std::size_t i = 0; i < size; ++i)
                {
                    const float t = (float) (n0 + (int) i) / c.sr;
                    const float mult = t > std::max (0.22f * T, 0.012f) ? (mt > 0.5f ? 1.4983f : 2.0f) : 1.0f;
                    advancePhase (stepA, mult * f, c);
                    sineA[i] = stepA;
                }

                s.phaseA = stepA;

                fastSineInPlace (sineA.data(), count);

                for (std::size_t i = 0; i < size; ++i)
                {
                    const float t = (float) (n0 + (int) i) / c.sr;
                    r.x[i] = e[i] * sineA[i] * ramp (t, 0.0015f) * 0.86f;
                }

                break;
            }
            default:
            {
                envelopes.fill (anomalyModelEntry, n0, 0.037f * (1.0f - tn) + 0.008f, rate, e.data(), count);

                float stepA = s.phaseA;

                for (std::size_t i = 0; i < size; ++i)
                {
                    advancePhase (stepA, (0.4f + 6.5f * e[i]) * f, c);
                    sineA[i] = stepA;
                }

                s.phaseA = stepA;

                fastSineInPlace (sineA.data(), count);

                for (std::size_t i = 0; i < size; ++i)
                    r.x[i] = sc (sineA[i] * (3.0f * mt + 1.8f)) * w[i];

                break;
            }
        }

        if (model == AnomalyModel::telemetryPip)
        {
            // The pip rings the partials the foley layer drives, each sample before the layer, but
            // does not mix them in: the layer steps them.
            anomalyRingDrive (n0, count, r.coreRing.data());
            return;
        }

        Run& ring = e;
        anomalyRingDrive (n0, count, ring.data());
        drivePartialsOverRun (s.partials, 2, ring.data(), ring.data(), count);

        for (std::size_t i = 0; i < size; ++i)
            r.x[i] = anomalyBlend (s, r.x[i], ring[i]);
    }

    /** What the glitch and hop models take over a run whose warp layer holds its samples. The held
        value is shared with the warp layer's hold stage within each sample, so the draws only say
        which samples take a new one (takes) and which (taken). */
    struct AnomalyHoldBody
    {
        Run amp, wave, ring, taken; // wave: the glitch model's sine, or the hop's window (its position after the draws)
        std::array<bool, maxVoiceRunSamples> takes;
    };

    /** Each sample's noise, then its hold draw, in the order one sample at a time takes them. The
        glitch model's hold counter counts twice a sample, once for the core and once for the warp
        layer. */
    void anomalyHoldDraws (VoiceSlot& BRASMOTE_RESTRICT s, const VoiceSampleContext& BRASMOTE_RESTRICT c, RunScratch& BRASMOTE_RESTRICT r, int n0, int count, AnomalyHoldBody& BRASMOTE_RESTRICT m) noexcept
    {
        const bool crackles = s.model == AnomalyModel::dataCrackle;
        HoldPhase hold (s.holdCounter, crackleHoldPeriod (s));

        for (int i = 0; i < count; ++i)
        {
            const auto u = (std::size_t) i;
            VoiceLayers::drawRunSampleNoise (s, r, u);
            bool takes = false;
            float value = 0.0f;

            if (crackles)
            {
                takes = hold.phase == 0;
                hold.step();
                hold.step();

                if (takes)
                    value = drawCrackleHold (s);
            }
            else
            {
                // Kept for the hop's window: the position costs a division's remainder.
                m.wave[u] = hopPosition (s, n0 + i, c.sr);

                if (m.wave[u] < hopStartWithin)
                {
                    takes = true;
                    value = drawHopRatio (s);
                }
            }

            m.takes[u] = takes;
            m.taken[u] = value;
        }
    }

    /** The glitch and hop models' work over a run that waits on no held value. */
    void anomalyHoldPrepare (VoiceSlot& BRASMOTE_RESTRICT s, const VoiceSampleContext& BRASMOTE_RESTRICT c, const RunScratch&, int n0, int count, AnomalyHoldBody& BRASMOTE_RESTRICT m) noexcept
    {
        s.envelopes.fill (anomalyAmpEntry, n0, anomalyAmpTau (s), (double) c.sr, m.amp.data(), count);

        if (s.model == AnomalyModel::dataCrackle)
        {
            steadySinesOverRun (s.phaseA, s.frequency, c, m.wave, count);
        }
        else
        {
            for (int i = 0; i < count; ++i)
                m.wave[(std::size_t) i] = voicePi * m.wave[(std::size_t) i]; // the position, from the draws

            fastSineInPlace (m.wave.data(), count);
        }

        anomalyRingDrive (n0, count, m.ring.data());
        drivePartialsOverRun (s.partials, 2, m.ring.data(), m.ring.data(), count);
    }

    /** The glitch and hop models over a run whose warp layer holds its samples: the held value
        passes between the core and the warp layer sample by sample (the hop model's phase steps
        with it), the rest comes over the run first. */
    struct AnomalyHoldMixer
    {
        using Body = AnomalyHoldBody;

        VoiceSlot& s;
        VoiceSampleContext c;
        bool crackles;
        HoldPhase warpHold;
        float stepA;

        AnomalyHoldMixer (VoiceSlot& slot, float sampleRate) noexcept
            : s (slot),
              c (VoiceLayers::contextFor (slot, sampleRate)),
              crackles (slot.model == AnomalyModel::dataCrackle),
              warpHold (slot.holdCounter, VoiceLayers::warpHoldPeriod (slot)),
              stepA (slot.phaseA)
        {
        }

        static void begin (SharedRun<Body>& run, VoiceSlot& slot, float sampleRate, int count) noexcept
        {
            run.begin<anomalyHoldPrepare, anomalyHoldDraws> (slot, sampleRate, count);
        }

        BRASMOTE_ALWAYS_INLINE float operator() (const AnomalyHoldBody& m, const RunScratch& r, VoiceLayers::LayerPlan plan, std::size_t u, int n, float&) noexcept
        {
            if (m.takes[u])
                s.holdValue = m.taken[u];

            const float held = s.holdValue;
            float x = 0.0f;

            if (crackles)
            {
                ++s.holdCounter; // the core's count, before the warp layer's
                warpHold.step();
                x = (0.55f * m.wave[u] * held + 0.72f * held) * m.amp[u];
            }
            else
            {
                advancePhase (stepA, std::max (held, 0.5f) * s.frequency, c);
                x = fastSine (stepA) * m.wave[u] * m.amp[u];
            }

            const bool holdsNow = warpHold.phase == 0;
            warpHold.step();
            return VoiceLayers::layerMixes (s, r, plan, u, n, anomalyBlend (s, x, m.ring[u]), holdsNow);
        }

        void end() noexcept
        {
            if (! crackles)
                s.phaseA = stepA;
        }
    };

    // Standing in for an unknown family, this gives selectRun a valid function to return, so the
    // caller can invoke its result without a null check.
    float silentCore (VoiceSlot&, const VoiceSampleContext&) noexcept { return 0.0f; }

    using VoiceRun = int (*) (VoiceSlot&, float, float*, int) noexcept;

    /** The glitch and hop models share the held value with the warp layer's hold stage within each
        sample while the warp layer holds: they render with AnomalyHoldMixer. */
    bool sharesLayerState (const VoiceSlot& s) noexcept
    {
        return voiceModelTraits (s.family, s.model).holdSharesLayer && VoiceLayers::warpHolds (s);
    }

    /** The loop of a core that renders its samples one at a time. */
    template <float (*core) (VoiceSlot&, const VoiceSampleContext&)>
    VoiceRun runOf (const VoiceSlot& s) noexcept
    {
        return voiceModelTraits (s.family, s.model).pure ? &VoiceLayers::renderLayeredRun<VoiceLayers::SampleCore<core>, true>
                                                         : &VoiceLayers::renderLayeredRun<VoiceLayers::SampleCore<core>, false>;
    }

    /** The same for a core that renders a whole run at once; one that draws from the hit's
        generator itself takes those draws with draw, after each sample's noise. */
    template <VoiceLayers::CoreOverRun coreRun, VoiceLayers::CoreDraw draw = nullptr>
    VoiceRun runOverRunOf (const VoiceSlot& s) noexcept
    {
        using Core = std::conditional_t<draw == nullptr, VoiceLayers::RunCore<coreRun>, VoiceLayers::DrawingRunCore<coreRun, draw>>;
        const auto traits = voiceModelTraits (s.family, s.model);

        if (! traits.pure)
            return &VoiceLayers::renderLayeredRun<Core, false>;

        return traits.sharesResonators ? &VoiceLayers::renderLayeredRun<Core, true, true> : &VoiceLayers::renderLayeredRun<Core, true>;
    }

    /** The loop of a slot's family and model; a family outside 0..5 is silent. */
    VoiceRun selectRun (const VoiceSlot& s) noexcept
    {
        const bool drawsBetweenNoise = voiceModelTraits (s.family, s.model).drawsBetweenNoise;

        switch (s.family)
        {
            case VoiceFamily::mass:
                if (s.model == MassModel::pureSubSine)
                    return runOf<massPureSub> (s);

                return s.model == MassModel::tectonicRumble ? &sharedStateRun<RumbleMixer> : runOverRunOf<massBodyRun> (s);
            case VoiceFamily::snap:
                return s.model == SnapModel::opticalScratch ? runOf<snapScratch> (s) : runOverRunOf<snapBodyRun> (s);
            case VoiceFamily::micro:
                if (s.model == MicroModel::diracClick)
                    return runOf<microDirac> (s);

                return VoiceLayers::warpHolds (s) ? &sharedStateRun<MicroHoldMixer> : runOverRunOf<microBodyRun> (s);
            case VoiceFamily::resonator:
                switch (s.model)
                {
                    case ResonatorModel::bowedBar:
                        return runOverRunOf<resonatorBowedBarRun> (s);
                    case ResonatorModel::ecgHeartbeat:
                        return runOverRunOf<resonatorHeartbeatRun> (s);
                    case ResonatorModel::pureTestTone:
                        return runOverRunOf<resonatorTestToneRun> (s);
                    default:
                        return runOverRunOf<resonatorStringRun> (s);
                }
            case VoiceFamily::friction:
                if (s.model == FrictionModel::needleScratch)
                    return runOf<frictionNeedle> (s);

                return drawsBetweenNoise ? runOverRunOf<frictionBodyRun, frictionTick> (s) : runOverRunOf<frictionBodyRun> (s);
            case VoiceFamily::anomaly:
                if (sharesLayerState (s))
                    return &sharedStateRun<AnomalyHoldMixer>;

                return drawsBetweenNoise ? runOverRunOf<anomalyRun, anomalyHoldDraw> (s) : runOverRunOf<anomalyRun> (s);
            default:
                return runOf<silentCore> (s);
        }
    }

    using VoicePairRun = std::pair<int, int> (*) (VoiceSlot&, VoiceSlot&, float, float*, float*, int) noexcept;

    struct PairableRun
    {
        VoiceRun run;
        VoicePairRun pair;
    };

    /** The runs that pair, by pair kind from 1: those whose samples wait longest on the sample
        before. The rumble's tone filter state runs through its fold and the warp layer's sines
        every sample; the held models wait only where a hold starts, and pairing them gains nothing. */
    const std::array<PairableRun, 1> pairableRuns { { { &sharedStateRun<RumbleMixer>, &sharedStateRunPair<RumbleMixer> } } };
} // namespace

int voicePairKind (const VoiceSlot& s) noexcept
{
    const auto run = selectRun (s);

    for (std::size_t k = 0; k < pairableRuns.size(); ++k)
        if (pairableRuns[k].run == run)
            return (int) k + 1;

    return 0;
}

std::pair<int, int> renderVoiceSamplePair (VoiceSlot& a, VoiceSlot& b, float sampleRate, float* outA, float* outB, int count) noexcept
{
    const int kind = voicePairKind (a);

    if (kind == 0 || kind != voicePairKind (b) || ! a.active || ! b.active || &a == &b || count <= 0)
        return { renderVoiceSamples (a, sampleRate, outA, count), renderVoiceSamples (b, sampleRate, outB, count) };

    auto done = pairableRuns[(std::size_t) kind - 1].pair (a, b, sampleRate, outA, outB, std::min (count, maxVoiceRunSamples));
    done.first += renderVoiceSamples (a, sampleRate, outA + done.first, count - done.first);
    done.second += renderVoiceSamples (b, sampleRate, outB + done.second, count - done.second);
    return done;
}

int renderVoiceSamples (VoiceSlot& s, float sampleRate, float* out, int count) noexcept
{
    // The run is chosen once per call, so a change to family, model or warp share takes effect
    // with the next call.
    const auto run = selectRun (s);
    int done = 0;

    // Each pass is capped at maxVoiceRunSamples because the cores' scratch arrays have that size.
    // The loop relies on a run returning at least 1 while the slot is active. When the voice ends
    // early, the rest of out is left untouched and the return value tells the caller how much was
    // written; a count of 0 or less writes nothing.
    while (done < count && s.active)
        done += run (s, sampleRate, out + done, std::min (count - done, maxVoiceRunSamples));

    return done;
}

float renderVoiceSample (VoiceSlot& s, float sampleRate) noexcept
{
    // The zero is what an inactive slot returns, since renderVoiceSamples then writes nothing.
    float out = 0.0f;
    renderVoiceSamples (s, sampleRate, &out, 1);
    return out;
}

} // namespace Brasmote::Dsp
