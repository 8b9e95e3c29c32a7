/*
 * Checks the theme's small drawing functions: noise tile, glyphs, icon button, panels and logo.
 * The tests paint into off-screen pictures and then either read chosen pixels or compare two
 * pictures at a list of points. Where an effect is thinner than a pixel step, the picture is
 * rendered at 4 or 8 times its size, and pixel coordinates are then the logical ones times that
 * scale. Colour checks use margins that tolerate gradients and rounding, while pictures that
 * should come from the same drawing path are compared with tolerance 0.
 */
#include "../support/GuiTestFixture.h"
#include "../support/Snapshot.h"

#include "ui/theme/DrawingHelpers.h"
#include "ui/theme/Glyphs.h"
#include "ui/theme/HardwareIconButton.h"
#include "ui/theme/Palette.h"
#include "ui/theme/ThemedBody.h"

namespace
{

using namespace Brasmote::Theme;
// An empty fixture that puts these tests on the shared GUI set-up under a suite name of their own.
class DrawingHelpersTest : public BrasmoteTests::GuiTest
{
};

// Comparing addresses shows that both calls return the same image object, not merely equal pixels.
// The grain itself is checked by statistics instead of by pixel positions.
TEST_F (DrawingHelpersTest, NoiseTextureIsOneFaintSharedTile)
{
    const auto& texture = noiseTexture();
    EXPECT_EQ (&texture, &noiseTexture());
    EXPECT_EQ (texture.getWidth(), 128);
    EXPECT_EQ (texture.getHeight(), 128);
    EXPECT_EQ (texture.getFormat(), juce::Image::ARGB);

    // One counter for each possible alpha byte, so a stray value is counted in its own slot and
    // shows up as a shortfall in the sum of slots 0 to 2.
    int histogram[256] {};
    int white = 0, black = 0;

    for (int y = 0; y < 128; ++y)
    {
        for (int x = 0; x < 128; ++x)
        {
            const auto c = texture.getPixelAt (x, y);
            ++histogram[c.getAlpha()];

            // Fully transparent pixels carry no usable colour and are skipped. ARGB images store
            // premultiplied colour, and getPixelAt undoes that, so a white grain with alpha 1
            // still reads as red 255.
            if (c.getAlpha() > 0)
                (c.getRed() == 255 ? white : black) += 1;
        }
    }

    // The alpha byte itself is 0..2 (not a fraction scaled to 255). Grains are white for
    // n >= 1/3 (about 5.6 % of pixels) and black for n <= -1/4 (12.5 %).
    EXPECT_EQ (histogram[0] + histogram[1] + histogram[2], 128 * 128);
    // The tile has 16384 pixels, so about 911 white and 2048 black grains are expected, and the
    // remaining 13400 or so are transparent. The tolerances of 200 and 300 allow for the scatter
    // of a random pattern.
    EXPECT_NEAR (white, 0.0556 * 128 * 128, 200);
    EXPECT_NEAR (black, 0.125 * 128 * 128, 300);
}

TEST_F (DrawingHelpersTest, IconButtonDefaultsAndBodyOnlyIcon)
{
    HardwareIconButton button ("Lock voice", HardwareIconButton::padlock);
    EXPECT_EQ (button.getName(), "Lock voice");
    // Pins the number behind the padlock constant, since icon is also set from plain numbers such
    // as the 6 below.
    EXPECT_EQ (button.icon, 5);
    EXPECT_EQ (button.iconColour.getARGB(), 0xff4d82e0u);
    EXPECT_EQ (button.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    // A click does not flip the toggle state by itself, so the code that owns the button has to
    // set it.
    EXPECT_FALSE (button.getClickingTogglesState());
    button.setTooltip ("Lock");
    EXPECT_EQ (button.getTooltip(), "Lock");

    // Icon 6 draws exactly the themed body, in every state.
    HardwareIconButton blank ("blank", 6);
    blank.setSize (28, 28);

    // Goes through the four combinations of on and hovered, as the body's look depends on both.
    for (bool on : { false, true })
    {
        for (bool highlighted : { false, true })
        {
            blank.setToggleState (on, juce::dontSendNotification);
            const auto drawn = BrasmoteTests::renderPainter (28, 28, [&] (juce::Graphics& g)
                { blank.paintButton (g, highlighted, false); });
            // The reference body is inset by 1 px on each side of the 28 px button, which leaves
            // 26 x 26. Its on-colour is the button's default icon colour.
            const auto body = BrasmoteTests::renderPainter (28, 28, [&] (juce::Graphics& g)
                { drawThemedBody (g, { 1.0f, 1.0f, 26.0f, 26.0f }, on, highlighted, accentBlueDeep, 6.0f, true); });

            // Samples a grid with a step of 3, from 0 to 27 both ways: 100 points that cover rim,
            // corners and centre.
            std::vector<juce::Point<int>> points;
            for (int y = 0; y < 28; y += 3)
                for (int x = 0; x < 28; x += 3)
                    points.push_back ({ x, y });

            EXPECT_TRUE (BrasmoteTests::imagesMatchAt (drawn, body, points, "icon6", 0)) << on << highlighted;
        }
    }

    // A real glyph does draw over the body.
    HardwareIconButton plus ("plus", HardwareIconButton::plus);
    plus.setSize (28, 28);
    const auto withGlyph = BrasmoteTests::renderPainter (28, 28, [&] (juce::Graphics& g)
        { plus.paintButton (g, false, false); });
    // The loop above ended with blank switched on, so it is switched off again here; otherwise the
    // two pictures would differ by their bodies and not just by the glyph.
    const auto bodyOnly = BrasmoteTests::renderPainter (28, 28, [&] (juce::Graphics& g)
        { blank.setToggleState (false, juce::dontSendNotification); blank.paintButton (g, false, false); });
    // The bars of the plus cross at the button's centre, (14, 14).
    EXPECT_GT (BrasmoteTests::channelDistance (withGlyph.getPixelAt (14, 14), bodyOnly.getPixelAt (14, 14)), 40);
}

// The icon colour serves as the on-colour of the body, so a lock button turns gold without a
// colour id being set.
TEST_F (DrawingHelpersTest, LockButtonBodyUsesItsIconColour)
{
    HardwareIconButton lock ("lock", HardwareIconButton::padlock);
    lock.setSize (28, 28);
    lock.setToggleState (true, juce::dontSendNotification);
    lock.iconColour = accent;
    const auto image = BrasmoteTests::renderPainter (28, 28, [&] (juce::Graphics& g)
        { lock.paintButton (g, false, false); });
    // A point near the left edge, inside the body that starts at x = 1 but clear of the padlock in
    // the middle.
    const auto body = image.getPixelAt (4, 14);
    EXPECT_GT ((int) body.getRed(), (int) body.getBlue() + 40) << body.toDisplayString (true);
}

// Drawing code that follows a glyph may rely on the glyph's colour still being current. A glyph
// that restored the previous graphics state on return would break this.
TEST_F (DrawingHelpersTest, GlyphsLeaveTheirColourSet)
{
    const auto colour = juce::Colour (0xff20c040);
    const juce::Rectangle<float> area (0.0f, 0.0f, 20.0f, 20.0f);

    // The glyph functions take different arguments, so each is wrapped in a lambda with the same
    // signature.
    const std::pair<const char*, std::function<void (juce::Graphics&)>> glyphs[] {
        { "dice", [&] (juce::Graphics& g)
            { drawDiceGlyph (g, area, colour); } },
        { "gear", [&] (juce::Graphics& g)
            { drawGearGlyph (g, area, colour); } },
        { "heart", [&] (juce::Graphics& g)
            { drawHeartGlyph (g, area, colour, false); } },
        { "lock", [&] (juce::Graphics& g)
            { drawLockGlyph (g, area, colour, false); } },
        { "lfo", [&] (juce::Graphics& g)
            { drawLfoShapeGlyph (g, area, 3, colour, 1.2f); } },
    };

    for (const auto& [name, glyph] : glyphs)
    {
        const auto image = BrasmoteTests::renderPainter (40, 40, [&] (juce::Graphics& g)
            {
            // Red is the colour to be replaced: if a glyph put the old colour back, the rectangle
            // would come out red. The rectangle starts at (30, 30), outside the 20 x 20 glyph
            // area, so the glyph itself cannot colour the pixel that is read.
            g.setColour (juce::Colours::red);
            glyph (g);
            // no colour set: the glyph's is still current
            g.fillRect (30, 30, 10, 10); });
        EXPECT_EQ (image.getPixelAt (35, 35).getARGB(), colour.getARGB()) << name;
    }
}

TEST_F (DrawingHelpersTest, GlyphsTakeEmptyAreasAndAnyShape)
{
    // Areas of width or height 0 draw degenerate shapes, never fail; dice pips keep radius 1.
    const auto dice = BrasmoteTests::renderPainter (20, 20, [] (juce::Graphics& g)
        { drawDiceGlyph (g, { 10.0f, 10.0f, 0.0f, 0.0f }, juce::Colours::white); });
    // With an area of size 0 the pips collapse onto one point, and the minimum radius of 1 is what
    // still leaves something visible there.
    EXPECT_GT (dice.getPixelAt (10, 10).getAlpha(), 0) << "a 2 px pip at the centre";

    BrasmoteTests::renderPainter (20, 20, [] (juce::Graphics& g)
        {
        // One area has no width and the other no height, so a division by either side is exercised
        // separately. The picture is thrown away; the test is that the calls return.
        for (auto area : { juce::Rectangle<float> (5.0f, 5.0f, 0.0f, 10.0f), juce::Rectangle<float> (5.0f, 5.0f, 10.0f, 0.0f) })
        {
            drawGearGlyph (g, area, juce::Colours::white);
            drawHeartGlyph (g, area, juce::Colours::white, true);
            drawLockGlyph (g, area, juce::Colours::white, true);
            drawPanelCard (g, area, 6.0f, true, true, accent);
            drawInsetPanel (g, area, 6.0f, true, accent);
            drawThemedBody (g, area, true, true, accentBlueDeep, 6.5f, false);
            // Includes numbers below and above the known shapes 0 to 4.
            for (int shape : { -1, 0, 1, 2, 3, 4, 99 })
                drawLfoShapeGlyph (g, area, shape, juce::Colours::white, 1.0f);
        } });

    // Unknown LFO shapes draw the smoothed random curve.
    auto shape = [] (int s)
    {
        return BrasmoteTests::renderPainter (30, 20, [s] (juce::Graphics& g)
            { drawLfoShapeGlyph (g, { 2.0f, 2.0f, 26.0f, 16.0f }, s, juce::Colours::white, 1.2f); });
    };
    std::vector<juce::Point<int>> points;
    // Compares each of the 600 pixels with tolerance 0, because shape 99 has to take the same path
    // as shape 4, random curve included.
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 20; ++y)
            points.push_back ({ x, y });
    EXPECT_TRUE (BrasmoteTests::imagesMatchAt (shape (99), shape (4), points, "lfo-shape-99", 0));
}

TEST_F (DrawingHelpersTest, InsetPanelHasAnInnerShadowOnlyWhenWiderThan26)
{
    // Just inside the top edge: the plain gradient without the shadow, darker with it.
    auto topInside = [] (float width)
    {
        const auto image = BrasmoteTests::renderPainter (
            60, 40, [width] (juce::Graphics& g)
            { drawInsetPanel (g, { 5.0f, 5.0f, width, 30.0f }, 4.0f, false, {}); },
            juce::Colours::black,
            4.0f);
        return image.getPixelAt (4 * (5 + (int) width / 2), 26); // y 6.5: below the top highlight
    };

    const auto plain = topInside (26.0f);
    const auto shadowed = topInside (40.0f);
    // At 1.5 of 30 px the gradient has moved 5 % of the way, so the expected colour is almost
    // bgInset itself.
    EXPECT_LE (BrasmoteTests::channelDistance (plain, bgInset.interpolatedWith (juce::Colour (0xff111116), 1.5f / 30.0f)), 3) << plain.toDisplayString (true);
    // The unshadowed blue is about 13, so the shadowed one has to fall below about 9.
    EXPECT_LT ((int) shadowed.getBlue(), (int) plain.getBlue() - 4) << shadowed.toDisplayString (true) << " / " << plain.toDisplayString (true);
}

TEST_F (DrawingHelpersTest, PanelCardLightRimKeepsRadiusTwo)
{
    // Drawn at 8x: with a sharp card corner the light rim still turns with radius 2, leaving the
    // corner point (1.2, 1.2) inside the card unlit while the straight rim is lit.
    auto render = [] (float corner)
    {
        return BrasmoteTests::renderPainter (
            40, 30, [corner] (juce::Graphics& g)
            { drawPanelCard (g, { 0.0f, 0.0f, 40.0f, 30.0f }, corner, true, false, {}); },
            juce::Colours::black,
            8.0f);
    };

    const auto sharp = render (0.0f);
    // (int) (1.2 * 8) is 9, so this reads pixel (9, 9); the edge pixel below lies at (160, 8), the
    // logical point (20, 1).
    const auto corner = sharp.getPixelAt ((int) (1.2f * 8), (int) (1.2f * 8));
    const auto edge = sharp.getPixelAt (20 * 8, 8);
    EXPECT_GT ((int) edge.getGreen(), (int) corner.getGreen() + 10) << edge.toDisplayString (true) << " / " << corner.toDisplayString (true);

    // The same as a card asking for radius 2 itself, at that corner.
    EXPECT_TRUE (BrasmoteTests::imagesMatchAt (render (1.5f), render (2.0f), { { 10, 10 }, { 12, 8 }, { 8, 12 } }, "card-rim", 3));
}

TEST_F (DrawingHelpersTest, LogoDrawsTheEmbeddedPictureOrItsFallbackText)
{
    const auto logo = logoImage();
    // ASSERT stops the test here, as the size checks and the last drawing make no sense without a
    // picture.
    ASSERT_TRUE (logo.isValid());
    EXPECT_EQ (logo.getWidth(), 500);
    EXPECT_EQ (logo.getHeight(), 161);

    // Counts clearly light pixels. getRight and getBottom are exclusive, so neighbouring areas do
    // not count a pixel twice.
    auto brightPixels = [] (const juce::Image& image, juce::Rectangle<int> area)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getPerceivedBrightness() > 0.6f)
                    ++n;
        return n;
    };

    // Without a picture: "BRAS MOTE" in light text, left-aligned in (left, centreY - 10, 104, 20).
    const auto fallback = BrasmoteTests::renderPainter (
        200, 60, [] (juce::Graphics& g)
        { drawLogo (g, 20.7f, 30.9f, 40.0f, juce::Image()); },
        juce::Colours::black);
    // The position is fractional; the area counted uses its whole parts, x = 20 and y = 30 - 10 =
    // 20.
    EXPECT_GT (brightPixels (fallback, { 20, 20, 104, 20 }), 40);
    // Nothing may be bright above, below or left of the text. The areas stop a pixel short of it
    // to allow for soft glyph edges.
    EXPECT_EQ (brightPixels (fallback, { 0, 0, 200, 19 }) + brightPixels (fallback, { 0, 41, 200, 19 }) + brightPixels (fallback, { 0, 0, 19, 60 }), 0);

    // With it: the picture scaled so its 145 px content is 'size' high, 8 px margin scaled too.
    const auto drawn = BrasmoteTests::renderPainter (
        200, 60, [&] (juce::Graphics& g)
        { drawLogo (g, 10.0f, 30.0f, 29.0f, logo); },
        juce::Colours::black);
    // The scale is 29 / 145 = 0.2, so the 500 x 161 picture becomes 100 x 32.2. Its 8 px margin
    // shrinks to 1.6, which puts the left edge at 10 - 1.6 = 8.4 and the top at 30 - 16.1 = 13.9.
    EXPECT_GT (brightPixels (drawn, { 8, 13, 100, 34 }), 40);
    EXPECT_EQ (brightPixels (drawn, { 0, 0, 200, 12 }) + brightPixels (drawn, { 110, 0, 90, 60 }), 0);
}

} // namespace
