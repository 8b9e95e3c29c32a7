/*
 * Shows one effect slot and turns clicks, menu choices and knob moves into writes of that slot's
 * record. Changes of type or power go through writeSlot(), which fetches the record, applies one
 * change, stores it and shows the result through syncSlot(). Knob moves store the record directly,
 * as the slider already shows the new value. syncSlot() keeps a copy in shown, which later decides
 * the ticked menu entry, the start of a step, the MIDI target names and the painted state.
 */
#include "FxSlotCard.h"

#include "EffectTable.h"
#include "PanelTargets.h"
#include "engine/model/MidiTargetKind.h"

#include "engine/model/KnobIndex.h"
#include "engine/model/KnobSpecs.h"
#include "processor/BrasmoteAudioProcessor.h"
#include "ui/common/ControlKnob.h"
#include "ui/theme/DrawingHelpers.h"
#include "ui/theme/Palette.h"
#include "ui/theme/ThemeFont.h"

namespace Brasmote
{

namespace
{
    juce::String slotPrefix (int slot) { return "FX " + juce::String (slot + 1); }
} // namespace

// The slot index is clamped, so an index of 7 edits the last slot rather than reading past the
// slot arrays.
FxSlotCard::FxSlotCard (BrasmoteAudioProcessor& p, int slotIndex)
    : processor (p), slot (juce::jlimit (0, numFxSlots - 1, slotIndex))
{
    prevButton.setTooltip ("Previous Effect");
    nextButton.setTooltip ("Next Effect");
    lockButton.setClickingTogglesState (true);
    lockButton.iconColour = Theme::accent;
    lockButton.setTooltip ("Lock this FX slot from randomization");
    diceButton.setTooltip ("Randomize this FX slot");
    powerButton.setClickingTogglesState (true);

    for (juce::Button* b : std::initializer_list<juce::Button*> { &prevButton, &menuButton, &nextButton, &lockButton, &diceButton, &powerButton })
    {
        b->setWantsKeyboardFocus (false);
        addAndMakeVisible (*b);
    }

    for (int k = 0; k < numKnobs; ++k)
    {
        // The knob has to be created before connectKnob(), which dereferences it.
        knobs[(size_t) k] = makeControlKnob (Knobs::fxSlot[(size_t) k]);
        connectKnob (k);
        addAndMakeVisible (*knobs[(size_t) k]);
    }

    menuButton.onClick = [this]
    { openEffectMenu(); };
    prevButton.onClick = [this]
    { stepEffectType (-1); };
    nextButton.onClick = [this]
    { stepEffectType (1); };

    powerButton.onClick = [this]
    {
        // Switching off changes only enabled and keeps the type, so switching on again brings back
        // the same effect with its knob values.
        writeSlot ([on = powerButton.getToggleState()] (FxSlot& s)
            {
            s.enabled = on;
            // Switching on an empty slot gives it the first effect rather than a silent bypass.
            if (on && s.type == 0)
                s.type = storedValue (firstEffectType); });
    };

    diceButton.onClick = [this]
    {
        processor.randomizeFxSlot (slot);
        // The processor picks the new values, so the record is read back from it before it is
        // shown.
        syncWithCurrentLocks (processor.getMasterFxParams().slots[(size_t) slot]);
        if (onChanged)
            onChanged();
    };

    lockButton.onClick = [this]
    {
        auto locks = processor.getLocks();
        locks.fxSlot[(size_t) slot] = lockButton.getToggleState();
        processor.setLocks (locks);
        // Releasing the slot lock does not enable the dice while the whole rack is still locked.
        diceButton.setEnabled (! locks.fxRack && ! locks.fxSlot[(size_t) slot]);
    };
}

FxSlotCard::~FxSlotCard() = default;

// Wires one knob to its field of the slot record, its lock flag and its two requests. The lambdas
// capture k by value because they run long after the constructor's loop has ended.
void FxSlotCard::connectKnob (int k)
{
    auto& knob = *knobs[(size_t) k];

    knob.onValueChange = [this, k] (double v)
    {
        // Reads the slot afresh so that the write keeps the type, the power state and the other
        // three knobs as the processor has them now.
        auto record = processor.getMasterFxParams().slots[(size_t) slot];
        Knobs::fxSlotKnobField (record, k) = (float) v;
        processor.setFxSlot (slot, record);
        if (onChanged)
            onChanged();
    };

    knob.onLockToggled = [this, k] (bool locked)
    {
        auto locks = processor.getLocks();
        locks.fxK[(size_t) slot][(size_t) k] = locked;
        processor.setLocks (locks);
    };

    knob.onLearnRequest = [this, k]
    {
        // MIDI targets number the knobs across the rack, four per slot: knob 1 of slot 2 is 4 * 2
        // + 1 = 9. appendMidiTargets() must use the same formula, or learning would address
        // another knob than the one outlined.
        if (onLearnRequest)
            onLearnRequest ({ MidiTargetKind::fxSlotKnob, numKnobs * slot + k });
    };

    knob.onLfoRequest = [this, k] (Theme::XeltoKnob& lfoKnob)
    {
        // The LFO request uses the separate KnobIndex numbering, not the MIDI target number. Its
        // title joins the slot prefix and the knob's current name, which syncSlot() sets from the
        // effect.
        if (onKnobLfoRequest)
            onKnobLfoRequest (KnobIndex::fxSlotKnob (slot, k), slotPrefix (slot) + juce::String::fromUTF8 (" \xc2\xb7 ") + lfoKnob.name, lfoKnob);
    };
}

// The change runs on a local copy, and the processor sees it only once it is complete. The card is
// synced before onChanged, so a listener finds it already showing the new record.
void FxSlotCard::writeSlot (const std::function<void (FxSlot&)>& change)
{
    auto record = processor.getMasterFxParams().slots[(size_t) slot];
    change (record);
    processor.setFxSlot (slot, record);
    syncWithCurrentLocks (record);
    if (onChanged)
        onChanged();
}

void FxSlotCard::syncWithCurrentLocks (const FxSlot& record)
{
    const auto locks = processor.getLocks();
    const bool slotLocked = locks.fxSlot[(size_t) slot];
    // The dice is blocked by either lock, while the padlock shows the slot's own lock alone.
    syncSlot (record, locks.fxRack || slotLocked, slotLocked, locks.fxK[(size_t) slot]);
}

void FxSlotCard::syncSlot (const FxSlot& record, bool diceLocked, bool slotLocked, const KnobLocks& knobLocks)
{
    // This must come before isShownSlotActive(), which reads shown and would otherwise report the
    // previous record.
    shown = record;
    const auto& info = effectInfo (record.type);
    const bool active = isShownSlotActive();

    menuButton.setButtonText (juce::String (slot + 1) + "  " + info.name);
    powerButton.setToggleState (active, juce::dontSendNotification);
    lockButton.setToggleState (slotLocked, juce::dontSendNotification);
    diceButton.setEnabled (! diceLocked);

    for (int k = 0; k < numKnobs; ++k)
    {
        auto& knob = *knobs[(size_t) k];
        const juce::String label (info.paramLabels[(size_t) k]);
        // Knob names follow the effect type; comparing first avoids a repaint of the knob when the
        // label stays the same.
        if (knob.name != label)
        {
            knob.name = label;
            knob.repaint();
        }
        // Setting the slider silently keeps a sync from running onValueChange and writing the
        // record again. The knobs are enabled only for a slot that is on and holds an effect.
        knob.slider.setValue (Knobs::fxSlotKnobField (record, k), juce::dontSendNotification);
        knob.slider.setEnabled (active);
        knob.setLocked (knobLocks[(size_t) k]);
    }

    repaint();
}

void FxSlotCard::stepEffectType (int direction)
{
    // Steps from the type on display: from 13, ">" wraps to 1, and from the empty slot "<" gives
    // 13. The step also turns on a slot that was switched off.
    const int type = steppedEffectType (shown.type, direction);
    writeSlot ([type] (FxSlot& s)
        {
        s.type = type;
        s.enabled = true; });
}

void FxSlotCard::applyEffectMenuResult (int itemId)
{
    if (itemId < 1)
        return;

    // Item id 4 gives type 3, and id 1 gives type 0, which empties the slot and switches it off.
    // Going through effectInfo() keeps the stored type within the table even for an id past its
    // end.
    const int type = effectInfo (itemId - 1).id;
    writeSlot ([type] (FxSlot& s)
        {
        s.type = type;
        s.enabled = type != 0; });
}

void FxSlotCard::openEffectMenu()
{
    const auto options = insideEditor (juce::PopupMenu::Options().withTargetComponent (&menuButton), *this);

    // The choice comes back through the callback, so the menu's tick reflects shown as it was when
    // the menu opened.
    launchMenu (buildEffectMenu (shown.type), options, [safeThis = juce::Component::SafePointer<FxSlotCard> (this)] (int result)
        {
        // The card may be gone by the time the user chooses.
        if (safeThis != nullptr)
            safeThis->applyEffectMenuResult (result); });
}

void FxSlotCard::appendMidiTargets (juce::Component& editor, std::vector<MidiMapTargetItem>& targets) const
{
    const auto prefix = slotPrefix (slot);
    targets.push_back (panelTarget (editor, *this, diceButton.getBounds(), MidiTargetKind::randomizeFxSlot, slot, prefix + " Randomize", 5.0f, true));
    targets.push_back (panelTarget (editor, *this, powerButton.getBounds(), MidiTargetKind::fxSlotPower, slot, prefix + " Power", 5.0f, true));

    // Knob targets are named after the effect on display, so the list has to be collected again
    // once the type changes.
    const auto& info = effectInfo (shown.type);
    for (int k = 0; k < numKnobs; ++k)
        targets.push_back (panelTarget (editor, *this, knobs[(size_t) k]->getBounds(), MidiTargetKind::fxSlotKnob, numKnobs * slot + k, prefix + " " + info.paramLabels[(size_t) k], 6.0f, false));
}

void FxSlotCard::resized()
{
    auto area = getLocalBounds().reduced (10, 8);
    auto header = area.removeFromTop (24);

    prevButton.setBounds (header.removeFromLeft (22));
    header.removeFromLeft (2);
    menuButton.setBounds (header.removeFromLeft (156));
    header.removeFromLeft (2);
    nextButton.setBounds (header.removeFromLeft (22));

    powerButton.setBounds (header.removeFromRight (24));
    header.removeFromRight (4);
    diceButton.setBounds (header.removeFromRight (24));
    header.removeFromRight (4);
    lockButton.setBounds (header.removeFromRight (24));

    area.removeFromTop (10);
    // Integer division can leave up to three pixels unused at the right: a card 350 wide has 330
    // inside its margins, giving columns of 82 and 2 pixels over.
    const int columnWidth = area.getWidth() / numKnobs;
    for (int k = 0; k < numKnobs; ++k)
        knobs[(size_t) k]->setBounds (area.getX() + k * columnWidth, area.getY(), columnWidth, area.getHeight());
}

void FxSlotCard::paint (juce::Graphics& g)
{
    // The key holds the two values that paintStaticLayer() takes from the slot, its active state
    // and its type. Any further state drawn there has to be added to the key too.
    juce::MemoryOutputStream key;
    key.writeBool (isShownSlotActive());
    key.writeInt (shown.type);
    layer.draw (g, *this, key.getMemoryBlock(), [this] (juce::Graphics& lg)
        { paintStaticLayer (lg); });
}

void FxSlotCard::paintStaticLayer (juce::Graphics& g) const
{
    const bool active = isShownSlotActive();
    Theme::drawPanelCard (g, getLocalBounds().toFloat().reduced (1.0f), 12.0f, active, false, Theme::accentBlueDeep);

    g.setColour (Theme::outline.withAlpha (0.7f));
    // The line at y = 37 lies in the gap that resized() leaves between the header, ending at 32,
    // and the knobs, starting at 42.
    g.fillRect (11, 37, juce::jmax (0, getWidth() - 22), 1);

    // An empty slot shows no category, although its table row has one.
    if (effectInfo (shown.type).id == 0)
        return;

    g.setFont (Theme::themeFont (8.5f, true));
    g.setColour (active ? Theme::accentBlue.withAlpha (0.85f) : Theme::textDisabled);
    // The fixed x of 223 clears the next button, whose right edge is at 214 in resized(); a change
    // to the header widths there has to be matched here.
    g.drawText (juce::String (effectInfo (shown.type).category).toUpperCase(), juce::Rectangle<int> (223, 11, 118, 18), juce::Justification::centredLeft, false);
}

} // namespace Brasmote
