/*
 * Wraps one child slider, which holds the value, in a component that paints the name, value text,
 * badges and modulation arc around it from its own flags. Slider changes come back through a
 * callback that repaints and passes the number to the owner. The component also listens to the
 * slider's mouse events, so hovering, badge clicks and the right-button menu work over the dial as
 * well as the labels. Menu choices and badge clicks end in hooks the owner may leave empty; an
 * empty hook also hides its menu entry or badge. The state setters repaint but call no hook, so an
 * owner can mirror its model without an echo.
 */
#include "XeltoKnob.h"

#include "Glyphs.h"
#include "Palette.h"
#include "ThemeFont.h"
#include "ThemedKnob.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

namespace Brasmote::Theme
{

XeltoKnob::XeltoKnob (const juce::String& knobName,
    double minimum,
    double maximum,
    double defaultToUse,
    std::function<juce::String (double)> formatterToUse)
    : name (knobName), defaultValue (defaultToUse), formatter (std::move (formatterToUse))
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // A knob without travel keeps a sliver of range, so no proportion ever divides by zero.
    slider.setRange (minimum, maximum > minimum ? maximum : minimum + valueStep, valueStep);
    // The range has to be in place first, because a slider clamps a new value to the range it has
    // at that moment.
    slider.setValue (defaultValue, juce::dontSendNotification);
    // A double click, or a single click with Alt held, returns to the default.
    slider.setDoubleClickReturnValue (true, defaultValue, juce::ModifierKeys::altModifier);
    slider.setWantsKeyboardFocus (false);

    // The value text belongs to this component, not to the slider, so a slider change must mark
    // the parent for repainting too. The owner's hook comes last and nothing is touched after it.
    slider.onValueChange = [this]
    {
        repaint();
        if (onValueChange)
            onValueChange (slider.getValue());
    };

    // The slider takes the mouse events over its own area; listening to it brings them to the
    // handlers below as well.
    slider.addMouseListener (this, false);
    addAndMakeVisible (slider);
}

XeltoKnob::~XeltoKnob()
{
    slider.removeMouseListener (this);
}

void XeltoKnob::setLocked (bool shouldBeLocked)
{
    // An owner may call this repeatedly with the same state at no cost. The lock hook stays silent
    // here and runs only for a menu choice.
    if (shouldBeLocked == locked)
        return;

    locked = shouldBeLocked;
    repaint();
}

void XeltoKnob::setLfoState (bool active, int shape, float offset)
{
    // A NaN stored as the painted offset would make every later difference compare false, so
    // offset changes would stop repainting the arc.
    if (! std::isfinite (offset))
        offset = 0.0f;

    // Compared with the offset last painted rather than the last one stored, so an LFO that
    // drifts by less than the threshold per tick still moves its arc.
    const bool visible = active != lfoActive || shape != lfoShape || std::abs (offset - paintedLfoOffset) > 0.002f;

    // If the offset grows by 0.0015 per call, the first call is only stored; the second is 0.003
    // away from the painted offset, above 0.002, and repaints.
    lfoActive = active;
    lfoShape = shape;
    lfoOffset = offset;

    if (visible)
    {
        paintedLfoOffset = offset;
        repaint();
    }
}

juce::String XeltoKnob::getValueText() const
{
    const double value = slider.getValue();

    if (formatter)
        return formatter (value);

    // Without a formatter the value counts as a fraction of one: 0.456 becomes 45.6, rounds to 46
    // and reads "46%".
    return juce::String ((juce::int64) std::llround (value * 100.0)) + "%";
}

juce::PopupMenu XeltoKnob::createContextMenu() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader (name);

    // The last two arguments are enabled and ticked, so an active LFO shows as a ticked entry
    // whose text offers editing instead.
    if (onLfoRequest)
        menu.addItem (lfoItem, lfoActive ? "Edit Knob LFO..." : "Modulate with LFO...", true, lfoActive);

    if (onLockToggled)
        menu.addItem (lockItem, locked ? "Unlock from Randomize" : "Lock from Randomize", true, locked);

    if (onLearnRequest)
        menu.addItem (learnItem, "Learn MIDI Control...");

    menu.addSeparator();
    menu.addItem (resetItem, "Reset to Default");
    return menu;
}

void XeltoKnob::handleContextMenuResult (int result)
{
    // Hooks run last: an owner may rebuild its panel, and with it this knob, in a callback.
    switch (result)
    {
        // The flag flips before the hook runs, so the owner receives the new state and isLocked()
        // already agrees with it.
        case lockItem:
            locked = ! locked;
            repaint();
            if (onLockToggled)
                onLockToggled (locked);
            break;

        case learnItem:
            if (onLearnRequest)
                onLearnRequest();
            break;

        case resetItem:
            // The synchronous notification runs onValueChange inside this call, so the owner hears
            // of a reset as it does of a drag. A knob already at its default sends nothing.
            slider.setValue (defaultValue, juce::sendNotificationSync);
            break;

        case lfoItem:
            if (onLfoRequest)
                onLfoRequest (*this);
            break;

        default:
            break;
    }
}

void XeltoKnob::openContextMenu()
{
    const auto options = insideEditor (juce::PopupMenu::Options().withTargetComponent (this), *this);

    // The menu answers later, when the knob may already be deleted; the safe pointer is then null
    // and the choice is dropped.
    juce::Component::SafePointer<XeltoKnob> safe (this);
    launchMenu (createContextMenu(), options, [safe] (int result)
        {
        if (auto* knob = safe.getComponent())
            knob->handleContextMenuResult (result); });
}

juce::Rectangle<float> XeltoKnob::getLfoBadgeHitArea() const
{
    const auto s = slider.getBounds().toFloat();
    // Two pixels larger on each side than the box paintLfoBadge fills: horizontally x - 4 to x +
    // 16 against x - 2 to x + 14. Move both together.
    return { s.getX() - 4.0f, s.getY() - 1.0f, 20.0f, 15.5f };
}

bool XeltoKnob::badgeHit (const juce::MouseEvent& e) const
{
    // Events from the slider arrive in its own coordinates.
    return getLfoBadgeHitArea().contains (getLocalPoint (e.eventComponent, e.position));
}

void XeltoKnob::mouseMove (const juce::MouseEvent& e)
{
    if (! onLfoRequest)
        return;

    const bool over = badgeHit (e);

    // Repaint only when the pointer crosses the badge's border, not on each move.
    if (over != lfoIconHovered)
    {
        lfoIconHovered = over;
        repaint();
    }
}

void XeltoKnob::mouseEnter (const juce::MouseEvent&)
{
    // Moving from the labels onto the slider gives an exit followed by an enter from the slider,
    // so the flag ends up true.
    hovered = true;
    repaint();
}

void XeltoKnob::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    // No further move event follows to clear the badge highlight, so it is cleared here.
    lfoIconHovered = false;
    repaint();
}

void XeltoKnob::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        openContextMenu();
        return;
    }

    // A click counts only while the badge can be seen: a hook is set and the LFO is active or the
    // pointer is over the knob.
    if (onLfoRequest && (lfoActive || hovered) && badgeHit (e))
        onLfoRequest (*this);
}

void XeltoKnob::paint (juce::Graphics& g)
{
    const float k = slider.isEnabled() ? 1.0f : 0.42f;
    const auto s = slider.getBounds().toFloat();
    const auto b = getLocalBounds().toFloat();

    juce::Colour nameColour;
    // A lock takes precedence over an active LFO in the name's colour; the badge still shows the
    // LFO.
    if (locked)
        nameColour = accent.withAlpha (0.94f * k);
    else if (lfoActive)
        nameColour = accentBlue.withAlpha (0.92f * k);
    else
        nameColour = textMuted.withAlpha (k);

    g.setColour (nameColour);
    g.setFont (themeFont (9.0f, true));
    // Name and value each take a 13 pixel row, together the 26 pixels that resized() keeps free
    // below the slider. Change these numbers together or the text runs into the dial.
    g.drawText (name, juce::Rectangle<float> (b.getX(), b.getBottom() - 26.0f, b.getWidth(), 13.0f), juce::Justification::centred);

    g.setColour (textSecondary.withAlpha (0.85f * k));
    g.setFont (themeFont (9.5f, false));
    g.drawText (getValueText(), juce::Rectangle<float> (b.getX(), b.getBottom() - 13.0f, b.getWidth(), 13.0f), juce::Justification::centred);

    if (locked)
        drawLockGlyph (g, { s.getRight() - 9.0f, s.getY() + 1.0f, 11.0f, 11.0f }, accent, true);

    if (onLfoRequest && (lfoActive || hovered || slider.isMouseOver (true)))
        paintLfoBadge (g, s, k);
}

void XeltoKnob::paintLfoBadge (juce::Graphics& g, juce::Rectangle<float> s, float k)
{
    const juce::Rectangle<float> box (s.getX() - 2.0f, s.getY() + 1.0f, 16.0f, 11.5f);
    // Inset by 0.4 on each side, so a stroke centred on this edge stays almost entirely within the
    // filled box.
    const juce::Rectangle<float> edge (s.getX() - 1.6f, s.getY() + 1.4f, 15.2f, 10.7f);

    if (lfoActive)
    {
        g.setColour (juce::Colour (0xff212227).interpolatedWith (accentBlueDeep, 0.24f).withMultipliedAlpha (k));
        g.fillRoundedRectangle (box, 3.8f);
        g.setColour (accentBlue.withAlpha (0.55f * k));
        g.drawRoundedRectangle (edge, 3.8f, 0.85f);
        drawLfoShapeGlyph (g, { s.getX() + 0.6f, s.getY() + 3.2f, 10.8f, 7.1f }, lfoShape, juce::Colours::white.withAlpha (k), 1.25f);
        return;
    }

    if (lfoIconHovered)
    {
        g.setColour (juce::Colour (0xff262830));
        g.fillRoundedRectangle (box, 3.8f);
        g.setColour (textMuted.withAlpha (0.55f));
        g.drawRoundedRectangle (edge, 3.8f, 0.8f);
    }

    // An inactive LFO is drawn with shape 0, whatever shape was last stored.
    drawLfoShapeGlyph (g, { s.getX() + 0.8f, s.getY() + 3.4f, 10.4f, 6.7f }, 0, (lfoIconHovered ? textPrimary : textMuted).withAlpha (0.85f * k), 1.15f);
}

void XeltoKnob::paintOverChildren (juce::Graphics& g)
{
    // The arc is drawn here because paint() runs before the slider draws itself and would leave it
    // underneath.
    if (! lfoActive)
        return;

    const auto s = slider.getBounds().toFloat();
    const auto c = s.getCentre();
    const float R = juce::jmin (s.getWidth(), s.getHeight()) * 0.72f * 0.5f + 3.2f;

    const double minimum = slider.getMinimum(), maximum = slider.getMaximum();
    const float q = (float) ((slider.getValue() - minimum) / juce::jmax (maximum - minimum, 0.000001));
    const float base = knobAngle (juce::jlimit (0.0f, 1.0f, q));
    // The sum is clamped to the travel: a knob at 0.9 with an offset of 0.3 reaches 1.2, and the
    // arc stops at 1.0.
    const float moved = knobAngle (juce::jlimit (0.0f, 1.0f, q + lfoOffset));

    // Too short an arc is skipped, but the dot below is still drawn and marks an LFO passing
    // through zero.
    if (std::abs (moved - base) > 0.015f)
    {
        juce::Path arc;
        arc.addCentredArc (c.x, c.y, R, R, 0.0f, base, moved, true);
        const auto stroke = [] (float thickness)
        { return juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded); };

        g.setColour (accentBlueDeep.withAlpha (0.32f));
        g.strokePath (arc, stroke (4.2f));
        g.setColour (accentBlue.withAlpha (0.95f));
        g.strokePath (arc, stroke (1.9f));
    }

    // Angles run clockwise from twelve o'clock, as in addCentredArc, hence sine for x and minus
    // cosine for y: angle 0 puts the dot straight above the centre.
    const juce::Point<float> dot (c.x + R * std::sin (moved), c.y - R * std::cos (moved));
    g.setColour (accentBlue.withAlpha (0.4f));
    g.fillEllipse (juce::Rectangle<float> (8.4f, 8.4f).withCentre (dot));
    g.setColour (juce::Colours::white);
    g.fillEllipse (juce::Rectangle<float> (3.8f, 3.8f).withCentre (dot));
}

void XeltoKnob::resized()
{
    auto area = getLocalBounds();
    area.removeFromBottom (juce::jmin (26, area.getHeight()));
    // The dial stays square and centred: a 60 by 80 knob leaves 60 by 54 above the text, so the
    // side is 54. With a height of 26 or less the slider has no size.
    const int side = juce::jmin (area.getWidth(), area.getHeight());
    slider.setBounds (area.withSizeKeepingCentre (side, side));
}

} // namespace Brasmote::Theme
