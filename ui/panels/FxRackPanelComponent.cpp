/*
 * Builds the effects rack page and carries edits between its controls and the processor. A user
 * edit runs a control's callback, which writes a changed record or calls a processor action and
 * then raises onChanged; the rack lock re-syncs the page instead. The way back is
 * syncFromProcessor(), which sets the controls without notifications, so showing a value does not
 * write it again. Slot editing is left to the cards, whose callbacks pass through the panel.
 * resized() stores the dry readout area that paint() and the MIDI target list read later.
 */
#include "FxRackPanelComponent.h"

#include "EditGestures.h"
#include "PanelFormatters.h"
#include "PanelTargets.h"
#include "engine/model/Controls.h"
#include "engine/model/MidiTargetKind.h"

#include "persistence/FxRackTemplates.h"
#include "processor/BrasmoteAudioProcessor.h"
#include "ui/theme/Palette.h"
#include "ui/theme/ThemeFont.h"

namespace Brasmote
{

namespace
{
    constexpr double fullDry = Controls::dryLevel.resetDefault;
    constexpr double dryKnobInterval = 0.005;
} // namespace

// The cards must exist before the closing syncFromProcessor(), which dereferences each of them.
FxRackPanelComponent::FxRackPanelComponent (BrasmoteAudioProcessor& p) : processor (p)
{
    configureHeader();

    for (int s = 0; s < numFxSlots; ++s)
    {
        cards[(size_t) s] = std::make_unique<FxSlotCard> (p, s);
        auto& card = *cards[(size_t) s];
        // The panel's own callback is looked up when the card fires, not copied here, so the owner
        // can set or replace it after construction. An unset callback is skipped, because calling
        // an empty std::function throws.
        card.onChanged = [this]
        {
            if (onChanged)
                onChanged();
        };
        card.onLearnRequest = [this] (MidiTarget target)
        {
            if (onLearnRequest)
                onLearnRequest (target);
        };
        card.onKnobLfoRequest = [this] (int knobIndex, const juce::String& title, Theme::XeltoKnob& knob)
        {
            if (onKnobLfoRequest)
                onKnobLfoRequest (knobIndex, title, knob);
        };
        addAndMakeVisible (card);
    }

    syncFromProcessor();
}

FxRackPanelComponent::~FxRackPanelComponent() = default;

void FxRackPanelComponent::configureHeader()
{
    dryKnob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    dryKnob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    dryKnob.setRange (Controls::dryLevel.controlFrom, Controls::dryLevel.controlTo(), dryKnobInterval);
    dryKnob.setValue (fullDry, juce::dontSendNotification);
    // A double-click, or a single click with Alt held, returns the knob to fullDry.
    dryKnob.setDoubleClickReturnValue (true, fullDry, juce::ModifierKeys::altModifier);
    EditGestures::bracketDrags (dryKnob, processor);
    dryKnob.setTooltip (juce::String::fromUTF8 ("Master Dry Signal Level \xe2\x80\x94 turn all the way left (0%) to hear pure effects only"));

    templateBox.setTextWhenNothingSelected ("FX Rack Presets...");
    const auto& templates = getFxRackTemplates();
    // Item ids are the template index plus 1, because a ComboBox uses id 0 for "nothing selected".
    for (size_t i = 0; i < templates.size(); ++i)
        templateBox.addItem (templates[i].name, (int) i + 1);

    rackLock.setClickingTogglesState (true);
    rackLock.iconColour = Theme::accent;
    rackLock.setTooltip ("Lock entire FX Rack from randomization & Mutate All");

    for (juce::Component* c : std::initializer_list<juce::Component*> { &dryKnob, &templateBox, &randomizeButton, &rackLock })
    {
        c->setWantsKeyboardFocus (false);
        addAndMakeVisible (*c);
    }

    // Starts from the processor's current record so that the slot settings in it survive the
    // write; only dryLevel changes. During a drag these writes fall between the begin and end
    // calls set up by bracketDrags().
    dryKnob.onValueChange = [this]
    {
        auto fx = processor.getMasterFxParams();
        fx.dryLevel = (float) dryKnob.getValue();
        processor.setMasterFxParams (fx);
        repaintDryReadout();
        if (onChanged)
            onChanged();
    };

    templateBox.onChange = [this]
    {
        // Undoes the id offset: id 3 loads template 2, while a cleared box gives -1 and loads
        // nothing.
        const int index = templateBox.getSelectedId() - 1;
        if (index < 0)
            return;

        processor.loadFxRackTemplate (index);
        syncFromProcessor();
        if (onChanged)
            onChanged();
    };

    randomizeButton.onClick = [this]
    {
        processor.randomizeFxRack();
        // The rack no longer matches a template, so the box goes back to its placeholder text.
        // Clearing it also lets the user pick the same template again, since a ComboBox reports
        // only a changed selection.
        templateBox.setSelectedId (0, juce::dontSendNotification);
        syncFromProcessor();
        if (onChanged)
            onChanged();
    };

    rackLock.onClick = [this]
    {
        auto locks = processor.getLocks();
        locks.fxRack = rackLock.getToggleState();
        processor.setLocks (locks);
        // The rack lock also decides whether the randomize button and the dice on each card are
        // enabled, so the whole page is refreshed.
        syncFromProcessor();
    };
}

Theme::XeltoKnob* FxRackPanelComponent::getSlotKnob (int s, int k) noexcept
{
    // The check has to come first: the card's getKnob() clamps its index, so without it k = 7
    // would return knob 3 instead of nullptr, and s would index the array unchecked.
    if (! juce::isPositiveAndBelow (s, numFxSlots) || ! juce::isPositiveAndBelow (k, FxSlotCard::numKnobs))
        return nullptr;
    return &cards[(size_t) s]->getKnob (k);
}

// Invalidates just the readout with a 4 pixel margin, so a turn of the dry knob does not ask for
// the whole panel to be redrawn.
void FxRackPanelComponent::repaintDryReadout()
{
    repaint (dryReadoutArea.expanded (4));
}

void FxRackPanelComponent::syncFromProcessor()
{
    const auto fx = processor.getMasterFxParams();
    const auto locks = processor.getLocks();

    dryKnob.setValue (fx.dryLevel, juce::dontSendNotification);
    rackLock.setToggleState (locks.fxRack, juce::dontSendNotification);
    randomizeButton.setEnabled (! locks.fxRack);

    for (int s = 0; s < numFxSlots; ++s)
    {
        const bool slotLocked = locks.fxSlot[(size_t) s];
        // The two flags differ when only the rack is locked: the card then disables its dice but
        // still shows its own padlock open.
        cards[(size_t) s]->syncSlot (fx.slots[(size_t) s], locks.fxRack || slotLocked, slotLocked, locks.fxK[(size_t) s]);
    }

    repaintDryReadout();
}

void FxRackPanelComponent::appendMidiTargets (juce::Component& editor, std::vector<MidiMapTargetItem>& targets) const
{
    if (! isVisible())
        return;

    // The knob and its readout are one target; either alone when the other has no area.
    const auto knobArea = dryKnob.getBounds();
    juce::Rectangle<int> dryArea = knobArea.isEmpty() ? dryReadoutArea : (dryReadoutArea.isEmpty() ? knobArea : knobArea.getUnion (dryReadoutArea));
    targets.push_back (panelTarget (editor, *this, dryArea, MidiTargetKind::fxDryLevel, 0, "FX Rack Dry Level", 6.0f, false));
    targets.push_back (panelTarget (editor, *this, randomizeButton.getBounds(), MidiTargetKind::randomizeFxRack, 0, "Randomize FX Rack", 6.0f, false));

    // The cards do not test visibility themselves; the early return above keeps their targets out
    // while the panel is hidden.
    for (const auto& card : cards)
        card->appendMidiTargets (editor, targets);
}

// Lays the header out from the right edge inwards, so the order of the removeFromRight() calls is
// the order of the controls from right to left. What is left over on the left is where
// paintStaticLayer() draws the title.
void FxRackPanelComponent::resized()
{
    auto area = getLocalBounds().reduced (10, 8);
    auto header = area.removeFromTop (26);

    rackLock.setBounds (header.removeFromRight (26));
    header.removeFromRight (6);
    randomizeButton.setBounds (header.removeFromRight (142));
    header.removeFromRight (8);
    templateBox.setBounds (header.removeFromRight (195));
    header.removeFromRight (14);
    dryReadoutArea = header.removeFromRight (56);
    header.removeFromRight (3);
    const auto knobColumn = header.removeFromRight (28);
    dryKnob.setBounds (knobColumn.getX(), knobColumn.getY() - 1, knobColumn.getWidth(), 28);

    // The 30 is two side margins and the gap between columns, 10 each; the 60 is 42 above the
    // cards, a gap of 10 and 8 below. At 730 by 460 a card is 350 by 200, with columns at x = 10
    // and 370 and rows at y = 42 and 252.
    const int cw = (getWidth() - 30) / 2;
    const int ch = (getHeight() - 60) / 2;
    const juce::Point<int> origins[] = { { 10, 42 }, { 20 + cw, 42 }, { 10, 52 + ch }, { 20 + cw, 52 + ch } };
    // A panel narrower than 30 or shorter than 60 can give negative sizes, which are clamped to 0.
    for (size_t s = 0; s < cards.size(); ++s)
        cards[s]->setBounds (origins[s].x, origins[s].y, juce::jmax (0, cw), juce::jmax (0, ch));
}

void FxRackPanelComponent::setBackdrop (Backdrop backdrop)
{
    layer.setBackdrop (*this, std::move (backdrop));
    // Each card gets a backdrop that draws this panel's layer beneath it. The lambda captures the
    // panel by pointer, which holds because the panel owns the cards.
    for (auto& card : cards)
        card->layer.setBackdrop (*card, [this] (juce::Graphics& g, const juce::Component& child)
            { layer.drawUnder (g, *this, child, {}, [this] (juce::Graphics& lg)
                  { paintStaticLayer (lg); }); });
}

void FxRackPanelComponent::paint (juce::Graphics& g)
{
    // The layer key is empty because paintStaticLayer() depends on no control value, only on the
    // bounds and the theme.
    layer.draw (g, *this, {}, [this] (juce::Graphics& lg)
        { paintStaticLayer (lg); });

    const auto r = dryReadoutArea;
    // The readout is drawn from the knob rather than the processor, so the knob must be set before
    // repaintDryReadout() is called. Label and value both change colour when the level counts as
    // effects only.
    const bool fxOnly = PanelFormat::isFxOnly (dryKnob.getValue());
    g.setFont (Theme::themeFont (8.0f, true));
    g.setColour (fxOnly ? Theme::accentBlue : Theme::textMuted);
    g.drawText ("DRY", juce::Rectangle<int> (r.getX(), r.getY(), 56, 11), juce::Justification::centredLeft, false);
    g.setFont (Theme::themeFont (10.5f, true));
    g.setColour (fxOnly ? Theme::accentBlue : Theme::textPrimary);
    g.drawText (PanelFormat::dry (dryKnob.getValue()), juce::Rectangle<int> (r.getX(), r.getY() + 11, 56, 14), juce::Justification::centredLeft, false);
}

void FxRackPanelComponent::paintStaticLayer (juce::Graphics& g) const
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (Theme::bgPanel);
    g.fillRoundedRectangle (bounds, 13.0f);
    g.setColour (Theme::outline.withAlpha (0.75f));
    g.drawRoundedRectangle (bounds.getX() + 0.5f, bounds.getY() + 0.5f, juce::jmax (0.0f, bounds.getWidth() - 1.0f), juce::jmax (0.0f, bounds.getHeight() - 1.0f), 13.0f, 0.9f);

    g.setFont (Theme::themeFont (10.0f, true));
    g.setColour (Theme::textMuted);
    g.drawText ("MODULAR CREATIVE FX RACK (SERIAL 1 -> 4)", juce::Rectangle<int> (14, 10, 320, 16), juce::Justification::centredLeft, false);
}

} // namespace Brasmote
