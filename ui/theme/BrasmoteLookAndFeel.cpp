#include "BrasmoteLookAndFeel.h"

#include "Palette.h"
#include "SafeGradient.h"
#include "Shadows.h"
#include "ThemeFont.h"
#include "ThemedBody.h"
#include "ThemedKnob.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Brasmote::Theme
{

BrasmoteLookAndFeel::BrasmoteLookAndFeel()
{
    // The scheme must come first: setting it reinitialises the widget colours, which would undo
    // the setColour calls below. Its entries are positional, from window background to menu text.
    setColourScheme ({ bgWindow, bgWidget, bgWidget, outline, textPrimary, bgCardHigh, textPrimary, accentBlueDeep, textSecondary });

    setColour (juce::ResizableWindow::backgroundColourId, bgWindow);
    setColour (juce::DocumentWindow::textColourId, textPrimary);
    // The menu's card is painted by drawPopupMenuBackground over a non-opaque window.
    setColour (juce::PopupMenu::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::PopupMenu::textColourId, textSecondary);
    setColour (juce::PopupMenu::headerTextColourId, textMuted);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, bgHover);
    setColour (juce::PopupMenu::highlightedTextColourId, textPrimary);
    setColour (juce::AlertWindow::backgroundColourId, bgWidget);
    setColour (juce::AlertWindow::textColourId, textSecondary);
    setColour (juce::AlertWindow::outlineColourId, outlineStrong);
    setColour (juce::ListBox::backgroundColourId, bgInset);
    setColour (juce::ListBox::outlineColourId, outline);
    setColour (juce::TextEditor::backgroundColourId, bgInset);
    setColour (juce::TextEditor::outlineColourId, outline);
    setColour (juce::TextEditor::textColourId, textPrimary);
    setColour (juce::Label::textColourId, textPrimary);
    setColour (juce::ToggleButton::textColourId, textPrimary);
    setColour (juce::ToggleButton::tickColourId, accentBlue);
    setColour (juce::ToggleButton::tickDisabledColourId, textDisabled);
    // From here on some widgets get literal shades that the nine scheme entries do not provide.
    setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff151519));
    setColour (juce::ComboBox::outlineColourId, outline);
    setColour (juce::ComboBox::textColourId, textPrimary);
    setColour (juce::ComboBox::arrowColourId, textMuted);
    setColour (juce::TextButton::buttonColourId, juce::Colour (0xff212227));
    // This is the fallback for a pressed or toggled button; a button or one of its parents can set
    // its own colour under the same ID.
    setColour (juce::TextButton::buttonOnColourId, accentBlueDeep);
    setColour (juce::TextButton::textColourOffId, textSecondary);
    setColour (juce::TextButton::textColourOnId, juce::Colours::white);
}

BrasmoteLookAndFeel::~BrasmoteLookAndFeel() = default;

//==============================================================================
void BrasmoteLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted, bool down)
{
    // The true argument lets the lookup climb through the parent components, so a panel can tint
    // all its buttons at once.
    auto onColour = button.findColour (juce::TextButton::buttonOnColourId, true);

    // A fully transparent colour would leave the on state without an accent, so the default accent
    // takes its place.
    if (onColour.isTransparent())
        onColour = accentBlueDeep;

    // The colour JUCE passes in is ignored. Pressed and toggled look the same, and the one-pixel
    // inset leaves room at the component's edge.
    drawThemedBody (g, button.getLocalBounds().toFloat().reduced (1.0f), button.getToggleState() || down, highlighted, onColour, 6.5f, button.isEnabled());
}

juce::Colour BrasmoteLookAndFeel::buttonTextColour (const juce::Button& button, bool highlighted, bool down)
{
    if (! button.isEnabled())
        return textDisabled;
    if (down || button.getToggleState())
        return juce::Colours::white;
    if (highlighted)
        return textPrimary;
    return textMuted.brighter (0.18f);
}

juce::Font BrasmoteLookAndFeel::buttonFont()
{
    return themeFont (10.0f, true).withExtraKerningFactor (0.05f);
}

void BrasmoteLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down)
{
    g.setColour (buttonTextColour (button, highlighted, down));
    g.setFont (buttonFont());
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, false);
}

//==============================================================================
void BrasmoteLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // A card under 10 px either way is not drawn: a width of 23 leaves 9, so the menu stays
    // without a background.
    if (width - 14 < 10 || height - 13 < 10)
        return;

    // The margins are 7 px at the sides, 5 above and 8 below; the larger bottom one makes room for
    // the shadow, which falls downwards.
    const juce::Rectangle<float> card (7.0f, 5.0f, (float) (width - 14), (float) (height - 13));
    juce::Path shape;
    shape.addRoundedRectangle (card, 11.0f);

    // The shadow goes first so that the card covers its inner part: a wide soft layer 4 px down
    // and a tight one 1 px down.
    drawDropShadow (g, shape, { { juce::Colour (0xd8000000), 8, { 0, 4 } }, { juce::Colour (0x88000000), 2, { 0, 1 } } });

    g.setGradientFill (safeVerticalGradient (juce::Colour (0xff212227), 5.0f, juce::Colour (0xff17171b), card.getBottom(), card.getX()));
    g.fillPath (shape);

    // Two rims follow, a dark one on the card's edge and a faint light one just under a pixel
    // further in.
    g.setColour (juce::Colour (0xee08080a));
    g.drawRoundedRectangle (7.2f, 5.2f, (float) width - 14.4f, (float) height - 13.4f, 11.0f, 1.0f);

    g.setColour (juce::Colour (0x26ffffff));
    g.drawRoundedRectangle (8.0f, 6.0f, (float) (width - 16), (float) (height - 15), 10.2f, 0.9f);
}

// Lays an item out from both ends: the mark sits in a 23 px column on the left, while the chevron
// and the shortcut each move the right limit inwards. The text gets what remains.
void BrasmoteLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        const float y = (float) (area.getY() + area.getHeight() / 2);
        g.setColour (juce::Colour (0x18ffffff));
        g.drawLine ((float) area.getX() + 18.0f, y, (float) area.getRight() - 18.0f, y);
        return;
    }

    const juce::Rectangle<float> row ((float) area.getX() + 12.0f, (float) area.getY() + 1.5f, (float) juce::jmax (area.getWidth() - 24, 0), (float) juce::jmax (area.getHeight() - 3, 0));
    // One opacity factor dims the mark, chevron, shortcut and text of an inactive item alike.
    const float v = isActive ? 1.0f : 0.36f;

    // The highlight replaces the tick's tint. An inactive item never shows it, but keeps its tint
    // if ticked.
    if (isHighlighted && isActive)
    {
        g.setColour (accentBlueDeep.withAlpha (0.28f));
        g.fillRoundedRectangle (row, 6.0f);
        g.setColour (accentBlue.withAlpha (0.45f));
        g.drawRoundedRectangle (row.reduced (0.5f), 6.0f, 0.85f);
    }
    else if (isTicked)
    {
        g.setColour (accentBlueDeep.withAlpha (0.14f));
        g.fillRoundedRectangle (row, 6.0f);
    }

    // Half of the 23 px column, so the mark is centred between the row's edge and the text.
    const float markX = row.getX() + 11.5f;
    const float cy = row.getCentreY();

    // An icon takes the place of the tick dot; a ticked item with an icon is still told by its
    // tint and its text style.
    if (icon != nullptr)
    {
        icon->drawWithin (g, juce::Rectangle<float> (12.0f, 12.0f).withCentre ({ markX, cy }), juce::RectanglePlacement::centred, v);
    }
    else if (isTicked)
    {
        g.setColour (accentBlue.withAlpha (0.32f * v));
        g.fillEllipse (juce::Rectangle<float> (9.0f, 9.0f).withCentre ({ markX, cy }));
        g.setColour (accentBlue.withAlpha (v));
        g.fillEllipse (juce::Rectangle<float> (4.6f, 4.6f).withCentre ({ markX, cy }));
    }

    // The running right limit of the text. In an area 200 px wide at x = 0 it starts at 178; a
    // chevron makes it 164, and a 30 px shortcut pill with its gap 126, so text starting at 35 has
    // 91 px.
    float right = row.getRight() - 10.0f;

    if (hasSubMenu)
    {
        juce::Path chevron;
        chevron.startNewSubPath (right - 7.0f, cy - 3.5f);
        chevron.lineTo (right - 2.8f, cy);
        chevron.lineTo (right - 7.0f, cy + 3.5f);
        // Multiplying keeps any transparency the palette colour already has, where withAlpha would
        // replace it.
        g.setColour ((isHighlighted ? textPrimary : textMuted).withMultipliedAlpha (v));
        g.strokePath (chevron, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        right -= 14.0f;
    }

    if (shortcutKeyText.isNotEmpty())
    {
        const auto pillFont = themeFont (8.8f, true);
        // The pill grows with its text, with 6 px of padding at each end.
        const float w = pillFont.getStringWidthFloat (shortcutKeyText) + 12.0f;
        right -= w;

        const juce::Rectangle<float> pill (right, cy - 8.0f, w, 16.0f);
        g.setColour (juce::Colour (0xff131419).withMultipliedAlpha (v));
        g.fillRoundedRectangle (pill, 4.0f);
        g.setColour (juce::Colour (0xff2e3038).withMultipliedAlpha (v));
        g.drawRoundedRectangle (right + 0.4f, cy - 7.6f, w - 0.8f, 15.2f, 4.0f, 0.8f);
        g.setColour (textMuted.withMultipliedAlpha (v));
        g.setFont (pillFont);
        g.drawText (shortcutKeyText, pill, juce::Justification::centred, false);
        right -= 8.0f;
    }

    juce::Colour colour;

    // A colour given by the caller wins over the ticked and highlighted shades, but is still
    // dimmed when the item is inactive.
    if (textColour != nullptr)
        colour = *textColour;
    else
        colour = (isTicked || (isHighlighted && isActive)) ? textPrimary : textSecondary;

    g.setColour (colour.withMultipliedAlpha (v));
    g.setFont (themeFont (11.4f, isTicked));

    const float textX = row.getX() + 23.0f;
    // The text box keeps at least 20 px even when the chevron and shortcut leave less, so a long
    // shortcut may meet the text.
    g.drawFittedText (text,
        juce::Rectangle<float> (textX, row.getY(), juce::jmax (right - textX, 20.0f), row.getHeight()).toNearestInt(),
        juce::Justification::centredLeft,
        1);
}

void BrasmoteLookAndFeel::drawPopupMenuItemWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area, bool isHighlighted, const juce::PopupMenu::Item& item, const juce::PopupMenu::Options&)
{
    // A default-constructed colour means that none was set; it is passed as null so that
    // drawPopupMenuItem picks the shade.
    const auto* colour = item.colour != juce::Colour() ? &item.colour : nullptr;
    // An item with its own ID shows the chevron only if its submenu has entries; with ID 0 an
    // empty submenu shows it too.
    const bool hasSubMenu = item.subMenu != nullptr && (item.itemID == 0 || item.subMenu->getNumItems() > 0);

    drawPopupMenuItem (g, area, item.isSeparator, item.isEnabled, isHighlighted, item.isTicked, hasSubMenu, item.text, item.shortcutKeyDescription, item.image.get(), colour);
}

void BrasmoteLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& sectionName)
{
    g.setColour (accentBlue.withAlpha (0.75f));
    g.setFont (themeFont (8.8f, true).withExtraKerningFactor (0.12f));

    // The box is inset by 21 px on both sides: an area 200 px wide gives 21 to 179. The clamps
    // keep narrow areas from giving a negative size.
    const juce::Rectangle<int> box (area.getX() + 21, area.getY() + 2, juce::jmax (juce::jmax (area.getWidth() - 30, 0) - 12, 0), juce::jmax (area.getHeight() - 4, 0));
    g.drawFittedText (sectionName.toUpperCase(), box, juce::Justification::centredLeft, 1);
}

juce::Font BrasmoteLookAndFeel::getPopupMenuFont()
{
    // Used for measuring in getIdealPopupMenuItemSize; slightly larger than the 11.4 the items are
    // drawn with, which leaves some slack.
    return themeFont (11.6f, false);
}

void BrasmoteLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 60;
        idealHeight = 9;
        return;
    }

    // A given height is raised to at least 25, and none given means 26: 20 becomes 25, 30 stays, 0
    // becomes 26.
    idealHeight = standardMenuItemHeight >= 1 ? juce::jmax (standardMenuItemHeight, 25) : 26;
    // The extra 64 px cover the row's insets, the mark column and the right margin. A text of 150
    // px gives 214, one of 100 gives the minimum of 176.
    idealWidth = juce::jmax (getPopupMenuFont().getStringWidth (text) + 64, 176);
}

void BrasmoteLookAndFeel::preparePopupMenuWindow (juce::Component& newWindow)
{
    // The rounded card and its shadow show over whatever lies behind the menu.
    newWindow.setOpaque (false);
}

int BrasmoteLookAndFeel::getPopupMenuBorderSize()
{
    // Must exceed the card's margins of 5 px above and 8 below, or the first and last items would
    // run over its edge.
    return 12;
}

int BrasmoteLookAndFeel::getPopupMenuBorderSizeWithOptions (const juce::PopupMenu::Options&)
{
    // Has to equal getPopupMenuBorderSize, since which of the two hooks is asked depends on the
    // caller.
    return 12;
}

//==============================================================================
void BrasmoteLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int, int, int, int, juce::ComboBox& box)
{
    // The box stays lit for as long as its menu is open, not just while the button is held.
    const bool on = isButtonDown || box.isPopupActive();
    const bool over = box.isMouseOver (false);

    drawThemedBody (g, { 1.0f, 1.0f, (float) juce::jmax (width - 2, 0), (float) juce::jmax (height - 2, 0) }, on, over, accentBlueDeep, 6.5f, box.isEnabled());

    const float w = (float) width, cy = (float) height / 2.0f;
    juce::Path arrow;
    // A triangle pointing down, 5.2 px wide and centred 11.5 px from the right edge.
    arrow.addTriangle (w - 14.1f, cy - 1.4f, w - 8.9f, cy - 1.4f, w - 11.5f, cy + 2.2f);
    g.setColour ((on || over) ? textPrimary : textMuted);
    g.fillPath (arrow);
}

juce::Font BrasmoteLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return themeFont (10.5f, true);
}

void BrasmoteLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label ends 14 px before the right edge, where the arrow begins: at a width of 100 it
    // spans 8 to 86.
    label.setBounds (8, 1, juce::jmax (box.getWidth() - 22, 10), juce::jmax (box.getHeight() - 2, 0));
    label.setFont (themeFont (10.5f, true).withExtraKerningFactor (0.02f));
}

juce::PopupMenu::Options BrasmoteLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // The base options carry the placement and sizing for this box, so they are extended rather
    // than built anew. Without an editor among the parents they are returned unchanged.
    auto options = juce::LookAndFeel_V4::getOptionsForComboBoxPopupMenu (box, label);

    // Inside a plug-in window the menu must open within the editor, not as a desktop window.
    if (auto* editor = box.findParentComponentOfClass<juce::AudioProcessorEditor>())
        options = options.withParentComponent (editor);

    return options;
}

//==============================================================================
void BrasmoteLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float, float, juce::Slider& slider)
{
    // The rotary angles JUCE passes are ignored, so a slider's own angle settings do not alter the
    // picture; a disabled knob is drawn at 0.42 opacity.
    drawThemedKnob (g, { (float) x, (float) y, (float) width, (float) height }, sliderPos, slider.isMouseOver (false), slider.isMouseButtonDown (false), slider.isEnabled() ? 1.0f : 0.42f);
}

} // namespace Brasmote::Theme
