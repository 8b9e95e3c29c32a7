#pragma once

// The constant data the factory presets are built from. Internal to the preset builder and its tests.

#include "engine/model/EngineState.h"

#include <array>
#include <cstdint>

namespace Brasmote::FactoryPresetData
{

struct KnobLfoSetting
{
    int knob;
    int shape;
    int rate;
    float depth;
    bool bipolar;
};

/** A preset written out value by value. */
struct WrittenOutPreset
{
    const char* name;
    const char* category;
    const char* tags;

    struct Globals
    {
        float bpm;
        int speed;
        float signal, warp, tightness, density, gravity, drift;
        int keyRoot, scale, activeVoiceCount, chainMode;
    } globals;

    int listedVoices; // voices listed, from voice 1 on; the rest keep the extra-voice defaults
    std::array<VoiceParams, 7> voices;
    std::array<const char*, 7> lanes; // bank A step texts, nullptr: the lane stays empty
    std::array<FxSlot, numFxSlots> rack;

    struct Orbit
    {
        bool on;
        int rate;
        float radius;
    } orbit;

    struct Sculpt
    {
        bool on;
        float cutoff, reso, morph, drive;
    } sculpt;

    std::array<MasterLfo, numMasterLfos> lfos;
    float scatter, punch, dryLevel;

    int numKnobLfos;
    std::array<KnobLfoSetting, 3> knobLfos;

    std::uint32_t seed; // for the variation banks
};

using WrittenOutPresetTable = std::array<WrittenOutPreset, 10>;
const WrittenOutPresetTable& writtenOutPresets() noexcept;

/** One row of the generated table; the builder's row rules turn it into a preset. */
struct GeneratedPresetRow
{
    const char* name;
    const char* category;
    const char* tags;
    float tempo;
    int speed;
    float signal, warp, tightness, gravity;
    int key, scale, voices, chain, rack;
    float dry;
    std::uint8_t orbitStyle, sculptStyle, lfoStyle;
    int seed;
};

using GeneratedPresetTable = std::array<GeneratedPresetRow, 170>;
const GeneratedPresetTable& generatedPresetRows() noexcept;

} // namespace Brasmote::FactoryPresetData
