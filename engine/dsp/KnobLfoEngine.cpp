/*
 * Turns a table of knob LFO settings into small offsets and adds them to a block's parameters. A
 * tick moves the phases on and stores one output per knob; applying then reads those outputs,
 * scales them by each knob's spec and clamps the sum to the knob's range. The tick has to come
 * first for a block to get its own values. Since applying adds in place, it must run once on a
 * fresh copy, or the offsets pile up.
 */
#include "engine/dsp/KnobLfoEngine.h"

#include "engine/dsp/LfoShapes.h"
#include "engine/dsp/SampleRateRange.h"
#include "engine/model/KnobIndex.h"
#include "engine/model/KnobSpecs.h"

#include <algorithm>

namespace Brasmote
{

KnobLfoEngine::KnobLfoEngine() noexcept
{
    fresh.fill (true);

    for (auto& o : outputs)
        o.store (0.0f, std::memory_order_relaxed);
}

void KnobLfoEngine::setSampleRate (double rate) noexcept
{
    // The comparison is also false for NaN, so that too falls back to 48000.
    sampleRate = rate > 8000.0 ? std::min (rate, Dsp::highestSampleRate) : 48000.0;
}

void KnobLfoEngine::tickKnobLfos (const KnobLfoTable& lfos, int numSamples, double bpm, int speed) noexcept
{
    const double beatsPerSecond = Dsp::effectiveTempo (bpm, speed) / 60.0;
    const double seconds = Dsp::blockSeconds (numSamples, sampleRate);

    for (size_t i = 0; i < (size_t) numKnobLfos; ++i)
    {
        const auto& lfo = lfos[i];

        // Skipping before the phase step freezes the LFO, so enabling it again resumes from the
        // same phase and random values.
        if (! lfo.enabled)
        {
            outputs[i].store (0.0f, std::memory_order_relaxed);
            continue;
        }

        const double step = Dsp::cyclesPerBeat (lfo.rate) * beatsPerSecond * seconds;
        const auto advanced = Dsp::advancePhase (phases[i], step);
        // Without the fresh flag, a random shape would stay at 0 until its first wrap. Periodic
        // shapes clear the flag too, so a later switch to a random shape waits for the next wrap
        // to draw.
        const bool draw = advanced.wrapped || fresh[i];
        phases[i] = advanced.phase;
        fresh[i] = false;

        float m;

        if (Dsp::isPeriodicLfoShape (lfo.shape))
        {
            m = Dsp::periodicLfoValue (lfo.shape, advanced.phase);
        }
        else if (lfo.shape == Dsp::lfoSampleAndHold)
        {
            if (draw)
                heldValues[i] = seed.bipolar23();

            m = heldValues[i];
        }
        else
        {
            if (draw)
                smoothTargets[i] = seed.bipolar23();

            // Covers part of the remaining distance once per block, so the value glides from where
            // it is and a new target causes no jump.
            smoothValues[i] += (smoothTargets[i] - smoothValues[i]) * Dsp::smoothRandomRate (step);
            m = smoothValues[i];
        }

        // For m from -1 to 1 at depth 1, bipolar swings from -0.5 to 0.5 and unipolar from 0 to
        // 0.85. At depth 0.5 and m = 0 they give 0 and 0.2125.
        const float out = lfo.bipolar ? 0.5f * lfo.depth * m : 0.85f * lfo.depth * (0.5f * m + 0.5f);
        outputs[i].store (std::clamp (out, -1.0f, 1.0f), std::memory_order_relaxed);
    }
}

void KnobLfoEngine::applyKnobLfos (const KnobLfoTable& lfos,
    GlobalParams& globals,
    std::array<VoiceParams, numVoices>& voices,
    MasterFxParams& masterFx) const noexcept
{
    const int activeVoices = std::clamp (globals.activeVoiceCount, 1, numVoices);

    auto add = [] (float& value, float offset, float lo, float hi)
    { value = std::clamp (value + offset, lo, hi); };

    for (int i = 0; i < numKnobLfos; ++i)
    {
        // Skipped rather than adding 0, because add would still clamp the knob's value.
        if (! lfos[(size_t) i].enabled)
            continue;

        const float o = outputs[(size_t) i].load (std::memory_order_relaxed);

        // The tests rely on the index order voices, globals, sculpt, effect slots; each branch
        // subtracts its group's first index.
        if (i < KnobIndex::globalSignal)
        {
            // Index 2 * knobsPerVoice + 3 gives voice 2, spec 3.
            const int v = i / knobsPerVoice;

            if (v >= activeVoices)
                continue;

            auto& voice = voices[(size_t) v];

            const auto& spec = Knobs::voice[(size_t) (i % knobsPerVoice)];
            add (spec.field (voice), spec.lfoScale * o, spec.minimum, spec.maximum);
            continue;
        }

        if (i < KnobIndex::sculptCutoff)
        {
            const auto& spec = Knobs::global[(size_t) (i - KnobIndex::globalSignal)];
            add (spec.field (globals), spec.lfoScale * o, spec.minimum, spec.maximum);
        }
        else if (i < KnobIndex::firstFxSlotKnob)
        {
            const auto& spec = Knobs::sculpt[(size_t) (i - KnobIndex::sculptCutoff)];
            add (spec.field (masterFx), spec.lfoScale * o, spec.minimum, spec.maximum);
        }
        else
        {
            const int k = i - KnobIndex::firstFxSlotKnob;
            auto& slot = masterFx.slots[(size_t) (k / knobsPerFxSlot)];
            const auto& spec = Knobs::fxSlot[(size_t) (k % knobsPerFxSlot)];
            add (spec.field (slot), spec.lfoScale * o, spec.minimum, spec.maximum);
        }
    }
}

void KnobLfoEngine::applyKnobLfos (EngineState& block) const noexcept
{
    applyKnobLfos (block.knobLfos, block.globals, block.voices, block.masterFx);
}

void KnobLfoEngine::resetKnobLfoEngine() noexcept
{
    phases.fill (0.0);
    heldValues.fill (0.0f);
    smoothValues.fill (0.0f);
    smoothTargets.fill (0.0f);
    fresh.fill (true);

    for (auto& o : outputs)
        o.store (0.0f, std::memory_order_relaxed);
}

float KnobLfoEngine::getCurrentOutput (int knobIndex) const noexcept
{
    return KnobIndex::isValid (knobIndex) ? outputs[(size_t) knobIndex].load (std::memory_order_relaxed) : 0.0f;
}

double KnobLfoEngine::getPhase (int knobIndex) const noexcept
{
    return KnobIndex::isValid (knobIndex) ? phases[(size_t) knobIndex] : 0.0;
}

} // namespace Brasmote
