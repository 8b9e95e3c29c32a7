/*
 * Paints a button as a themed body with a glyph on top, picked by the icon number. Toggle, press
 * and hover states are read at each paint and steer both the body and the glyph's colour. Sizes
 * derive from the current bounds, so the glyph follows a resize. Dice, gear and padlock come from
 * the shared glyph functions, and the other shapes are built here.
 */
#include "HardwareIconButton.h"

#include "Glyphs.h"
#include "Palette.h"
#include "ThemedBody.h"

namespace Brasmote::Theme
{

HardwareIconButton::HardwareIconButton (const juce::String& name, int iconToUse)
    : juce::Button (name), icon (iconToUse), iconColour (accentBlueDeep)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

HardwareIconButton::~HardwareIconButton() = default;

void HardwareIconButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto r = getLocalBounds().toFloat().reduced (1.0f);
    // A press counts as on, so even a button that does not toggle lights up while held.
    const bool on = getToggleState() || down;

    drawThemedBody (g, r, on, highlighted, iconColour, 6.0f, isEnabled());

    const auto q = (on || highlighted) ? textPrimary : textMuted;
    // A 28 pixel square button leaves 26 for the body and 18 for the glyph, which makes k about
    // 6.1.
    const auto A = r.reduced (4.0f);
    const float ax = A.getCentreX(), ay = A.getCentreY();
    const float m = juce::jmin (A.getWidth(), A.getHeight());
    const float k = 0.34f * m;
    const juce::PathStrokeType stroke (1.45f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    switch (icon)
    {
        case dice:
            drawDiceGlyph (g, A, q);
            break;

        case power:
        {
            juce::Path arc;
            // The angles start at the top, so skipping 0.55 on either side leaves a gap of 1.1
            // radians, about 63 degrees, for the stem.
            arc.addCentredArc (ax, ay, k, k, 0.0f, 0.55f, juce::MathConstants<float>::twoPi - 0.55f, true);
            juce::Path stem;
            stem.startNewSubPath (ax, ay - 1.15f * k);
            stem.lineTo (ax, ay - 0.15f * k);

            // Hovering does not change this glyph, unlike those drawn in q.
            g.setColour (on ? accentBlue : textMuted);
            g.strokePath (arc, stroke);
            g.strokePath (stem, stroke);
            break;
        }

        case settings:
            drawGearGlyph (g, A, q);
            break;

        case plus:
        {
            juce::Path cross;
            cross.startNewSubPath (ax - k, ay);
            cross.lineTo (ax + k, ay);
            // A new sub-path lifts the pen, so the two bars are not joined by a diagonal.
            cross.startNewSubPath (ax, ay - k);
            cross.lineTo (ax, ay + k);
            g.setColour (q);
            g.strokePath (cross, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            break;
        }

        case close:
        {
            const float c = 0.28f * m;
            juce::Path cross;
            cross.startNewSubPath (ax - c, ay - c);
            cross.lineTo (ax + c, ay + c);
            cross.startNewSubPath (ax + c, ay - c);
            cross.lineTo (ax - c, ay + c);
            // Red depends on hovering alone; the on state changes just the body.
            g.setColour (highlighted ? statusRed : textDisabled);
            g.strokePath (cross, juce::PathStrokeType (1.35f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            break;
        }

        case padlock:
            // A press whitens the padlock, but the shackle follows the toggle state, so it does
            // not move until the state really changes.
            drawLockGlyph (g, A, on ? juce::Colours::white : q, getToggleState());
            break;

        default:
            break;
    }
}

} // namespace Brasmote::Theme
