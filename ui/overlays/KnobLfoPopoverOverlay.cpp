/*
 * Edits one knob's LFO record through a small card of controls laid over the editor. A control's
 * callback goes through editLfo(), which copies the record out of the processor, changes it and
 * stores it again; the controls are then re-read from the processor and onChange is told. The
 * depth knob takes a shorter path that skips the full re-read. knobIndex picks the record, and the
 * constructor does not load it, so syncLfoControls() has to run after knobIndex is set or changed.
 * Layout starts from anchorArea, which must be in place before resized() runs, and painting reads
 * the record afresh.
 */
#include "KnobLfoPopoverOverlay.h"

#include "engine/model/KnobIndex.h"
#include "processor/BrasmoteAudioProcessor.h"
#include "ui/common/ValueTexts.h"
#include "ui/theme/DrawingHelpers.h"
#include "ui/theme/Glyphs.h"
#include "ui/theme/Palette.h"
#include "ui/theme/SafeGradient.h"
#include "ui/theme/Shadows.h"
#include "ui/theme/ThemeFont.h"
#include "ui/theme/ThemedBody.h"

#include <cmath>

namespace Brasmote
{

namespace
{
    // Colours are ARGB. The alpha of 0x3c is 60 of 255, so the layer darkens the editor by about a
    // quarter and leaves it readable behind the card.
    const juce::Colour dimLayer { 0x3c08080c };
    const juce::Colour cardTop { 0xff23242a };
    const juce::Colour cardBottom { 0xff16161b };
    const juce::Colour cardOutline { 0xec09090c };
    const juce::Colour cardHighlight { 0x28ffffff };

    constexpr int edgeMargin = 12;
    constexpr int anchorGap = 8;
    constexpr float cardRadius = 13.0f;
    constexpr float noiseOpacity = 0.2025f;
    // Share of the preview's height that a full deflection takes to one side. In the 44 px well
    // that is 18.48 px of the 22 px available, so the bar stays clear of the border.
    constexpr float liveBarScale = 0.42f;

    // The position in this table is the stored rate value, so the order must match the rate
    // divisions and there must be numRates entries.
    const char* const rateTexts[] = { "1/16", "1/8", "1/4", "1/2", "1 Bar", "2 Bars", "4 Bars", "8 Bars" };

    /** The record "CLEAR LFO" leaves: off, sine, "2 Bars", 35 % bipolar. */
    const KnobLfo defaultLfo {};

    juce::Font captionFont (float height)
    {
        return Theme::themeFont (height, true).withExtraKerningFactor (0.06f);
    }

    // Keeps a click on a control from moving the keyboard focus onto it.
    void noFocus (juce::Component& c) { c.setWantsKeyboardFocus (false); }
} // namespace

//==============================================================================
KnobLfoPopoverOverlay::ShapePill::ShapePill (int shapeToSelect) : shape (shapeToSelect)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setWantsKeyboardFocus (false);
}

void KnobLfoPopoverOverlay::ShapePill::paint (juce::Graphics& g)
{
    const auto r = getLocalBounds().toFloat().reduced (0.5f);
    Theme::drawThemedBody (g, r, selected, hovered, Theme::accentBlueDeep, 5.5f, true);
    const auto colour = selected ? juce::Colours::white : (hovered ? Theme::textPrimary : Theme::textMuted);
    // The glyph is inset to leave a margin inside the body: a 52 x 26 pill gives a 51 x 25 body
    // and a 31 x 14 glyph.
    Theme::drawLfoShapeGlyph (g, { r.getX() + 10.0f, r.getY() + 5.5f, r.getWidth() - 20.0f, r.getHeight() - 11.0f }, shape, colour, 1.4f);
}

// Acts on the press, without waiting for the release. The pill does not mark itself selected; that
// comes back through syncLfoControls().
void KnobLfoPopoverOverlay::ShapePill::mouseDown (const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}

void KnobLfoPopoverOverlay::ShapePill::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void KnobLfoPopoverOverlay::ShapePill::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

//==============================================================================
KnobLfoPopoverOverlay::KnobLfoPopoverOverlay (BrasmoteAudioProcessor& p) : processor (&p)
{
    for (auto* b : { &powerButton, &closeButton })
    {
        b->iconColour = Theme::accentBlueDeep;
        b->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        noFocus (*b);
        addAndMakeVisible (b);
    }
    // JUCE flips the toggle before it calls onClick, so getToggleState() in the callback is
    // already the new state.
    powerButton.setClickingTogglesState (true);
    powerButton.onClick = [this]
    { editAndSync ([on = powerButton.getToggleState()] (KnobLfo& l)
          { l.enabled = on; }); };
    closeButton.onClick = [this]
    { close(); };

    for (int i = 0; i < numShapes; ++i)
    {
        auto pill = std::make_unique<ShapePill> (i);
        pill->onClick = [this, i]
        {
            // Choosing a shape also switches the LFO on, as do the rate, polarity and depth
            // controls, so an edit is heard without a second click on the power button.
            editAndSync ([i] (KnobLfo& l)
                {
                    l.enabled = true;
                    l.shape = i; });
        };
        addAndMakeVisible (*pill);
        shapePills[(size_t) i] = std::move (pill);
    }

    // Item ids are the rate plus one, because a ComboBox keeps id 0 for "nothing selected".
    for (int i = 0; i < numRates; ++i)
        rateBox.addItem (rateTexts[i], i + 1);
    noFocus (rateBox);
    rateBox.onChange = [this]
    {
        // Undoes the offset of the ids. With nothing selected, id 0 gives -1, which the limit
        // turns into rate 0.
        const int rate = juce::jlimit (0, numRates - 1, rateBox.getSelectedId() - 1);
        editAndSync ([rate] (KnobLfo& l)
            {
                l.enabled = true;
                l.rate = rate; });
    };
    addAndMakeVisible (rateBox);

    bipolarButton.setClickingTogglesState (true);
    bipolarButton.onClick = [this]
    {
        editAndSync ([on = bipolarButton.getToggleState()] (KnobLfo& l)
            {
                l.enabled = true;
                l.bipolar = on; });
    };
    noFocus (bipolarButton);
    addAndMakeVisible (bipolarButton);

    depthKnob = std::make_unique<Theme::XeltoKnob> ("DEPTH", -1.0, 1.0, (double) defaultLfo.depth, ValueTexts::signedPercent);
    // Uses editLfo() directly, so the slider is not set again in the middle of its own drag.
    depthKnob->onValueChange = [this] (double value)
    {
        // A drag writes on every step: only the power light follows, the rest of the card stands.
        editLfo ([value] (KnobLfo& l)
            {
                l.enabled = true;
                l.depth = (float) value; });
        powerButton.setToggleState (true, juce::dontSendNotification);
        repaint (cardArea);
        if (onChange)
            onChange();
    };
    noFocus (*depthKnob);
    addAndMakeVisible (*depthKnob);

    clearButton.onClick = [this]
    { clearLfo(); };
    noFocus (clearButton);
    addAndMakeVisible (clearButton);
}

KnobLfoPopoverOverlay::~KnobLfoPopoverOverlay() = default;

//==============================================================================
template <typename Change>
void KnobLfoPopoverOverlay::editLfo (Change&& change)
{
    // Works on a copy, so fields that change() leaves alone go back as they were read. The
    // processor sees the edit only at the final set call.
    auto lfo = processor->getKnobLfo (knobIndex);
    change (lfo);
    processor->setKnobLfo (knobIndex, lfo);
}

void KnobLfoPopoverOverlay::editAndSync (const std::function<void (KnobLfo&)>& change)
{
    editLfo (change);
    // The controls are brought up to date before the listener runs, so onChange finds card and
    // record in agreement.
    syncLfoControls();
    if (onChange)
        onChange();
}

void KnobLfoPopoverOverlay::clearLfo()
{
    editLfo ([] (KnobLfo& l)
        { l = defaultLfo; });
    syncLfoControls();
    if (onChange)
        onChange();
    // Closing comes last, after the record is stored and the listener has been told.
    close();
}

// Values are set with dontSendNotification throughout. A notifying rateBox would run its onChange,
// which writes enabled = true, and merely showing a disabled LFO would switch it on.
void KnobLfoPopoverOverlay::syncLfoControls()
{
    const auto lfo = processor->getKnobLfo (knobIndex);
    powerButton.setToggleState (lfo.enabled, juce::dontSendNotification);
    for (auto& pill : shapePills)
    {
        // While the LFO is off no pill is lit, though the record keeps its shape and the preview
        // still draws it.
        pill->selected = lfo.enabled && lfo.shape == pill->shape;
        pill->repaint();
    }
    // The stored rate is limited to the table before it becomes an id: rate 3 selects id 4, "1/2".
    rateBox.setSelectedId (juce::jlimit (0, numRates - 1, lfo.rate) + 1, juce::dontSendNotification);
    bipolarButton.setToggleState (lfo.bipolar, juce::dontSendNotification);
    bipolarButton.setButtonText (lfo.bipolar ? "BIPOLAR" : "UNIPOLAR");
    depthKnob->slider.setValue (lfo.depth, juce::dontSendNotification);
    // Depth can be dragged only while the LFO is on. The other controls stay usable and can switch
    // it on.
    depthKnob->slider.setEnabled (lfo.enabled);
    depthKnob->repaint();
    repaint();
}

//==============================================================================
juce::Rectangle<int> KnobLfoPopoverOverlay::cardBoundsFor (juce::Rectangle<int> anchor, int width, int height)
{
    // Centres the card on the knob. For an anchor at (480, 600) sized 40 x 40 in a 1000 x 700
    // overlay, x is 480 + 20 - 152 = 348.
    const int preferredX = anchor.getX() + anchor.getWidth() / 2 - cardWidth / 2;
    // The inner jmax matters when the overlay is narrower than the card plus margins: the upper
    // limit then stays at 12 instead of going negative, and the card overflows on the right.
    const int x = preferredX < edgeMargin ? edgeMargin : juce::jmin (preferredX, juce::jmax (edgeMargin, width - cardWidth - edgeMargin));

    int preferredY = anchor.getBottom() + anchorGap;
    // In the same example the card would start at 648 and end at 874, past the limit of 688, so it
    // moves above the knob to 600 - 226 - 8 = 366.
    if (preferredY + cardHeight > height - edgeMargin)
        preferredY = anchor.getY() - cardHeight - anchorGap;
    const int y = preferredY < edgeMargin ? edgeMargin : juce::jmin (preferredY, juce::jmax (edgeMargin, height - cardHeight - edgeMargin));

    return { x, y, cardWidth, cardHeight };
}

void KnobLfoPopoverOverlay::resized()
{
    // Everything below is an offset from the card's corner, so cardArea has to be computed first.
    cardArea = cardBoundsFor (anchorArea, getWidth(), getHeight());
    const int x = cardArea.getX(), y = cardArea.getY();

    closeButton.setBounds (x + 272, y + 9, 22, 22);
    powerButton.setBounds (x + 246, y + 9, 22, 22);
    previewArea = { x + 14, y + 38, 276, 44 };
    // Five pills at a 56 px step span 14 to 290, the same left and right edges as the preview.
    for (int i = 0; i < numShapes; ++i)
        shapePills[(size_t) i]->setBounds (x + 14 + 56 * i, y + 90, 52, 26);
    depthKnob->setBounds (x + 206, y + 124, 84, 90);
    rateBox.setBounds (x + 14, y + 138, 182, 26);
    bipolarButton.setBounds (x + 14, y + 172, 88, 24);
    clearButton.setBounds (x + 108, y + 172, 88, 24);
}

//==============================================================================
float KnobLfoPopoverOverlay::liveOutput() const
{
    // A relaxed atomic of the audio thread: at worst one drawn frame late.
    return KnobIndex::isValid (knobIndex) ? processor->getKnobLfoEngine().getCurrentOutput (knobIndex) : 0.0f;
}

void KnobLfoPopoverOverlay::paintCard (juce::Graphics& g, juce::Rectangle<float> card)
{
    juce::Path shape;
    shape.addRoundedRectangle (card, cardRadius);
    // Drawn before the body, which then covers the part of the shadow that lies under the card.
    Theme::drawDropShadow (g, shape, { { juce::Colour (0xe0000000), 18, { 0, 9 } }, { juce::Colour (0x80000000), 3, { 0, 2 } } });

    g.setGradientFill (Theme::safeVerticalGradient (cardTop, card.getY(), cardBottom, card.getBottom(), card.getX()));
    g.fillPath (shape);

    {
        // The clip keeps the noise inside the rounded corners. The saved state ends with this
        // block, so the outlines below are drawn unclipped.
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (shape);
        g.setTiledImageFill (Theme::noiseTexture(), 0, 0, noiseOpacity);
        g.fillRect (card.reduced (1.0f));
    }

    g.setColour (cardOutline);
    g.drawRoundedRectangle (card.reduced (0.5f), cardRadius, 1.0f);
    g.setColour (cardHighlight);
    g.drawRoundedRectangle (card.reduced (1.5f), cardRadius - 1.0f, 0.9f);
}

void KnobLfoPopoverOverlay::paintPreview (juce::Graphics& g, const KnobLfo& lfo)
{
    const auto well = previewArea.toFloat();
    Theme::drawInsetPanel (g, well, 8.0f, false, Theme::accentBlue);

    // The zero line and the live bar share this y, so the bar grows exactly from the line.
    const float centreY = (float) (int) well.getCentreY();
    g.setColour (Theme::outline.withAlpha (0.75f));
    g.drawHorizontalLine ((int) centreY, well.getX() + 8.0f, well.getRight() - 8.0f);

    const auto glyphColour = (lfo.enabled ? Theme::accentBlue : Theme::textDisabled).withAlpha (0.85f);
    Theme::drawLfoShapeGlyph (g, { well.getX() + 12.0f, well.getY() + 8.0f, well.getWidth() - 24.0f, well.getHeight() - 16.0f }, lfo.shape, glyphColour, 1.6f);

    if (! lfo.enabled)
        return;

    const float o = liveOutput();
    // An output of 0.5 already gives the full bar: 0.42 * 44 * 1 = 18.48 px, and 0.25 gives 9.24
    // px. Larger outputs are limited, and a NaN or infinite one counts as 0 so that it never
    // reaches the drawing.
    const float h = liveBarScale * well.getHeight() * juce::jlimit (-1.0f, 1.0f, 2.0f * (std::isfinite (o) ? o : 0.0f));
    const float barX = well.getRight() - 8.0f;
    // Positive values rise from the centre line and negative ones hang below it. The 2 px minimum
    // keeps a mark visible when the output is near zero.
    const auto bar = h >= 0.0f ? juce::Rectangle<float> (barX, centreY - juce::jmax (h, 2.0f), 4.0f, juce::jmax (h, 2.0f))
                               : juce::Rectangle<float> (barX, centreY, 4.0f, juce::jmax (-h, 2.0f));
    g.setColour (Theme::accentBlue);
    g.fillRoundedRectangle (bar, 2.0f);
}

void KnobLfoPopoverOverlay::paint (juce::Graphics& g)
{
    g.fillAll (dimLayer);

    // Read once per paint and passed on, so the title colour and the preview show the same record.
    const auto lfo = processor->getKnobLfo (knobIndex);
    const auto card = cardArea.toFloat();
    paintCard (g, card);

    static const auto dot = juce::String::fromUTF8 ("\xc2\xb7");
    g.setFont (captionFont (10.0f));
    g.setColour (lfo.enabled ? Theme::textPrimary : Theme::textMuted);
    // The text box ends 240 px into the card, just short of the power button at 246.
    g.drawFittedText ("LFO  " + dot + "  " + title, cardArea.getX() + 14, cardArea.getY() + 11, 226, 18, juce::Justification::centredLeft, 1);

    paintPreview (g, lfo);

    g.setFont (captionFont (8.5f));
    g.setColour (Theme::textMuted);
    g.drawText ("RATE", rateBox.getX(), rateBox.getY() - 13, 60, 11, juce::Justification::centredLeft, false);
}

} // namespace Brasmote
