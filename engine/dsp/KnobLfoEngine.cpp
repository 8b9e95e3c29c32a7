#include "engine/dsp/KnobLfoEngine.h"

#include "engine/dsp/LfoShapes.h"
#include "engine/dsp/SampleRateRange.h"
#include "engine/model/KnobIndex.h"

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
    sampleRate = rate > 8000.0 ? std::min (rate, Dsp::highestSampleRate) : 48000.0;
}

void KnobLfoEngine::tickKnobLfos (const KnobLfoTable& lfos, int numSamples, double bpm, int speed) noexcept
{
    const double beatsPerSecond = Dsp::effectiveTempo (bpm, speed) / 60.0;
    const double seconds = Dsp::blockSeconds (numSamples, sampleRate);

    for (size_t i = 0; i < (size_t) numKnobLfos; ++i)
    {
        const auto& lfo = lfos[i];

        if (! lfo.enabled)
        {
            outputs[i].store (0.0f, std::memory_order_relaxed);
            continue;
        }

        const double step = Dsp::cyclesPerBeat (lfo.rate) * beatsPerSecond * seconds;
        const auto advanced = Dsp::advancePhase (phases[i], step);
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

            smoothValues[i] += (smoothTargets[i] - smoothValues[i]) * Dsp::smoothRandomRate (step);
            m = smoothValues[i];
        }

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
        if (! lfos[(size_t) i].enabled)
            continue;

        const float o = outputs[(size_t) i].load (std::memory_order_relaxed);

        if (i < KnobIndex::globalSignal)
        {
            const int v = i / knobsPerVoice;

            if (v >= activeVoices)
                continue;

            auto& voice = voices[(size_t) v];

            switch (i % knobsPerVoice)
            {
                case KnobIndex::material:
                    add (voice.material, o, 0.0f, 1.0f);
                    break;
                case KnobIndex::tension:
                    add (voice.tension, o, 0.0f, 1.0f);
                    break;
                case KnobIndex::pitch:
                    add (voice.pitch, 24.0f * o, -24.0f, 24.0f);
                    break;
                case KnobIndex::decay:
                    add (voice.decay, o, 0.0f, 1.0f);
                    break;
                case KnobIndex::tone:
                    add (voice.tone, o, 0.0f, 1.0f);
                    break;
                case KnobIndex::drift:
                    add (voice.drift, o, 0.0f, 1.0f);
                    break;
                case KnobIndex::pan:
                    add (voice.pan, 2.0f * o, -1.0f, 1.0f);
                    break;
                default:
                    add (voice.level, o, 0.0f, 1.0f);
                    break;
            }

            continue;
        }

        switch (i)
        {
            case KnobIndex::globalSignal:
                add (globals.globalSignal, o, 0.0f, 1.0f);
                break;
            case KnobIndex::globalAlien:
                add (globals.globalAlien, o, 0.0f, 1.0f);
                break;
            case KnobIndex::tightness:
                add (globals.tightness, o, 0.0f, 1.0f);
                break;
            case KnobIndex::density:
                add (globals.density, o, 0.0f, 1.0f);
                break;
            case KnobIndex::gravity:
                add (globals.gravity, o, 0.0f, 1.0f);
                break;
            case KnobIndex::sculptCutoff:
                add (masterFx.sculptCutoff, o, 0.01f, 0.99f);
                break;
            case KnobIndex::sculptReso:
                add (masterFx.sculptReso, o, 0.0f, 0.96f);
                break;
            case KnobIndex::sculptMorph:
                add (masterFx.sculptMorph, o, 0.0f, 1.0f);
                break;
            case KnobIndex::sculptDrive:
                add (masterFx.sculptDrive, o, 0.0f, 1.0f);
                break;
            default:
            {
                const int k = i - KnobIndex::firstFxSlotKnob;
                auto& slot = masterFx.slots[(size_t) (k / knobsPerFxSlot)];
                add (KnobIndex::fxSlotKnobField (slot, k % knobsPerFxSlot), o, 0.0f, 1.0f);
                break;
            }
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
