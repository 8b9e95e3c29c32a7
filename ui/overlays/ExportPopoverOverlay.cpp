/*
 * Places a fixed-size card near an anchor rectangle, paints it and turns its controls into calls
 * on the processor. The bar and scope buttons write a setting to the processor and then read it
 * back through syncExportControls, so the highlight follows the processor. The drag handles
 * request a rendered file when a drag begins, while the save buttons pass through a dialog and a
 * replace question before exportInto writes. anchorArea must be set before resized runs, and
 * resized before paint, because painting relies on the cardArea stored there.
 */
#include "ExportPopoverOverlay.h"

#include "processor/BrasmoteAudioProcessor.h"
#include "ui/theme/DrawingHelpers.h"
#include "ui/theme/Palette.h"
#include "ui/theme/Shadows.h"
#include "ui/theme/ThemeFont.h"
#include "ui/theme/ThemedBody.h"

namespace Brasmote
{

namespace
{
    constexpr int cardMargin = 14;
    constexpr int anchorGap = 8;
    constexpr float cardCorner = 14.0f;
    constexpr float noiseOpacity = 0.2025f;
    constexpr float captionKerning = 0.08f;

    // juce::Colour reads these as alpha, red, green, blue: 0x55 is 85 of 255, so the editor stays
    // visible through a layer that is one third opaque.
    const juce::Colour dimLayer { 0x5508080c };
    const juce::Colour cardTop { 0xff23242a };
    const juce::Colour cardBottom { 0xff16161b };
    const juce::Colour cardOutline { 0xec09090c };
    const juce::Colour cardHighlight { 0x28ffffff };
    const juce::Colour midiAccent { 0xffe2b55a };

    const juce::String wavExtension { ".wav" };
    const juce::String midiExtension { ".mid" };

    /** A preferred coordinate kept inside the overlay with the margin. */
    int keptInside (int preferred, int overlaySize, int cardSize)
    {
        if (preferred < cardMargin)
            return cardMargin;
        // The inner jmax matters when the card does not fit: with a size of 300 and a card of 376
        // the far limit would be -90, so 14 is used and the card runs over the far edge instead of
        // the near one. With a size of 1000 the limit is 610, and a preferred 700 becomes 610.
        return juce::jmin (preferred, juce::jmax (cardMargin, overlaySize - cardSize - cardMargin));
    }

    void drawCaption (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area)
    {
        g.setFont (Theme::themeFont (8.8f, true).withExtraKerningFactor (captionKerning));
        g.setColour (Theme::textMuted);
        g.drawText (text, area, juce::Justification::centredLeft, false);
    }
} // namespace

//==============================================================================
ExportPopoverOverlay::DragHandle::DragHandle (const juce::String& labelText, juce::Colour accent, std::function<juce::File()> provider)
    : label (labelText), accentColour (accent), fileProvider (std::move (provider))
{
    setWantsKeyboardFocus (false);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

bool ExportPopoverOverlay::DragHandle::startExternalDrag (const juce::File& file, juce::Component& source)
{
    return juce::DragAndDropContainer::performExternalDragDropOfFiles ({ file.getFullPathName() }, false, &source);
}

void ExportPopoverOverlay::DragHandle::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void ExportPopoverOverlay::DragHandle::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void ExportPopoverOverlay::DragHandle::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
    repaint();
}

void ExportPopoverOverlay::DragHandle::mouseDrag (const juce::MouseEvent& e)
{
    // One render and one drag per press: the flag holds until the button is released.
    if (dragging || e.getDistanceFromDragStart() <= dragThreshold)
        return;

    // Set before the provider runs, so a render that yields no file is not tried again on every
    // further mouse move of the same press.
    dragging = true;
    repaint();

    if (! fileProvider)
        return;

    // The file must exist before the drag starts: the receiver reads it when it is dropped.
    const auto file = fileProvider();
    // A default-constructed File and a folder both fail existsAsFile, so a provider can return an
    // empty File to call the drag off. The result of startDrag is not used; mouseUp is what clears
    // the flag.
    if (file.existsAsFile() && startDrag)
        startDrag (file, *this);
}

void ExportPopoverOverlay::DragHandle::paint (juce::Graphics& g)
{
    const auto r = getLocalBounds().toFloat().reduced (1.0f);
    const bool active = hovered || dragging;

    Theme::drawThemedBody (g, r, dragging, hovered, accentColour, 7.0f, true);

    g.setColour (active ? accentColour.brighter (0.25f) : Theme::textMuted);
    constexpr float dot = 2.2f;
    // Two columns of three dots, 4 pixels apart. The columns start 11 and 15 pixels in and end at
    // 17.2, clear of the label at 26.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            g.fillEllipse (r.getX() + 11.0f + 4.0f * (float) i, r.getCentreY() - 4.5f + 4.0f * (float) j, dot, dot);

    g.setFont (Theme::themeFont (10.0f, true).withExtraKerningFactor (0.04f));
    g.setColour (active ? Theme::textPrimary : Theme::textSecondary);
    // The 48 pixels are 26 on the left for the dots and 22 on the right for the arrow. In a 260
    // pixel handle r is 258 wide, so the text gets 210 and ends at 236, before the arrow starts at
    // 242. The jmax keeps a very narrow handle from giving a negative width.
    g.drawText (label, r.withTrimmedLeft (26.0f).withWidth (juce::jmax (0.0f, r.getWidth() - 48.0f)), juce::Justification::centredLeft, false);

    // An arrow pointing out of the card, towards the program the loop goes to.
    const float c = r.getRight() - 16.0f;
    const float t = r.getCentreY() - 3.5f;
    g.setColour (hovered ? accentColour.brighter (0.2f) : Theme::textMuted);
    // The shaft rises from bottom left to top right; the next two strokes meet at its tip and form
    // the head.
    g.drawLine (c, t + 6.5f, c + 6.5f, t, 1.4f);
    g.drawLine (c + 2.0f, t, c + 6.5f, t, 1.4f);
    g.drawLine (c + 6.5f, t, c + 6.5f, t + 4.5f, 1.4f);
}

//==============================================================================
ExportPopoverOverlay::Layout ExportPopoverOverlay::layoutFor (int width, int height, juce::Rectangle<int> anchor)
{
    // Right edges are aligned: an anchor ending at 960 in an overlay 1000 wide gives 960 - 376 =
    // 584. Each axis is tested separately, and an anchor with no extent on an axis centres the
    // card there, here at 312.
    const int preferredX = anchor.getWidth() < 1 ? (width - cardWidth) / 2 : anchor.getRight() - cardWidth;
    const int preferredY = anchor.getHeight() < 1 ? (height - cardHeight) / 2 : anchor.getBottom() + anchorGap;
    const int x = keptInside (preferredX, width, cardWidth);
    const int y = keptInside (preferredY, height, cardHeight);

    Layout l;
    l.card = { x, y, cardWidth, cardHeight };
    l.close = { x + 342, y + 11, 22, 22 };
    // The 51 pixels are two side margins of 18 and three gaps of 5. Integer division makes 325 / 4
    // = 81, which with the gap gives the step of 86 used below; the last button ends at 357, one
    // pixel short of the other rows.
    constexpr int barWidth = (cardWidth - 51) / 4;
    for (int i = 0; i < 4; ++i)
        l.bars[(size_t) i] = { x + 18 + 86 * i, y + 68, barWidth, 26 };
    // The two-part rows leave a gap of 6 and end at x + 358, which mirrors the left margin of 18.
    // Changing one width means changing its neighbour's offset too.
    l.currentBank = { x + 18, y + 120, 167, 26 };
    l.chain = { x + 191, y + 120, 167, 26 };
    l.wavHandle = { x + 18, y + 178, 260, 34 };
    l.saveWav = { x + 284, y + 178, 74, 34 };
    l.midiHandle = { x + 18, y + 240, 260, 34 };
    l.saveMidi = { x + 284, y + 240, 74, 34 };
    return l;
}

juce::String ExportPopoverOverlay::barText (int bars)
{
    return juce::String (bars) + (bars == 1 ? " BAR" : " BARS");
}

juce::File ExportPopoverOverlay::defaultSaveFile (const juce::File& folder, const juce::String& baseName, int bars, const juce::String& extension)
{
    // A base name "Loop" with 4 bars and ".wav" gives "Loop_4bars.wav"; the plural stays even for
    // 1. getChildFile resolves its argument as a relative path, so a separator in the base name
    // would lead into a subfolder.
    return folder.getChildFile (baseName + "_" + juce::String (bars) + "bars" + extension);
}

//==============================================================================
ExportPopoverOverlay::ExportPopoverOverlay (BrasmoteAudioProcessor& p) : processor (&p)
{
    closeButton = std::make_unique<Theme::HardwareIconButton> ("CloseExport", Theme::HardwareIconButton::close);
    closeButton->iconColour = Theme::accentBlueDeep;
    closeButton->onClick = [this]
    { close(); };

    for (size_t i = 0; i < barButtons.size(); ++i)
    {
        // Copied into a local so that the handler keeps its own number after the loop has ended.
        const int bars = barCounts[i];
        barButtons[i].setButtonText (barText (bars));
        barButtons[i].onClick = [this, bars]
        {
            // The processor is changed first, because syncExportControls sets the highlight from
            // what it reports. The buttons do not toggle by themselves.
            processor->setExportBars (bars);
            syncExportControls();
        };
    }

    currentBankButton.onClick = [this]
    {
        processor->setExportUseChain (false);
        syncExportControls();
    };
    chainButton.onClick = [this]
    {
        processor->setExportUseChain (true);
        syncExportControls();
    };

    // The length is read when the drag starts, not here, so the handle follows later changes of
    // the bar buttons.
    wavHandle = std::make_unique<DragHandle> ("DRAG AUDIO LOOP (WAV)", Theme::accentBlueDeep, [this]
        { return processor->exportWavLoop (processor->getExportBars()); });
    midiHandle = std::make_unique<DragHandle> ("DRAG MIDI PATTERN (.MID)", midiAccent, [this]
        { return processor->exportMidiLoop (processor->getExportBars()); });

    saveWavButton.onClick = [this]
    { saveWavWithDialog(); };
    saveMidiButton.onClick = [this]
    { saveMidiWithDialog(); };

    // A juce::FileChooser must stay alive while its asynchronous dialog is open, so the launcher
    // is given the member and not a local.
    launchSaveDialog = [this] (const SaveDialog::Request& request, SaveDialog::ResultHandler onResult)
    { SaveDialog::launchNative (fileChooser, request, std::move (onResult)); };
    // The parent is looked up when the question is asked, since the popover has none yet during
    // construction.
    askToReplace = [this] (const juce::File& target, std::function<void (bool)> answer)
    { SaveDialog::askNative (getParentComponent(), target, std::move (answer)); };

    // No child takes the focus, so Escape keeps reaching the popover.
    std::vector<juce::Component*> children { closeButton.get() };
    for (auto& b : barButtons)
        children.push_back (&b);
    // The casts give the braced list a single element type, without which the loop would not
    // compile. Both handles must have been created by now, as the list holds their raw pointers.
    for (juce::Component* c : { (juce::Component*) &currentBankButton, (juce::Component*) &chainButton, (juce::Component*) wavHandle.get(), (juce::Component*) &saveWavButton, (juce::Component*) midiHandle.get(), (juce::Component*) &saveMidiButton })
        children.push_back (c);
    for (auto* c : children)
    {
        c->setWantsKeyboardFocus (false);
        addAndMakeVisible (c);
    }

    // Without this first call no button would show as chosen until one was clicked.
    syncExportControls();
}

ExportPopoverOverlay::~ExportPopoverOverlay() = default;

void ExportPopoverOverlay::syncExportControls()
{
    // A length that is not in barCounts, such as 3, leaves the four bar buttons unlit. The toggles
    // are set without notification because a notified change would run onClick, which writes to
    // the processor and comes back here.
    const int bars = processor->getExportBars();
    for (size_t i = 0; i < barButtons.size(); ++i)
        barButtons[i].setToggleState (bars == barCounts[i], juce::dontSendNotification);

    const bool chain = processor->getExportUseChain();
    currentBankButton.setToggleState (! chain, juce::dontSendNotification);
    chainButton.setToggleState (chain, juce::dontSendNotification);
    repaint();
}

void ExportPopoverOverlay::saveWavWithDialog()
{
    saveWithDialog (LoopKind::wav);
}

void ExportPopoverOverlay::saveMidiWithDialog()
{
    saveWithDialog (LoopKind::midi);
}

void ExportPopoverOverlay::saveWithDialog (LoopKind kind)
{
    // The length is the one shown when the dialog opened, whatever is chosen meanwhile.
    const int bars = processor->getExportBars();
    const bool wav = kind == LoopKind::wav;
    const auto& extension = wav ? wavExtension : midiExtension;

    SaveDialog::Request request;
    request.title = wav ? "Export 24-bit Audio Loop (WAV)" : "Export MIDI Groove Pattern";
    request.defaultFile = defaultSaveFile (processor->getRecordingsFolder(), processor->getExportBaseName(), bars, extension);
    request.pattern = "*" + extension;

    // The answer may come after the popover was hidden, or never once it is gone.
    juce::Component::SafePointer<ExportPopoverOverlay> self (this);
    launchSaveDialog (request, [self, kind, bars, extension] (const juce::File& chosen)
        {
            // An empty File means that nothing was chosen, so nothing is written. The pointer is
            // tested first because askToReplace is read through it below.
            if (self == nullptr || chosen == juce::File())
                return;
            SaveDialog::confirmTarget (chosen, extension, self->askToReplace, [self, kind, bars] (const juce::File& target)
                {
                    // Tested again because the replace question may also stay open while the
                    // popover is destroyed.
                    if (self != nullptr)
                        self->exportInto (kind, target, bars); },
                nullptr); });
}

void ExportPopoverOverlay::exportInto (LoopKind kind, const juce::File& target, int bars)
{
    // Whatever is not wav is written as MIDI, and saveWithDialog picks title and extension the
    // same way, so a third LoopKind needs a branch in both.
    if (kind == LoopKind::wav)
        processor->exportWavLoopToFile (target, bars);
    else
        processor->exportMidiLoopToFile (target, bars);
}

//==============================================================================
void ExportPopoverOverlay::resized()
{
    // Setting anchorArea alone moves nothing: if the overlay keeps its size, resized has to be
    // called for the new anchor to count.
    const auto l = layoutFor (getWidth(), getHeight(), anchorArea);
    // Kept for paint, paintTexts and getCardBounds, so the drawn card and the one reported to the
    // base class agree.
    cardArea = l.card;
    closeButton->setBounds (l.close);
    for (size_t i = 0; i < barButtons.size(); ++i)
        barButtons[i].setBounds (l.bars[i]);
    currentBankButton.setBounds (l.currentBank);
    chainButton.setBounds (l.chain);
    wavHandle->setBounds (l.wavHandle);
    saveWavButton.setBounds (l.saveWav);
    midiHandle->setBounds (l.midiHandle);
    saveMidiButton.setBounds (l.saveMidi);
}

void ExportPopoverOverlay::paint (juce::Graphics& g)
{
    // The dimming goes first so that it darkens the editor and not the card; JUCE paints the child
    // buttons after this method returns.
    g.fillAll (dimLayer);
    paintCard (g, cardArea.toFloat());
    paintTexts (g);
}

void ExportPopoverOverlay::paintCard (juce::Graphics& g, juce::Rectangle<float> card)
{
    juce::Path body;
    body.addRoundedRectangle (card, cardCorner);
    // Drawn before the body, whose opaque gradient then covers the part of the shadow that lies
    // under the card.
    Theme::drawDropShadow (g, body, { { juce::Colour (0xe0000000), 18, { 0, 10 } }, { juce::Colour (0x88000000), 3, { 0, 2 } } });

    g.setGradientFill (juce::ColourGradient::vertical (cardTop, card.getY(), cardBottom, card.getBottom()));
    g.fillPath (body);

    {
        // The clip rounds off the square corners of the noise rectangle. Restoring the state at
        // the end of the block keeps that clip away from the outlines and texts that follow.
        juce::Graphics::ScopedSaveState keep (g);
        g.reduceClipRegion (body);
        g.setTiledImageFill (Theme::noiseTexture(), 0, 0, noiseOpacity);
        g.fillRect (card.reduced (1.0f));
    }

    g.setColour (cardOutline);
    // A stroke is centred on its path, so half a pixel of inset keeps the 1 pixel line within the
    // card's bounds.
    g.drawRoundedRectangle (card.reduced (0.5f), cardCorner, 1.0f);
    g.setColour (cardHighlight);
    // One pixel further in, with a radius one smaller, so its corners stay concentric with the
    // outline.
    g.drawRoundedRectangle (card.reduced (1.5f), cardCorner - 1.0f, 0.9f);
}

void ExportPopoverOverlay::paintTexts (juce::Graphics& g)
{
    const int x = cardArea.getX();
    const int y = cardArea.getY();

    g.setFont (Theme::themeFont (11.0f, true).withExtraKerningFactor (captionKerning));
    g.setColour (Theme::textPrimary);
    g.drawText ("EXPORT & DRAG TO DAW", juce::Rectangle<int> (x + 18, y + 14, 260, 18), juce::Justification::centredLeft, false);

    g.setColour (Theme::outline.withAlpha (0.8f));
    g.drawHorizontalLine (y + 42, (float) x + 16.0f, (float) cardArea.getRight() - 16.0f);

    // The caption offsets are tied to layoutFor: each sits 16 pixels above its row, as with 52 and
    // 68, and is 12 high, which leaves 4 free. Moving a row there means moving its caption here.
    drawCaption (g, "LOOP LENGTH", { x + 18, y + 52, 140, 12 });
    drawCaption (g, "PATTERN SCOPE", { x + 18, y + 104, 140, 12 });
    drawCaption (g, "AUDIO LOOP (24-BIT STEREO WAV)", { x + 18, y + 162, 240, 12 });
    drawCaption (g, "MIDI GROOVE (NOTES C1 - E2)", { x + 18, y + 224, 240, 12 });

    g.setFont (Theme::themeFont (9.5f));
    g.setColour (Theme::textDisabled.brighter (0.18f));
    // Measured from the bottom edge: with a height of 316 the line starts at 290, 16 pixels below
    // the end of the MIDI row at 274. A lower cardHeight eats into that gap.
    g.drawText ("Drag straight onto your DAW timeline, or click Save to export a file.",
        juce::Rectangle<int> (x + 18, cardArea.getBottom() - 26, 340, 14),
        juce::Justification::centred,
        false);
}

} // namespace Brasmote
