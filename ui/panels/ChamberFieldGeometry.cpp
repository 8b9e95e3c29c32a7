/*
 * Works out where the pads lie, which pad a point hits, and the weights, word and colour of the
 * core. fieldBounds narrows the component to the field, padCentre places pads in it, and padAt
 * tests a point against those same centres. Drawing and hit testing agree only if both pass the
 * same voice count and field, since each pad position depends on them. morphWeights supplies the
 * weights that coreWord and coreColour read.
 */
#include "ChamberFieldGeometry.h"

#include <cmath>

namespace Brasmote::ChamberFieldGeometry
{

namespace
{
    constexpr float margin = 10.0f;
    constexpr float titleStrip = 18.0f;
    constexpr float ellipseWidth = 0.37f;
    constexpr float ellipseHeight = 0.33f;
    constexpr float padLift = 4.0f;
    constexpr float diceSide = 18.0f;
} // namespace

juce::Rectangle<float> fieldBounds (juce::Rectangle<float> b) noexcept
{
    // Clamped at zero, so a component smaller than its margins gives an empty field instead of a
    // negative size. 400 x 300 at the origin gives 380 x 262 at (10, 28).
    const float w = juce::jmax (b.getWidth() - 2.0f * margin, 0.0f);
    const float h = juce::jmax (juce::jmax (b.getHeight() - 2.0f * margin, 0.0f) - titleStrip, 0.0f);
    return { b.getX() + margin, b.getY() + margin + titleStrip, w, h };
}

juce::Point<float> padCentre (int index, int voiceCount, juce::Rectangle<float> field) noexcept
{
    // Taking off a quarter turn puts pad 0 at the top. With four voices pad 1 gets angle 0, right
    // of the centre, and as y grows downwards the pads run clockwise. jmax keeps a count of 0 from
    // dividing by zero.
    const float a = (float) index / (float) juce::jmax (voiceCount, 1) * juce::MathConstants<float>::twoPi - juce::MathConstants<float>::halfPi;
    return { field.getCentreX() + std::cos (a) * ellipseWidth * field.getWidth(),
        field.getCentreY() + std::sin (a) * ellipseHeight * field.getHeight() - padLift };
}

float padRadius (int voiceCount) noexcept
{
    return voiceCount <= 6 ? 28.0f : voiceCount <= 8 ? 24.5f
                                                     : 22.0f;
}

float hitRadius (int voiceCount) noexcept
{
    // 8 px more than padRadius in each band (36 to 28, 32.5 to 24.5, 30 to 22), so the thresholds
    // of both must change together.
    return voiceCount <= 6 ? 36.0f : voiceCount <= 8 ? 32.5f
                                                     : 30.0f;
}

juce::Rectangle<float> diceBox (juce::Point<float> centre, float radius) noexcept
{
    // For a radius of 28 the box starts 15.4 px right of and 29.4 px above the centre.
    return { centre.x + 0.55f * radius, centre.y - 1.05f * radius, diceSide, diceSide };
}

bool diceBoxContains (juce::Point<float> centre, float radius, juce::Point<float> p) noexcept
{
    return diceBox (centre, radius).contains (p); // juce's contains is half-open
}

int padAt (juce::Point<float> p, int voiceCount, juce::Rectangle<float> field) noexcept
{
    if (voiceCount < 1)
        return -1;

    const float radius = padRadius (voiceCount);
    const float reach = hitRadius (voiceCount);

    for (int i = 0; i < voiceCount; ++i)
    {
        const auto c = padCentre (i, voiceCount, field);
        // The dice box sticks out of the hit circle and needs its own test: at radius 28 its far
        // corner is about 44.5 px from the centre, while the reach is 36.
        if (c.getDistanceFrom (p) <= reach || diceBoxContains (c, radius, p))
            return i;
    }

    return -1;
}

MorphWeights morphWeights (float signal, float warp) noexcept
{
    MorphWeights w { juce::jlimit (0.0f, 1.0f, signal), juce::jlimit (0.0f, 1.0f, warp), 0.0f };
    const float sum = w.signal + w.warp;

    // 0.9 and 0.6 add up to 1.5 and are scaled to 0.6 and 0.4, with no foley left; 0.3 and 0.2
    // stay as they are and leave 0.5. The division is reached only with a sum above 1, so not with
    // zero.
    if (sum > 1.0f)
    {
        w.signal /= sum;
        w.warp /= sum;
    }
    else
    {
        w.foley = 1.0f - sum;
    }

    return w;
}

const char* coreWord (const MorphWeights& w) noexcept
{
    // The order matters: at 0.5 each, signal and warp both pass 0.48 and signal wins. 0.4, 0.3 and
    // 0.3 pass no threshold and give HYBRID.
    if (w.signal > 0.48f)
        return "SIGNAL";
    if (w.warp > 0.48f)
        return "WARP";
    if (w.foley > 0.52f)
        return "FOLEY";
    return "HYBRID";
}

juce::Colour coreColour (const MorphWeights& w) noexcept
{
    // Ties go to signal, then to warp. There is no mixed colour, so weights that coreWord calls
    // HYBRID still take the colour of the largest.
    if (w.signal >= w.foley && w.signal >= w.warp)
        return juce::Colour (0xff76a6f5);
    if (w.warp >= w.foley)
        return juce::Colour (0xffa799d6);
    return juce::Colour (0xffdcc08e);
}

} // namespace Brasmote::ChamberFieldGeometry
