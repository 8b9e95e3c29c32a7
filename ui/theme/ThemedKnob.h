#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Brasmote::Theme
{

/** The angle of a knob proportion (0..1), clockwise from twelve o'clock: the travel runs from
    seven-thirty (-135 degrees) to four-thirty (+135 degrees). */
float knobAngle (float proportion) noexcept;

/** A rotary knob showing the proportion (0..1): tick ring, fixed marks, the cached body picture
    and the pointer. alpha scales everything (0.42 for a disabled knob). */
void drawThemedKnob (juce::Graphics& g,
    juce::Rectangle<float> bounds,
    float proportion,
    bool hovered,
    bool pressed,
    float alpha);

/** The knob body picture for a body diameter (clamped to 24..140) at a pixel scale (clamped to
    2..4), rendered once and kept for the life of the program. Message thread only. */
const juce::Image& getKnobImage (int diameter, bool active, int scale);

} // namespace Brasmote::Theme
