/*
 * Wires, lays out and paints the panel, carrying user actions to the processor and live values
 * back to the screen. A switch or knob reads a whole record, changes one field and writes it back,
 * while the dice let the processor randomize; the affected controls are then refreshed without
 * notifications. Meter snapshots take a separate path that repaints only the parts that move. The
 * slow-changing background goes through a StaticLayer whose key is built from the filter switch
 * and the card areas, and the morph readout is painted over it. The areas set in resized also
 * serve painting and partial repaints.
 */
#include "SculptPanelComponent.h"

#include "EditGestures.h"
#include "MorphGeometry.h"
#include "PanelFormatters.h"
#include "PanelTargets.h"
#include "engine/model/MidiTargetKind.h"

#include "engine/model/KnobIndex.h"
#include "engine/model/KnobSpecs.h"
#include "engine/model/RateDivision.h"
#include "processor/BrasmoteAudioProcessor.h"
#include "ui/common/ControlKnob.h"
#include "ui/theme/DrawingHelpers.h"
#include "ui/theme/Palette.h"
#include "ui/theme/ThemeFont.h"

namespace Brasmote
{

namespace
{
    constexpr int numOrbitRates = numRateDivisions;
    constexpr int readoutStripHeight = 28; // the column's title and readout strip

    // One index k runs through the knobs, their specs, their parameter fields and their locks, so
    // the header's own count has to match the model's.
    static_assert (SculptPanelComponent::numFilterKnobs == numSculptKnobs);

    void noFocus (juce::Component& c) { c.setWantsKeyboardFocus (false); }
} // namespace

SculptPanelComponent::SculptPanelComponent (BrasmoteAudioProcessor& p)
    : pad (p), radiusBar (p), curve (p), lfoCardA (p, 0), lfoCardB (p, 1), processor (p)
{
    // The knobs come first because configureFilterColumn and syncFromProcessor dereference them.
    for (int k = 0; k < numFilterKnobs; ++k)
    {
        filterKnobs[(size_t) k] = makeControlKnob (Knobs::sculpt[(size_t) k]);
        EditGestures::bracketDrags (filterKnobs[(size_t) k]->slider, processor);
    }

    configureMorphColumn();
    configureFilterColumn();
    configureLfoCards();

    for (juce::Component* c : std::initializer_list<juce::Component*> { &morphLock, &morphDice, &pad, &orbitButton, &orbitRateBox, &radiusBar, &filterLock, &filterDice, &filterPower, &curve })
    {
        noFocus (*c);
        addAndMakeVisible (*c);
    }
    for (auto& knob : filterKnobs)
        addAndMakeVisible (*knob);
    addAndMakeVisible (lfoCardA);
    addAndMakeVisible (lfoCardB);

    // Runs last, when the controls exist and the rate box has its items; an id cannot be selected
    // before its item is there.
    syncFromProcessor();
}

SculptPanelComponent::~SculptPanelComponent() = default;

void SculptPanelComponent::configureMorphColumn()
{
    // A click flips the button before onClick runs, so the handler reads the new state from the
    // button.
    morphLock.setClickingTogglesState (true);
    morphLock.iconColour = Theme::accent;
    morphLock.setTooltip ("Lock 3-Pole Morph & Orbiter from randomization");
    morphDice.setTooltip ("Randomize Morph position & Orbiter");

    orbitButton.setClickingTogglesState (true);
    orbitButton.setColour (juce::TextButton::buttonOnColourId, Theme::accentBlueDeep);
    orbitButton.setTooltip ("Orbiter: an autonomous Lissajous orbit moves the morph point across Foley, Signal and Warp. "
                            "Scroll on the pad to change its radius.");

    // Item ids start at 1 because a ComboBox uses 0 for no selection; the rate index is therefore
    // the id minus 1.
    orbitRateBox.addItemList (PanelFormat::rateNames(), 1);

    morphLock.onClick = [this]
    {
        auto locks = processor.getLocks();
        locks.morph = morphLock.getToggleState();
        processor.setLocks (locks);
        // The full refresh also disables the dice while the lock is on.
        syncFromProcessor();
    };

    morphDice.onClick = [this]
    {
        processor.randomizeMorph();
        // The trail belongs to the path before the dice, so it is dropped before the new state is
        // shown.
        pad.clearTrail();
        syncFromProcessor();
        if (onMorphChanged)
            onMorphChanged();
        if (onChanged)
            onChanged();
    };

    // The readout is painted by this panel and not by the pad, so the morph area has to be
    // repainted here. Only onMorphChanged is called, not onChanged.
    pad.onChange = [this]
    {
        repaint (morphArea);
        if (onMorphChanged)
            onMorphChanged();
    };

    // The wheel on the pad changes the radius that the bar shows.
    pad.onRadiusChanged = [this]
    { radiusBar.repaint(); };

    orbitButton.onClick = [this]
    {
        // The button's state is captured by value before the record is fetched.
        editMasterFx ([on = orbitButton.getToggleState()] (MasterFxParams& fx)
            { fx.orbitOn = on; });
        pad.clearTrail();
        repaint (morphArea);
        if (onChanged)
            onChanged();
    };

    orbitRateBox.onChange = [this]
    {
        // With nothing selected the id is 0 and the index -1, which the clamp turns into the first
        // rate.
        editMasterFx ([rate = juce::jlimit (0, numOrbitRates - 1, orbitRateBox.getSelectedId() - 1)] (MasterFxParams& fx)
            { fx.orbitRate = rate; });
    };

    // The button below is set without notification, as a click message would run its own handler,
    // write the switch again and clear the pad's trail.
    radiusBar.onChange = [this]
    {
        // A press on the bar switches the orbit on.
        orbitButton.setToggleState (processor.getMasterFxParams().orbitOn, juce::dontSendNotification);
        pad.repaint();
        repaintReadout();
        if (onChanged)
            onChanged();
    };
}

void SculptPanelComponent::configureFilterColumn()
{
    filterLock.setClickingTogglesState (true);
    filterLock.iconColour = Theme::accent;
    filterLock.setTooltip ("Lock Master Sculpt Filter from randomization");
    filterDice.setTooltip ("Randomize Master Sculpt Filter");
    filterPower.setClickingTogglesState (true);

    filterLock.onClick = [this]
    {
        auto locks = processor.getLocks();
        locks.filter = filterLock.getToggleState();
        processor.setLocks (locks);
        syncFromProcessor();
    };

    filterDice.onClick = [this]
    {
        processor.randomizeSculpt();
        // Brings the knobs, the power button and the curve to the values the processor has just
        // chosen.
        syncFromProcessor();
        if (onChanged)
            onChanged();
    };

    filterPower.onClick = [this]
    {
        editMasterFx ([on = filterPower.getToggleState()] (MasterFxParams& fx)
            { fx.sculptOn = on; });
        // The switch also decides whether the knobs are enabled and how the curve and the filter
        // card are coloured, hence the full refresh.
        syncFromProcessor();
        if (onChanged)
            onChanged();
    };

    // The curve has already written the record when this runs. The knobs have to follow the new
    // cutoff and resonance, and the power button has to follow because a press on the curve
    // switches the filter on.
    curve.onChange = [this]
    {
        syncFilterControls();
        if (onChanged)
            onChanged();
    };

    for (int k = 0; k < numFilterKnobs; ++k)
    {
        auto& knob = *filterKnobs[(size_t) k];

        // k is captured by value, so each knob keeps its own index after the loop ends. Only field
        // k changes; the rest of the record goes back as it was read.
        knob.onValueChange = [this, k] (double v)
        {
            editMasterFx ([k, v] (MasterFxParams& fx)
                { Knobs::sculptKnobField (fx, k) = (float) v; });
            curve.repaint();
            if (onChanged)
                onChanged();
        };

        // No refresh follows: the dice and the column lock do not depend on a single knob's lock.
        knob.onLockToggled = [this, k] (bool locked)
        {
            auto locks = processor.getLocks();
            locks.fK[(size_t) k] = locked;
            processor.setLocks (locks);
        };

        // The panel's callback is tested when the request comes, so the owner may set it after
        // construction.
        knob.onLearnRequest = [this, k]
        {
            if (onLearnRequest)
                onLearnRequest ({ MidiTargetKind::sculptKnob, k });
        };

        knob.onLfoRequest = [this, k] (Theme::XeltoKnob& lfoKnob)
        {
            // Relies on the four filter knobs having consecutive indices in the order of k: knob 3
            // reports sculptCutoff + 3.
            if (onKnobLfoRequest)
                onKnobLfoRequest (KnobIndex::sculptCutoff + k, juce::String::fromUTF8 ("Sculpt \xc2\xb7 ") + lfoKnob.name, lfoKnob);
        };
    }
}

void SculptPanelComponent::configureLfoCards()
{
    for (auto* card : { &lfoCardA, &lfoCardB })
    {
        // An LFO that targets the filter changes what its knobs are allowed to do.
        card->onChanged = [this]
        {
            syncFilterControls();
            if (onChanged)
                onChanged();
        };
        card->onLearnRequest = [this] (MidiTarget target)
        {
            if (onLearnRequest)
                onLearnRequest (target);
        };
    }
}

// The change works on a local copy, and the processor sees nothing until the copy is written back.
// The callback runs before this returns and must not keep the reference it is given.
void SculptPanelComponent::editMasterFx (const std::function<void (MasterFxParams&)>& change)
{
    auto fx = processor.getMasterFxParams();
    change (fx);
    processor.setMasterFxParams (fx);
}

void SculptPanelComponent::repaintReadout()
{
    // The readout text spans y + 10 to y + 24 of the morph area, so a strip 28 px high covers it
    // without repainting the pad.
    repaint (morphArea.withHeight (readoutStripHeight));
}

void SculptPanelComponent::syncFilterControls()
{
    auto fx = processor.getMasterFxParams();
    filterPower.setToggleState (fx.sculptOn, juce::dontSendNotification);

    for (int k = 0; k < numFilterKnobs; ++k)
    {
        auto& knob = *filterKnobs[(size_t) k];
        // Set without notification, so that showing the model's value is not taken for a user's
        // edit.
        knob.slider.setValue (Knobs::sculptKnobField (fx, k), juce::dontSendNotification);
        // While the filter is off its knobs cannot be turned; the power button or a press on the
        // curve enables them again.
        knob.slider.setEnabled (fx.sculptOn);
        knob.repaint();
    }

    // The filter card and its title are painted by the panel and change with the switch.
    repaint (filterArea);
}

void SculptPanelComponent::syncFromProcessor()
{
    syncFilterControls();

    const auto fx = processor.getMasterFxParams();
    const auto locks = processor.getLocks();

    morphLock.setToggleState (locks.morph, juce::dontSendNotification);
    filterLock.setToggleState (locks.filter, juce::dontSendNotification);
    // A locked column cannot be randomized from its dice; the lock is checked here, not in the
    // dice's click handler.
    morphDice.setEnabled (! locks.morph);
    filterDice.setEnabled (! locks.filter);

    for (int k = 0; k < numFilterKnobs; ++k)
        filterKnobs[(size_t) k]->setLocked (locks.fK[(size_t) k]);

    orbitButton.setToggleState (fx.orbitOn, juce::dontSendNotification);
    // The clamp keeps a rate outside the list from selecting no item. With eight rates an index of
    // 9 becomes 7 and selects id 8.
    orbitRateBox.setSelectedId (juce::jlimit (0, numOrbitRates - 1, fx.orbitRate) + 1, juce::dontSendNotification);
    radiusBar.repaint();

    lfoCardA.syncFromLfo (fx.lfos[0], locks.lfo[0]);
    lfoCardB.syncFromLfo (fx.lfos[1], locks.lfo[1]);

    pad.repaint();
    curve.repaint();
    repaint();
}

void SculptPanelComponent::setMeterSnapshot (const UiMeterSnapshot& snapshot)
{
    // Kept because getReadoutText reads it later, when the panel paints.
    meters = snapshot;
    pad.setMeterSnapshot (snapshot);

    // Must be set before the test below, which builds the curve to compare from these values.
    curve.meters = snapshot;
    curve.repaintIfChanged();

    // Only a card whose LFO output has changed is repainted, and only its meter with 2 px around
    // it, so an LFO at rest costs no painting.
    for (auto [card, output] : { std::pair { &lfoCardA, snapshot.lfoA }, std::pair { &lfoCardB, snapshot.lfoB } })
        if (output != card->lfoOutput)
        {
            card->lfoOutput = output;
            card->repaint (card->getMeterArea().expanded (2));
        }

    // With the orbit off the readout shows the set point, which a snapshot does not change, so
    // there is nothing to repaint.
    if (processor.getMasterFxParams().orbitOn)
        repaintReadout();
}

bool SculptPanelComponent::readoutFollowsOrbit() const
{
    return processor.getMasterFxParams().orbitOn;
}

juce::String SculptPanelComponent::getReadoutText() const
{
    if (readoutFollowsOrbit())
        return morphReadout (morphWeights (meters.signal, meters.warp));

    // The set point comes from the global parameters, not from the master FX record that holds the
    // orbit.
    const auto g = processor.getGlobalParams();
    return morphReadout (morphWeights (g.globalSignal, g.globalAlien));
}

void SculptPanelComponent::appendMidiTargets (juce::Component& editor, std::vector<MidiMapTargetItem>& targets) const
{
    if (! isVisible())
        return;

    // Works for direct children only: getBounds is relative to the parent, and panelTarget is told
    // that the parent is this panel.
    auto add = [&] (const juce::Component& c, int kind, int sub, const juce::String& label, float corner, bool compact)
    { targets.push_back (panelTarget (editor, *this, c.getBounds(), kind, sub, label, corner, compact)); };

    // The pad's two halves learn signal and warp; a 4 px strip between them belongs to neither.
    const auto p = editor.getLocalArea (this, pad.getBounds()).toFloat();
    // A pad 200 px wide gives two halves of 98 px, the second starting 102 px in. Below 4 px the
    // halves become empty instead of negative.
    const float half = juce::jmax (p.getWidth() / 2.0f - 2.0f, 0.0f);
    targets.push_back ({ { p.getX(), p.getY(), half, p.getHeight() }, MidiTargetKind::morphSignal, 0, "Morph Signal", 8.0f, false });
    targets.push_back ({ { p.getX() + p.getWidth() / 2.0f + 2.0f, p.getY(), half, p.getHeight() }, MidiTargetKind::morphWarp, 0, "Morph Warp", 8.0f, false });
    add (morphDice, MidiTargetKind::randomizeMorph, 0, "Randomize Morph", 6.0f, true);
    add (orbitButton, MidiTargetKind::orbitSwitch, 0, "Morph Orbiter", 6.0f, true);
    add (orbitRateBox, MidiTargetKind::orbitRate, 0, "Orbit Rate", 6.0f, true);
    add (radiusBar, MidiTargetKind::orbitRadius, 0, "Orbit Radius", 6.0f, false);
    add (filterDice, MidiTargetKind::randomizeSculpt, 0, "Randomize Sculpt Filter", 6.0f, true);
    add (filterPower, MidiTargetKind::sculptPower, 0, "Sculpt Filter Power", 6.0f, true);

    // In the order of the knob index; the list needs one label for each of the numFilterKnobs
    // knobs.
    static const char* const knobLabels[] = { "Sculpt Cutoff", "Sculpt Reso", "Sculpt Morph", "Sculpt Drive" };
    for (int k = 0; k < numFilterKnobs; ++k)
        add (*filterKnobs[(size_t) k], MidiTargetKind::sculptKnob, k, knobLabels[k], 6.0f, false);

    lfoCardA.appendMidiTargets (editor, targets);
    lfoCardB.appendMidiTargets (editor, targets);
}

void SculptPanelComponent::resized()
{
    const int W = getWidth(), H = getHeight();
    const int inner = juce::jmax (0, W - 20);
    // The morph column takes 29 % and the filter column 35 % of the width inside the margins; the
    // LFO cards get the rest. For W = 1010 the inner width is 990, m is 287 and f is 346, so the
    // columns span 10 to 297, 307 to 653 and 663 to 1000.
    const int m = juce::jmin (inner, (int) (inner * 0.29));
    const int f = juce::jmin (juce::jmax (0, inner - m - 10), (int) (inner * 0.35));

    morphArea = { 10, 10, m, juce::jmax (0, H - 20) };
    filterArea = { m + 20, 10, f, juce::jmax (0, H - 20) };

    const int lfoX = m + f + 30;
    const int lfoW = juce::jmax (0, W - 40 - m - f);
    const int lfoH = juce::jmax (0, H - 30);
    lfoCardA.setBounds (lfoX, 10, lfoW, lfoH / 2);
    // Takes the odd pixel: for H = 301 the cards share 271 px as 135 and 136, and the second runs
    // from 155 to 291, 10 px above the panel's edge.
    lfoCardB.setBounds (lfoX, 20 + lfoH / 2, lfoW, lfoH - lfoH / 2);

    // Morph column: header with dice and lock, the pad, the orbit row at the bottom.
    auto morphBox = morphArea.reduced (10, 8);
    // Each removeFrom call cuts its strip off the remaining rectangle, so the order of the calls
    // is the order on screen, counted from the edge: the dice sits at the far right and the lock
    // to its left.
    auto morphHeader = morphBox.removeFromTop (24);
    morphDice.setBounds (morphHeader.removeFromRight (24));
    morphHeader.removeFromRight (5);
    morphLock.setBounds (morphHeader.removeFromRight (24));
    morphBox.removeFromTop (6);
    auto orbitRow = morphBox.removeFromBottom (24);
    orbitButton.setBounds (orbitRow.removeFromLeft (56));
    orbitRow.removeFromLeft (5);
    orbitRateBox.setBounds (orbitRow.removeFromLeft (68));
    orbitRow.removeFromLeft (6);
    // The bar gets whatever width the button and the rate box leave.
    radiusBar.setBounds (orbitRow);
    morphBox.removeFromBottom (6);
    // Set last, so the pad fills what the header and the orbit row have left.
    pad.setBounds (morphBox);

    // Filter column: header with power, dice and lock, the curve, the knob row at the bottom.
    auto filterBox = filterArea.reduced (10, 8);
    auto filterHeader = filterBox.removeFromTop (24);
    filterPower.setBounds (filterHeader.removeFromRight (24));
    filterHeader.removeFromRight (5);
    filterDice.setBounds (filterHeader.removeFromRight (24));
    filterHeader.removeFromRight (5);
    filterLock.setBounds (filterHeader.removeFromRight (24));
    filterBox.removeFromTop (6);
    auto knobRow = filterBox.removeFromBottom (86);
    filterBox.removeFromBottom (6);
    curve.setBounds (filterBox);

    // Whole-pixel widths may leave up to 3 px free at the right: a row of 326 px gives four knobs
    // of 81 px and 2 px over.
    const int knobWidth = knobRow.getWidth() / numFilterKnobs;
    for (int k = 0; k < numFilterKnobs; ++k)
        filterKnobs[(size_t) k]->setBounds (knobRow.getX() + k * knobWidth, knobRow.getY(), knobWidth, knobRow.getHeight());
}

void SculptPanelComponent::setBackdrop (Backdrop backdrop)
{
    layer.setBackdrop (*this, std::move (backdrop));
    const std::pair<juce::Component*, StaticLayer*> children[] = { { &lfoCardA, &lfoCardA.layer }, { &lfoCardB, &lfoCardB.layer }, { &curve, &curve.layer } };
    // Each child gets the panel's own static picture as its backdrop, with the same key and
    // painter that paint uses, so both show the same background. The callbacks capture this; the
    // children are members of the panel and do not outlive it.
    for (auto [child, childLayer] : children)
        childLayer->setBackdrop (*child, [this] (juce::Graphics& g, const juce::Component& c)
            { layer.drawUnder (g, *this, c, staticLayerKey(), [this] (juce::Graphics& lg)
                  { paintStaticLayer (lg); }); });
}

juce::MemoryBlock SculptPanelComponent::staticLayerKey() const
{
    // The switch colours the filter card and its title, and the areas place both cards. Further
    // state that paintStaticLayer comes to depend on has to be written here too.
    juce::MemoryOutputStream key;
    key.writeBool (processor.getMasterFxParams().sculptOn);
    for (const auto& area : { morphArea, filterArea })
        for (int v : { area.getX(), area.getY(), area.getWidth(), area.getHeight() })
            key.writeInt (v);
    return key.getMemoryBlock();
}

void SculptPanelComponent::paint (juce::Graphics& g)
{
    layer.draw (g, *this, staticLayerKey(), [this] (juce::Graphics& lg)
        { paintStaticLayer (lg); });

    // Drawn over the cards: it follows the orbit at the timer's rate.
    g.setFont (Theme::themeFont (8.8f, true));
    g.setColour (processor.getMasterFxParams().orbitOn ? Theme::accentBlue : Theme::textSecondary.withAlpha (0.75f));
    // Ends 70 px from the card's right edge, 7 px short of the lock button, which starts 63 px
    // from it.
    g.drawText (getReadoutText(), juce::Rectangle<int> (morphArea.getRight() - 172, morphArea.getY() + 10, 102, 14), juce::Justification::centredRight, false);
}

void SculptPanelComponent::paintStaticLayer (juce::Graphics& g) const
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (Theme::bgPanel);
    g.fillRoundedRectangle (bounds, 13.0f);
    g.setColour (Theme::outline.withAlpha (0.75f));
    // Inset by half a pixel so that the 0.9 px stroke, which extends 0.45 px to each side of its
    // path, stays inside the panel.
    g.drawRoundedRectangle (bounds.getX() + 0.5f, bounds.getY() + 0.5f, juce::jmax (0.0f, bounds.getWidth() - 1.0f), juce::jmax (0.0f, bounds.getHeight() - 1.0f), 13.0f, 0.9f);

    const auto fx = processor.getMasterFxParams();

    // The morph column has no power switch, so its card gets a constant true where the filter card
    // below gets sculptOn.
    Theme::drawPanelCard (g, morphArea.toFloat(), 12.0f, true, false, Theme::accentBlueDeep);
    g.setFont (Theme::themeFont (9.5f, true));
    g.setColour (Theme::textMuted);
    g.drawText ("3-POLE MORPH", juce::Rectangle<int> (morphArea.getX() + 12, morphArea.getY() + 10, 100, 14), juce::Justification::centredLeft, false);

    Theme::drawPanelCard (g, filterArea.toFloat(), 12.0f, fx.sculptOn, false, Theme::accentBlueDeep);
    g.setFont (Theme::themeFont (9.5f, true));
    g.setColour (fx.sculptOn ? Theme::textPrimary : Theme::textMuted);
    g.drawText ("MASTER SCULPT FILTER", juce::Rectangle<int> (filterArea.getX() + 12, filterArea.getY() + 10, 190, 14), juce::Justification::centredLeft, false);
}

} // namespace Brasmote
