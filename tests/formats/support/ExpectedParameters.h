#pragma once

// The fourteen host parameters as a host must see them, for the module probes (which link no JUCE).

namespace FormatTests
{

struct ExpectedParameter
{
    const char* name;
    double minimum, maximum, defaultValue;
};

inline constexpr ExpectedParameter expectedParameters[] = {
    { "Signal Morph", 0, 1, 0.88 },
    { "Warp Morph", 0, 1, 0.06 },
    { "Tightness", 0, 1, 0.38 },
    { "Density", 0, 1, 0.9 },
    { "Gravity Swing", 0, 1, 0.08 },
    { "Organic Drift", 0, 1, 0.08 },
    { "Master Punch", 0, 1, 0.38 },
    { "Master Gain", 0, 1.2, 0.85 },
    { "Tempo BPM", 20, 400, 122 },
    { "Stereo Scatter", 0, 1, 0.28 },
    { "Sculpt Cutoff", 0, 1, 0.82 },
    { "Sculpt Reso", 0, 1, 0.26 },
    { "Sculpt Morph", 0, 1, 0 },
    { "FX Rack Dry", 0, 1, 1 },
};

} // namespace FormatTests
