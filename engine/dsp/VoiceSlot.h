#pragma once

#include "engine/dsp/HitEnvelopes.h"
#include "engine/dsp/ModalPartials.h"

#include <array>
#include <cstdint>

namespace Brasmote
{

constexpr int voiceDelayLineSize = 4096;
constexpr int maxVoiceBursts = 8;

/** The state of one sounding hit. Phases, the tone filter, the one-sample memory, the hold stage
    and the resonator bank are shared between the render stages and the family cores on purpose:
    that sharing is part of the sound. */
struct VoiceSlot
{
    bool active = false;
    int voice = 0;
    int family = 0;
    int model = 0;
    int age = 0;
    int maxAge = 48000;
    float velocity = 1.0f;
    float frequency = 110.0f;
    float material = 0.25f;
    float tension = 0.35f;
    float signalShare = 0.2f;
    float warpShare = 0.25f;
    float decaySeconds = 0.3f;
    float tone = 0.5f;
    float gainL = 0.707f;
    float gainR = 0.707f;
    float phaseA = 0.0f;
    float phaseB = 0.0f;
    float phaseC = 0.0f;
    float toneState = 0.0f;
    float prevSample = 0.0f;
    float pink1 = 0.0f;
    float pink2 = 0.0f;
    float pink3 = 0.0f;
    int holdCounter = 0;
    float holdValue = 0.0f;
    int burstCount = 0;
    std::array<int, maxVoiceBursts> burstOffset {};
    std::array<float, maxVoiceBursts> burstAmp {};
    float chaosX = 0.1f;
    float chaosY = 0.0f;
    ModalPartials partials {};
    std::array<float, voiceDelayLineSize> delayLine {};
    int writeIndex = 0;
    float delayLength = 120.0f;
    float loopGain = 0.85f;
    float loopLowpass = 0.0f;
    float loopAllpass = 0.0f;
    std::uint32_t seed = 0x12345678u;
    float peak = 0.0f;

    /** Age of the last scheduled excitation (a burst, a heartbeat's second beat): the quiet-end
        test waits until the hit is past it, so a pause between excitations never ends the hit. */
    int lastExcitation = 0;

    Dsp::HitEnvelopes envelopes;
};

} // namespace Brasmote
