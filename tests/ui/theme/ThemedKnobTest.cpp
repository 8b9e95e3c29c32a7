#include "../support/GuiTestFixture.h"
#include "../support/Snapshot.h"

#include "ui/theme/ThemedKnob.h"

#include <cmath>

namespace
{

using namespace Brasmote::Theme;
class ThemedKnobTest : public BrasmoteTests::GuiTest
{
};

TEST_F (ThemedKnobTest, KnobPictureSideFollowsDiameterAndScale)
{
    struct Case
    {
        int diameter, scale, side;
    };

    // side = 2 * ceil (0.36 P) + P with P = diameter * scale
    const Case cases[] { { 40, 2, 138 }, { 24, 3, 124 }, { 140, 4, 964 }, { 29, 2, 2 * 21 + 58 } };

    for (const auto& c : cases)
    {
        const auto image = getKnobImage (c.diameter, false, c.scale);
        EXPECT_EQ (image.getWidth(), c.side) << c.diameter << " @" << c.scale;
        EXPECT_EQ (image.getHeight(), c.side) << c.diameter << " @" << c.scale;
        EXPECT_EQ (image.getFormat(), juce::Image::ARGB);

        // A round body on a transparent picture.
        EXPECT_EQ (image.getPixelAt (c.side / 2, c.side / 2).getAlpha(), 255);
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    }
}

TEST_F (ThemedKnobTest, KnobPictureIsCachedPerKeyAndClamped)
{
    // The same picture comes back while it is kept: the same pixels, not a new rendering.
    const auto same = [] (const juce::Image& a, const juce::Image& b)
    { return a.getPixelData() == b.getPixelData(); };

    const auto a = getKnobImage (56, false, 2);
    EXPECT_TRUE (same (a, getKnobImage (56, false, 2)));
    EXPECT_FALSE (same (a, getKnobImage (56, true, 2)));
    EXPECT_FALSE (same (a, getKnobImage (56, false, 3)));
    EXPECT_FALSE (same (a, getKnobImage (57, false, 2)));

    // Out-of-range diameters and scales reuse the pictures at the limits: no new entries.
    EXPECT_TRUE (same (getKnobImage (10, false, 1), getKnobImage (24, false, 2)));
    EXPECT_TRUE (same (getKnobImage (-5, true, -3), getKnobImage (24, true, 2)));
    EXPECT_TRUE (same (getKnobImage (500, false, 9), getKnobImage (140, false, 4)));
    EXPECT_TRUE (same (getKnobImage (std::numeric_limits<int>::max(), false, std::numeric_limits<int>::max()), getKnobImage (140, false, 4)));

    // The hovered picture is lighter.
    const auto idle = getKnobImage (56, false, 2);
    const auto active = getKnobImage (56, true, 2);
    const int c = idle.getWidth() / 2;
    const int capY = c - (int) (0.3 * 112); // on the cap, above the well
    EXPECT_GT (active.getPixelAt (c, capY).getBrightness(), idle.getPixelAt (c, capY).getBrightness());
}

TEST_F (ThemedKnobTest, KnobPictureCacheStaysBoundedAcrossDiametersAndScales)
{
    // Diameters across the whole range at every scale add up to several times the bound (every
    // single diameter would only make the test slow: each picture is rendered with its shadows).
    for (int scale = 1; scale <= 4; ++scale)
        for (const int diameter : { 24, 36, 48, 60, 72, 84, 96, 108, 120, 132, 140 })
        {
            getKnobImage (diameter, scale % 2 == 0, scale);
            ASSERT_LE (getKnobImageCacheBytes(), knobImageCacheLimitBytes) << diameter << " @" << scale;
        }

    // The pictures of a window in use stay kept when others come and go.
    const auto kept = getKnobImage (40, false, 2);
    getKnobImage (140, true, 4);
    EXPECT_EQ (kept.getPixelData(), getKnobImage (40, false, 2).getPixelData());
}

// The knob drawn at 4x so ticks are several pixels wide.
juce::Image renderKnob (float side, float proportion, bool hovered = false, juce::Colour background = juce::Colour (0xff1b1b1e))
{
    const int size = (int) std::ceil (side);
    return BrasmoteTests::renderPainter (
        size, size, [=] (juce::Graphics& g)
        { drawThemedKnob (g, { 0.0f, 0.0f, side, side }, proportion, hovered, false, 1.0f); },
        background,
        4.0f);
}

// Counts the ticks that differ between two pictures along the ring at a radius (in units of S),
// over the knob's travel.
int countChangedTicks (const juce::Image& a, const juce::Image& b, float side, float radiusFactor)
{
    const float scale = (float) a.getWidth() / side;
    const juce::Point<float> c (side / 2.0f * scale, side / 2.0f * scale);
    const float r = radiusFactor * side * scale;

    int runs = 0;
    bool inRun = false;

    for (int step = 0; step <= 2800; ++step)
    {
        const float angle = juce::degreesToRadians (-140.0f + 280.0f * (float) step / 2800.0f);
        const int x = (int) (c.x + r * std::sin (angle)), y = (int) (c.y - r * std::cos (angle));
        const bool changed = BrasmoteTests::channelDistance (a.getPixelAt (x, y), b.getPixelAt (x, y)) > 24;

        if (changed && ! inRun)
            ++runs;
        inRun = changed;
    }

    return runs;
}

TEST_F (ThemedKnobTest, KnobShows17TicksBelow56PixelsAnd21From56)
{
    struct Case
    {
        float side;
        int ticks;
    };

    for (const auto& c : { Case { 40.0f, 17 }, Case { 55.0f, 17 }, Case { 56.0f, 21 }, Case { 80.0f, 21 } })
    {
        const auto none = renderKnob (c.side, 0.0f);
        const auto all = renderKnob (c.side, 1.0f);

        // Every tick crosses the inner part of the ring; only the major ones (every fourth or
        // fifth: five in both layouts) reach the outer part.
        EXPECT_EQ (countChangedTicks (none, all, c.side, 0.42f), c.ticks) << c.side;
        EXPECT_EQ (countChangedTicks (none, all, c.side, 0.458f), 5) << c.side;
    }
}

TEST_F (ThemedKnobTest, NoTickIsLitAtZeroAndTheFirstLightsJustAbove)
{
    const float side = 80.0f;
    const auto zero = renderKnob (side, 0.0f);

    EXPECT_EQ (countChangedTicks (zero, renderKnob (side, 0.003f), side, 0.42f), 0);
    EXPECT_EQ (countChangedTicks (zero, renderKnob (side, 0.0035f), side, 0.42f), 1);
    EXPECT_EQ (countChangedTicks (zero, renderKnob (side, 0.5f), side, 0.42f), 11);

    // The 12 o'clock major tick in its two states, on the top of the ring where the body's
    // shadow is faint.
    auto topTick = [side] (const juce::Image& image)
    { return image.getPixelAt ((int) (side * 2.0f), (int) ((0.5f - 0.44f) * side * 4.0f)); };
    EXPECT_GT (topTick (renderKnob (side, 0.5f)).getPerceivedBrightness(), 0.8f);
    EXPECT_LT (topTick (zero).getPerceivedBrightness(), 0.5f);
    EXPECT_GT (topTick (zero).getPerceivedBrightness(), 0.3f);
}

TEST_F (ThemedKnobTest, SmallKnobKeepsTheSmallestBodyPictureAtItsOwnSize)
{
    // S = 20 asks for a 14 px body; the 24 px picture is drawn unstretched, so the opaque body
    // reaches past the ring's ticks (radius 9.5) to radius 12, with only shadow beyond.
    const auto image = BrasmoteTests::renderPainter (
        40, 40, [] (juce::Graphics& g)
        { drawThemedKnob (g, { 10.0f, 10.0f, 20.0f, 20.0f }, 0.5f, false, false, 1.0f); },
        juce::Colours::transparentBlack,
        4.0f);

    EXPECT_EQ (image.getPixelAt (80 + 4 * 11, 80).getAlpha(), 255);
    EXPECT_LT (image.getPixelAt (80 + 4 * 16, 80).getAlpha(), 250);
}

TEST_F (ThemedKnobTest, KnobPainterSurvivesBadInput)
{
    for (float p : { -1.0f, 2.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
        BrasmoteTests::renderPainter (40, 40, [p] (juce::Graphics& g)
            { drawThemedKnob (g, { 0.0f, 0.0f, 40.0f, 40.0f }, p, true, true, 1.0f); });

    const auto empty = BrasmoteTests::renderPainter (10, 10, [] (juce::Graphics& g)
        { drawThemedKnob (g, { 5.0f, 5.0f, 0.0f, 30.0f }, 0.5f, false, false, 1.0f); });
    EXPECT_EQ (empty.getPixelAt (5, 5).getAlpha(), 0) << "a knob of width 0 draws nothing";

    // Clamped proportions draw like the ends of the travel.
    EXPECT_TRUE (BrasmoteTests::imagesMatchAt (renderKnob (56.0f, 7.0f), renderKnob (56.0f, 1.0f), { { 112, 30 }, { 180, 180 }, { 112, 112 } }, "knob-clamped", 0));
}

} // namespace
