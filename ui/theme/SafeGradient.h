#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Brasmote::Theme
{

/** A linear gradient between two points that stays defined when the points meet: JUCE divides
    by their distance, so an area of height or width 0 would give it an infinite scale. */
inline juce::ColourGradient safeGradient (juce::Colour c1, float x1, float y1, juce::Colour c2, float x2, float y2)
{
    if (std::abs (x2 - x1) < 0.01f && std::abs (y2 - y1) < 0.01f)
        y2 = y1 + 0.01f;

    return juce::ColourGradient (c1, x1, y1, c2, x2, y2, false);
}

inline juce::ColourGradient safeVerticalGradient (juce::Colour top, float y1, juce::Colour bottom, float y2, float x = 0.0f)
{
    return safeGradient (top, x, y1, bottom, x, y2);
}

} // namespace Brasmote::Theme
