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
    2..4), rendered once and kept while it is in use. Message thread only. */
juce::Image getKnobImage (int diameter, bool active, int scale);

/** The kept pictures are bounded: every diameter at every scale would take hundreds of megabytes
    as a window is resized, so the least recently used go beyond this. The largest picture alone
    is about 3.7 MB. */
inline constexpr size_t knobImageCacheLimitBytes = 8 * 1024 * 1024;

/** The pixel bytes the kept pictures hold now. */
size_t getKnobImageCacheBytes();

} // namespace Brasmote::Theme
