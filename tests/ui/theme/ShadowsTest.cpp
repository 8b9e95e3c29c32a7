/*
 * Checks shadow drawing and the cache that keeps rendered shadow masks. The cache tests draw
 * shapes in a chosen order and watch the render count, which rises on a miss and stays put on a
 * hit, so the order of the calls matters. The other tests read pixels, comparing cached shadows
 * with freshly rendered ones and checking where a shadow falls.
 */
#include "../support/GuiTestFixture.h"
#include "../support/Snapshot.h"

#include "ui/theme/Shadows.h"

namespace
{

using namespace Brasmote::Theme;
// Uses the shared GUI set-up unchanged, under its own suite name.
class ShadowsTest : public BrasmoteTests::GuiTest
{
};

// Builds a new path on each call, so a cache hit in these tests proves that shapes are matched by
// geometry and not by path object.
juce::Path roundedRect (float x, float y, float w, float h, float corner)
{
    juce::Path p;
    p.addRoundedRectangle (x, y, w, h, corner);
    return p;
}

TEST_F (ShadowsTest, ShadowsRenderOncePerKey)
{
    ShadowCache cache;
    juce::Image image (juce::Image::ARGB, 200, 200, true);
    juce::Graphics g (image);

    const Shadow dark { juce::Colour (0x88000000), 10, { 0, 4 } };
    cache.drawDropShadow (g, roundedRect (20, 20, 100, 60, 8), dark);
    cache.drawDropShadow (g, roundedRect (20, 20, 100, 60, 8), dark);
    EXPECT_EQ (cache.getRenderCount(), 1);

    // The same shape elsewhere on whole pixels, or in another colour, reuses the mask.
    cache.drawDropShadow (g, roundedRect (50, 70, 100, 60, 8), dark);
    // The mask holds no colour; the colour is applied when it is drawn.
    cache.drawDropShadow (g, roundedRect (20, 20, 100, 60, 8), { juce::Colour (0x50ff0000), 10, { 0, 4 } });
    EXPECT_EQ (cache.getRenderCount(), 1);

    // Another size, corner, sub-pixel position, radius, offset or kind is another key.
    cache.drawDropShadow (g, roundedRect (20, 20, 101, 60, 8), dark);
    cache.drawDropShadow (g, roundedRect (20, 20, 100, 60, 9), dark);
    // At 20.5 the edges cover half pixels, so the mask for whole-pixel positions would not fit.
    cache.drawDropShadow (g, roundedRect (20.5f, 20, 100, 60, 8), dark);
    cache.drawDropShadow (g, roundedRect (20, 20, 100, 60, 8), { dark.colour, 2, { 0, 4 } });
    cache.drawDropShadow (g, roundedRect (20, 20, 100, 60, 8), { dark.colour, 10, { 0, 1 } });
    cache.drawInnerShadow (g, roundedRect (20, 20, 100, 60, 8), dark);
    // One earlier render plus six new keys, each differing from the first call in one respect,
    // makes 7.
    EXPECT_EQ (cache.getRenderCount(), 7);
    cache.drawInnerShadow (g, roundedRect (20, 20, 100, 60, 8), dark);
    EXPECT_EQ (cache.getRenderCount(), 7);
    // The size equals the render count, so the default limits have dropped nothing.
    EXPECT_EQ (cache.size(), 7u);
}

// With a limit of 2, the reuse of the 20 px shape decides which entry goes: in order of insertion
// alone it would be dropped first, and the check after its next use would fail.
TEST_F (ShadowsTest, ShadowCacheDropsTheLeastRecentlyUsedBeyondItsLimit)
{
    ShadowCache cache (2);
    juce::Image image (juce::Image::ARGB, 100, 100, true);
    juce::Graphics g (image);
    const Shadow s { juce::Colours::black, 3, {} };

    cache.drawDropShadow (g, roundedRect (10, 10, 20, 20, 2), s);
    cache.drawDropShadow (g, roundedRect (10, 10, 21, 20, 2), s);
    cache.drawDropShadow (g, roundedRect (10, 10, 20, 20, 2), s); // used again: now the newest
    cache.drawDropShadow (g, roundedRect (10, 10, 22, 20, 2), s); // drops the 21 px one
    EXPECT_EQ (cache.size(), 2u);
    EXPECT_EQ (cache.getRenderCount(), 3);
    cache.drawDropShadow (g, roundedRect (10, 10, 20, 20, 2), s);
    EXPECT_EQ (cache.getRenderCount(), 3);
    // The 21 px shape was dropped, so it renders again and the count goes from 3 to 4.
    cache.drawDropShadow (g, roundedRect (10, 10, 21, 20, 2), s);
    EXPECT_EQ (cache.getRenderCount(), 4);

    // The pixel budget bounds it as well: 20 x 20 masks with radius 3 take 28 x 28 bytes.
    ShadowCache small (100, 3 * 28 * 28 + 10);
    // Six corner radii from 2 to 7 make six keys. A mask takes 784 bytes and the budget is 2362,
    // so three fit and a fourth would not; the entry limit of 100 plays no part.
    for (int i = 0; i < 6; ++i)
        small.drawDropShadow (g, roundedRect (10, 10, 20, 20, 2.0f + (float) i), s);
    EXPECT_EQ (small.size(), 3u);
    EXPECT_LE (small.bytes(), (size_t) (3 * 28 * 28 + 10));
    // Corner 7 was drawn last in the loop, so this has to be a hit and the count stays at 6.
    small.drawDropShadow (g, roundedRect (10, 10, 20, 20, 7), s);
    EXPECT_EQ (small.getRenderCount(), 6) << "the newest are kept";
}

TEST_F (ShadowsTest, CachedShadowsLookLikeFreshOnes)
{
    const Shadow drop { juce::Colour (0xd0000000), 8, { 0, 4 } };
    const Shadow inner { juce::Colour (0xc8000000), 6, { 0, 2 } };
    // The fractional x of 30.3 makes the cached mask prove itself off the pixel grid too.
    const auto path = roundedRect (30.3f, 20.0f, 80.0f, 50.0f, 10.0f);

    const auto fresh = BrasmoteTests::renderPainter (140, 100, [&] (juce::Graphics& g)
        {
        renderDropShadow (g, path, drop);
        renderInnerShadow (g, path, inner); });

    ShadowCache cache;
    const auto cached = BrasmoteTests::renderPainter (140, 100, [&] (juce::Graphics& g)
        {
        cache.drawDropShadow (g, path, drop);
        cache.drawInnerShadow (g, path, inner); });

    std::vector<juce::Point<int>> points;
    for (int y = 0; y < 100; y += 2)
        for (int x = 0; x < 140; x += 2)
            points.push_back ({ x, y });
    // A difference of 1 per channel is allowed, since tinting a stored mask can round differently
    // from drawing directly.
    EXPECT_TRUE (BrasmoteTests::imagesMatchAt (cached, fresh, points, "shadow-cached", 1));
}

TEST_F (ShadowsTest, DropShadowFallsBelowAndInnerShadowStaysInside)
{
    // The path covers x 40 to 100 and y 40 to 80; the points below are chosen from these edges.
    const auto path = roundedRect (40, 40, 60, 40, 6);

    const auto drop = BrasmoteTests::renderPainter (140, 120, [&] (juce::Graphics& g)
        { renderDropShadow (g, path, { juce::Colours::black, 6, { 0, 6 } }); });
    // Offset by 6, the shadow's shape spans y 46 to 86, so y = 84 lies inside it while y = 36 is
    // 10 px above it.
    EXPECT_GT (drop.getPixelAt (70, 84).getAlpha(), drop.getPixelAt (70, 36).getAlpha() + 60) << "offset downwards";
    EXPECT_EQ (drop.getPixelAt (70, 60).getAlpha(), 255);
    EXPECT_EQ (drop.getPixelAt (5, 5).getAlpha(), 0);

    const auto inner = BrasmoteTests::renderPainter (140, 120, [&] (juce::Graphics& g)
        { renderInnerShadow (g, path, { juce::Colours::black, 6, { 0, 3 } }); });
    EXPECT_EQ (inner.getPixelAt (70, 38).getAlpha(), 0) << "nothing outside the path";
    EXPECT_GT (inner.getPixelAt (70, 41).getAlpha(), 100) << "dark under the top edge";
    EXPECT_LT (inner.getPixelAt (70, 60).getAlpha(), 10) << "clear in the middle";
    // Both points lie just inside the path, near its top and bottom edges; the downward offset
    // thickens the shadow at the top and thins it at the bottom.
    EXPECT_GT (inner.getPixelAt (70, 41).getAlpha(), inner.getPixelAt (70, 78).getAlpha()) << "offset downwards";

    // Radius 0 is a hard shadow rather than a failure.
    const auto hard = BrasmoteTests::renderPainter (140, 120, [&] (juce::Graphics& g)
        { renderDropShadow (g, path, { juce::Colours::black, 0, { 3, 0 } }); });
    // Shifted by 3, the shadow spans x 43 to 103. The pixel at 101 is outside the path yet fully
    // dark, as there is no blur to soften it.
    EXPECT_EQ (hard.getPixelAt (101, 60).getAlpha(), 255);
    EXPECT_EQ (hard.getPixelAt (38, 60).getAlpha(), 0);
}

} // namespace
