#pragma once

#include "engine/model/Controls.h"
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

    /** The parameter that mirrors control: its id, name and default are the control's, its range
        the one the control covers. */
    constexpr Spec mirroring (const ControlSpec& control, float& (*field) (EngineState&) noexcept) noexcept
    {
        return { control.hostParameter, control.hostName, control.controlFrom, control.controlTo(), control.hostDefault, field };
    }

    /** A knob's field reached from the whole state through the knob's own spec, so a row that
        mirrors a knob takes its description and its field from the same place. */
    template <std::size_t I>
    float& globalKnob (EngineState& s) noexcept
    {
        return Knobs::global[I].field (s.globals);
    }
    template <std::size_t I>
    float& sculptKnob (EngineState& s) noexcept
    {
        return Knobs::sculpt[I].field (s.masterFx);
    }
    inline float& masterGainKnob (EngineState& s) noexcept { return Knobs::masterGain.field (s.masterFx); }

    inline constexpr std::array<Spec, count> specs { {
        mirroring (Knobs::global[0], globalKnob<0>),
        mirroring (Knobs::global[1], globalKnob<1>),
        mirroring (Knobs::global[2], globalKnob<2>),
        mirroring (Knobs::global[3], globalKnob<3>),
        mirroring (Knobs::global[4], globalKnob<4>),
        mirroring (Controls::globalDrift, [] (EngineState& s) noexcept -> float&
            { return s.globals.globalDrift; }),
        mirroring (Controls::punch, [] (EngineState& s) noexcept -> float&
            { return s.masterFx.punch; }),
        mirroring (Knobs::masterGain, masterGainKnob),
        mirroring (Controls::bpm, [] (EngineState& s) noexcept -> float&
            { return s.globals.bpm; }),
        mirroring (Controls::scatter, [] (EngineState& s) noexcept -> float&
            { return s.masterFx.scatter; }),
        mirroring (Knobs::sculpt[0], sculptKnob<0>),
        mirroring (Knobs::sculpt[1], sculptKnob<1>),
        mirroring (Knobs::sculpt[2], sculptKnob<2>),
        mirroring (Controls::dryLevel, [] (EngineState& s) noexcept -> float&
            { return s.masterFx.dryLevel; }),
    } };

    constexpr bool everyRowNamed() noexcept
    {
        for (const auto& spec : specs)
            if (spec.id == nullptr || spec.name == nullptr)
                return false;
        return true;
    }
    static_assert (everyRowNamed(), "every row mirrors a control with a host parameter");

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
