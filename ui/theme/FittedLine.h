#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Brasmote::Theme
{

/** A text laid out to fit a width on one line: the font it is drawn in and the text drawn. */
struct FittedLine
{
    juce::Font font;
    juce::String text;
};

/** The text in the given font when it fits the width; else in the same font made smaller, in
    half-pixel steps down to minimumHeight; and when even that is too wide, at minimumHeight with
    the middle of the text replaced by an ellipsis, so both ends stay readable. */
FittedLine fitLine (const juce::String& text, const juce::Font& font, float width, float minimumHeight);

} // namespace Brasmote::Theme
