/*
 * Builds small icons from fractions of the given area, so the shapes scale with their box while
 * the icons' line widths stay fixed. The dice, gear, heart and padlock take their size from the
 * shorter side and sit around the centre, which leaves margins in an area that is not square. The
 * waveform instead spans the full width and takes its swing from the height, with a line width
 * chosen by the caller. Y grows downwards, so subtracting from it moves a point up.
 */
#include "Glyphs.h"

#include <cmath>

namespace Brasmote::Theme
{

namespace
{
    // Rounded joints keep sharp corners from growing spikes, and rounded caps extend open ends by
    // half the thickness.
    juce::PathStrokeType roundStroke (float thickness)
    {
        return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
    }
} // namespace

void drawDiceGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    g.setColour (colour);

    const float s = 0.72f * juce::jmin (area.getWidth(), area.getHeight());
    const juce::Rectangle<float> square (area.getX() + (area.getWidth() - s) / 2.0f, area.getY() + (area.getHeight() - s) / 2.0f, s, s);
    g.drawRoundedRectangle (square, 0.22f * s, 1.25f);

    // Pips keep a visible size on the smallest buttons.
    const float p = juce::jmax (0.095f * s, 1.0f);
    // The outer pips sit 0.24 s from the centre on both axes. With an unclamped radius they reach
    // 0.335 s, well inside the half side of 0.5 s.
    const float o = 0.24f * s;
    const auto c = square.getCentre();

    for (auto d : { juce::Point<float> (0.0f, 0.0f), { -o, -o }, { o, -o }, { -o, o }, { o, o } })
        g.fillEllipse (c.x + d.x - p, c.y + d.y - p, 2.0f * p, 2.0f * p);
}

void drawGearGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    g.setColour (colour);

    const float R = 0.42f * juce::jmin (area.getWidth(), area.getHeight());
    const auto c = area.getCentre();

    juce::Path teeth;

    for (int i = 0; i < 32; ++i)
    {
        const float angle = (float) i * juce::MathConstants<float>::twoPi / 32.0f - 0.2f;
        // Four points make one tooth: two on the outer radius, then two at 0.72 of it, so 32
        // points give 8 teeth.
        const float r = (i % 4 < 2) ? R : 0.72f * R;
        const juce::Point<float> pt (c.x + r * std::cos (angle), c.y + r * std::sin (angle));

        if (i == 0)
            teeth.startNewSubPath (pt);
        else
            teeth.lineTo (pt);
    }

    // Joins the last point, on the inner radius, to the first on the outer one, which forms the
    // remaining tooth flank.
    teeth.closeSubPath();
    g.strokePath (teeth, roundStroke (1.25f));

    const float hub = 0.32f * R;
    g.drawEllipse (c.x - hub, c.y - hub, 2.0f * hub, 2.0f * hub, 1.25f);
}

void drawHeartGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, bool filled)
{
    g.setColour (colour);

    const auto c = area.getCentre();
    const float s = 0.9f * juce::jmin (area.getWidth(), area.getHeight());
    const float t = 0.88f * s;

    juce::Path heart;
    heart.startNewSubPath (c.x, c.y + 0.48f * t);
    // Runs from the bottom tip up the left side to the notch. The next curve mirrors it with the
    // control points in reverse order, so a change to one must be made to both.
    heart.cubicTo (c.x - 0.56f * s, c.y + 0.14f * t, c.x - 0.58f * s, c.y - 0.56f * t, c.x, c.y - 0.2f * t);
    heart.cubicTo (c.x + 0.58f * s, c.y - 0.56f * t, c.x + 0.56f * s, c.y + 0.14f * t, c.x, c.y + 0.48f * t);
    heart.closeSubPath();

    if (filled)
        g.fillPath (heart);
    else
        g.strokePath (heart, roundStroke (1.35f));
}

void drawLockGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, bool closed)
{
    g.setColour (colour);

    const auto c = area.getCentre();
    const float e = juce::jmin (area.getWidth(), area.getHeight());
    const float bw = 0.56f * e;
    const float bh = 0.42f * e;
    // The body sits low to leave room for the shackle. With e = 20 it spans from 1.26 above the
    // centre to 7.14 below, and the closed shackle peaks about 7.5 above, so the whole glyph looks
    // centred.
    const float t = c.y - 0.15f * bh;

    g.drawRoundedRectangle (c.x - bw / 2.0f, t, bw, bh, 1.8f, 1.3f);

    const float u = 0.3f * bw;
    const float pi = juce::MathConstants<float>::pi;
    juce::Path shackle;
    shackle.startNewSubPath (c.x - u, t);

    if (closed)
    {
        shackle.lineTo (c.x - u, t - 0.85f * u);
        // Arc angles run clockwise from the top, so this goes from the left side over to the
        // right. It continues the current sub-path, which keeps leg and arc one unbroken stroke.
        shackle.addCentredArc (c.x, t - 0.85f * u, u, u, 0.0f, -pi / 2.0f, pi / 2.0f);
        shackle.lineTo (c.x + u, t);
    }
    else
    {
        // Open: the arc stops short of the right side and has no right leg.
        shackle.lineTo (c.x - u, t - 1.05f * u);
        // The end angle of 0.864 leaves the tip about 0.76 u to the right of the centre and 0.65 u
        // above the arc's middle.
        shackle.addCentredArc (c.x, t - 1.05f * u, u, u, 0.0f, -pi / 2.0f, 0.864f);
    }

    g.strokePath (shackle, roundStroke (1.3f));
}

void drawLfoShapeGlyph (juce::Graphics& g, juce::Rectangle<float> area, int shape, juce::Colour colour, float thickness)
{
    g.setColour (colour);

    const float x = area.getX(), w = area.getWidth();
    const float cy = area.getY() + area.getHeight() / 2.0f;
    // A swing of 0.38 of the height leaves 12 % free above and below for the stroke: 2.4 pixels in
    // an area 20 high.
    const float a = 0.38f * area.getHeight();

    juce::Path path;
    auto polyline = [&path] (std::initializer_list<juce::Point<float>> points)
    {
        bool first = true;
        for (auto pt : points)
        {
            if (first)
                path.startNewSubPath (pt);
            else
                path.lineTo (pt);
            first = false;
        }
    };

    switch (shape)
    {
        case 0:
            // Seventeen points make 16 segments; i = 4 is the peak at a quarter of the width, and
            // i = 16 returns to the middle line at the right edge.
            for (int i = 0; i <= 16; ++i)
            {
                const juce::Point<float> pt (x + w * (float) i / 16.0f,
                    cy - a * std::sin (juce::MathConstants<float>::twoPi * (float) i / 16.0f));
                if (i == 0)
                    path.startNewSubPath (pt);
                else
                    path.lineTo (pt);
            }
            break;

        case 1:
            polyline ({ { x, cy }, { x + 0.25f * w, cy - a }, { x + 0.75f * w, cy + a }, { x + w, cy } });
            break;

        case 2:
            // Falls over the first 86 % of the width and climbs back in the remaining 14 %.
            polyline ({ { x, cy - 0.85f * a }, { x + 0.86f * w, cy + 0.85f * a }, { x + w, cy - 0.85f * a } });
            break;

        case 3:
            // Pairs of points with the same x draw the vertical edges between levels held for 25,
            // 30, 25 and 20 % of the width.
            polyline ({ { x, cy + 0.4f * a },
                { x + 0.25f * w, cy + 0.4f * a },
                { x + 0.25f * w, cy - 0.85f * a },
                { x + 0.55f * w, cy - 0.85f * a },
                { x + 0.55f * w, cy + 0.75f * a },
                { x + 0.8f * w, cy + 0.75f * a },
                { x + 0.8f * w, cy - 0.25f * a },
                { x + w, cy - 0.25f * a } });
            break;

        default:
            // The curve is made of fixed points, so it looks the same on each repaint. An unknown
            // shape number lands here too and still gets a visible glyph.
            path.startNewSubPath (x, cy + 0.25f * a);
            path.cubicTo (x + 0.22f * w, cy - 1.15f * a, x + 0.44f * w, cy + 0.9f * a, x + 0.68f * w, cy - 0.65f * a);
            path.cubicTo (x + 0.84f * w, cy - 0.95f * a, x + 0.92f * w, cy + 0.55f * a, x + w, cy + 0.15f * a);
            break;
    }

    g.strokePath (path, roundStroke (thickness));
}

} // namespace Brasmote::Theme
