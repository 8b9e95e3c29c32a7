#include "HostParameters.h"

namespace Brasmote::HostParameters
{

float& field (EngineState& state, int index) noexcept
{
    auto& g = state.globals;
    auto& fx = state.masterFx;

    switch (index)
    {
        case 0:
            return g.globalSignal;
        case 1:
            return g.globalAlien;
        case 2:
            return g.tightness;
        case 3:
            return g.density;
        case 4:
            return g.gravity;
        case 5:
            return g.globalDrift;
        case 6:
            return fx.punch;
        case 7:
            return fx.masterGain;
        case 8:
            return g.bpm;
        case 9:
            return fx.scatter;
        case 10:
            return fx.sculptCutoff;
        case 11:
            return fx.sculptReso;
        case 12:
            return fx.sculptMorph;
        default:
            return fx.dryLevel;
    }
}

float field (const EngineState& state, int index) noexcept
{
    return field (const_cast<EngineState&> (state), index);
}

Values capture (const EngineState& state) noexcept
{
    Values values {};
    for (int i = 0; i < count; ++i)
        values[(size_t) i] = field (state, i);
    return values;
}

void apply (EngineState& state, const Values& values) noexcept
{
    for (int i = 0; i < count; ++i)
        field (state, i) = values[(size_t) i];
}

int indexOf (const juce::String& id) noexcept
{
    for (int i = 0; i < count; ++i)
        if (id == specs[(size_t) i].id)
            return i;
    return -1;
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& spec : specs)
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { spec.id },
            spec.name,
            spec.minimum,
            spec.maximum,
            spec.defaultValue));
    return layout;
}

} // namespace Brasmote::HostParameters
