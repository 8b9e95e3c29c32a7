#pragma once

#include "engine/model/EngineState.h"

#include <array>
#include <cstdint>

namespace Brasmote
{

/** Seeded pattern generators. Each is a pure function of its arguments: the same seed always
    writes the same steps, so factory presets built from fixed seeds never change between runs.
    The order of the random draws is therefore part of the product and must not be reshuffled. */

/** Overwrites the lane with a new pattern for a voice of the given family.
    signal < 0.45 selects the looser foley patterns, otherwise the sparser signal patterns;
    style lets families 2 and above pick a shorter lane length. */
void generateLanePattern (Lane& lane, int role, bool style, std::uint32_t seed, float signal) noexcept;

/** Regenerates the lanes of voices 0 .. clamp (voiceCount, 1, 10) - 1 that are not locked,
    lane i with seed i * 104729 + seed + 17. Every other lane keeps its content. */
void generateBankPatterns (PatternBank& bank,
    const std::array<VoiceParams, numVoices>& voices,
    int voiceCount,
    bool style,
    std::uint32_t seed,
    float signal) noexcept;

/** Writes into destination a variation of source: lanes of the unlocked voices below
    clamp (voiceCount, 1, 10) are the source lanes with some steps added, removed or re-ratcheted
    (amount is clamped to 0.08 .. 0.85); lanes of locked voices keep the destination's content;
    every other lane becomes a copy of the source lane. source and destination may be the same bank. */
void generateBankVariation (const PatternBank& source,
    PatternBank& destination,
    const std::array<VoiceParams, numVoices>& voices,
    int voiceCount,
    float amount,
    std::uint32_t seed) noexcept;

} // namespace Brasmote
