#pragma once

#include "engine/model/VoiceFamilies.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace Brasmote::Theme
{

// Names of the six voice families (a voice's role) and their models; the counts are the engine's.
// A stored state may carry a role outside 0..5, so UI code reads names through the lookups below,
// which clamp, rather than indexing the tables with an unchecked role.

using Brasmote::familyModelCounts;
using Brasmote::maxModelsPerFamily;
using Brasmote::numVoiceFamilies;

inline constexpr std::array<const char*, numVoiceFamilies> familyNames { "MASS", "SNAP", "MICRO", "RESONATOR", "FRICTION", "ANOMALY" };
inline constexpr std::array<const char*, numVoiceFamilies> familyShortNames { "MASS", "SNAP", "MICRO", "RESON", "FRICT", "ANOM" };

/** Model names per family; entries past a family's model count are nullptr. */
inline constexpr std::array<std::array<const char*, maxModelsPerFamily>, numVoiceFamilies> familyModelNames { {
    { "Hollow Sub", "Chest Thump", "Rubber Membrane", "Sub Drop", "Tectonic Rumble", "Pure Sub Sine", nullptr, nullptr },
    { "Dry Twig", "Glass Shard", "Ice Crack", "Rim / Whip", "Plastic Pop", "Optical Scratch", nullptr, nullptr },
    { "Clockwork", "Water Droplet", "Insect Click", "Vinyl Static", "Tape Splice", "Dirac Click", nullptr, nullptr },
    { "Hollow Pipe", "Ceramic Bowl", "Struck Glass", "Spring Tank", "Metal Plate", "Bowed Bar", "ECG Heartbeat", "Pure Test Tone" },
    { "Horsehair Bow", "Sandpaper Brush", "Wire Scrape", "Air / Breath", "Vinyl Drag", "Needle Scratch", nullptr, nullptr },
    { "Circuit Zap", "FM Ping", "Phase Tear", "Data Crackle", "Granular Burst", "Telemetry Pip", nullptr, nullptr },
} };

/** The role clamped to 0..5. */
int clampFamily (int family) noexcept;

/** The model's name; the model index is clamped to the family's models, and a family outside
    0..5 gives "Hollow Sub". */
const char* modelName (int family, int model) noexcept;

/** How many models the family has (8 for RESONATOR, 6 for the others); the family is clamped. */
int modelCount (int family) noexcept;

/** Full name ("RESONATOR") and short name ("RESON"); the family is clamped to 0..5. */
const char* familyName (int family) noexcept;
const char* familyShortName (int family) noexcept;

/** The tint of a family's lane label, step bars and pad; 0xff76a6f5 outside 0..5. */
juce::Colour familyAccentColour (int family) noexcept;

} // namespace Brasmote::Theme
