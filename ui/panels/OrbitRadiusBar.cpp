/*
 * Maps a horizontal position to the orbit radius and paints the radius back as a filled bar. The
 * mouse handlers that edit it change a copy of the master FX parameters, write it back and finish
 * in changed(), which repaints and tells the owner. The radius is not kept here: paint reads it
 * from the processor, so a change made elsewhere shows at the next repaint.
 */
#include "OrbitRadiusBar.h"

#include "PanelFormatters.h"

#include "engine/model/KnobSpecs.h"
#include "processor/BrasmoteAudioProcessor.h"
#include "ui/theme/DrawingHelpers.h"
#include "ui/theme/Palette.h"
#include "ui/theme/ThemeFont.h"

namespace Brasmote
{

namespace
{
    constexpr float lowestRadius = Knobs::orbitRadius.minimum, highestRadius = Knobs::orbitRadius.maximum;
    constexpr float defaultRadius = Knobs::orbitRadius.resetDefault;
    constexpr float wheelRadiusStep = 0.12f;
    constexpr float endMargin = 4.0f; // the bar's ends in pixels map to the radius limits

    // Hovering brightens the fill in both states, but an orbit that is off stays dimmer even when
    // hovered.
    float fillAlpha (bool orbitOn, bool hovered) noexcept
    {
        if (orbitOn)
            return hovered ? 0.62f : 0.48f;
        return hovered ? 0.28f : 0.18f;
    }
} // namespace

OrbitRadiusBar::OrbitRadiusBar (BrasmoteAudioProcessor& p) : processor (p)
{
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
    setWantsKeyboardFocus (false);
}

OrbitRadiusBar::~OrbitRadiusBar() = default;

// Call this after the parameters are written, since the owner's callback may read them.
void OrbitRadiusBar::changed()
{
    repaint();
    if (onChange)
        onChange();
}

void OrbitRadiusBar::setRadiusFromX (float x)
{
    // Drags go on outside the bar, so the proportion is limited to 0..1. At width 108 the usable
    // span is 100, and x = 54 gives 0.5, the middle of the radius range. The jmax prevents a zero
    // or negative divisor in a bar of 8 pixels or less.
    const float v = juce::jlimit (0.0f, 1.0f, (x - endMargin) / juce::jmax ((float) getWidth() - 2.0f * endMargin, 1.0f));
    auto fx = processor.getMasterFxParams();
    fx.orbitOn = true;
    fx.orbitRadius = lowestRadius + (highestRadius - lowestRadius) * v;
    processor.setMasterFxParams (fx);
    changed();
}

void OrbitRadiusBar::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void OrbitRadiusBar::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void OrbitRadiusBar::mouseDown (const juce::MouseEvent& e)
{
    setRadiusFromX (e.position.x);
}

void OrbitRadiusBar::mouseDrag (const juce::MouseEvent& e)
{
    setRadiusFromX (e.position.x);
}

// JUCE has already delivered the presses, which set the radius from the pointer and switched the
// orbit on; this then replaces that radius with the default.
void OrbitRadiusBar::mouseDoubleClick (const juce::MouseEvent&)
{
    auto fx = processor.getMasterFxParams();
    fx.orbitRadius = defaultRadius;
    processor.setMasterFxParams (fx);
    changed();
}

void OrbitRadiusBar::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Unlike a press, the wheel leaves orbitOn as it is, so the radius can be adjusted while the
    // orbit is off.
    auto fx = processor.getMasterFxParams();
    fx.orbitRadius = juce::jlimit (lowestRadius, highestRadius, fx.orbitRadius + wheelRadiusStep * wheel.deltaY);
    processor.setMasterFxParams (fx);
    changed();
}

void OrbitRadiusBar::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds().toFloat();
    const juce::Rectangle<float> r { b.getX() + 0.5f, b.getY() + 0.5f, juce::jmax (0.0f, b.getWidth() - 1.0f), juce::jmax (0.0f, b.getHeight() - 1.0f) };
    const auto fx = processor.getMasterFxParams();
    const float l = PanelFormat::radiusProportion (fx.orbitRadius);

    Theme::drawInsetPanel (g, r, 6.0f, false, Theme::accentBlue);

    // At least 4 pixels stay filled, so the lowest radius still shows a stub.
    const float fw = juce::jmax ((r.getWidth() - 4.0f) * l, 4.0f);
    g.setColour ((fx.orbitOn ? Theme::accentBlueDeep : Theme::textMuted).withAlpha (fillAlpha (fx.orbitOn, hovered)));
    g.fillRoundedRectangle (r.getX() + 2.0f, r.getY() + 2.0f, fw, r.getHeight() - 4.0f, 4.5f);

    g.setColour (fx.orbitOn ? Theme::accentBlue.withAlpha (0.9f) : Theme::textMuted.withAlpha (0.5f));
    // The marker covers the last 2 pixels of the fill. With a bar 104 wide and l = 0.5, fw is
    // 49.5: the fill runs from 2.5 to 52 and the marker from 50 to 52.
    g.fillRoundedRectangle (r.getX() + fw, r.getY() + 4.0f, 2.0f, r.getHeight() - 8.0f, 1.0f);

    g.setColour (fx.orbitOn ? Theme::textPrimary : Theme::textMuted);
    g.setFont (Theme::themeFont (9.0f, true));
    g.drawText (PanelFormat::radius (fx.orbitRadius), r, juce::Justification::centred, false);
}

} // namespace Brasmote
