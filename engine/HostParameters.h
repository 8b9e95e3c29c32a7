#pragma once

#include "engine/model/EngineState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace Brasmote
{

/** The fourteen host-automatable parameters, in the order the host sees them. */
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
    };

    inline constexpr std::array<Spec, count> specs { {
        { "globalSignal", "Signal Morph", 0.0f, 1.0f, 0.88f },
        { "globalAlien", "Warp Morph", 0.0f, 1.0f, 0.06f },
        { "tightness", "Tightness", 0.0f, 1.0f, 0.38f },
        { "density", "Density", 0.0f, 1.0f, 0.9f },
        { "gravity", "Gravity Swing", 0.0f, 1.0f, 0.08f },
        { "globalDrift", "Organic Drift", 0.0f, 1.0f, 0.08f },
        { "punch", "Master Punch", 0.0f, 1.0f, 0.38f },
        { "masterGain", "Master Gain", 0.0f, 1.2f, 0.85f },
        { "bpm", "Tempo BPM", 20.0f, 400.0f, 122.0f },
        { "scatter", "Stereo Scatter", 0.0f, 1.0f, 0.28f },
        { "sculptCutoff", "Sculpt Cutoff", 0.0f, 1.0f, 0.82f },
        { "sculptReso", "Sculpt Reso", 0.0f, 1.0f, 0.26f },
        { "sculptMorph", "Sculpt Morph", 0.0f, 1.0f, 0.0f },
        { "fxDryLevel", "FX Rack Dry", 0.0f, 1.0f, 1.0f },
    } };

    /** The model values behind the parameters, captured in one lock hold. */
    using Values = std::array<float, count>;

    /** The model field that parameter i mirrors. */
    float& field (EngineState& state, int index) noexcept;
    float field (const EngineState& state, int index) noexcept;

    Values capture (const EngineState& state) noexcept;
    void apply (EngineState& state, const Values& values) noexcept;

    /** Index of a parameter id, or -1. */
    int indexOf (const juce::String& id) noexcept;

    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
} // namespace HostParameters

} // namespace Brasmote
