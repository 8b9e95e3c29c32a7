/*
 * Draws through one PaintCache several times and counts how often the painter callback runs, which
 * tells a reused picture from a fresh paint. The draws build on each other: after the repeat, each
 * changes just the key, the area's width or the display scale against the draw before it, so their
 * order matters. Pixels read from the returned images confirm position and resolution.
 */
#include "ui/panels/PaintCache.h"

#include <gtest/gtest.h>

namespace
{

TEST (PaintCache, PaintsAgainOnlyWhenKeySizeOrScaleChange)
{
    Brasmote::PaintCache cache;
    int paints = 0;
    const auto painter = [&paints] (juce::Graphics& g)
    {
        ++paints;
        g.setColour (juce::Colours::red);
        g.fillRect (10, 10, 4, 4);
    };
    const auto keyOf = [] (int value)
    {
        juce::MemoryOutputStream key;
        key.writeInt (value);
        return key.getMemoryBlock();
    };

    auto drawAt = [&] (float scale, juce::Rectangle<int> area, int key)
    {
        juce::Image image (juce::Image::ARGB, (int) (64 * scale), (int) (64 * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        cache.draw (g, area, keyOf (key), painter);
        return image;
    };

    const auto first = drawAt (1.0f, { 5, 5, 40, 40 }, 1);
    drawAt (1.0f, { 5, 5, 40, 40 }, 1);
    EXPECT_EQ (paints, 1);
    EXPECT_EQ (first.getPixelAt (11, 11), juce::Colours::red) << "drawn where the painter drew";
    EXPECT_EQ (first.getPixelAt (8, 8).getAlpha(), 0);

    drawAt (1.0f, { 5, 5, 40, 40 }, 2);
    EXPECT_EQ (paints, 2);
    drawAt (1.0f, { 5, 5, 41, 40 }, 2);
    EXPECT_EQ (paints, 3);
    const auto sharp = drawAt (2.0f, { 5, 5, 41, 40 }, 2);
    EXPECT_EQ (paints, 4) << "a new display scale paints at its own resolution";
    // The square starts at 10, so at scale 2 it covers pixels 20 to 27: 21 is red and 19 still
    // empty.
    EXPECT_EQ (sharp.getPixelAt (21, 21), juce::Colours::red);
    EXPECT_EQ (sharp.getPixelAt (19, 19).getAlpha(), 0) << "sharp at twice the size";
}

} // namespace
