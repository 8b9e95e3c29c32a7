/*
 * Turns mouse positions into morph weights and draws the weights back as points in the same
 * triangle. MorphPoles and morphWeights do both conversions, and the geometry is worked out from
 * the current bounds at each use. Presses and drags write the set point to the global parameters;
 * the wheel writes the orbit radius to the master FX parameters. The moving point comes from the
 * last snapshot given to setMeterSnapshot, which also grows the trail and repaints when a drawn
 * value has changed.
 */
#include "MorphTrianglePad.h"

#include "MorphGeometry.h"
#include "engine/model/KnobSpecs.h"

#include "processor/BrasmoteAudioProcessor.h"
#include "ui/theme/DrawingHelpers.h"
#include "ui/theme/Palette.h"
#include "ui/theme/ThemeFont.h"

namespace Brasmote
{

namespace
{
    const juce::Colour foleyColour { 0xffdcc08e };
    const juce::Colour signalColour { 0xff76a6f5 };
    const juce::Colour warpColour { 0xffa799d6 };

    constexpr float trailStepPixels = 1.2f; // a point closer than this to the newest is not added
    constexpr float stillPixels = 1.5f; // a moving point this close to the set point is not drawn
    constexpr float wheelRadiusStep = 0.25f;

    // The rectangle's own position does not matter, since withCentre moves it onto c.
    void fillDisc (juce::Graphics& g, juce::Point<float> c, float diameter, juce::Colour colour)
    {
        g.setColour (colour);
        g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (c));
    }

    // The stroke straddles the outline: diameter 15 with width 1.6 covers 13.4 to 16.6.
    void strokeRing (juce::Graphics& g, juce::Point<float> c, float diameter, float width, juce::Colour colour)
    {
        g.setColour (colour);
        g.drawEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (c), width);
    }

    // Only the position is cut to whole pixels, so the text does not shift by fractions when the
    // pad's size puts its area between pixels.
    void drawPoleName (juce::Graphics& g, const char* name, juce::Rectangle<float> area, juce::Justification justification, juce::Colour colour)
    {
        g.setColour (colour);
        g.drawText (name, area.withPosition (std::trunc (area.getX()), std::trunc (area.getY())), justification, false);
    }
} // namespace

MorphTrianglePad::MorphTrianglePad (BrasmoteAudioProcessor& p) : processor (p)
{
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
    setWantsKeyboardFocus (false);
}

MorphTrianglePad::~MorphTrianglePad() = default;

void MorphTrianglePad::clearTrail()
{
    trail.clear();
}

void MorphTrianglePad::setMeterSnapshot (const UiMeterSnapshot& snapshot)
{
    // What the pad draws from the model and the meters; any change may move a pixel.
    const auto globals = processor.getGlobalParams();
    // The orbit switch is stored as 0 or 1 so that one array comparison covers all five values. A
    // value newly drawn from here needs an entry, or its change alone will not repaint the pad.
    const std::array<float, 5> shown { snapshot.signal, snapshot.warp, globals.globalSignal, globals.globalAlien, processor.getMasterFxParams().orbitOn ? 1.0f : 0.0f };
    const bool moved = shown != lastShown;
    lastShown = shown;
    meters = snapshot;

    // Emptying the trail while the orbit is off makes the next run start without a line from the
    // old position.
    if (! processor.getMasterFxParams().orbitOn)
        trail.clear();
    else if (getWidth() > 0 && getHeight() > 0)
    {
        const auto poles = MorphPoles::forBounds (getLocalBounds().toFloat());
        const auto q = poles.pointOf (morphWeights (meters.signal, meters.warp));

        // The trail grows with distance and not with time, so a resting point adds nothing and
        // keeps its tail. The 55th point pushes out the oldest, which holds the trail at 54.
        if (trail.empty() || trail.back().getDistanceFrom (q) > trailStepPixels)
        {
            trail.push_back (q);
            if (trail.size() > maxTrailPoints)
                trail.pop_front();
        }
    }

    if (moved)
        repaint();
}

void MorphTrianglePad::setPointAt (juce::Point<float> position)
{
    // The result is empty for a degenerate triangle; the parameters then stay as they are and
    // onChange is not called.
    const auto picked = MorphPoles::forBounds (getLocalBounds().toFloat()).signalAndWarpAt (position);
    if (! picked)
        return;

    auto g = processor.getGlobalParams();
    // x is the signal weight and y the warp weight, which is kept in globalAlien. FOLEY is not
    // stored: a press at the centroid sets both to about 0.333 and leaves FOLEY the same share.
    g.globalSignal = picked->x;
    g.globalAlien = picked->y;
    processor.setGlobalParams (g);

    repaint();
    if (onChange)
        onChange();
}

void MorphTrianglePad::mouseDown (const juce::MouseEvent& e)
{
    // The press and its drag are one gesture of the two morph parameters.
    processor.beginEditGesture();
    // This must come after beginEditGesture so that the press itself belongs to the gesture that
    // mouseUp ends.
    setPointAt (e.position);
}

void MorphTrianglePad::mouseUp (const juce::MouseEvent&)
{
    processor.endEditGesture();
}

void MorphTrianglePad::mouseDrag (const juce::MouseEvent& e)
{
    setPointAt (e.position);
}

void MorphTrianglePad::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    auto fx = processor.getMasterFxParams();
    // With the orbit off the wheel does nothing here, and the event is not passed on to the
    // parent.
    if (! fx.orbitOn)
        return;

    // A deltaY of 0.4 changes the radius by 0.1, within the knob's limits.
    fx.orbitRadius = juce::jlimit (Knobs::orbitRadius.minimum, Knobs::orbitRadius.maximum, fx.orbitRadius + wheelRadiusStep * wheel.deltaY);
    processor.setMasterFxParams (fx);

    repaint();
    if (onRadiusChanged)
        onRadiusChanged();
}

void MorphTrianglePad::paintTrail (juce::Graphics& g)
{
    const auto n = (float) trail.size();
    // Segments run from oldest to newest, so later ones are more opaque and wider. With 54 points,
    // i = 27 gives age 0.5, alpha 0.29 and width 1.6. Fewer than two points draw nothing, so n is
    // never a zero divisor.
    for (size_t i = 1; i < trail.size(); ++i)
    {
        const float age = (float) i / n;
        g.setColour (Theme::accentBlue.withAlpha (age * 0.58f));
        g.drawLine ({ trail[i - 1], trail[i] }, age * 1.4f + 0.9f);
    }
}

void MorphTrianglePad::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds().toFloat();
    const bool orbitOn = processor.getMasterFxParams().orbitOn;
    const auto poles = MorphPoles::forBounds (b);

    Theme::drawInsetPanel (g, b, 10.0f, orbitOn, Theme::accentBlue);

    juce::Path triangle;
    triangle.addTriangle (poles.foley, poles.signal, poles.warp);
    g.setColour (juce::Colour (0x1276a6f5));
    g.fillPath (triangle);
    g.setColour (Theme::outline.withAlpha (0.95f));
    g.strokePath (triangle, juce::PathStrokeType (1.1f));

    const auto centre = poles.centroid();
    g.setColour (juce::Colour (0xff1e2028));
    // The spokes go down before the discs, names and points, which then lie on top of them.
    for (auto pole : { poles.foley, poles.signal, poles.warp })
        g.drawLine ({ pole, centre }, 0.8f);

    g.setFont (Theme::themeFont (9.0f, true));
    fillDisc (g, poles.foley, 6.0f, foleyColour);
    drawPoleName (g, "FOLEY", { b.getX() + 8.0f, b.getY() + 5.0f, 54.0f, 12.0f }, juce::Justification::centredLeft, foleyColour);
    fillDisc (g, poles.signal, 6.0f, signalColour);
    drawPoleName (g, "SIGNAL", { b.getRight() - 62.0f, b.getY() + 5.0f, 54.0f, 12.0f }, juce::Justification::centredRight, signalColour);
    fillDisc (g, poles.warp, 6.0f, warpColour);
    drawPoleName (g, "WARP", { poles.warp.x - 28.0f, b.getBottom() - 16.0f, 56.0f, 12.0f }, juce::Justification::centred, warpColour);

    const auto globals = processor.getGlobalParams();
    const auto setPoint = poles.pointOf (morphWeights (globals.globalSignal, globals.globalAlien));

    // With the orbit on, the set point is only the centre of the movement and is drawn small and
    // faint; with it off, it is the handle the user drags and is drawn large.
    if (orbitOn)
    {
        paintTrail (g);
        const auto centreColour = Theme::textMuted.withAlpha (0.45f);
        strokeRing (g, setPoint, 10.0f, 1.0f, centreColour);
        fillDisc (g, setPoint, 3.0f, centreColour);
    }
    else
    {
        fillDisc (g, setPoint, 26.0f, Theme::accentBlue.withAlpha (0.24f));
        fillDisc (g, setPoint, 15.0f, Theme::bgCardHigh);
        strokeRing (g, setPoint, 15.0f, 1.6f, Theme::textPrimary);
        fillDisc (g, setPoint, 4.4f, Theme::textPrimary);
    }

    const auto live = poles.pointOf (morphWeights (meters.signal, meters.warp));
    if (! orbitOn)
    {
        // Without the orbit the live point normally rests on the handle and would cover it, so it
        // is drawn only when more than 1.5 pixels away, joined to the handle by a line.
        if (live.getDistanceFrom (setPoint) <= stillPixels)
            return;

        g.setColour (Theme::accentBlue.withAlpha (0.45f));
        g.drawLine ({ setPoint, live }, 1.0f);
    }

    fillDisc (g, live, 22.0f, Theme::accentBlue.withAlpha (0.3f));
    fillDisc (g, live, 12.0f, Theme::bgCardHigh);
    strokeRing (g, live, 12.0f, 1.6f, Theme::accentBlue);
    fillDisc (g, live, 4.0f, juce::Colours::white);
}

} // namespace Brasmote
