#pragma once

#include "engine/model/EngineState.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <vector>

namespace Brasmote
{

/** One factory preset: what the browser lists and the whole model it loads. */
struct FactoryPreset
{
    juce::String name;
    juce::String category;
    juce::String tags; // separated by ", "
    EngineState state;
};

constexpr int numWrittenOutPresets = 10;
constexpr int numGeneratedPresets = 170;
constexpr int numFactoryPresets = numWrittenOutPresets + numGeneratedPresets;

/** The categories the browser groups by, in table order. */
inline constexpr std::array<const char*, 8> factoryPresetCategories {
    "Signal",
    "Foley",
    "Dub & Sub",
    "IDM & Glitch",
    "Polyrhythm",
    "Ambient & Film",
    "Techno & Club",
    "Warp"
};

/** Builds the 180 factory presets: the written-out ones first, then the generated ones.
    Every generator call uses a fixed seed, so every instance builds the same table. */
std::vector<FactoryPreset> buildFactoryPresets();

/** Fills a lane from a step text, one character per step:
    'X' accent, 'x' normal, 'g' ghost, 'r' normal with ratchet 2, 'R' accent with ratchet 3,
    '?' ghost with probability 0.55, anything else off. The length is count clamped to 1..16;
    steps past the end of the text stay off. A null text counts as empty. */
Lane& parseStepPattern (Lane& lane, int count, const char* text) noexcept;

/** Writes the shared starting sound of voices 7 to 10 into the preset. */
void setDefaultExtraVoices (FactoryPreset& preset) noexcept;

/** Turns on knob LFO knobIndex of the preset with the given settings; other indices do nothing. */
void setPresetKnobLfo (FactoryPreset& preset, int knobIndex, int shape, int rate, float depth, bool bipolar) noexcept;

/** Fills banks B, C and D from bank A: B and C are variations of A, D a variation of C. */
void deriveVariationBanks (FactoryPreset& preset, std::uint32_t seed) noexcept;

} // namespace Brasmote
