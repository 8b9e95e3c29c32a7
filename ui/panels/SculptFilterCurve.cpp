/*
 * Draws the filter's response and turns a press or drag on it into cutoff and resonance. The
 * processor holds the values: a pointer event reads the master FX record, changes it and writes it
 * back, and painting reads it again through shownCurve. The plot geometry comes from
 * SculptResponse, so pointer positions and drawn points share one plot area.
 */
#include "SculptFilterCurve.h"

#include "SculptFilterResponse.h"
#include "engine/model/KnobSpecs.h"

#include "processor/BrasmoteAudioProcessor.h"
#include "ui/theme/DrawingHelpers.h"
#include "ui/theme/Palette.h"
#include "ui/theme/SafeGradient.h"

#include <cmath>

namespace Brasmote
{

namespace
{
    const juce::Colour gridColour { 0xff1c1d24 };
    constexpr int gridColumns = 6;
    // The most resonance a drag can set: the plot's top edge gives 0.95, not 1.
    constexpr float highestReso = 0.95f;
} // namespace

SculptFilterCurve::SculptFilterCurve (BrasmoteAudioProcessor& p) : processor (p)
{
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
    setWantsKeyboardFocus (false);
}

SculptFilterCurve::~SculptFilterCurve() = default;

void SculptFilterCurve::setFromPosition (juce::Point<float> position)
{
    const auto plot = SculptResponse::plotArea (getLocalBounds().toFloat());
    auto fx = processor.getMasterFxParams();
    fx.sculptOn = true;
    // On a plot that starts at x = 8 and is 200 px wide, a press at x = 108 gives 0.5. The width
    // is held to at least 1 because plotArea can return an empty plot, which would mean a division
    // by zero.
    fx.sculptCutoff = juce::jlimit (Knobs::sculptCutoff.minimum, Knobs::sculptCutoff.maximum, (position.x - plot.getX()) / juce::jmax (plot.getWidth(), 1.0f));
    // Subtracted from 1 because y grows downwards: a quarter of the way down the plot gives 0.75.
    fx.sculptReso = juce::jlimit (0.0f, highestReso, 1.0f - (position.y - plot.getY()) / juce::jmax (plot.getHeight(), 1.0f));
    processor.setMasterFxParams (fx);

    repaint();
    if (onChange)
        onChange();
}

void SculptFilterCurve::mouseDown (const juce::MouseEvent& e)
{
    // The press and its drag are one gesture of cutoff and resonance.
    processor.beginEditGesture();
    setFromPosition (e.position);
}

void SculptFilterCurve::mouseUp (const juce::MouseEvent&)
{
    // Closes the gesture that mouseDown opened; the two calls must stay paired.
    processor.endEditGesture();
}

void SculptFilterCurve::mouseDrag (const juce::MouseEvent& e)
{
    setFromPosition (e.position);
}

std::array<float, 4> SculptFilterCurve::shownCurve() const
{
    // Live modulation shows only while the filter runs; the resonance is never modulated.
    const auto fx = processor.getMasterFxParams();
    // Cutoff and morph switch to the live values together or not at all. A NaN would also never
    // compare equal in repaintIfChanged and would force a repaint on every call.
    const bool live = fx.sculptOn && std::isfinite (meters.cutoff) && std::isfinite (meters.morph);
    // paint reads these by index, so the order matters. The switch is included so that turning the
    // filter on or off counts as a change even when the other three values stay the same.
    return { fx.sculptOn ? 1.0f : 0.0f, live ? meters.cutoff : fx.sculptCutoff, live ? meters.morph : fx.sculptMorph, fx.sculptReso };
}

void SculptFilterCurve::repaintIfChanged()
{
    // Compared with what was last asked for, not last painted: a paint may be clipped to a part.
    const auto now = shownCurve();
    if (now == lastCurve)
        return;
    lastCurve = now;
    repaint();
}

void SculptFilterCurve::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds().toFloat();
    const auto fx = processor.getMasterFxParams();
    const bool on = fx.sculptOn;

    juce::MemoryOutputStream key;
    key.writeBool (on);
    layer.draw (g, *this, key.getMemoryBlock(), [&] (juce::Graphics& lg)
        {
            Theme::drawInsetPanel (lg, b, 9.0f, on, Theme::accentBlue);

            lg.setColour (gridColour);
            for (int i = 1; i < gridColumns; ++i)
            {
                // Only the inner divisions are drawn, cut to whole pixels: a 300 px wide display
                // at x = 0 gets lines at 50, 100, 150, 200 and 250.
                const float gx = std::trunc (b.getX() + (float) i / (float) gridColumns * b.getWidth());
                lg.drawLine (gx, b.getY() + 4.0f, gx, b.getBottom() - 4.0f);
            }
            const float midY = std::trunc (b.getY() + b.getHeight() / 2.0f);
            lg.drawLine (b.getX() + 4.0f, midY, b.getRight() - 4.0f, midY); });

    const auto shown = shownCurve();
    const float cutoff = shown[1], morph = shown[2], reso = shown[3];
    const auto points = SculptResponse::curvePoints (b, cutoff, morph, reso);

    juce::Path line, area;
    line.startNewSubPath (points.front());
    area.startNewSubPath (points.front().x, b.getBottom() - 4.0f);
    for (size_t j = 0; j < points.size(); ++j)
    {
        if (j > 0)
            line.lineTo (points[j]);
        area.lineTo (points[j]);
    }
    // The 8 px match plotArea's side margin, so the fill's right edge drops straight down from the
    // last point.
    area.lineTo (b.getRight() - 8.0f, b.getBottom() - 4.0f);
    area.closeSubPath();

    const auto base = on ? Theme::accentBlue : Theme::textDisabled;
    g.setGradientFill (Theme::safeGradient (base.withAlpha (on ? 0.24f : 0.08f), b.getX(), b.getY(), base.withAlpha (0.01f), b.getX(), b.getBottom()));
    g.fillPath (area);

    g.setColour (base.withAlpha (on ? 0.92f : 0.45f));
    g.strokePath (line, juce::PathStrokeType (1.65f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const auto handle = SculptResponse::handlePoint (b, cutoff, reso);
    // Only the vertical line is cut to a whole pixel; the dot below keeps the exact position.
    const float hx = std::trunc (handle.x);
    g.setColour (base.withAlpha (on ? 0.35f : 0.15f));
    g.drawLine (hx, b.getY() + 4.0f, hx, b.getBottom() - 4.0f);
    g.setColour (on ? Theme::textPrimary : Theme::textMuted);
    g.fillEllipse (juce::Rectangle<float> (7.6f, 7.6f).withCentre (handle));
}

} // namespace Brasmote
