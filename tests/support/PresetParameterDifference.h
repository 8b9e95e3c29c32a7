#pragma once

#include "processor/BrasmoteAudioProcessor.h"

namespace BrasmoteTests
{

/** How many of p's host parameters would change by taking factory preset index's values, each
    on its own grid. */
inline int hostParametersDifferingFromPreset (const Brasmote::BrasmoteAudioProcessor& p, int index)
{
    namespace HostParameters = Brasmote::HostParameters;
    const auto values = HostParameters::capture (p.getFactoryPresets()[(size_t) index].state);
    int n = 0;
    for (int i = 0; i < HostParameters::count; ++i)
    {
        auto* parameter = p.getHostParameter (i);
        n += parameter->convertFrom0to1 (parameter->convertTo0to1 (values[(size_t) i])) != parameter->get() ? 1 : 0;
    }
    return n;
}

} // namespace BrasmoteTests
