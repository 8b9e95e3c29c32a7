// Painting of the step matrix's lane grid: one row per active voice, drawn over the editor's card.

#include "StepMatrixComponent.h"

#include "StepMatrixGeometry.h"
#include "VoiceKeyLabels.h"
#include "processor/BrasmoteAudioProcessor.h"
#include "ui/theme/Glyphs.h"
#include "ui/theme/Palette.h"
#include "ui/theme/ThemeFont.h"
#include "ui/theme/ThemedBody.h"
#include "ui/theme/VoiceModelCatalogue.h"

#include <cmath>

namespace Brasmote
{

namespace Geo = StepMatrixGeometry;

namespace
{
    // A voice's key badge lights above this meter value, unless the voice is muted. Exactly 0.16
    // stays dark.
    constexpr float litMeter = 0.16f;
    // paintRow compares these codes with both hoverZone and dragMode, so a control has the same
    // number whether it is hovered or dragged.
    constexpr int hoverSend = 1, hoverLength = 2, hoverLaneEnd = 3;

    // Position and size are rounded separately, so the right and bottom edges may land a pixel
    // away from where rounding the edges themselves would put them.
    juce::Rectangle<int> whole (float x, float y, float w, float h)
    {
        return juce::Rectangle<float> (x, y, w, h).toNearestInt();
    }

    // Without the ellipsis flag, text that does not fit is simply cut off; the model name is the
    // one caller that asks for dots.
    void drawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> r, juce::Justification j, bool ellipsis = false)
    {
        g.drawText (text, r, j, ellipsis);
    }

    /** The inline body of the lane dice: a shadow, a dark gradient and a faint rim. */
    void drawDiceBody (juce::Graphics& g, float ct, float f)
    {
        // The shadow spans 185 to 208 and reaches one pixel beyond the 186 to 207 body on every
        // side.
        g.setColour (juce::Colour (0xd809090c));
        g.fillRoundedRectangle (185.0f, ct - 1.0f, 23.0f, juce::jmax (f + 2.0f, 0.0f), 5.5f);

        // The gradient's end is kept at least one pixel below its start, since two equal points
        // would give it no direction.
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff212227), ct, juce::Colour (0xff17181c), ct + juce::jmax (f, 1.0f)));
        g.fillRoundedRectangle (186.0f, ct, 21.0f, f, 4.5f);

        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0x18ffffff), ct, juce::Colour (0x06ffffff), ct + juce::jmax (f, 1.0f)));
        // The half-pixel inset keeps the 0.85 px stroke, which is centred on its path, inside the
        // body.
        g.drawRoundedRectangle (186.5f, ct + 0.5f, 20.0f, juce::jmax (f - 1.0f, 0.0f), 4.5f, 0.85f);

        Theme::drawDiceGlyph (g, { 189.5f, ct + 3.5f, 14.0f, juce::jmax (f - 7.0f, 0.0f) }, Theme::textSecondary);
    }

    // Expects send within 0 to 1, which paintRow ensures by clamping; a larger value would run the
    // fill past the 54 px track.
    void drawSendBar (juce::Graphics& g, float ct, float f, float send, bool hot)
    {
        g.setColour (juce::Colour (0xff0e0f14));
        g.fillRoundedRectangle (210.0f, ct, 54.0f, f, 4.5f);

        if (send > 0.01f)
        {
            // A full send fills the 52 px inside the one-pixel border, and a small one still shows
            // 3 px: 0.5 gives 26 px, 0.02 gives 3 instead of 1.04.
            const float w = juce::jmax (52.0f * send, 3.0f);
            juce::ColourGradient fill (Theme::accentBlueDeep.withAlpha (hot ? 0.62f : 0.45f), 211.0f, ct + 1.0f, Theme::accentBlue.withAlpha (hot ? 0.42f : 0.28f), 211.0f + w, ct + f - 1.0f, false);
            g.setGradientFill (fill);
            g.fillRoundedRectangle (211.0f, ct + 1.0f, w, f - 2.0f, 3.5f);
            g.setColour (Theme::accentBlue.withAlpha (0.85f));
            g.fillRect (211.0f + w - 1.2f, ct + 3.0f, 1.2f, f - 6.0f);
        }

        g.setColour (hot ? Theme::accentBlue.withAlpha (0.65f) : juce::Colour (0xff2b2d36));
        g.drawRoundedRectangle (210.4f, ct + 0.4f, 53.2f, juce::jmax (f - 0.8f, 0.0f), 4.5f, 0.85f);

        // The text follows the rounded percentage, not the threshold of the fill: 0.004 rounds to
        // 0 and reads DRY, while 0.008 reads FX 1% with no fill drawn.
        const int percent = (int) std::lround (100.0f * send);
        g.setFont (Theme::themeFont (8.5f, true));
        g.setColour (percent > 0 ? Theme::textPrimary : Theme::textDisabled);
        drawText (g, percent > 0 ? "FX " + juce::String (percent) + "%" : juce::String ("DRY"), whole (210.0f, ct, 54.0f, f), juce::Justification::centred);
    }

    // Draws a bracket centred on xe: an upright 3 px wide with two short caps that reach left,
    // over the steps the lane plays.
    void drawLaneEnd (juce::Graphics& g, float xe, float y0, float d, int length, bool hot)
    {
        // Hover or drag wins over length; otherwise a full-length lane gets a quiet handle and a
        // shortened one a blue handle.
        juce::Colour c = hot ? Theme::accentBlue : (length == numSteps ? Theme::textDisabled.withAlpha (0.65f) : Theme::accentBlueDeep.withAlpha (0.85f));
        g.setColour (c);
        g.fillRoundedRectangle (xe - 1.5f, y0 + 3.0f, 3.0f, d - 6.0f, 1.5f);
        g.fillRoundedRectangle (xe - 4.5f, y0 + 3.0f, 5.0f, 2.0f, 1.0f);
        g.fillRoundedRectangle (xe - 4.5f, y0 + d - 5.0f, 5.0f, 2.0f, 1.0f);
    }
} // namespace

void StepMatrixComponent::GridCanvas::paint (juce::Graphics& g)
{
    // Nothing behind the rows: the editor's card shows through. The timer repaints the grid 45
    // times a second; only the parts of rows whose state changed are rasterised again (a playhead
    // step moves one cell in each playing row).
    const int n = voiceCount();
    const float h = rowHeight();
    const float s = Geo::stepWidth (getWidth());

    std::array<RowState, numVoices> rows;
    auto now = shownRows (rows);
    const auto changed = changedRows (lastPainted, now);
    const auto painter = [&] (juce::Graphics& lg)
    {
        for (int i = 0; i < n; ++i)
            paintRow (lg, i, n, rows[(size_t) i], h, s);
    };
    layer.draw (g, *this, now.whole(), painter, changed);
    lastPainted = std::move (now);
}

juce::MemoryBlock StepMatrixComponent::GridCanvas::Shown::whole() const
{
    juce::MemoryOutputStream key;
    key.write (common.getData(), common.getSize());
    for (const auto& r : rows)
        key.write (r.getData(), r.getSize());
    for (const auto& m : motion)
    {
        key.writeBool (m.lit);
        key.writeInt (m.playheadStep);
    }
    return key.getMemoryBlock();
}

juce::RectangleList<int> StepMatrixComponent::GridCanvas::changedRows (const Shown& before, const Shown& now) const
{
    // Empty when the whole grid must be painted: what every row depends on changed.
    juce::RectangleList<int> out;
    if (before.common != now.common || before.rows.size() != now.rows.size())
        return out;

    constexpr int spill = 4; // outlines and rounded bodies reach a little past a row's pitch
    const float h = rowHeight();
    for (size_t i = 0; i < now.rows.size(); ++i)
    {
        const int row = (int) i;
        if (before.rows[i] != now.rows[i])
        {
            const auto r = Geo::row (row, h);
            out.add (juce::Rectangle<float> (0.0f, r.top, (float) getWidth(), h).getSmallestIntegerContainer().expanded (0, spill).getIntersection (getLocalBounds()));
            continue;
        }

        const auto &was = before.motion[i], &is = now.motion[i];
        if (was.lit != is.lit)
            out.add (keyBadgeArea (row));
        if (was.playheadStep != is.playheadStep)
            for (const int step : { was.playheadStep, is.playheadStep })
                if (step >= 0 && step < numSteps)
                    out.add (stepArea (row, step));
    }
    out.consolidate(); // rows stepping together: one box per column, not one per cell
    return out;
}

juce::Rectangle<int> StepMatrixComponent::GridCanvas::keyBadgeArea (int row) const
{
    const auto r = Geo::row (row, rowHeight());
    return juce::Rectangle<float> (99.0f, r.top + 2.0f, 19.0f, 16.5f).getSmallestIntegerContainer().getIntersection (getLocalBounds());
}

juce::Rectangle<int> StepMatrixComponent::GridCanvas::stepArea (int row, int step) const
{
    // From the middle of the gap before the cell to that after it, over the row's whole pitch:
    // the same step of rows that play together joins into one box, one repaint.
    const float s = Geo::stepWidth (getWidth());
    const float h = rowHeight();
    const auto r = Geo::row (row, h);
    const int left = juce::roundToInt (Geo::stepsLeft + (float) step * s);
    const int right = juce::roundToInt (Geo::stepsLeft + (float) (step + 1) * s);
    const int top = (int) std::floor (r.top), bottom = (int) std::floor (r.top + h);
    return juce::Rectangle<int>::leftTopRightBottom (left, top, right, bottom).getIntersection (getLocalBounds());
}

void StepMatrixComponent::GridCanvas::repaintIfChanged()
{
    // Compared with what was last asked for, not last painted: a paint may be clipped to a part.
    std::array<RowState, numVoices> rows;
    auto now = shownRows (rows);
    if (now == lastShown)
        return;
    const auto changed = changedRows (lastShown, now);
    lastShown = std::move (now);
    if (changed.isEmpty())
        repaint();
    else
        for (const auto& r : changed)
            repaint (r);
}

StepMatrixComponent::GridCanvas::Shown StepMatrixComponent::GridCanvas::shownRows (std::array<RowState, numVoices>& rows)
{
    const int n = voiceCount();
    const float h = rowHeight();
    const float s = Geo::stepWidth (getWidth());
    const int bank = editBank();
    // Only while the sequencer plays: the run flag alone says nothing in a host that drives it.
    const bool playheadShown = owner.meters.sequencerRan != 0 && owner.meters.playingBank == bank;

    Shown shown;
    {
        juce::MemoryOutputStream key;
        for (const int value : { n, owner.selectedVoice, hoverZone, hoverRow, dragMode, dragRow })
            key.writeInt (value);
        key.writeFloat (h);
        key.writeFloat (s);
        shown.common = key.getMemoryBlock();
    }

    for (int i = 0; i < n; ++i)
    {
        auto& r = rows[(size_t) i];
        r.voice = owner.processor.getVoiceParams (i);
        r.lane = owner.processor.getLane (bank, i);
        r.lit = owner.meters.voiceMeter[(size_t) i] > litMeter && ! r.voice.muted;
        r.playheadStep = playheadShown ? owner.meters.laneStep[(size_t) i] : -1;

        juce::MemoryOutputStream key;
        const auto& v = r.voice;
        for (const int value : { v.role, v.model, (int) v.muted, (int) v.soloed, (int) v.locked, r.lane.length })
            key.writeInt (value);
        key.writeFloat (v.fxSend);
        for (const auto& step : r.lane.steps)
            key.writeShort ((short) (step.level << 8 | step.ratchet));
        shown.rows.push_back (key.getMemoryBlock());
        shown.motion.push_back ({ r.lit, r.playheadStep });
    }
    return shown;
}

void StepMatrixComponent::GridCanvas::paintRow (juce::Graphics& g, int i, int n, const RowState& state, float h, float s)
{
    const int length = juce::jlimit (1, numSteps, state.lane.length);
    const auto r = Geo::row (i, h);
    const float y0 = r.top, d = r.labelHeight;

    // A part of the row is drawn only where the clip reaches it: the timer's repaints are often
    // one or two cells. Each test box holds all that its part draws, outlines and shadows too.
    if (g.clipRegionIntersects (juce::Rectangle<float> (0.0f, y0 - 2.0f, Geo::stepsLeft - 2.0f, d + 4.0f).getSmallestIntegerContainer()))
        paintRowControls (g, i, n, state, r);

    for (int k = 0; k < numSteps; ++k)
    {
        const float xc = Geo::stepsLeft + (float) k * s + 2.0f;
        if (g.clipRegionIntersects (juce::Rectangle<float> (xc - 1.0f, y0, s - 2.0f, d).getSmallestIntegerContainer()))
            paintStep (g, k, state, r, s);
    }

    const bool endHot = (hoverZone == hoverLaneEnd && hoverRow == i) || (dragMode == hoverLaneEnd && dragRow == i);
    const float xe = Geo::laneEndX (length, s);
    if (g.clipRegionIntersects (juce::Rectangle<float> (xe - 5.5f, y0, 8.0f, d).getSmallestIntegerContainer()))
        drawLaneEnd (g, xe, y0, d, length, endHot);
}

void StepMatrixComponent::GridCanvas::paintRowControls (juce::Graphics& g, int i, int n, const RowState& state, const StepMatrixGeometry::Row& r)
{
    const auto& v = state.voice;
    const int length = juce::jlimit (1, numSteps, state.lane.length);
    const auto c = Theme::familyAccentColour (v.role);
    const bool m = v.muted;
    const float y0 = r.top, d = r.labelHeight, f = r.controlHeight, ct = r.controlTop;
    // Each control is drawn only where the clip reaches its columns (a lit key repaints its badge).
    const auto reaches = [&] (float left, float right)
    { return g.clipRegionIntersects (juce::Rectangle<float> (left, y0 - 2.0f, right - left, d + 4.0f).getSmallestIntegerContainer()); };

    if (reaches (0.0f, Geo::labelRight + 2.0f))
    {
        // Label: body, family stripe, family and model names, the key that plays the voice.
        Theme::drawThemedBody (g, Geo::labelBox (r), i == owner.selectedVoice, false, c, 6.0f, ! m);
        g.setColour (c.withAlpha (m ? 0.25f : 0.85f));
        g.fillRoundedRectangle (6.0f, y0 + 6.0f, 3.0f, d - 12.0f, 1.5f);

        const int nameTop = (int) (y0 + d / 2.0f - 12.5f);
        g.setFont (Theme::themeFont (9.5f, true));
        g.setColour (m ? Theme::textDisabled : Theme::textPrimary);
        drawText (g, Theme::familyShortName (v.role), { 13, nameTop, 84, 13 }, juce::Justification::centredLeft);

        const bool lit = state.lit;
        const juce::Rectangle<float> badge (101.0f, y0 + 4.0f, 15.0f, 12.5f);
        g.setColour (lit ? c.withAlpha (0.28f) : juce::Colour (0x90101116));
        g.fillRoundedRectangle (badge, 3.0f);
        g.setColour (lit ? c.withAlpha (0.8f) : Theme::outline.withAlpha (0.65f));
        g.drawRoundedRectangle (badge, 3.0f, 0.75f);
        g.setFont (Theme::themeFont (7.6f, true));
        g.setColour (lit ? juce::Colours::white : Theme::textMuted.withAlpha (0.75f));
        drawText (g, voiceKeyLabel (i), whole (101.0f, y0 + 4.0f, 15.0f, 12.0f), juce::Justification::centred);

        g.setFont (Theme::themeFont (8.5f, false));
        g.setColour (Theme::textMuted.withAlpha (m ? 0.4f : 0.9f));
        drawText (g, Theme::modelName (v.role, v.model), { 13, (int) (y0 + d / 2.0f - 12.5f + 13.0f), 102, 12 }, juce::Justification::centredLeft, true);
    }

    if (reaches (Geo::buttonsLeft - 2.0f, Geo::removeRight))
    {
        // Mute, solo and lock.
        static const std::array<const char*, 3> letters { "M", "S", "L" };
        const std::array<bool, 3> flagStates { v.muted, v.soloed, v.locked };
        const std::array<juce::Colour, 3> accents { Theme::statusRed, Theme::statusAmber, Theme::accent };
        for (int j = 0; j < 3; ++j)
        {
            const auto b = Geo::flagButton (r, j);
            Theme::drawThemedBody (g, b, flagStates[(size_t) j], false, accents[(size_t) j], 4.5f, true);
            g.setFont (Theme::themeFont (8.5f, true));
            g.setColour (flagStates[(size_t) j] ? Theme::textPrimary : Theme::textMuted);
            drawText (g, letters[(size_t) j], b.toNearestInt(), juce::Justification::centred);
        }

        drawDiceBody (g, ct, f);

        const bool sendHot = (hoverZone == hoverSend && hoverRow == i) || (dragMode == hoverSend && dragRow == i);
        drawSendBar (g, ct, f, juce::jlimit (0.0f, 1.0f, v.fxSend), sendHot);

        // Length field: lit when the lane is shorter than a bar or under the mouse.
        const bool lengthHot = (hoverZone == hoverLength && hoverRow == i) || (dragMode == hoverLength && dragRow == i);
        const bool lengthOn = length != numSteps || lengthHot;
        Theme::drawThemedBody (g, Geo::lengthField (r), lengthOn, lengthHot, Theme::accentBlueDeep, 4.5f, true);
        g.setFont (Theme::themeFont (8.5f, true));
        g.setColour (lengthOn ? Theme::textPrimary : Theme::textSecondary);
        drawText (g, juce::String (length) + "st", Geo::lengthField (r).toNearestInt(), juce::Justification::centred);

        if (n > 1)
        {
            const float cy = ct + f / 2.0f;
            g.setColour (Theme::textDisabled);
            g.drawLine (312.0f, cy - 3.0f, 318.0f, cy + 3.0f, 1.2f);
            g.drawLine (318.0f, cy - 3.0f, 312.0f, cy + 3.0f, 1.2f);
        }
    }
}

void StepMatrixComponent::GridCanvas::paintStep (juce::Graphics& g, int k, const RowState& state, const StepMatrixGeometry::Row& r, float s)
{
    // A step cell with its level bar, ratchet dots and the playhead.
    const auto& lane = state.lane;
    const int length = juce::jlimit (1, numSteps, lane.length);
    const auto c = Theme::familyAccentColour (state.voice.role);
    const bool m = state.voice.muted;
    const float y0 = r.top, d = r.labelHeight;
    const float xc = Geo::stepsLeft + (float) k * s + 2.0f;
    const bool in = k < length;
    const bool playhead = in && state.playheadStep == k;

    g.setColour (in ? juce::Colour ((k % 4) == 0 ? 0xff191b22 : 0xff131419) : juce::Colour (0xff0d0e12));
    g.fillRoundedRectangle (xc, y0 + 1.0f, s - 4.0f, d - 2.0f, 5.0f);

    const auto& step = lane.steps[(size_t) k];
    if (in && step.level > 0)
    {
        const bool accent = step.level == 3, normal = step.level == 2;
        const float b = (d - 6.0f) * (accent ? 0.94f : normal ? 0.66f
                                                              : 0.36f);
        g.setColour (c.withAlpha (m ? 0.22f : accent ? 0.92f
                                          : normal   ? 0.72f
                                                     : 0.45f));
        g.fillRoundedRectangle (xc + 2.0f, y0 + d - 3.0f - b, s - 8.0f, b, 3.5f);

        if (step.ratchet > 1)
        {
            const int q = juce::jmin ((int) step.ratchet, 4);
            g.setColour (juce::Colour (0xee0a0a0d));
            for (int l = 0; l < q; ++l)
                g.fillEllipse (xc + (s - 4.0f) / 2.0f - 2.1f * (float) (q - 1) + 4.2f * (float) l - 1.3f, y0 + 5.5f, 2.6f, 2.6f);
        }
    }

    g.setColour (playhead ? Theme::textPrimary.withAlpha (0.85f) : juce::Colour (in ? 0xff282a33 : 0xff15161b));
    g.drawRoundedRectangle (xc + 0.4f, y0 + 1.4f, juce::jmax (s - 4.8f, 0.0f), juce::jmax (d - 2.8f, 0.0f), 5.0f, playhead ? 1.45f : 0.75f);
}

} // namespace Brasmote
