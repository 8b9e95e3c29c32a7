/*
 * Paints a rounded control body from back to front: rim, gradient fill, then outline. It keeps no
 * state, and the rim reaches one pixel beyond the given rectangle, so the caller has to leave that
 * margin free.
 */
#include "ThemedBody.h"

#include "SafeGradient.h"

namespace Brasmote::Theme
{

void drawThemedBody (juce::Graphics& g,
    juce::Rectangle<float> r,
    bool on,
    bool highlighted,
    juce::Colour onColour,
    float cornerSize,
    bool enabled)
{
    const float a = enabled ? 1.0f : 0.42f;
    auto dim = [a] (juce::Colour c)
    { return c.withMultipliedAlpha (a); };

    // The corner radius grows with the rectangle, so the rim keeps an even width round the
    // corners.
    g.setColour (dim (juce::Colour (0xd809090c)));
    g.fillRoundedRectangle (r.expanded (1.0f), cornerSize + 1.0f);

    const bool lit = highlighted && enabled;
    auto top = lit ? juce::Colour (0xff292a31) : juce::Colour (0xff212227);
    auto bottom = lit ? juce::Colour (0xff1d1e23) : juce::Colour (0xff17181c);

    if (on)
    {
        top = top.interpolatedWith (onColour, highlighted ? 0.56f : 0.46f);
        bottom = bottom.interpolatedWith (onColour, highlighted ? 0.38f : 0.30f);
    }

    g.setGradientFill (safeVerticalGradient (dim (top), r.getY(), dim (bottom), r.getBottom(), r.getX()));
    g.fillRoundedRectangle (r, cornerSize);

    juce::Colour edgeTop, edgeBottom;

    if (on)
    {
        edgeTop = onColour.brighter (0.35f).withAlpha (highlighted ? 0.88f : 0.72f);
        edgeBottom = onColour.withAlpha (0.28f);
    }
    else
    {
        edgeTop = juce::Colour (lit ? 0x30ffffffu : 0x18ffffffu);
        edgeBottom = juce::Colour (0x06ffffffu);
    }

    g.setGradientFill (safeVerticalGradient (dim (edgeTop), r.getY(), dim (edgeBottom), r.getBottom(), r.getCentreX()));

    // Inset by half a pixel so the outline stays about within the body; sides shorter than 1
    // become 0 rather than negative.
    const juce::Rectangle<float> edge (r.getX() + 0.5f, r.getY() + 0.5f, juce::jmax (0.0f, r.getWidth() - 1.0f), juce::jmax (0.0f, r.getHeight() - 1.0f));
    g.drawRoundedRectangle (edge, cornerSize, on ? 1.05f : 0.85f);
}

} // namespace Brasmote::Theme
