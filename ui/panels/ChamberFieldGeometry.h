#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Brasmote::ChamberFieldGeometry
{

/** The field inside the component's bounds: 10 px in on every side, below an 18 px title strip. */
juce::Rectangle<float> fieldBounds (juce::Rectangle<float> localBounds) noexcept;

/** The centre of pad i of n: pad 0 at the top, the others clockwise on an ellipse. */
juce::Point<float> padCentre (int index, int voiceCount, juce::Rectangle<float> field) noexcept;

/** The drawn radius of a pad (28, 24.5 or 22 as the field fills up). */
float padRadius (int voiceCount) noexcept;

/** How far from a pad's centre a press still reaches it. */
float hitRadius (int voiceCount) noexcept;

/** The 18 x 18 dice box at the pad's upper right; half-open, so its right and bottom edges are outside. */
juce::Rectangle<float> diceBox (juce::Point<float> centre, float radius) noexcept;
bool diceBoxContains (juce::Point<float> centre, float radius, juce::Point<float> p) noexcept;

/** The pad under p, the lower index winning where pads overlap; -1 for none. */
int padAt (juce::Point<float> p, int voiceCount, juce::Rectangle<float> field) noexcept;

/** The morph point as weights that add up to 1: signal, warp and the foley remainder. */
struct MorphWeights
{
    float signal = 0, warp = 0, foley = 0;
};

MorphWeights morphWeights (float signal, float warp) noexcept;

/** The core's word for the weights: "SIGNAL", "WARP", "FOLEY" or "HYBRID". */
const char* coreWord (const MorphWeights& w) noexcept;

/** The core's colour: blue for signal, violet for warp, sand for foley, by the largest weight. */
juce::Colour coreColour (const MorphWeights& w) noexcept;

} // namespace Brasmote::ChamberFieldGeometry
