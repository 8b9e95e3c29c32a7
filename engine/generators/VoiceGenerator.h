#pragma once

#include "engine/model/EngineState.h"

#include <array>
#include <cstdint>

namespace Brasmote
{

/** Rolls a new sound for one voice of its family: sets model, material, tension, pitch, decay,
    tone, drift, pan and level. role, fxSend and the flags stay. Signal-led (the purer models)
    when signal >= 0.45 and signal >= warp, texture-led otherwise. Pure: same seed, same sound. */
void randomizeVoiceSound (VoiceParams& voice, std::uint32_t seed, float signal, float warp) noexcept;

/** randomizeVoiceSound on every voice i below clamp (voiceCount, 1, 10) that is not locked,
    with seed i * 7919 + seed + 31. */
void randomizeAllVoiceSounds (std::array<VoiceParams, numVoices>& voices,
    int voiceCount,
    std::uint32_t seed,
    float signal,
    float warp) noexcept;

} // namespace Brasmote
