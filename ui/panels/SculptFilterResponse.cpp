/*
 * Computes where the filter curve and its handle are drawn. For each point curvePoints takes a
 * frequency, gets its magnitude, turns that into dB and then into a height in the plot. The
 * functions keep no state, so painting and pointer handling can both call them.
 */
#include "SculptFilterResponse.h"

#include "PanelFormatters.h"
#include "engine/model/KnobSpecs.h"

#include <cmath>

namespace Brasmote::SculptResponse
{

namespace
{
    constexpr float minimumDenominator = 0.08f;
    constexpr float floorMagnitude = 0.01f;
    constexpr float lowestDb = -24.0f, highestDb = 14.0f;
    constexpr float zeroDbAt = 0.52f; // of the plot height, from its top
    constexpr float pixelsPerDbPerHeight = 0.024f;
    constexpr float curveMargin = 6.0f;
    constexpr float handleMargin = 10.0f;

    // Gives 0.65 at resonance 0 and 5.15 at resonance 1, so the division by q is never by zero
    // within that range.
    float qOf (float reso) noexcept { return reso * 4.5f + 0.65f; }

    float cutoffHzOf (float cutoff) noexcept
    {
        return juce::jmax (PanelFormat::cutoffHz (juce::jlimit (Knobs::sculptCutoff.minimum, Knobs::sculptCutoff.maximum, cutoff)), 20.0f);
    }

    float zeroDbLine (juce::Rectangle<float> plot) noexcept { return plot.getY() + zeroDbAt * plot.getHeight(); }
} // namespace

float magnitude (float frequencyHz, float cutoffHz, float q, float morph) noexcept
{
    const float u = frequencyHz / cutoffHz;
    const float v = u / q;
    // At the cutoff u is 1 and the root is 1 / q, about 0.19 for q = 5.15. The floor bounds the
    // gain for much larger q.
    const float d = juce::jmax (std::sqrt ((1.0f - u * u) * (1.0f - u * u) + v * v), minimumDenominator);
    // At the cutoff low and high both equal q while band equals 1, as long as the floor is not
    // reached.
    const float low = 1.0f / d, band = v / d, high = u * u / d;

    if (morph <= 0.5f)
        return low + (band - low) * 2.0f * morph;

    return band + (high - band) * (2.0f * morph - 1.0f);
}

float levelDb (float m) noexcept
{
    // A magnitude of 0 becomes 0.01, which is -40 dB and is then held to -24; without the floor
    // the logarithm would be infinite.
    return juce::jlimit (lowestDb, highestDb, 20.0f * std::log10 (juce::jmax (m, floorMagnitude)));
}

juce::Rectangle<float> plotArea (juce::Rectangle<float> b) noexcept
{
    return { b.getX() + 8.0f, b.getY() + 10.0f, juce::jmax (0.0f, b.getWidth() - 16.0f), juce::jmax (0.0f, b.getHeight() - 20.0f) };
}

std::array<juce::Point<float>, numCurvePoints> curvePoints (juce::Rectangle<float> b, float cutoff, float morph, float reso) noexcept
{
    const auto plot = plotArea (b);
    const float q = qOf (reso);
    const float fc = cutoffHzOf (cutoff);
    const float y0 = zeroDbLine (plot);
    // With a plot 100 px high, 1 dB is 2.4 px and 0 dB lies 52 px below the plot's top. A level of
    // -24 dB would then fall 109.6 px down, past the plot, which is why each y is clamped below.
    const float k = pixelsPerDbPerHeight * plot.getHeight();
    const float top = b.getY() + curveMargin;
    // Keeps the limits in order for jlimit when the display is less than 12 px high.
    const float bottom = juce::jmax (top, b.getBottom() - curveMargin);

    std::array<juce::Point<float>, numCurvePoints> points;
    for (int j = 0; j < numCurvePoints; ++j)
    {
        const float t = (float) j / (float) (numCurvePoints - 1);
        const float db = levelDb (magnitude (PanelFormat::cutoffHz (t), fc, q, morph));
        points[(size_t) j] = { plot.getX() + t * plot.getWidth(), juce::jlimit (top, bottom, y0 - db * k) };
    }

    return points;
}

juce::Point<float> handlePoint (juce::Rectangle<float> b, float cutoff, float reso) noexcept
{
    const auto plot = plotArea (b);
    const float top = b.getY() + handleMargin;
    const float bottom = juce::jmax (top, b.getBottom() - handleMargin);
    // Resonance 0 rests on the 0 dB line and resonance 1 lies 36 % of the plot height above it.
    // The height comes from the resonance alone, so the handle need not touch the curve.
    return { plot.getX() + cutoff * plot.getWidth(), juce::jlimit (top, bottom, zeroDbLine (plot) - plot.getHeight() * reso * 0.36f) };
}

} // namespace Brasmote::SculptResponse
