#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace Brasmote::SculptResponse
{

/** The morphing filter's magnitude at a frequency: low-pass at morph 0, band-pass at 0.5,
    high-pass at 1, blended linearly in between. */
float magnitude (float frequencyHz, float cutoffHz, float q, float morph) noexcept;

/** The drawn level of a magnitude: 20 log10 (max (m, 0.01)) held to -24..+14 dB. */
float levelDb (float magnitude) noexcept;

/** Where the curve is plotted inside a display of the given bounds. */
juce::Rectangle<float> plotArea (juce::Rectangle<float> bounds) noexcept;

constexpr int numCurvePoints = 73;

/** The curve's points in a display of the given bounds for cutoff, morph and resonance
    (all 0..1); every point lies within the bounds' band y + 6 .. bottom - 6. */
std::array<juce::Point<float>, numCurvePoints> curvePoints (juce::Rectangle<float> bounds, float cutoff, float morph, float reso) noexcept;

/** The cutoff handle's centre for the same values. */
juce::Point<float> handlePoint (juce::Rectangle<float> bounds, float cutoff, float reso) noexcept;

} // namespace Brasmote::SculptResponse
