#pragma once

#include "engine/model/EngineState.h"
#include "engine/model/KnobSpecs.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <string_view>

namespace Brasmote
{

/** The fourteen host-automatable parameters, in the order the host sees them. The table is the one
    place that order is written: the indices and the model fields behind them come from it. */
namespace HostParameters
{
    constexpr int count = 14;

    struct Spec
    {
        const char* id;
        const char* name;
        float minimum;
        float maximum;
        float defaultValue;
        /** The model field the parameter mirrors. */
        float& (*field) (EngineState&) noexcept;
    };

    inline constexpr std::array<Spec, count> specs { {
        { "globalSignal", "Signal Morph", 0.0f, 1.0f, Knobs::global[0].hostDefault, [] (EngineState& s) noexcept -> float&
            { return s.globals.globalSignal; } },
        { "globalAlien", "Warp Morph", 0.0f, 1.0f, Knobs::global[1].hostDefault, [] (EngineState& s) noexcept -> float&
            { return s.globals.globalAlien; } },
        { "tightness", "Tightness", 0.0f, 1.0f, Knobs::global[2].hostDefault, [] (EngineState& s) noexcept -> float&
            { return s.globals.tightness; } },
        { "density", "Density", 0.0f, 1.0f, Knobs::global[3].hostDefault, [] (EngineState& s) noexcept -> float&
            { return s.globals.density; } },
        { "gravity", "Gravity Swing", 0.0f, 1.0f, Knobs::global[4].hostDefault, [] (EngineState& s) noexcept -> float&
            { return s.globals.gravity; } },
        { "globalDrift", "Organic Drift", 0.0f, 1.0f, 0.08f, [] (EngineState& s) noexcept -> float&
            { return s.globals.globalDrift; } },
        { "punch", "Master Punch", 0.0f, 1.0f, 0.38f, [] (EngineState& s) noexcept -> float&
            { return s.masterFx.punch; } },
        { "masterGain", "Master Gain", Knobs::masterGain.minimum, Knobs::masterGain.maximum, Knobs::masterGain.hostDefault, [] (EngineState& s) noexcept -> float&
            { return s.masterFx.masterGain; } },
        { "bpm", "Tempo BPM", 20.0f, 400.0f, 122.0f, [] (EngineState& s) noexcept -> float&
            { return s.globals.bpm; } },
        { "scatter", "Stereo Scatter", 0.0f, 1.0f, 0.28f, [] (EngineState& s) noexcept -> float&
            { return s.masterFx.scatter; } },
        { "sculptCutoff", "Sculpt Cutoff", 0.0f, 1.0f, Knobs::sculpt[0].hostDefault, [] (EngineState& s) noexcept -> float&
            { return s.masterFx.sculptCutoff; } },
        { "sculptReso", "Sculpt Reso", 0.0f, 1.0f, Knobs::sculpt[1].hostDefault, [] (EngineState& s) noexcept -> float&
            { return s.masterFx.sculptReso; } },
        { "sculptMorph", "Sculpt Morph", 0.0f, 1.0f, Knobs::sculpt[2].hostDefault, [] (EngineState& s) noexcept -> float&
            { return s.masterFx.sculptMorph; } },
        { "fxDryLevel", "FX Rack Dry", 0.0f, 1.0f, 1.0f, [] (EngineState& s) noexcept -> float&
            { return s.masterFx.dryLevel; } },
    } };

    /** Index of a parameter id in the table, or -1. */
    constexpr int indexOf (std::string_view id) noexcept
    {
        for (int i = 0; i < count; ++i)
            if (id == specs[(size_t) i].id)
                return i;
        return -1;
    }

    /** The indices the engine names, looked up in the table. */
    namespace Index
    {
        inline constexpr int globalSignal = indexOf ("globalSignal");
        inline constexpr int globalAlien = indexOf ("globalAlien");
        inline constexpr int tightness = indexOf ("tightness");
        inline constexpr int density = indexOf ("density");
        inline constexpr int gravity = indexOf ("gravity");
        inline constexpr int globalDrift = indexOf ("globalDrift");
        inline constexpr int masterGain = indexOf ("masterGain");
        inline constexpr int bpm = indexOf ("bpm");
        inline constexpr int sculptCutoff = indexOf ("sculptCutoff");
        inline constexpr int sculptReso = indexOf ("sculptReso");
        inline constexpr int sculptMorph = indexOf ("sculptMorph");
        inline constexpr int fxDryLevel = indexOf ("fxDryLevel");
    } // namespace Index

    static_assert (Index::globalSignal >= 0 && Index::globalAlien >= 0 && Index::tightness >= 0 && Index::density >= 0
                       && Index::gravity >= 0 && Index::globalDrift >= 0 && Index::masterGain >= 0 && Index::bpm >= 0
                       && Index::sculptCutoff >= 0 && Index::sculptReso >= 0 && Index::sculptMorph >= 0
                       && Index::fxDryLevel >= 0,
        "every named parameter is in the table");

    /** True when every knob spec that names a host parameter names one in the table, and the
        parameter's default is the spec's. */
    template <typename Record, std::size_t N>
    constexpr bool knobsNameTheirParameters (const std::array<KnobSpec<Record>, N>& knobs) noexcept
    {
        for (const auto& knob : knobs)
            if (knob.hostParameter != nullptr
                && (indexOf (knob.hostParameter) < 0 || specs[(size_t) indexOf (knob.hostParameter)].defaultValue != knob.hostDefault))
                return false;
        return true;
    }

    static_assert (knobsNameTheirParameters (Knobs::global) && knobsNameTheirParameters (Knobs::sculpt)
                       && knobsNameTheirParameters (std::array<MasterKnobSpec, 2> { Knobs::masterGain, Knobs::orbitRadius }),
        "a knob's host parameter is in the table, with the knob's host default");

    /** The model values behind the parameters, captured in one lock hold. */
    using Values = std::array<float, count>;

    /** The model field that parameter i mirrors; an index outside the table gives the last one's. */
    float& field (EngineState& state, int index) noexcept;
    float field (const EngineState& state, int index) noexcept;

    Values capture (const EngineState& state) noexcept;
    void apply (EngineState& state, const Values& values) noexcept;

    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
} // namespace HostParameters

} // namespace Brasmote
