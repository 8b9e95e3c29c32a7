#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Brasmote::Theme
{

/** The text with every control character (line breaks, tabs) shown as a space, so a name taken
    from a file name always lays out as one line. */
juce::String oneLineText (const juce::String& text);

/** Draws the text on one line inside the area: squeezed a little when too long, then cut with an
    ellipsis, never drawn past the area's edges. */
void drawOneLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Justification justification);

} // namespace Brasmote::Theme
