#pragma once

#include "engine/dsp/CompilerHints.h"
#include "engine/dsp/DspCommon.h"
#include "engine/dsp/HitEnvelopes.h"
#include "engine/dsp/VoiceSlot.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace Brasmote::Dsp
{

/** The most samples of one slot rendered in one go. */
constexpr int maxVoiceRunSamples = 64;

constexpr float voiceTwoPi = 6.283185307179586f;
constexpr float voicePi = 3.14159265358979f;

/** What every stage of one sample reads besides the slot: rate, age and this sample's noise. */
struct VoiceSampleContext
{
    float sr = 48000.0f;
    float radiansPerHz = voiceTwoPi / 48000.0f;
    int n = 0; // age before this sample
    float t = 0.0f; // seconds since the trigger
    float white = 0.0f;
    float pink = 0.0f;
    HitEnvelopes* envelopes = nullptr; // the slot's stepped envelopes; without, each is exact
};

/** Advances a phase by hz for one sample, subtracting one turn when it passes 2 pi. */
inline void advancePhase (float& phase, float hz, const VoiceSampleContext& c) noexcept
{
    phase += hz * c.radiansPerHz;

    if (phase > voiceTwoPi)
        phase -= voiceTwoPi;
}

/** exp(-t / tau) at this sample. */
BRASMOTE_ALWAYS_INLINE inline float env (const VoiceSampleContext& c, float tau) noexcept
{
    if (c.envelopes == nullptr)
        return (float) HitEnvelopes::exact (c.n, tau, (double) c.sr);

    return c.envelopes->next (c.n, tau, (double) c.sr);
}

/** Renders up to count mono samples of a slot through every stage into out; returns how many,
    stopping after the sample that ends the hit. A family outside 0..5 has a silent core. */
int renderVoiceSamples (VoiceSlot& slot, float sampleRate, float* out, int count) noexcept;

/** Slots whose runs take the same loop, one in which each sample waits on the sample before
    through a state the stages share, render faster two at a time: their waits overlap. The kind of
    a slot's loop, the same for two slots that can pair, or 0 for one that renders alone. */
int voicePairKind (const VoiceSlot& slot) noexcept;

/** renderVoiceSamples for two slots at once, as each alone gives it; side by side when both are of
    the same non-zero voicePairKind. Returns how many samples each rendered. */
std::pair<int, int> renderVoiceSamplePair (VoiceSlot& a, VoiceSlot& b, float sampleRate, float* outA, float* outB, int count) noexcept;

/** One mono sample of a slot through every stage; may end the slot. */
float renderVoiceSample (VoiceSlot& slot, float sampleRate) noexcept;

} // namespace Brasmote::Dsp
