// Painting of the chamber field: title, inset field, rings, the morph core, spokes and pads.

#include "ChamberFieldComponent.h"

#include "ChamberFieldGeometry.h"
#include "VoiceKeyLabels.h"
#include "processor/BrasmoteAudioProcessor.h"
#include "ui/theme/DrawingHelpers.h"
#include "ui/theme/Glyphs.h"
#include "ui/theme/Palette.h"
#include "ui/theme/ThemeFont.h"
#include "ui/theme/VoiceModelCatalogue.h"

#include <cmath>

namespace Brasmote
{

namespace Geo = ChamberFieldGeometry;

namespace
{
    constexpr float dotPitch = 22.0f;
    // A pad's key badge lights only above this meter value; exactly 0.16 stays dark.
    constexpr float litMeter = 0.16f;
    constexpr int blobPoints = 24;

    const juce::Colour mutedInk { 0xff52545d };
    const juce::Colour shadowInk { 0xd809090c };

    juce::String titleText()
    {
        // Joined by a middle dot (U+00B7), which needs the UTF-8 constructor.
        return juce::String::fromUTF8 ("KINETIC SOUND FIELD \xc2\xb7 CLICK / KEYS A-; : PLAY \xc2\xb7 DRAG X/Y: MORPH \xc2\xb7 R-CLICK: RANDOMIZE");
    }

    // Limits the meter to 0..1, since alphas, widths and radii scale with it. The index is not
    // checked, so callers loop below the clamped voice count.
    float meterOf (const UiMeterSnapshot& meters, int voice) noexcept
    {
        return juce::jlimit (0.0f, 1.0f, meters.voiceMeter[(size_t) voice]);
    }

    void circle (juce::Graphics& g, juce::Point<float> c, float r, float thickness)
    {
        g.drawEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r, thickness);
    }

    void disc (juce::Graphics& g, juce::Point<float> c, float r)
    {
        g.fillEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
    }

    // The end is held at least 0.001 below the start, so a span of no height still has a
    // direction.
    juce::ColourGradient vertical (juce::Colour top, float y0, juce::Colour bottom, float y1)
    {
        return juce::ColourGradient::vertical (top, y0, bottom, juce::jmax (y1, y0 + 0.001f));
    }

    void paintLockBadge (juce::Graphics& g, float lx, float ly)
    {
        g.setColour (shadowInk);
        g.fillRoundedRectangle (lx - 1.0f, ly - 1.0f, 18.0f, 18.0f, 5.5f);
        g.setGradientFill (vertical (juce::Colour (0xff212227).interpolatedWith (Theme::accent, 0.46f), ly, juce::Colour (0xff17181c).interpolatedWith (Theme::accent, 0.30f), ly + 16.0f));
        g.fillRoundedRectangle (lx, ly, 16.0f, 16.0f, 4.5f);
        g.setGradientFill (vertical (Theme::accent.brighter (0.35f).withAlpha (0.72f), ly + 0.5f, Theme::accent.withAlpha (0.28f), ly + 15.5f));
        g.drawRoundedRectangle (lx + 0.5f, ly + 0.5f, 15.0f, 15.0f, 4.5f, 1.05f);
        Theme::drawLockGlyph (g, { lx + 2.5f, ly + 2.5f, 11.0f, 11.0f }, juce::Colours::white, true);
    }

    // Expects an 18 x 18 box: the dark edge and the border use fixed sizes, so with another size
    // only the fill would fit.
    void paintDiceButton (juce::Graphics& g, juce::Rectangle<float> box, bool hot)
    {
        const float dx = box.getX(), dy = box.getY();
        g.setColour (shadowInk);
        g.fillRoundedRectangle (dx - 1.0f, dy - 1.0f, 20.0f, 20.0f, 6.0f);
        g.setGradientFill (vertical (juce::Colour (hot ? 0xff292a31 : 0xff212227), dy, juce::Colour (hot ? 0xff1d1e23 : 0xff17181c), dy + 18.0f));
        g.fillRoundedRectangle (box, 5.0f);
        g.setGradientFill (vertical (juce::Colour (hot ? 0x30ffffffu : 0x18ffffffu), dy + 0.5f, juce::Colour (0x06ffffffu), dy + 17.5f));
        g.drawRoundedRectangle (dx + 0.5f, dy + 0.5f, 17.0f, 17.0f, 5.0f, 0.85f);
        Theme::drawDiceGlyph (g, { dx + 2.5f, dy + 2.5f, 13.0f, 13.0f }, hot ? Theme::textPrimary : Theme::textSecondary);
    }
} // namespace

// Serialises the drawn values so that repaintIfChanged can compare them as one block: 20 + 28n
// bytes, so 244 for eight voices. A voice or meter value newly used in painting must be written
// here too, or the timer will not repaint when it changes.
juce::MemoryBlock ChamberFieldComponent::shownState() const
{
    juce::MemoryOutputStream key;
    const int n = juce::jlimit (1, numVoices, processor.getGlobalParams().activeVoiceCount);
    for (int value : { n, selectedVoice, hoveredVoice })
        key.writeInt (value);
    key.writeFloat (meters.signal);
    key.writeFloat (meters.warp);
    for (int i = 0; i < n; ++i)
    {
        const auto v = processor.getVoiceParams (i);
        for (int value : { v.role, v.model, (int) v.muted, (int) v.locked })
            key.writeInt (value);
        // The meter is stored clamped, so a move from 1.2 to 1.5, which looks the same, causes no
        // repaint.
        for (float value : { meterOf (meters, i), v.material, v.tension })
            key.writeFloat (value);
    }
    return key.getMemoryBlock();
}

void ChamberFieldComponent::repaintIfChanged()
{
    // Compared with what was last asked for, not last painted: a paint may be clipped to a part.
    auto now = shownState();
    // lastShown starts out empty and a key never is, so the first call always repaints.
    if (now == lastShown)
        return;
    lastShown = std::move (now);
    repaint();
}

void ChamberFieldComponent::paint (juce::Graphics& g)
{
    const auto field = fieldBounds();
    // The backdrop depends on the size alone; anything that follows the meters or voices has to be
    // drawn outside this layer.
    layer.draw (g, *this, {}, [&] (juce::Graphics& lg)
        { paintBackdrop (lg, field); });
    // Drawn before the spokes, which start at the field's centre and so run over the core and its
    // word.
    paintCore (g, field);

    // The same clamp as in shownState: at least one pad is laid out, and i stays below numVoices
    // in the lookups.
    const int n = juce::jlimit (1, numVoices, processor.getGlobalParams().activeVoiceCount);

    // Spokes first, so every pad lies above every spoke.
    for (int i = 0; i < n; ++i)
    {
        const auto v = processor.getVoiceParams (i);
        const float m = meterOf (meters, i);
        const auto p = Geo::padCentre (i, n, field);
        // A meter of 0 gives alpha 0.08 and width 0.85, a meter of 1 gives 0.46 and 2.25. Muting
        // fixes the colour, but the width still follows the meter.
        g.setColour (v.muted ? juce::Colour (0xff191a20) : Theme::familyAccentColour (v.role).withAlpha (0.38f * m + 0.08f));
        g.drawLine (field.getCentreX(), field.getCentreY(), p.x, p.y, 1.4f * m + 0.85f);
    }

    for (int i = 0; i < n; ++i)
        paintPad (g, i, n, field);
}

void ChamberFieldComponent::paintBackdrop (juce::Graphics& g, juce::Rectangle<float> field)
{
    const auto b = getLocalBounds().toFloat();
    g.setFont (Theme::themeFont (9.5f, true));
    g.setColour (Theme::textMuted);
    g.drawText (titleText(), juce::Rectangle<int> { (int) (b.getX() + 14.0f), (int) (b.getY() + 8.0f), (int) (b.getWidth() - 28.0f), 14 }, juce::Justification::centredLeft, false);

    Theme::drawInsetPanel (g, field, 10.0f, false, Theme::accentBlue);

    g.setColour (juce::Colour (0xff1d1e25));
    // Dots stop short of the last 10 px: a field 100 px wide gets columns at 18, 40, 62 and 84.
    for (float gy = field.getY() + 16.0f; gy < field.getBottom() - 10.0f; gy += dotPitch)
        for (float gx = field.getX() + 18.0f; gx < field.getRight() - 10.0f; gx += dotPitch)
            g.fillEllipse (gx - 0.8f, gy - 0.8f, 1.6f, 1.6f);

    // Both rings are fractions of the field, so they keep its proportions and stay centred: 0.14 +
    // 0.72 + 0.14 and 0.3 + 0.4 + 0.3 each make 1.
    const float w = field.getWidth(), h = field.getHeight();
    g.setColour (juce::Colour (0xff20222a));
    g.drawEllipse (field.getX() + 0.14f * w, field.getY() + 0.14f * h, 0.72f * w, 0.72f * h, 0.9f);
    g.setColour (juce::Colour (0xff191b22));
    g.drawEllipse (field.getX() + 0.3f * w, field.getY() + 0.3f * h, 0.4f * w, 0.4f * h, 0.8f);
}

void ChamberFieldComponent::paintCore (juce::Graphics& g, juce::Rectangle<float> field)
{
    const auto w = Geo::morphWeights (meters.signal, meters.warp);
    const auto centre = field.getCentre();
    // The weights add up to 1, so the radius is 19 for pure foley, 23 for pure signal and 28 for
    // pure warp.
    const float rc = 19.0f + 4.0f * w.signal + 9.0f * w.warp;
    const auto k = Geo::coreColour (w);

    g.setColour (k.withAlpha (0.08f + 0.08f * juce::jmax (w.signal, w.warp)));
    disc (g, centre, 1.4f * rc);
    g.setColour (k.withAlpha (0.32f));
    circle (g, centre, rc, 0.95f);

    g.setFont (Theme::themeFont (8.0f, true));
    g.setColour (Theme::textSecondary.withAlpha (0.75f));
    g.drawText (Geo::coreWord (w), juce::Rectangle<int> { (int) (centre.x - 28.0f), (int) (centre.y - 6.0f), 56, 12 }, juce::Justification::centred, false);
}

// Paints one pad from back to front, later parts covering earlier ones, so the order matters. n
// must be the count used for the spokes, because the pad's centre depends on it and the spoke
// would otherwise end elsewhere.
void ChamberFieldComponent::paintPad (juce::Graphics& g, int i, int n, juce::Rectangle<float> field)
{
    const auto v = processor.getVoiceParams (i);
    const auto c = Theme::familyAccentColour (v.role);
    const float m = meterOf (meters, i);
    const float R = Geo::padRadius (n);
    const auto p = Geo::padCentre (i, n, field);
    const bool selected = i == selectedVoice, hovered = i == hoveredVoice;
    const bool muted = v.muted;

    // The ring moves outwards and grows stronger with the meter: at 0.5 it lies 9 px outside the
    // pad with alpha 0.17.
    if (m > 0.03f && ! muted)
    {
        g.setColour (c.withAlpha (0.34f * m));
        circle (g, p, R + 18.0f * m, 1.3f);
    }

    g.setColour (juce::Colour (0xff070709));
    disc (g, p, R + 1.5f);

    const auto bodyTop = juce::Colour (selected ? 0xff282b36 : hovered ? 0xff23252e
                                                                       : 0xff1b1c22);
    g.setGradientFill (juce::ColourGradient (bodyTop, p.x, p.y - R, juce::Colour (0xff111216), p.x, p.y + R, false));
    disc (g, p, R);

    if (! muted)
    {
        // A soft blob that swells with the meter and ripples with the warp weight.
        const float ww = Geo::morphWeights (meters.signal, meters.warp).warp;
        juce::Path blob;
        for (int j = 0; j <= blobPoints; ++j)
        {
            const float b = (float) j * juce::MathConstants<float>::twoPi / (float) blobPoints;
            // Five whole ripples fit the full turn, so the outline closes without a step; a
            // fractional count would leave one. Tension only shifts their phase. At full warp and
            // meter the radius peaks at 1.18 * 0.64, about 0.76 R, which keeps the blob inside the
            // pad.
            const float r = (1.0f + 0.18f * ww * std::sin (6.0f * v.tension + 5.0f * b)) * (0.48f + 0.16f * m) * R;
            const juce::Point<float> q (p.x + std::cos (b) * r, p.y + std::sin (b) * r);
            if (j == 0)
                blob.startNewSubPath (q);
            else
                blob.lineTo (q);
        }
        blob.closeSubPath();
        g.setColour (c.withAlpha (0.14f + 0.25f * m));
        g.fillPath (blob);
        g.setColour (c.withAlpha (0.32f + 0.48f * m));
        g.strokePath (blob, juce::PathStrokeType (1.0f));
    }

    // Mute outranks selection here, so a selected muted pad has a grey outline and shows its
    // selection by the thicker line and lighter body.
    g.setColour (muted ? juce::Colour (0xff2c2d35) : selected ? Theme::accentBlue.withAlpha (0.88f)
                                                 : hovered    ? Theme::textSecondary.withAlpha (0.5f)
                                                              : c.withAlpha (0.35f + 0.45f * m));
    circle (g, p, R, selected ? 1.8f : 1.15f);

    // Material moves the dot right and tension moves it up; the subtraction is reversed because y
    // grows downwards. At 0.5 each it is centred. With both at 1 and R = 28 it sits 16.1 px right
    // and up, about 22.8 px from the centre and still inside the pad.
    const juce::Point<float> dot (p.x + (v.material - 0.5f) * 1.15f * R, p.y + (0.5f - v.tension) * 1.15f * R);
    g.setColour (muted ? mutedInk : selected ? juce::Colours::white
                                             : c.withAlpha (0.92f));
    disc (g, dot, 2.6f);

    g.setFont (Theme::themeFont (9.0f, true));
    g.setColour (muted ? mutedInk : selected ? Theme::textPrimary
                                             : Theme::textSecondary);
    g.drawText (Theme::familyShortName (v.role), juce::Rectangle<int> { (int) (p.x - 42.0f), (int) (p.y + R + 2.0f), 84, 11 }, juce::Justification::centred, false);

    g.setFont (Theme::themeFont (8.0f, false));
    g.setColour (Theme::textMuted.withAlpha (muted ? 0.45f : 0.85f));
    g.drawText (Theme::modelName (v.role, v.model), juce::Rectangle<int> { (int) (p.x - 48.0f), (int) (p.y + R + 12.0f), 96, 10 }, juce::Justification::centred, true);

    const bool lit = m > litMeter && ! muted;
    const juce::Rectangle<float> key (p.x + R - 13.0f, p.y + R - 12.0f, 15.0f, 13.0f);
    g.setColour (lit ? c.withAlpha (0.28f) : juce::Colour (0xe0121318));
    g.fillRoundedRectangle (key, 3.5f);
    g.setColour ((lit ? c : Theme::outline).withAlpha (0.85f));
    g.drawRoundedRectangle (key, 3.5f, 0.8f);
    g.setFont (Theme::themeFont (8.0f, true));
    g.setColour (lit ? juce::Colours::white : Theme::textMuted.withAlpha (0.85f));
    g.drawText (voiceKeyLabel (i), key.toNearestInt(), juce::Justification::centred, false);

    // A locked pad shows the lock at its upper left and no dice, even while selected or hovered.
    if (v.locked)
        paintLockBadge (g, p.x - R + 2.0f, p.y - R + 2.0f);
    else if (selected || hovered)
    {
        // A selected pad shows its dice without the pointer over it; the dice turns hot only when
        // the last pointer position lies in the box.
        const auto box = Geo::diceBox (p, R);
        paintDiceButton (g, box, box.contains (lastMousePos));
    }
}

} // namespace Brasmote
