#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Brasmote::Theme
{

/** A raised card: two-layer drop shadow, gradient fill (tinted 12 % / 6 % toward tint when
    tinted), grain, a dark outer rim and a light inner rim. */
void drawPanelCard (juce::Graphics& g, juce::Rectangle<float> r, float cornerSize, bool active, bool tinted, juce::Colour tint);

/** A recessed well: top highlight, dark gradient, an inner shadow when wider than 26 and higher
    than 16, and an outline in highlight (at 0.42) when accented. */
void drawInsetPanel (juce::Graphics& g, juce::Rectangle<float> r, float cornerSize, bool accented, juce::Colour highlight);

/** The product logo, its content 'size' pixels high, starting at 'left' and centred on centreY;
    the text "BRAS MOTE" when the image cannot be had. */
void drawLogo (juce::Graphics& g, float left, float centreY, float size);

/** The same with a given logo image (the embedded one above); an invalid image draws the text. */
void drawLogo (juce::Graphics& g, float left, float centreY, float size, const juce::Image& logo);

/** The embedded 500 x 161 logo (invalid when the program was built without it). */
juce::Image logoImage();

/** The shared 128 x 128 grain tile, built once: white or black pixels with alpha bytes 0 to 2. */
const juce::Image& noiseTexture();

} // namespace Brasmote::Theme
