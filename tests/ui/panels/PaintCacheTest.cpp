/*
 * Checks when a PaintCache calls its painter again and when it reuses the picture it holds. Each
 * test draws into a clear image under a scale transform, then counts paints or compares pixels.
 * The first covers reuse and whole rebuilds, the second a repaint limited to a changed area.
 */
#include "ui/panels/PaintCache.h"

#include <gtest/gtest.h>

namespace
{

TEST (PaintCache, PaintsAgainOnlyWhenKeySizeOrScaleChange)
{
    // One cache serves every draw below, so the expected counts build on each other and the order
    // of the calls matters.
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
    // The painter works in the caller's coordinates: its square covers 10 to 13 although the area
    // starts at 5. Shifted by the area's origin it would start at 15 and leave this pixel clear.
    EXPECT_EQ (first.getPixelAt (11, 11), juce::Colours::red) << "drawn where the painter drew";
    EXPECT_EQ (first.getPixelAt (8, 8).getAlpha(), 0);

    drawAt (1.0f, { 5, 5, 40, 40 }, 2);
    EXPECT_EQ (paints, 2);
    drawAt (1.0f, { 5, 5, 41, 40 }, 2);
    EXPECT_EQ (paints, 3);
    const auto sharp = drawAt (2.0f, { 5, 5, 41, 40 }, 2);
    EXPECT_EQ (paints, 4) << "a new display scale paints at its own resolution";
    // At scale 2 the square covers pixels 20 to 27, so 21 is red and 19 untouched; a stretched 1x
    // picture could blur across that edge.
    EXPECT_EQ (sharp.getPixelAt (21, 21), juce::Colours::red);
    EXPECT_EQ (sharp.getPixelAt (19, 19).getAlpha(), 0) << "sharp at twice the size";
}

TEST (PaintCache, APartPaintedAfreshMatchesAWholeRebuild)
{
    // A see-through picture with anti-aliased, overlapping shapes; the key moves one disc. The
    // changed area covers both of its places, and the result must equal a fresh cache's.
    int discX = 12;
    const auto painter = [&discX] (juce::Graphics& g)
    {
        g.setColour (juce::Colours::blue.withAlpha (0.5f));
        g.fillRoundedRectangle (4.5f, 6.3f, 50.0f, 30.0f, 6.0f);
        g.setColour (juce::Colours::orange.withAlpha (0.7f));
        g.fillEllipse ((float) discX + 0.3f, 14.6f, 11.0f, 11.0f);
    };
    const auto keyOf = [] (int value)
    {
        juce::MemoryOutputStream key;
        key.writeInt (value);
        return key.getMemoryBlock();
    };
    const auto drawWith = [&] (Brasmote::PaintCache& cache, float scale, const juce::RectangleList<int>& changed)
    {
        juce::Image image (juce::Image::ARGB, (int) (64 * scale), (int) (64 * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        cache.draw (g, { 2, 2, 60, 50 }, keyOf (discX), painter, {}, changed);
        return image;
    };

    for (const float scale : { 1.0f, 2.0f, 1.5f })
    {
        SCOPED_TRACE (scale);
        Brasmote::PaintCache kept, fresh;
        discX = 12;
        drawWith (kept, scale, {});
        discX = 30;
        // The disc moves from x 12.3-23.3 to 30.3-41.3, inside the area's 10-44. Old
        // half-transparent paint left there would show through the new and make pixels differ.
        const auto updated = drawWith (kept, scale, juce::RectangleList<int> ({ 10, 12, 34, 16 }));
        const auto whole = drawWith (fresh, scale, {});

        // The second draw has a new key, so it must paint at each scale, either in part or whole.
        EXPECT_EQ (kept.getRebuildCount() + kept.getPartialRebuildCount(), 2);
        EXPECT_EQ (kept.getPartialRebuildCount(), scale == 1.5f ? 0 : 1) << "only whole-number scales update in place";
        int differing = 0;
        for (int y = 0; y < whole.getHeight(); ++y)
            for (int x = 0; x < whole.getWidth(); ++x)
                differing += updated.getPixelAt (x, y) != whole.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (differing, 0);
    }
}

} // namespace
