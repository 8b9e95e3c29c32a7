/*
 * Lays a MIDI mapping view over the editor: it outlines the items that getTargets supplies, and
 * clicks on them arm learning or open a menu. The MidiMap holds the map mode, the armed target,
 * the selection and the mappings; the overlay reads them at each paint and click and keeps no
 * copy. An item is tied to the map by its kind and sub, and kind 0 stands for no target. Mouse and
 * menu edits go to the map first, then through changed(), which repaints and tells onChange.
 * Outside map mode the overlay neither draws nor takes the mouse.
 */
#include "MidiMapOverlay.h"

#include "ui/theme/Palette.h"
#include "ui/theme/ThemeFont.h"

#include <cmath>

namespace Brasmote
{

namespace
{
    const juce::Colour veil { 0x2a080812 };
    const juce::Colour badgeFill { 0xee0d0f16 };

    /** Items smaller than this either way are not outlined, but stay clickable. */
    constexpr float minDrawnSize = 8.0f;
    /** Items at least this high carry their badge in the top right corner, lower ones centred. */
    constexpr float cornerBadgeMinHeight = 34.0f;
    constexpr float badgeMinWidth = 22.0f;
    constexpr float badgeCornerInset = 1.5f;
    constexpr float badgeRadius = 3.5f;
    constexpr float bracketMaxArm = 6.0f;
    constexpr float bracketWidth = 1.7f;

    // Sizes of a badge's text and box. charWidth is an estimated width per character, so
    // badgeBounds() can size a badge without measuring the font.
    struct BadgeMetrics
    {
        float fontHeight, charWidth, height;
    };
    constexpr BadgeMetrics compactBadge { 8.2f, 5.2f, 12.5f };
    constexpr BadgeMetrics fullBadge { 8.8f, 5.7f, 14.0f };

    const BadgeMetrics& metricsFor (bool compact) { return compact ? compactBadge : fullBadge; }

    /** How an item is drawn; the first state that applies wins. */
    struct ItemLook
    {
        juce::Colour base;
        float fillAlpha, outlineAlpha, outlineWidth;
        bool brackets;
        float bracketAlpha;
    };

    MidiTarget targetOf (const MidiMapOverlay::TargetItem& item) { return { item.kind, item.sub }; }

    // Channels from 1 up are named and anything lower means any channel. Channel 3 gives "Ch 3 "
    // or, in short form, "C3:"; channel 0 gives "Any Ch " or nothing.
    juce::String channelPart (int channel, bool shortForm)
    {
        if (shortForm)
            return channel >= 1 ? "C" + juce::String (channel) + ":" : juce::String();
        return channel >= 1 ? "Ch " + juce::String (channel) + " " : juce::String ("Any Ch ");
    }

    void drawCornerBrackets (juce::Graphics& g, juce::Rectangle<float> itemBounds, juce::Colour colour)
    {
        // The brackets sit 1 px outside the item, so they do not cover its outline.
        const auto r = juce::Rectangle<float> (itemBounds.getX() - 1.0f,
            itemBounds.getY() - 1.0f,
            juce::jmax (0.0f, itemBounds.getWidth() + 2.0f),
            juce::jmax (0.0f, itemBounds.getHeight() + 2.0f));
        // An arm is a quarter of the shorter side, 6 px at most, so arms on one side never meet:
        // 16 px high gives 4 px, 40 px high gives 6 px.
        const float k = juce::jmin (bracketMaxArm, itemBounds.getWidth() / 4.0f, itemBounds.getHeight() / 4.0f);
        const float l = r.getX(), t = r.getY(), rt = r.getRight(), b = r.getBottom();

        g.setColour (colour);
        const float lines[][4] = {
            { l, t, l + k, t }, { l, t, l, t + k }, // top left
            { rt, t, rt - k, t },
            { rt, t, rt, t + k }, // top right
            { l, b, l + k, b },
            { l, b, l, b - k }, // bottom left
            { rt, b, rt - k, b },
            { rt, b, rt, b - k }, // bottom right
        };
        for (const auto& line : lines)
            g.drawLine (line[0], line[1], line[2], line[3], bracketWidth);
    }
} // namespace

MidiMapOverlay::MidiMapOverlay (MidiMap& map) : midiMap (&map)
{
    // Needed for keyPressed() to receive Escape and Delete once the overlay has the focus.
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

MidiMapOverlay::~MidiMapOverlay() = default;

//==============================================================================
juce::String MidiMapOverlay::noteName (int number)
{
    static const char* const names[] = { "C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B" };
    // Out-of-range numbers are limited first, since a negative one would index before the table.
    const int n = juce::jlimit (0, 127, number);
    // Octaves are counted so that note 60 is C3: 60 % 12 = 0 and 60 / 12 - 2 = 3. Note 0 is C-2
    // and note 127 is G8.
    return juce::String (names[n % 12]) + juce::String (n / 12 - 2);
}

juce::String MidiMapOverlay::sourceText (const MidiMapping& m)
{
    switch (m.srcKind)
    {
        case MidiMapping::controller:
            return channelPart (m.ch, false) + "CC " + juce::String (m.num);
        case MidiMapping::note:
            return channelPart (m.ch, false) + "Note " + noteName (m.num) + " (" + juce::String (juce::jlimit (0, 127, m.num)) + ")";
        case MidiMapping::pitchWheel:
            return channelPart (m.ch, false) + "Pitch Bend";
        default:
            // An unknown source kind has no text.
            return {};
    }
}

// Short form of sourceText() for the badges: controller 74 on channel 10 reads "C10:CC74" here and
// "Ch 10 CC 74" in the menu. An empty result makes paintItem() leave out the badge.
juce::String MidiMapOverlay::badgeSourceText (const MidiMapping& m)
{
    switch (m.srcKind)
    {
        case MidiMapping::controller:
            return channelPart (m.ch, true) + "CC" + juce::String (m.num);
        case MidiMapping::note:
            return channelPart (m.ch, true) + noteName (m.num);
        case MidiMapping::pitchWheel:
            return channelPart (m.ch, true) + "PB";
        default:
            return {};
    }
}

juce::Rectangle<float> MidiMapOverlay::badgeBounds (const TargetItem& item, const juce::String& text)
{
    const auto& metrics = metricsFor (item.compact);
    float width = (float) text.length() * metrics.charWidth + 8.0f;
    // "C10:CC74" in the full size needs 8 * 5.7 + 8 = 53.6 px, which a 40 px wide item cuts to 38.
    // Short texts get 22 px whatever the item's width.
    width = width < badgeMinWidth ? badgeMinWidth : juce::jmin (width, item.bounds.getWidth() - 2.0f);

    const auto& b = item.bounds;
    if (b.getHeight() >= cornerBadgeMinHeight)
        return { b.getRight() - badgeCornerInset - width, b.getY() + badgeCornerInset, width, metrics.height };

    // Low items squeeze the badge to leave 1 px above and below: a 12 px high item gets a 10 px
    // badge.
    const float height = juce::jmin (metrics.height, b.getHeight() - 2.0f);
    return juce::Rectangle<float> (width, height).withCentre (b.getCentre());
}

// Returns the first match, so where items overlap the earlier one in the list wins. The right and
// bottom edges are excluded, so a point on the border of two adjoining items belongs to one of
// them only. Returns -1 when nothing is hit.
int MidiMapOverlay::findItemAt (const std::vector<TargetItem>& items, juce::Point<float> point)
{
    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto& b = items[i].bounds;
        if (point.x >= b.getX() && point.x < b.getRight() && point.y >= b.getY() && point.y < b.getBottom())
            return (int) i;
    }
    return -1;
}

//==============================================================================
bool MidiMapOverlay::hitTest (int x, int y)
{
    // Refusing the hit lets the mouse reach the controls underneath while mapping is off.
    if (! isVisible() || midiMap == nullptr || ! midiMap->isMapMode())
        return false;
    if (! getPassThroughAreas)
        return true;

    // These areas stay usable in map mode: a click there goes to whatever lies below the overlay.
    for (const auto& area : getPassThroughAreas())
        if (area.contains (x, y)) // left and top inclusive, right and bottom exclusive
            return false;
    return true;
}

void MidiMapOverlay::changed()
{
    repaint();
    if (onChange)
        onChange();
}

void MidiMapOverlay::mouseDown (const juce::MouseEvent& event)
{
    if (! getTargets || midiMap == nullptr)
        return;

    const auto items = getTargets();
    // Item bounds are in the overlay's coordinates, so the event is converted to them before the
    // search.
    const int index = findItemAt (items, event.getEventRelativeTo (this).position);
    if (index < 0)
    {
        // Empty space only cancels an armed learn; the selection stays for Delete.
        midiMap->disarmLearn();
        repaint();
        return;
    }

    const auto& item = items[(size_t) index];
    // A right click opens the menu and leaves the learn state as it is until an entry is chosen.
    if (event.mods.isRightButtonDown())
    {
        showMappingMenu (item);
        return;
    }

    // Clicking the item again goes through the same toggle, so there is no separate path here for
    // cancelling.
    midiMap->toggleLearn (targetOf (item));
    changed();
}

//==============================================================================
juce::PopupMenu MidiMapOverlay::createMappingMenu (const TargetItem& item) const
{
    MidiMapping found;
    const bool mapped = midiMap != nullptr && midiMap->findMapping (targetOf (item), found);
    const bool anyUsed = midiMap != nullptr && midiMap->countUsedMappings() > 0;

    juce::PopupMenu menu;
    menu.addSectionHeader ("MIDI Map: " + item.label);
    // A disabled, ticked row that only shows the current source; it cannot be chosen.
    if (mapped)
        menu.addItem (assignedItem, "Assigned: " + sourceText (found), false, true);
    menu.addItem (learnItem, mapped ? "Re-Learn MIDI Control..." : "Learn MIDI Control...");
    if (mapped)
    {
        // Inverting is offered only for continuous kinds, and the tick shows the present state.
        if (MidiMap::isContinuousKind (item.kind))
            menu.addItem (invertItem, "Invert MIDI Range", true, found.inv);
        menu.addSeparator();
        menu.addItem (removeItem, "Remove MIDI Mapping");
    }
    // Depends on the whole map, not on this item, so the entry also appears on an item without a
    // mapping.
    if (anyUsed)
    {
        menu.addSeparator();
        menu.addItem (clearAllItem, "Clear All MIDI Mappings");
    }
    return menu;
}

void MidiMapOverlay::handleMenuResult (int result, MidiTarget target)
{
    if (midiMap != nullptr)
    {
        switch (result)
        {
            case learnItem:
                midiMap->armLearn (target);
                break;
            case invertItem:
                midiMap->invertMidiMappings (target);
                break;
            case removeItem:
                midiMap->removeMidiMappings (target);
                break;
            case clearAllItem:
                midiMap->clearAllMidiMappings();
                break;
            // A dismissed menu reports 0 and changes nothing in the map, but changed() below still
            // runs.
            default:
                break;
        }
    }
    changed();
}

void MidiMapOverlay::showMappingMenu (const TargetItem& item)
{
    const auto& b = item.bounds;
    // The menu needs whole pixels, so the float bounds are rounded to the nearest ones before
    // being converted to screen coordinates.
    const juce::Rectangle<int> area ((int) std::lround (b.getX()), (int) std::lround (b.getY()), (int) std::lround (b.getWidth()), (int) std::lround (b.getHeight()));
    const auto options = juce::PopupMenu::Options()
                             .withTargetScreenArea (localAreaToGlobal (area))
                             .withParentComponent (getParentComponent());

    // A host may close the editor while the menu is open; the dismissal then arrives after the
    // overlay is gone.
    juce::Component::SafePointer<MidiMapOverlay> safeThis (this);
    // Copied by value for the callback: item belongs to the list that mouseDown() fetched, which
    // may be gone when the menu answers.
    const auto target = targetOf (item);
    launchMenu (createMappingMenu (item), options, [safeThis, target] (int result)
        {
            if (safeThis != nullptr)
                safeThis->handleMenuResult (result, target); });
}

//==============================================================================
bool MidiMapOverlay::keyPressed (const juce::KeyPress& key)
{
    if (midiMap == nullptr)
        return false;

    // Escape leaves mapping altogether: mode off, learn cancelled, selection cleared, overlay
    // hidden. onChange is called directly because a hidden overlay needs no repaint.
    if (key == juce::KeyPress::escapeKey)
    {
        midiMap->setMapMode (false);
        midiMap->disarmLearn();
        midiMap->setSelectedTarget ({});
        setVisible (false);
        if (onChange)
            onChange();
        return true;
    }

    if (key == juce::KeyPress::deleteKey || key == juce::KeyPress::backspaceKey)
    {
        const auto selected = midiMap->getSelectedTarget();
        if (selected.kind != 0)
        {
            midiMap->removeMidiMappings (selected);
            changed();
        }
        // The key counts as handled even with nothing selected, so it does not travel on to a
        // parent component while mapping.
        return true;
    }

    return false;
}

//==============================================================================
void MidiMapOverlay::paint (juce::Graphics& g)
{
    if (midiMap == nullptr || ! midiMap->isMapMode() || ! getTargets)
        return;

    g.fillAll (veil);

    const float t = (float) juce::Time::getMillisecondCounter();
    // Swings between 0 and 1 about every 1.26 s (2 pi / 0.005 ms). The phase comes from the clock,
    // so the pulse keeps its speed however often the overlay is repainted.
    const float pulse = 0.5f + 0.5f * std::sin (0.005f * t);

    for (const auto& item : getTargets())
        if (item.bounds.getWidth() >= minDrawnSize && item.bounds.getHeight() >= minDrawnSize)
            paintItem (g, item, pulse);
}

void MidiMapOverlay::paintItem (juce::Graphics& g, const TargetItem& item, float pulse) const
{
    const auto target = targetOf (item);
    MidiMapping mapping;
    const bool mapped = midiMap->findMapping (target, mapping);
    // Kind 0 is ruled out first, because an empty selection would otherwise match an item that has
    // no target.
    const bool selected = item.kind != 0 && midiMap->getSelectedTarget() == target;
    const bool armed = item.kind != 0 && midiMap->isLearnArmed() && midiMap->getLearnTarget() == target;

    ItemLook look;
    // The order is the priority: an armed item pulses even if it is also selected or mapped. With
    // pulse from 0 to 1 its fill alpha runs from 0.26 to 0.40 and its outline alpha from 0.86 to
    // 1, never above the valid range.
    if (armed)
        look = { Theme::midiLearn.brighter (0.32f), 0.26f + 0.14f * pulse, 0.86f + 0.14f * pulse, 1.8f, true, 0.65f + 0.35f * pulse };
    else if (selected)
        look = { mapped ? Theme::midiMapped : Theme::midiLearn, 0.24f, 0.95f, 1.8f, true, 0.92f };
    else if (mapped)
        look = { Theme::midiMapped, 0.17f, 0.8f, 1.15f, false, 0.0f };
    else
        look = { Theme::midiLearn, 0.11f, 0.48f, 1.15f, false, 0.0f };

    const auto& b = item.bounds;
    g.setColour (look.base.withAlpha (look.fillAlpha));
    g.fillRoundedRectangle (b, item.cornerRadius);
    g.setColour (look.base.withAlpha (look.outlineAlpha));
    // The half-pixel inset keeps the stroke near the item's edge, and jmax stops a tiny item from
    // giving a negative size.
    g.drawRoundedRectangle (b.getX() + 0.5f, b.getY() + 0.5f, juce::jmax (0.0f, b.getWidth() - 1.0f), juce::jmax (0.0f, b.getHeight() - 1.0f), item.cornerRadius, look.outlineWidth);

    if (look.brackets)
        drawCornerBrackets (g, b, juce::Colours::white.withAlpha (look.bracketAlpha));

    // While armed, the learn text replaces the source of an existing mapping. An item that is
    // neither armed nor mapped gets no badge.
    const auto text = armed ? juce::String (item.compact ? "LRN" : "LEARN") : (mapped ? badgeSourceText (mapping) : juce::String());
    if (text.isEmpty())
        return;

    const auto badge = badgeBounds (item, text);
    g.setColour (badgeFill);
    g.fillRoundedRectangle (badge, badgeRadius);
    g.setColour (armed ? Theme::midiLearn.brighter (0.35f) : Theme::midiMapped);
    g.drawRoundedRectangle (badge.getX() + 0.4f, badge.getY() + 0.4f, juce::jmax (0.0f, badge.getWidth() - 0.8f), juce::jmax (0.0f, badge.getHeight() - 0.8f), badgeRadius, 1.0f);

    // Takes its height from the same metrics that sized the badge, so the text and its box stay
    // matched.
    g.setFont (Theme::themeFont (metricsFor (item.compact).fontHeight, true));
    g.setColour (armed ? juce::Colours::white : Theme::midiMapped.brighter (0.35f));
    g.drawText (text, badge, juce::Justification::centred, false);
}

} // namespace Brasmote
