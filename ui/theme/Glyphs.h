#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Brasmote::Theme
{

// Vector glyphs drawn inside an area. Each sets the context's colour to the one given and
// leaves it set, so a caller can go on drawing in the same colour.

void drawDiceGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
void drawGearGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
void drawHeartGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, bool filled);
void drawLockGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, bool closed);

/** LFO shape: 0 sine, 1 triangle, 2 saw, 3 sample and hold, 4 (and any other value) smoothed random. */
void drawLfoShapeGlyph (juce::Graphics& g, juce::Rectangle<float> area, int shape, juce::Colour colour, float thickness);

} // namespace Brasmote::Theme
