/*
 * Paints the theme's raised cards, recessed wells, logo and grain by stacking fills and strokes
 * from back to front, so the order of the calls decides what stays visible. Card and well outlines
 * go as paths to the shadow functions, while their gradients come from builders that tolerate
 * zero-sized areas. The cards' grain is one tile made on first use and reused afterwards. The
 * short logo call fetches the embedded image and passes it to the longer one, which falls back to
 * text.
 */
#include "DrawingHelpers.h"

#include "Palette.h"
#include "SafeGradient.h"
#include "Shadows.h"
#include "ThemeFont.h"

#if __has_include("BrasmoteResources.h")
    #include "BrasmoteResources.h"
    #define BRASMOTE_HAS_LOGO 1
#else
    #define BRASMOTE_HAS_LOGO 0
#endif

#include <cstdint>

namespace Brasmote::Theme
{

namespace
{
    // Insets can turn a small size negative, so it is clamped: a width of 1.5 less 2 becomes 0
    // instead of -0.5.
    juce::Rectangle<float> rect (float x, float y, float w, float h)
    {
        return { x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h) };
    }
} // namespace

void drawPanelCard (juce::Graphics& g, juce::Rectangle<float> r, float cornerSize, bool active, bool tinted, juce::Colour tint)
{
    juce::Path card;
    card.addRoundedRectangle (r, cornerSize);

    // The shadows go down first so that the card's fill hides the part beneath it and leaves the
    // spill around the edges.
    drawDropShadow (g, card, { { juce::Colour (0x88000000), 10, { 0, 4 } }, { juce::Colour (0x50000000), 2, { 0, 1 } } });

    auto top = active ? bgCardHigh : juce::Colour (0xff1b1b1f);
    auto bottom = active ? bgCardLow : juce::Colour (0xff16161a);

    if (tinted)
    {
        top = top.interpolatedWith (tint, 0.12f);
        bottom = bottom.interpolatedWith (tint, 0.06f);
    }

    g.setGradientFill (safeGradient (top, r.getX(), r.getY(), bottom, r.getX(), r.getBottom()));
    g.fillPath (card);

    {
        juce::Graphics::ScopedSaveState state (g);
        // The tile is anchored at the context's origin rather than at the card, so cards painted
        // in one context share a continuous grain.
        g.setTiledImageFill (noiseTexture(), 0, 0, 0.225f);
        g.fillRoundedRectangle (r, cornerSize);
    }

    g.setColour (juce::Colour (0xcc0a0a0d));
    // A stroke is centred on its line: inset by 0.25 and 0.9 wide, it runs from 0.2 outside the
    // card's edge to 0.7 inside.
    g.drawRoundedRectangle (rect (r.getX() + 0.25f, r.getY() + 0.25f, r.getWidth() - 0.5f, r.getHeight() - 0.5f), cornerSize, 0.9f);

    juce::Colour rimTop, rimBottom;

    if (tinted)
    {
        rimTop = tint.withAlpha (0.42f);
        rimBottom = tint.withAlpha (0.12f);
    }
    else
    {
        rimTop = juce::Colour (active ? 0x26ffffffu : 0x12ffffffu);
        rimBottom = juce::Colour (0x08ffffffu);
    }

    g.setGradientFill (safeVerticalGradient (rimTop, r.getY(), rimBottom, r.getBottom(), r.getCentreX()));
    g.drawRoundedRectangle (rect (r.getX() + 1.0f, r.getY() + 1.0f, r.getWidth() - 2.0f, r.getHeight() - 2.0f),
        juce::jmax (cornerSize - 0.8f, 2.0f),
        0.9f);
}

void drawInsetPanel (juce::Graphics& g, juce::Rectangle<float> r, float cornerSize, bool accented, juce::Colour highlight)
{
    juce::Path well;
    well.addRoundedRectangle (r, cornerSize);

    g.setColour (juce::Colour (0x16ffffff));
    // The fill that follows covers this line except where the 0.7 shift carries it below the
    // well's lower edge.
    g.drawRoundedRectangle (r.translated (0.0f, 0.7f), cornerSize, 0.8f);

    g.setGradientFill (safeGradient (bgInset, r.getX(), r.getY(), juce::Colour (0xff111116), r.getX(), r.getBottom()));
    g.fillPath (well);

    // Both comparisons are strict, so a well of exactly 26 by 16 gets no inner shadow.
    if (r.getWidth() > 26.0f && r.getHeight() > 16.0f)
        drawInnerShadow (g, well, { juce::Colour (0xc8000000), 6, { 0, 2 } });

    g.setColour (accented ? highlight.withAlpha (0.42f) : juce::Colour (0xff282930));
    g.drawRoundedRectangle (rect (r.getX() + 0.5f, r.getY() + 0.5f, r.getWidth() - 1.0f, r.getHeight() - 1.0f), cornerSize, 0.85f);
}

juce::Image logoImage()
{
#if BRASMOTE_HAS_LOGO
    // The image cache returns the already decoded logo while it still holds it, which keeps
    // repeated paints cheap.
    return juce::ImageCache::getFromMemory (BrasmoteResources::brasmote_logo_png, BrasmoteResources::brasmote_logo_pngSize);
#else
    return {};
#endif
}

void drawLogo (juce::Graphics& g, float left, float centreY, float size)
{
    drawLogo (g, left, centreY, size, logoImage());
}

void drawLogo (juce::Graphics& g, float left, float centreY, float size, const juce::Image& logo)
{
    if (logo.isValid())
    {
        // The lockup's content is 145 of its 161 pixels high, with an 8 pixel left margin.
        const float k = size / 145.0f;
        // Restores the caller's opacity and resampling quality on return.
        juce::Graphics::ScopedSaveState state (g);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.setOpacity (0.95f);
        g.drawImage (logo, { left - 8.0f * k, centreY - 161.0f * k / 2.0f, 500.0f * k, 161.0f * k }, juce::RectanglePlacement::stretchToFit);
        return;
    }

    g.setColour (textPrimary);
    g.setFont (themeFont (12.5f, true));
    g.drawText ("BRAS MOTE", juce::Rectangle<int> ((int) left, (int) (centreY - 10.0f), 104, 20), juce::Justification::centredLeft, false);
}

const juce::Image& noiseTexture()
{
    static const juce::Image texture = []
    {
        juce::Image image (juce::Image::ARGB, 128, 128, true);
        // The fixed seed gives the same grain on each run. It must not be zero, because the shifts
        // and xors below would then yield zero forever.
        std::uint32_t v = 0x6C8E9CF5u;

        auto next = [&v]
        {
            v ^= v << 13;
            v ^= v >> 17;
            v ^= v << 5;
            return v;
        };

        for (int y = 0; y < 128; ++y)
        {
            for (int x = 0; x < 128; ++x)
            {
                const auto c = next();
                const auto b = next();
                // Adding two draws makes values near 0 the most frequent and keeps n within
                // -0.5..0.5. At 0.5 the white alpha is (int) 1.5 = 1; at -0.5 the black alpha is
                // 2.
                const double n = ((double) (b & 0xffffu) / 65535.0 + (double) (c & 0xffffu) / 65535.0 - 1.0) * 0.5;

                // The alpha byte itself is 0..2 out of 255: a very faint grain, tiled at ~0.2.
                if (n >= 0.0)
                    image.setPixelAt (x, y, juce::Colour ((juce::uint8) 255, 255, 255, (juce::uint8) (int) (3.0 * n)));
                else
                    image.setPixelAt (x, y, juce::Colour ((juce::uint8) 0, 0, 0, (juce::uint8) (int) (-4.0 * n)));
            }
        }

        return image;
    }();

    return texture;
}

} // namespace Brasmote::Theme
