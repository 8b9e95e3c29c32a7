/*
 * Places the editor's children, paints the window around them and brings the controls back in step
 * after a page switch or a wide change. resized() computes one layout, hands out the bounds and
 * stores the card and meter areas that painting and the timer read later. Painting has two tiers:
 * a static layer kept as a picture under a key of what it shows, and the info strip and meters
 * drawn over it from the latest meter snapshot. setViewPage syncs only the page it shows, while
 * refreshAll syncs both.
 */
#include "BrasmoteAudioProcessorEditor.h"

#include "ui/theme/DrawingHelpers.h"
#include "ui/theme/Palette.h"
#include "ui/theme/ThemeFont.h"
#include "ui/theme/VoiceModelCatalogue.h"

#include <cmath>

// Layout, paint, the page switch and the full refresh.

namespace Brasmote
{

namespace
{
    constexpr float noiseOpacity = 0.2475f;
    const juce::Colour cardAccent { 0xff4d82e0 };

    // The index is clamped before it is added to 'A': -1 reads as A, and an index past the end
    // reads as the last bank's letter.
    juce::String bankLetter (int bank)
    {
        return juce::String::charToString ((juce::juce_wchar) ('A' + juce::jlimit (0, numBanks - 1, bank)));
    }
} // namespace

// The layout depends on the size, the recording state and the visibility of two components.
// Whoever changes one of these has to call resized() afterwards, as the record button and the
// timer do when recording starts or stops.
EditorLayout BrasmoteAudioProcessorEditor::currentLayout() const
{
    EditorLayout::Inputs in;
    in.width = getWidth();
    in.height = getHeight();
    in.recording = processor.isRecording();
    in.settingsVisible = settingsButton.isVisible();
    in.statusPillVisible = statusPill.isVisible();
    return EditorLayout::compute (in);
}

void BrasmoteAudioProcessorEditor::resized()
{
    // Without a size the children and the stored areas keep their last values.
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    const auto layout = currentLayout();
    const auto& h = layout.header;
    playButton.setBounds (h.play);
    recordButton.setBounds (h.record);
    tempoKnob.setBounds (h.tempoKnob);
    bpmReadout.setBounds (h.bpmReadout);
    bpmLockButton.setBounds (h.bpmLock);
    speedBox.setBounds (h.speed);
    keyBox.setBounds (h.key);
    scaleBox.setBounds (h.scale);
    keyLockButton.setBounds (h.keyLock);
    prevPresetButton.setBounds (h.prevPreset);
    presetPill.setBounds (h.presetPill);
    nextPresetButton.setBounds (h.nextPreset);
    mutateButton.setBounds (h.mutate);
    exportButton.setBounds (h.exportButton);
    midiMapButton.setBounds (h.midiMap);
    // A hidden button keeps its old bounds, so making it visible has to be followed by another
    // resized().
    if (settingsButton.isVisible())
        settingsButton.setBounds (h.settings);

    const auto& s = layout.infoStrip;
    // These areas are not components: paint draws into them, and the timer repaints them by
    // rectangle.
    infoStripArea = s.area;
    masterMeterArea = s.masterMeter;
    kitPageButton.setBounds (s.kitPage);
    masterPageButton.setBounds (s.masterPage);
    if (statusPill.isVisible())
        statusPill.setBounds (s.statusPill);

    const auto& p = layout.kitPage;
    chamberCardArea = p.chamberCard;
    voiceCardArea = p.voiceCard;
    globalsCardArea = p.globalsCard;
    stepCardArea = p.stepCard;
    voiceMeterArea = p.voiceMeter;
    chamberField.setBounds (p.chamberCard);
    familyBox.setBounds (p.familyBox);
    modelBox.setBounds (p.modelBox);
    voiceLockButton.setBounds (p.voiceLock);
    voiceDiceButton.setBounds (p.voiceDice);
    hitButton.setBounds (p.hit);
    // Knobs and rectangles are paired by index alone, so both must keep the same order, and the
    // layout must hold a rectangle for each knob.
    for (size_t k = 0; k < voiceKnobs.size(); ++k)
        voiceKnobs[k]->setBounds (p.voiceKnobs[k]);
    for (size_t k = 0; k < globalKnobs.size(); ++k)
        globalKnobs[k]->setBounds (p.globalKnobs[k]);
    stepMatrix.setBounds (p.stepCard);

    sculptPanel.setBounds (layout.masterPage.sculptPanel);
    fxRackPanel.setBounds (layout.masterPage.fxRackPanel);

    const auto whole = getLocalBounds();
    // Overlays get the full bounds even while hidden, so one shown later already covers the
    // editor. The list's type is spelled out because pointers to different classes give no common
    // type to deduce.
    for (juce::Component* overlay : std::initializer_list<juce::Component*> { &midiMapOverlay, &knobLfoPopover, &exportPopover, &aboutOverlay, &presetBrowser, &updateOverlay })
        overlay->setBounds (whole);
}

//==============================================================================
juce::String BrasmoteAudioProcessorEditor::infoStripText (int page, int activeVoiceCount, int playingBank)
{
    // Both pages end in the bank; only the kit page uses the voice count. With 3 voices and bank 0
    // its text starts "VOICES: 3 /" and ends "PLAYING BANK: A".
    const auto bank = "   |   PLAYING BANK: " + bankLetter (playingBank);
    if (page == EditorPage::masterAndFx)
        return "MASTER BUS" + bank;
    return "VOICES: " + juce::String (activeVoiceCount) + " / " + juce::String (numVoices) + bank;
}

juce::String BrasmoteAudioProcessorEditor::midiMapBannerText (int usedMappings)
{
    return "MIDI MAP ACTIVE (" + juce::String (usedMappings) + ")   |   CLICK ANY CONTROL TO LEARN   |   RIGHT-CLICK TO UNMAP   |   ESC TO EXIT";
}

// Both limits are exclusive: 0.9 is still amber and 0.65 still green. A NaN fails both comparisons
// and comes out green.
juce::Colour BrasmoteAudioProcessorEditor::meterColour (float peak)
{
    if (peak > 0.9f)
        return Theme::statusRed;
    if (peak > 0.65f)
        return Theme::statusAmber;
    return Theme::statusGreen;
}

void BrasmoteAudioProcessorEditor::paint (juce::Graphics& g)
{
    // Out of sight the ticks paint nothing, so a paint now is mostly the window system exposing
    // the window again: the next tick, soon, asks whether it shows.
    showAgainSoon();

    backgroundPicture.draw (g, getLocalBounds(), staticLayerKey(), [this] (juce::Graphics& pg)
        { paintStaticLayer (pg); });

    // The live parts must follow the static layer, which fills the whole window and would cover
    // them.
    paintInfoStrip (g);
    paintMasterMeters (g, viewPage == EditorPage::masterAndFx ? masterMeterArea : voiceMeterArea, viewPage == EditorPage::kitAndGroove);
}

void BrasmoteAudioProcessorEditor::layPanelsOverBackdrop()
{
    // The panels the timer repaints are opaque over the window's cached layer, so their repaints
    // stop at them instead of painting the window and its cards again underneath.
    const auto backdrop = [this] (juce::Graphics& g, const juce::Component& child)
    { paintBackdropUnder (g, child); };
    chamberField.layer.setBackdrop (chamberField, backdrop);
    stepMatrix.grid.layer.setBackdrop (stepMatrix.grid, backdrop);
    sculptPanel.setBackdrop (backdrop);
    fxRackPanel.setBackdrop (backdrop);
}

void BrasmoteAudioProcessorEditor::paintBackdropUnder (juce::Graphics& g, const juce::Component& child)
{
    // Uses the same picture, key and bounds as paint(), so window and panels share one layer. The
    // last argument is the child's top left corner in editor coordinates, however deeply the child
    // is nested: a direct child at (20, 60) gives (20, 60).
    backgroundPicture.draw (
        g, getLocalBounds(), staticLayerKey(), [this] (juce::Graphics& pg)
        { paintStaticLayer (pg); },
        getLocalPoint (&child, juce::Point<int>()));
}

// Lists the changing values paintStaticLayer draws from: page, role and four card rectangles, 2 +
// 4 x 4 = 18 ints. Anything new that the layer depends on belongs here too, or an outdated picture
// could stay on screen. The window's size is passed to draw separately, as its bounds.
juce::MemoryBlock BrasmoteAudioProcessorEditor::staticLayerKey() const
{
    juce::MemoryOutputStream key;
    key.writeInt (viewPage);
    // The role stands in for the voice because the accent colour depends on nothing else: two
    // voices of equal role share a picture.
    key.writeInt (processor.getVoiceParams (selectedVoice).role);
    for (const auto& card : { chamberCardArea, stepCardArea, voiceCardArea, globalsCardArea })
        for (int v : { card.getX(), card.getY(), card.getWidth(), card.getHeight() })
            key.writeInt (v);
    return key.getMemoryBlock();
}

void BrasmoteAudioProcessorEditor::paintStaticLayer (juce::Graphics& g)
{
    g.fillAll (Theme::bgWindow);
    // Sets the fill that the next fillAll() uses, so the noise goes over the window colour and
    // under the cards.
    g.setTiledImageFill (Theme::noiseTexture(), 0, 0, noiseOpacity);
    g.fillAll();

    const auto w = (float) getWidth();
    // Inset 12 px on both sides: at a width of 800 the card runs from 12 to 788.
    Theme::drawPanelCard (g, { 12.0f, 10.0f, w - 24.0f, 48.0f }, 12.0f, true, false, cardAccent);
    Theme::drawLogo (g, 24.0f, 34.0f, 23.0f);

    if (viewPage == EditorPage::kitAndGroove)
        paintKitPageCards (g);
}

void BrasmoteAudioProcessorEditor::paintInfoStrip (juce::Graphics& g)
{
    g.setFont (Theme::themeFont (9.5f, true));
    auto& map = processor.getMidiMap();

    if (map.isMapMode())
    {
        const int used = map.countUsedMappings();
        // The banner starts right of the last visible item: a status pill ending at 300 puts it at
        // 314.
        const int x = statusPill.isVisible() ? statusPill.getRight() + 14 : masterPageButton.getRight() + 16;
        g.setColour (Theme::midiLearn.brighter (0.25f));
        g.drawText (midiMapBannerText (used), juce::Rectangle<int> (x, infoStripArea.getY() + 4, 580, 18), juce::Justification::centredLeft, false);
    }

    g.setColour (Theme::textMuted);
    const auto text = infoStripText (viewPage, processor.getActiveVoiceCount(), meters.playingBank);
    // The master page's text stops 340 - 260 = 80 px short of the strip's right edge, on the page
    // whose meters belong to the strip. The kit page's stops 4 px short.
    const auto area = viewPage == EditorPage::masterAndFx ? juce::Rectangle<int> (infoStripArea.getRight() - 340, infoStripArea.getY() + 4, 260, 18)
                                                          : juce::Rectangle<int> (infoStripArea.getRight() - 270, infoStripArea.getY() + 4, 266, 18);
    g.drawText (text, area, juce::Justification::centredRight, false);
}

void BrasmoteAudioProcessorEditor::paintKitPageCards (juce::Graphics& g)
{
    for (const auto& card : { chamberCardArea, stepCardArea, voiceCardArea })
        Theme::drawPanelCard (g, card.toFloat(), 13.0f, true, false, cardAccent);

    // The accent bar and the divider lie on the voice card, so they are drawn after it.
    const auto card = voiceCardArea.toFloat();
    g.setColour (Theme::familyAccentColour (processor.getVoiceParams (selectedVoice).role));
    g.fillRoundedRectangle ({ card.getX() + 12.0f, card.getY() + 12.0f, 3.5f, 22.0f }, 1.8f);
    g.setColour (Theme::outline.withAlpha (0.7f));
    g.drawHorizontalLine ((int) (card.getY() + 43.0f), card.getX() + 12.0f, card.getRight() - 12.0f);

    Theme::drawPanelCard (g, globalsCardArea.toFloat(), 13.0f, true, false, cardAccent);
}

void BrasmoteAudioProcessorEditor::paintMasterMeters (juce::Graphics& g, juce::Rectangle<int> areaInt, bool vertical)
{
    const auto area = areaInt.toFloat();
    const float peaks[] = { meters.masterPeakL, meters.masterPeakR };

    for (int i = 0; i < 2; ++i)
    {
        // Either way the two bars are 2.5 px apart: 8 - 5.5 upright, 7.5 - 5 lying flat.
        const auto bar = vertical ? juce::Rectangle<float> (area.getX() + 8.0f * (float) i, area.getY(), 5.5f, area.getHeight())
                                  : juce::Rectangle<float> (area.getX(), area.getY() + 7.5f * (float) i, area.getWidth(), 5.0f);
        g.setColour (Theme::bgInset);
        g.fillRoundedRectangle (bar, 2.5f);

        const float peak = peaks[i];
        // A NaN or infinite peak shows an empty track, and a peak above 1 stops at full length.
        // With an upright area 100 px high, a peak of 0.8 fills 80 px.
        const float level = std::isfinite (peak) ? juce::jlimit (0.0f, 1.0f, peak) : 0.0f;
        const float length = level * (vertical ? area.getHeight() : area.getWidth());
        if (length <= 1.0f)
            continue;

        // The colour comes from the unclamped peak, and only finite peaks get this far.
        g.setColour (meterColour (peak).withAlpha (0.88f));
        // withTop keeps the bottom edge, so an upright bar grows upwards; withWidth keeps the left
        // edge, so a flat one grows to the right.
        g.fillRoundedRectangle (vertical ? bar.withTop (bar.getBottom() - length) : bar.withWidth (length), 2.5f);
    }
}

//==============================================================================
void BrasmoteAudioProcessorEditor::applyPageVisibility()
{
    // Each component here belongs to exactly one page. A new page control needs a line here, or it
    // stays visible on both.
    const bool kit = viewPage == EditorPage::kitAndGroove;
    chamberField.setVisible (kit);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &familyBox, &modelBox, &voiceLockButton, &voiceDiceButton, &hitButton })
        c->setVisible (kit);
    for (auto& knob : voiceKnobs)
        knob->setVisible (kit);
    for (auto& knob : globalKnobs)
        knob->setVisible (kit);
    stepMatrix.setVisible (kit);
    sculptPanel.setVisible (! kit);
    fxRackPanel.setVisible (! kit);
}

void BrasmoteAudioProcessorEditor::setViewPage (int page)
{
    // Closed first, so the popover does not stay open across the switch.
    if (knobLfoPopover.isVisible())
        knobLfoPopover.close();

    // Out of range pages are clamped: 5 becomes the master page, -3 the kit page. The explicit int
    // is needed because the enumerators and page have different types.
    viewPage = juce::jlimit<int> (EditorPage::kitAndGroove, EditorPage::masterAndFx, page);
    kitPageButton.setToggleState (viewPage == EditorPage::kitAndGroove, juce::dontSendNotification);
    masterPageButton.setToggleState (viewPage == EditorPage::masterAndFx, juce::dontSendNotification);
    applyPageVisibility();

    // Only the page coming into view is synced here; the other gets its turn when it is switched
    // to.
    if (viewPage == EditorPage::masterAndFx)
    {
        sculptPanel.syncFromProcessor();
        fxRackPanel.syncFromProcessor();
    }
    else
    {
        syncVoiceControls();
        syncGlobalKnobs();
        stepMatrix.syncFromProcessor();
    }

    if (midiMapOverlay.isVisible())
    {
        // Keeps the map overlay above the page's components; false leaves the keyboard focus where
        // it is.
        midiMapOverlay.toFront (false);
        midiMapOverlay.repaint();
    }
    // The static layer, the info strip and the meters all depend on the page, so the whole window
    // is repainted.
    repaint();
}

// Syncs both pages whichever is showing, for changes that may touch anything, such as undo, a
// preset load or the editor coming back into sight.
void BrasmoteAudioProcessorEditor::refreshAll()
{
    // The index is clamped first because sharing and syncing the voice both rely on it.
    clampSelectedVoice();
    shareSelectedVoice();
    // The timer repaints these two only when it finds a change; here they are repainted
    // regardless.
    chamberField.repaint();
    stepMatrix.grid.repaint();

    syncHeader();
    syncVoiceControls();
    syncGlobalKnobs();
    stepMatrix.syncFromProcessor();
    sculptPanel.syncFromProcessor();
    fxRackPanel.syncFromProcessor();
    refreshKnobLfoBadges();
    repaint();
}

} // namespace Brasmote
