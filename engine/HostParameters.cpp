/*
 * Maps host parameters to model fields by walking the spec table, so capture, apply and the layout
 * share one index order.
 */
#include "HostParameters.h"

namespace Brasmote::HostParameters
{

float& field (EngineState& state, int index) noexcept
{
    return specs[(size_t) (juce::isPositiveAndBelow (index, count) ? index : count - 1)].field (state);
}

float field (const EngineState& state, int index) noexcept
{
    // The table's accessors take a mutable state, hence the cast; the result is returned by value,
    // so nothing is written.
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

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    // Table order becomes host order, so index i here matches index i in Values.
    for (const auto& spec : specs)
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { spec.id },
            spec.name,
            spec.minimum,
            spec.maximum,
            spec.defaultValue));
    return layout;
}

} // namespace Brasmote::HostParameters
