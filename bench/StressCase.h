#pragma once

// The heaviest load the instrument is asked to carry, shared by the benchmark and the real-time
// safety tests so both measure the same thing: ten voices, every step an accent with ratchet 4,
// double speed, long decays, four heavy effect slots, the sculpt filter, punch and every LFO on.

#include "engine/dsp/DspCommon.h"
#include "processor/BrasmoteAudioProcessor.h"

#include <cmath>

namespace Brasmote::Bench
{

inline EngineState makeStressState()
{
    EngineState s;

    auto& g = s.globals;
    g.bpm = 120.0f;
    g.bpmLocked = false;
    g.speed = 3; // double
    g.globalSignal = 0.3f;
    g.globalAlien = 0.3f; // every layer of the voice render runs
    g.tightness = 1.0f; // longest decays
    g.density = 1.0f;
    g.gravity = 0.3f;
    g.globalDrift = 0.5f;
    g.activeVoiceCount = numVoices;
    g.editPattern = 0;
    g.chainMode = 1;

    // Every family, and within them the costlier models.
    constexpr int roles[numVoices] { 0, 1, 2, 3, 4, 5, 0, 1, 3, 4 };
    constexpr int models[numVoices] { 3, 1, 0, 3, 4, 1, 4, 2, 4, 3 };

    for (int v = 0; v < numVoices; ++v)
    {
        auto& voice = s.voices[(size_t) v];
        voice.role = roles[v];
        voice.model = models[v];
        voice.decay = 1.0f;
        voice.material = 0.5f;
        voice.tension = 0.5f;
        voice.tone = 0.6f;
        voice.drift = 0.5f;
        voice.pan = (float) v / 4.5f - 1.0f;
        voice.level = 0.8f;
        voice.fxSend = 0.5f; // feeds both the rack and the direct pair
        voice.muted = voice.soloed = voice.locked = false;
    }

    for (auto& bank : s.banks)
        for (auto& lane : bank.lanes)
        {
            lane.length = numSteps;
            for (auto& step : lane.steps)
                step = Step { 3, 4, 1.0f, 0.0f };
        }

    auto& fx = s.masterFx;
    // The four costliest effect types, each reading its delay memory several times a frame.
    fx.slots = { { { 5, true, 0.6f, 0.5f, 0.7f, 0.5f },
        { 8, true, 0.6f, 0.5f, 0.6f, 0.5f },
        { 12, true, 0.7f, 0.3f, 0.6f, 0.5f },
        { 6, true, 0.5f, 0.6f, 0.4f, 0.5f } } };
    fx.orbitOn = true;
    fx.orbitRate = 4;
    fx.orbitRadius = 0.5f;
    fx.sculptOn = true;
    fx.sculptCutoff = 0.6f;
    fx.sculptReso = 0.5f;
    fx.sculptMorph = 0.3f;
    fx.sculptDrive = 0.6f;
    fx.lfos = { { { true, 0, 3, 0, 0.6f }, { true, 4, 5, 5, 0.5f } } };
    fx.scatter = 0.6f;
    fx.punch = 1.0f;
    fx.dryLevel = 0.8f;
    fx.masterGain = 0.85f;

    for (int i = 0; i < numKnobLfos; ++i)
        s.knobLfos[(size_t) i] = KnobLfo { true, i % 5, i % 8, 0.3f, i % 2 == 0 };

    return s;
}

/** Writes a whole model into a processor through its accessors, as the editor would. */
inline void loadEngineState (BrasmoteAudioProcessor& p, const EngineState& s)
{
    p.setGlobalParams (s.globals);
    for (int v = 0; v < numVoices; ++v)
        p.setVoiceParams (v, s.voices[(size_t) v]);
    for (int b = 0; b < numBanks; ++b)
        for (int v = 0; v < numVoices; ++v)
        {
            const auto& lane = s.banks[(size_t) b].lanes[(size_t) v];
            p.setLaneLength (b, v, lane.length);
            for (int st = 0; st < numSteps; ++st)
                p.setStep (b, v, st, lane.steps[(size_t) st]);
        }
    p.setMasterFxParams (s.masterFx);
    for (int i = 0; i < numKnobLfos; ++i)
        p.setKnobLfo (i, s.knobLfos[(size_t) i]);
}

/** Samples of bars sequencer bars (sixteen steps each) at the model's tempo and speed. */
inline int barsToSamples (const GlobalParams& g, int bars, double sampleRate)
{
    return (int) std::lround (bars * 4 * 60.0 / Dsp::effectiveTempo (g.bpm, g.speed) * sampleRate);
}

} // namespace Brasmote::Bench
