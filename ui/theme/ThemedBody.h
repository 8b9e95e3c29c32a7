#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Brasmote::Theme
{

/** The rounded body of buttons, combo boxes and pills: a dark rim, a vertical gradient fill and
    a gradient outline. When on, the body is tinted toward onColour (a button's on-colour, not the
    gold palette accent). A disabled body draws every colour at 0.42 of its alpha. */
void drawThemedBody (juce::Graphics& g,
    juce::Rectangle<float> r,
    bool on,
    bool highlighted,
    juce::Colour onColour,
    float cornerSize,
    bool enabled);

} // namespace Brasmote::Theme
