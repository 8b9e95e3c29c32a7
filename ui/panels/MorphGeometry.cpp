/*
 * Converts between the stored (signal, warp) pair, the three morph weights and pixel positions in
 * the pad. Painting goes from the pair through morphWeights and pointOf to a point; a press goes
 * back through signalAndWarpAt.
 */
#include "MorphGeometry.h"

#include <cmath>

namespace Brasmote
{

namespace
{
    constexpr float poleInset = 24.0f;
    constexpr float warpPoleLift = 22.0f;
    constexpr float degenerateDenominator = 0.0001f;

    long percentOf (float weight) noexcept { return std::lround (weight * 100.0f); }

    // A value that is not a number reads as 0, so no NaN reaches a point or a readout.
    float unitOrZero (float v) noexcept { return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f; }
} // namespace

MorphWeights morphWeights (float signal, float warp) noexcept
{
    const float s = unitOrZero (signal);
    const float a = unitOrZero (warp);

    // Dividing by the sum keeps the ratio of the two: 0.9 and 0.6 become 0.6 and 0.4.
    if (s + a > 1.0f)
    {
        const float sum = s + a;
        return { 0.0f, s / sum, a / sum };
    }

    return { 1.0f - s - a, s, a };
}

// Each weight is rounded alone, so the figures need not add up to 100: three equal thirds read 33,
// 33 and 33.
juce::String morphReadout (const MorphWeights& w)
{
    return "F" + juce::String (percentOf (w.foley)) + "  S" + juce::String (percentOf (w.signal)) + "  W" + juce::String (percentOf (w.warp));
}

MorphPoles MorphPoles::forBounds (juce::Rectangle<float> b) noexcept
{
    return { { b.getX() + poleInset, b.getY() + poleInset },
        { b.getRight() - poleInset, b.getY() + poleInset },
        { b.getX() + b.getWidth() / 2.0f, b.getBottom() - warpPoleLift } };
}

juce::Point<float> MorphPoles::pointOf (const MorphWeights& w) const noexcept
{
    return foley * w.foley + signal * w.signal + warp * w.warp;
}

juce::Point<float> MorphPoles::centroid() const noexcept
{
    return (foley + signal + warp) / 3.0f;
}

std::optional<juce::Point<float>> MorphPoles::signalAndWarpAt (juce::Point<float> p) const noexcept
{
    // Twice the signed area of the triangle. It is zero when the poles fall on one line, as in a
    // pad 48 wide or 46 high.
    const float d = (signal.y - warp.y) * (foley.x - warp.x) + (warp.x - signal.x) * (foley.y - warp.y);
    if (std::abs (d) < degenerateDenominator)
        return std::nullopt;

    const float lf = ((signal.y - warp.y) * (p.x - warp.x) + (warp.x - signal.x) * (p.y - warp.y)) / d;
    const float ls = ((warp.y - foley.y) * (p.x - warp.x) + (foley.x - warp.x) * (p.y - warp.y)) / d;

    // The third weight is what the other two leave of 1. Weights of -0.25, 0.75 and 0.5 become 0,
    // 0.75 and 0.5, and dividing by 1.25 gives signal 0.6 and warp 0.4.
    const float wW = juce::jmax (0.0f, 1.0f - lf - ls);
    const float wS = juce::jmax (0.0f, ls);
    const float wF = juce::jmax (0.0f, lf);
    const float n = juce::jmax (wF + wS + wW, degenerateDenominator);

    return juce::Point<float> { juce::jlimit (0.0f, 1.0f, wS / n), juce::jlimit (0.0f, 1.0f, wW / n) };
}

} // namespace Brasmote
