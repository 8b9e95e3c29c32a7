/*
 * Ties one LFO's controls to its slot in the processor's parameter and lock arrays. A user edit
 * copies the whole parameter set, changes this slot, writes the set back and then calls onChanged;
 * values from elsewhere enter through syncFromLfo, which sets the controls silently. Painting is
 * split in two: a keyed static layer for the card, and a bar drawn over it from lfoOutput. The
 * processor is held by reference and must outlive the card.
 */
#include "LfoCard.h"

#include "PanelFormatters.h"
#include "PanelTargets.h"
#include "engine/model/MidiTargetKind.h"

#include "processor/BrasmoteAudioProcessor.h"
#include "ui/common/ValueTexts.h"
#include "ui/theme/DrawingHelpers.h"
#include "ui/theme/Palette.h"
#include "ui/theme/ThemeFont.h"

#include <cmath>

namespace Brasmote
{

namespace
{
    // Item ids start at 1 because JUCE keeps id 0 for "nothing selected"; the two helpers below
    // shift by one between ids and model values.
    void fillCombo (juce::ComboBox& box, const juce::StringArray& items)
    {
        box.addItemList (items, 1);
        box.setWantsKeyboardFocus (false);
    }

    /** The model value of a combo's selection (item id - 1), within the item count. */
    int selectedValue (const juce::ComboBox& box)
    {
        // With nothing selected the id is 0, and the resulting -1 is limited to 0. The inner jmax
        // keeps the upper limit from falling below 0 for an empty box.
        return juce::jlimit (0, juce::jmax (0, box.getNumItems() - 1), box.getSelectedId() - 1);
    }

    // The box must already hold its items. A value outside the list selects the nearest end: 7 in
    // a box of five items is limited to 4, which is id 5.
    void selectValue (juce::ComboBox& box, int value)
    {
        box.setSelectedId (juce::jlimit (0, box.getNumItems() - 1, value) + 1, juce::dontSendNotification);
    }
} // namespace

// A name's position is the value stored in MasterLfo::shape ("Step S&H" is 3), so moving a name
// changes what existing values show and set.
juce::StringArray LfoCard::shapeNames()
{
    return { "Sine", "Triangle", "Saw Down", "Step S&H", "Smooth Drift" };
}

// Positions are the values of MasterLfo::target, 0 to 5, under the same rule as the shapes.
juce::StringArray LfoCard::targetNames()
{
    return { "Sculpt Cutoff", "Sculpt Morph", "Signal Morph", "Warp Morph", "Tightness", "FX Bus Mix" };
}

// An index out of range is brought to the nearest valid slot, because it is used as an array
// subscript with no further check.
LfoCard::LfoCard (BrasmoteAudioProcessor& p, int lfoIndex)
    : depthKnob ("DEPTH", -1.0, 1.0, 0.35, ValueTexts::signedPercent),
      processor (p),
      index (juce::jlimit (0, numMasterLfos - 1, lfoIndex))
{
    lockButton.setClickingTogglesState (true);
    lockButton.iconColour = Theme::accent;
    lockButton.setTooltip ("Lock this Master LFO from randomization");
    diceButton.setTooltip ("Randomize this Master LFO");
    powerButton.setClickingTogglesState (true);

    for (auto* b : { &lockButton, &diceButton, &powerButton })
    {
        b->setWantsKeyboardFocus (false);
        addAndMakeVisible (*b);
    }

    fillCombo (shapeBox, shapeNames());
    fillCombo (rateBox, PanelFormat::rateNames());
    fillCombo (targetBox, targetNames());
    for (auto* box : { &shapeBox, &rateBox, &targetBox })
        addAndMakeVisible (*box);
    addAndMakeVisible (depthKnob);

    lockButton.onClick = [this]
    {
        // JUCE flips the toggle before onClick runs, so the button already holds the new state.
        // Writing back a changed copy keeps the other LFOs' locks as they were.
        auto locks = processor.getLocks();
        locks.lfo[(size_t) index] = lockButton.getToggleState();
        processor.setLocks (locks);
        diceButton.setEnabled (! lockButton.getToggleState());
    };

    diceButton.onClick = [this]
    {
        processor.randomizeMasterLfo (index);
        // The dice changes the model and not the controls, so they are reloaded before the owner
        // is told.
        resyncFromModel();
        if (onChanged)
            onChanged();
    };

    powerButton.onClick = [this]
    {
        auto fx = processor.getMasterFxParams();
        fx.lfos[(size_t) index].enabled = powerButton.getToggleState();
        processor.setMasterFxParams (fx);
        // The reload refreshes shown.enabled, which paint reads, and enables or disables the depth
        // slider to match.
        resyncFromModel();
        if (onChanged)
            onChanged();
    };

    shapeBox.onChange = [this]
    { editLfo ([this] (MasterLfo& l)
          { l.shape = selectedValue (shapeBox); }); };
    rateBox.onChange = [this]
    { editLfo ([this] (MasterLfo& l)
          { l.rate = selectedValue (rateBox); }); };
    targetBox.onChange = [this]
    { editLfo ([this] (MasterLfo& l)
          { l.target = selectedValue (targetBox); }); };

    depthKnob.onValueChange = [this] (double v)
    { editLfo ([v] (MasterLfo& l)
          { l.depth = (float) v; }); };

    // The knob's lock and the card's lock button stand for one flag, so a toggle here also moves
    // the button and the dice.
    depthKnob.onLockToggled = [this] (bool locked)
    {
        auto locks = processor.getLocks();
        locks.lfo[(size_t) index] = locked;
        processor.setLocks (locks);
        setLockState (locked);
    };

    depthKnob.onLearnRequest = [this]
    {
        if (onLearnRequest)
            onLearnRequest ({ MidiTargetKind::lfoDepth, index });
    };
}

LfoCard::~LfoCard() = default;

// The change runs on a copy before this returns. The controls are not reloaded: the edited one
// already shows its value, and no caller touches enabled, the one field of shown that painting
// uses.
void LfoCard::editLfo (const std::function<void (MasterLfo&)>& change)
{
    auto fx = processor.getMasterFxParams();
    change (fx.lfos[(size_t) index]);
    processor.setMasterFxParams (fx);
    if (onChanged)
        onChanged();
}

void LfoCard::resyncFromModel()
{
    syncFromLfo (processor.getMasterFxParams().lfos[(size_t) index], processor.getLocks().lfo[(size_t) index]);
}

void LfoCard::setLockState (bool locked)
{
    lockButton.setToggleState (locked, juce::dontSendNotification);
    diceButton.setEnabled (! locked);
}

void LfoCard::syncFromLfo (const MasterLfo& lfo, bool locked)
{
    // The buttons, boxes and slider below are set without notification; otherwise loading a record
    // would fire their callbacks and write it back through editLfo.
    shown = lfo;
    setLockState (locked);
    powerButton.setToggleState (lfo.enabled, juce::dontSendNotification);
    selectValue (shapeBox, lfo.shape);
    selectValue (rateBox, lfo.rate);
    selectValue (targetBox, lfo.target);
    depthKnob.slider.setValue (lfo.depth, juce::dontSendNotification);
    depthKnob.repaint();
    depthKnob.slider.setEnabled (lfo.enabled);
    depthKnob.setLocked (locked);
    repaint();
}

void LfoCard::appendMidiTargets (juce::Component& editor, std::vector<MidiMapTargetItem>& targets) const
{
    // Labels count from 1: index 0 gives "LFO 1 Depth".
    const juce::String prefix = "LFO " + juce::String (index + 1) + " ";
    auto add = [&] (const juce::Component& c, int kind, const char* label, float corner, bool compact)
    {
        targets.push_back (panelTarget (editor, *this, c.getBounds(), kind, index, prefix + label, corner, compact));
    };

    add (diceButton, MidiTargetKind::randomizeLfo, "Randomize", 5.0f, true);
    add (powerButton, MidiTargetKind::lfoPower, "Power", 5.0f, true);
    add (rateBox, MidiTargetKind::lfoRate, "Rate", 5.0f, true);
    add (depthKnob, MidiTargetKind::lfoDepth, "Depth", 6.0f, false);
}

void LfoCard::resized()
{
    auto area = getLocalBounds().reduced (10, 8);
    auto header = area.removeFromTop (22);

    powerButton.setBounds (header.removeFromRight (22));
    header.removeFromRight (4);
    diceButton.setBounds (header.removeFromRight (22));
    header.removeFromRight (4);
    lockButton.setBounds (header.removeFromRight (22));
    header.removeFromRight (8);
    // A full 22-pixel header gives a meter 10 high, with 6 pixels above and below; a card too
    // short for that gets height 0, not a negative one.
    meterArea = header.removeFromRight (92).withTrimmedTop (6).withHeight (juce::jmax (0, header.getHeight() - 12));

    area.removeFromTop (8);
    depthKnob.setBounds (area.removeFromRight (76));
    area.removeFromRight (8);

    const int e = area.getWidth();
    auto firstRow = area.removeFromTop (26);
    // The rate box takes what is left, so an odd pixel is not lost: with 201 pixels the shape box
    // gets 97, the gap 6 and the rate box 98.
    shapeBox.setBounds (firstRow.removeFromLeft ((e - 6) / 2));
    firstRow.removeFromLeft (6);
    rateBox.setBounds (firstRow);
    area.removeFromTop (8);
    targetBox.setBounds (area.removeFromTop (26));
}

void LfoCard::paint (juce::Graphics& g)
{
    // The key must hold each changing value that paintStaticLayer reads, or the layer would show
    // an old state. The index is left out because it is const.
    juce::MemoryOutputStream key;
    key.writeBool (shown.enabled);
    for (int v : { meterArea.getX(), meterArea.getY(), meterArea.getWidth(), meterArea.getHeight() })
        key.writeInt (v);
    layer.draw (g, *this, key.getMemoryBlock(), [this] (juce::Graphics& lg)
        { paintStaticLayer (lg); });

    if (! shown.enabled)
        return;

    const auto m = meterArea.toFloat();
    const float centreX = m.getX() + m.getWidth() / 2.0f;

    // jlimit passes NaN through, so a non-finite output is shown as 0 before it can reach the
    // drawing coordinates.
    const float v = std::isfinite (lfoOutput) ? juce::jlimit (-1.0f, 1.0f, lfoOutput) : 0.0f;
    // The bar grows from the centre, left for negative values. In a 92-pixel meter the half length
    // is 44, so -0.5 gives -22: the bar starts 22 left of the centre and is 22 wide. Near zero a
    // 2-pixel mark remains.
    const float len = (m.getWidth() / 2.0f - 2.0f) * v;
    g.setColour (Theme::accentBlue.withAlpha (0.85f));
    g.fillRoundedRectangle (len >= 0.0f ? centreX : centreX + len, m.getY() + 2.0f, juce::jmax (std::abs (len), 2.0f), m.getHeight() - 4.0f, 2.0f);
}

void LfoCard::paintStaticLayer (juce::Graphics& g) const
{
    const auto body = getLocalBounds().toFloat().reduced (1.0f);
    Theme::drawPanelCard (g, body, 12.0f, shown.enabled, false, Theme::accentBlueDeep);

    g.setFont (Theme::themeFont (9.5f, true));
    g.setColour (shown.enabled ? Theme::textPrimary : Theme::textMuted);
    g.drawText ("MASTER LFO " + juce::String (index + 1), juce::Rectangle<int> (13, 11, 100, 14), juce::Justification::centredLeft, false);

    const auto m = meterArea.toFloat();
    g.setColour (Theme::bgInset);
    g.fillRoundedRectangle (m, 3.0f);
    g.setColour (Theme::outline);
    g.drawRoundedRectangle (m, 3.0f, 0.7f);
    // This must stay the same centre that paint measures the bar from.
    const float centreX = m.getX() + m.getWidth() / 2.0f;
    g.drawLine (std::trunc (centreX), m.getY() + 1.0f, std::trunc (centreX), m.getBottom() - 1.0f);
}

} // namespace Brasmote
