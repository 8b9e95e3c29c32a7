/*
 * Draws the preset pill and turns clicks into callbacks according to the zone they hit. The
 * visibility of nameEditor is the mode switch: while it shows, painting takes a separate path and
 * clicks on the pill are ignored. Flashes are a deadline compared with the clock at paint time, so
 * something outside must repaint the pill once the deadline has passed. The zones, the name area
 * and the icons are each computed from the component's size with their own offsets, which have to
 * be kept in agreement.
 */
#include "PresetPillButton.h"

#include "ui/theme/DrawingHelpers.h"
#include "ui/theme/Glyphs.h"
#include "ui/theme/InlineTextEditorStyle.h"
#include "ui/theme/OneLineText.h"
#include "ui/theme/Palette.h"
#include "ui/theme/ThemeFont.h"
#include "ui/theme/ThemedBody.h"

namespace Brasmote
{

namespace
{
    constexpr float cornerRadius = 6.5f;
    constexpr int nameLeft = 26;
    constexpr int nameRightReserve = 68; // the save icon and the chevron
    constexpr int nameMinWidth = 30;
    constexpr int modifiedDotReserve = 12;
    constexpr float modifiedDotSize = 5.2f;
} // namespace

PresetPillButton::PresetPillButton()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setWantsKeyboardFocus (false);
    // A click on the pill while a name is typed must not pull the focus away and cancel it.
    setMouseClickGrabsKeyboardFocus (false);

    Theme::styleInlineTextEditor (nameEditor, juce::Justification::centredLeft, 8);
    nameEditor.onReturnKey = [this]
    { commitRename(); };
    nameEditor.onEscapeKey = [this]
    { cancelRename(); };
    nameEditor.onFocusLost = [this]
    { cancelRename(); };
    // Added hidden, because a visible editor would mean that a rename is under way.
    addChildComponent (nameEditor);
}

PresetPillButton::~PresetPillButton() = default;

//==============================================================================
bool PresetPillButton::inHeartZone (juce::Point<float> p) const
{
    // The zone is the full-height strip at the left, wider than the heart itself, and includes x =
    // 26.
    return p.x <= (float) heartZoneRight;
}

bool PresetPillButton::inSaveZone (juce::Point<float> p) const
{
    // A square of 19 around the save icon: in a pill 200 wide and 30 high it spans x 163 to 182
    // and y 5.5 to 24.5. It responds even when the icon isn't painted.
    const float left = (float) getWidth() - 37.0f;
    const float top = (float) getHeight() * 0.5f - 9.5f;
    return p.x >= left && p.x < left + saveZoneSize && p.y >= top && p.y < top + saveZoneSize;
}

juce::String PresetPillButton::tooltipAt (juce::Point<float> p) const
{
    // The heart is tested before the save zone, here and in mouseDown, so the tooltip and the
    // click agree if a very narrow pill makes the zones overlap.
    if (inHeartZone (p))
    {
        // Tested before favourite, since a modified preset offers a snapshot whether or not it is
        // a favourite.
        if (modified)
            return "Snapshot & Favorite this mutated preset";
        return favourite ? "Remove from Favorites" : "Add to Favorites";
    }

    if (inSaveZone (p))
        return userPreset ? "Save changes to this User Preset (Cmd+S | Cmd+Shift+S: Save As)" : "Save as new User Preset (Cmd+S)";

    return "Open Preset Browser";
}

juce::Rectangle<int> PresetPillButton::nameArea() const
{
    const auto r = body().toNearestInt();
    // For a pill 200 wide the body is 198, leaving 130 for the name, or 118 with the modified dot.
    // The minimum of 30 applies before the dot's share is taken off.
    const int width = juce::jmax (r.getWidth() - nameRightReserve, nameMinWidth) - (modified ? modifiedDotReserve : 0);
    return { r.getX() + nameLeft, r.getY(), juce::jmax (0, width), r.getHeight() };
}

juce::Rectangle<float> PresetPillButton::body() const
{
    return { 1.0f, 1.0f, (float) juce::jmax (0, getWidth() - 2), (float) juce::jmax (0, getHeight() - 2) };
}

juce::Rectangle<int> PresetPillButton::renameBounds() const
{
    return { 2, 2, juce::jmax (getWidth() - 50, 0), juce::jmax (getHeight() - 4, 0) };
}

bool PresetPillButton::isFlashing() const
{
    return juce::Time::getMillisecondCounter() < savedFlashUntil;
}

//==============================================================================
void PresetPillButton::mouseMove (const juce::MouseEvent& e)
{
    const bool heart = inHeartZone (e.position);
    const bool save = inSaveZone (e.position);
    // Moves within one zone change nothing on screen, so they skip the tooltip and the repaint.
    if (heart == heartHovered && save == saveHovered)
        return;

    heartHovered = heart;
    saveHovered = save;
    setTooltip (tooltipAt (e.position));
    repaint();
}

void PresetPillButton::mouseEnter (const juce::MouseEvent& e)
{
    hovered = true;
    // The first move inside may keep both zone flags, so the tooltip is set here too.
    setTooltip (tooltipAt (e.position));
    repaint();
}

void PresetPillButton::mouseExit (const juce::MouseEvent&)
{
    hovered = heartHovered = saveHovered = false;
    repaint();
}

void PresetPillButton::mouseDown (const juce::MouseEvent& e)
{
    if (nameEditor.isVisible())
        return;

    // All three branches are members, so this binds a reference and copies no std::function. An
    // unset callback makes the click do nothing.
    const auto& callback = inHeartZone (e.position) ? onHeartClick : (inSaveZone (e.position) ? onSaveClick : onNameClick);
    if (callback)
        callback();
}

void PresetPillButton::resized()
{
    if (nameEditor.isVisible())
        nameEditor.setBounds (renameBounds());
}

//==============================================================================
void PresetPillButton::startRename (const juce::String& suggestion)
{
    // The false suppresses the editor's change notification for text the user didn't type.
    nameEditor.setText (suggestion, false);
    nameEditor.setBounds (renameBounds());
    nameEditor.setVisible (true);
    nameEditor.toFront (false);
    // A component must be showing to take the keyboard focus, so this comes after setVisible.
    nameEditor.grabKeyboardFocus();
    nameEditor.selectAll();
    repaint();
}

void PresetPillButton::commitRename()
{
    const auto name = nameEditor.getText().trim();
    // Hiding the editor takes its focus away, which leads to cancelRename; that finds the editor
    // hidden and returns. A name that is blank after trimming closes the editor without calling
    // onRenameCommitted.
    if (nameEditor.isVisible())
    {
        nameEditor.setVisible (false);
        repaint();
    }
    if (name.isNotEmpty() && onRenameCommitted)
        onRenameCommitted (name);
}

void PresetPillButton::cancelRename()
{
    if (! nameEditor.isVisible())
        return;
    nameEditor.setVisible (false);
    repaint();
}

void PresetPillButton::showSavedFlash()
{
    savedFlash = true;
    failedFlash = false;
    // A flash begun at 5000 ms ends at 6100; starting another one meanwhile moves the deadline on.
    savedFlashUntil = juce::Time::getMillisecondCounter() + savedFlashMs;
    repaint();
}

void PresetPillButton::showFailedFlash (const juce::String& message)
{
    // This must come first, because it clears failedFlash. The repaint it requests happens later,
    // so it already sees the message set below.
    showSavedFlash();
    failedFlash = true;
    failedText = message;
}

juce::Colour PresetPillButton::flashColour() const
{
    return failedFlash ? Theme::statusRed : Theme::statusGreen;
}

//==============================================================================
void PresetPillButton::paint (juce::Graphics& g)
{
    const auto r = body();
    if (nameEditor.isVisible())
    {
        paintRenaming (g, r);
        return;
    }

    // Read once, so that the body and the name can't disagree if the deadline passes during this
    // paint.
    const bool flashing = isFlashing();
    Theme::drawThemedBody (g, r, flashing, hovered, flashing ? flashColour() : Theme::accentBlueDeep, cornerRadius, true);
    paintHeart (g, r);
    paintName (g, r, flashing);
    if (modified || hovered)
        paintSaveIcon (g, r);

    const float ex = r.getRight() - 10.5f, cy = r.getCentreY();
    juce::Path chevron;
    chevron.addTriangle (ex - 2.6f, cy - 1.4f, ex + 2.6f, cy - 1.4f, ex, cy + 2.2f);
    g.setColour (hovered ? Theme::textPrimary : Theme::textMuted);
    g.fillPath (chevron);
}

void PresetPillButton::paintRenaming (juce::Graphics& g, juce::Rectangle<float> r)
{
    // A saved flash has no effect in this mode. A failed one shows the fixed word "FAILED", not
    // failedText, since the typed name fills the space.
    const bool failed = isFlashing() && failedFlash;
    Theme::drawInsetPanel (g, r, cornerRadius, true, failed ? Theme::statusRed : Theme::accentBlue);
    g.setFont (Theme::themeFont (8.5f, true));
    g.setColour (failed ? Theme::statusRed.brighter (0.25f) : Theme::textMuted.withAlpha (0.85f));
    g.drawText (failed ? "FAILED" : "ENTER", juce::Rectangle<float> (r.getRight() - 44.0f, r.getY(), 38.0f, r.getHeight()), juce::Justification::centredRight, false);
}

void PresetPillButton::paintHeart (juce::Graphics& g, juce::Rectangle<float> r)
{
    const auto area = juce::Rectangle<float> (r.getX() + 7.8f, r.getCentreY() - 6.2f, 12.4f, 12.4f);
    // A favourite with changes falls through to the other drawing, matching the click, which then
    // offers a snapshot and not a removal.
    if (favourite && ! modified)
    {
        Theme::drawHeartGlyph (g, area, Theme::heart, true);
        return;
    }

    const auto colour = heartHovered ? Theme::heart.brighter (0.15f)
                                     : (modified ? Theme::textSecondary.withAlpha (0.75f) : Theme::textDisabled.brighter (0.15f));
    Theme::drawHeartGlyph (g, area, colour, false);
}

void PresetPillButton::paintName (juce::Graphics& g, juce::Rectangle<float> r, bool flashing)
{
    const auto font = Theme::themeFont (11.0f, true);
    // failedFlash stays set after its time is up, so it counts only while flashing is true.
    const auto text = ! flashing ? presetName : (failedFlash ? failedText : "Saved: " + presetName);
    const auto area = nameArea();

    g.setFont (font);
    g.setColour (flashing ? flashColour().brighter (0.25f) : Theme::textPrimary);
    Theme::drawOneLine (g, text, area, juce::Justification::centredLeft);

    if (modified && ! flashing)
    {
        // Repeats nameArea's width calculation so that the dot follows the text but never passes
        // the space kept for it. In a pill 200 wide, a text of 60 puts the dot at x = 93, while
        // one of 150 is cut to 118 and puts it at 151.
        const float fullWidth = (float) (juce::jmax ((int) r.getWidth() - nameRightReserve, nameMinWidth) - modifiedDotReserve);
        const float textWidth = font.getStringWidthFloat (Theme::oneLineText (text));
        const float x = r.getX() + (float) nameLeft + juce::jmin (textWidth, fullWidth) + 6.0f;
        g.setColour (Theme::accent);
        g.fillEllipse (x, r.getCentreY() - modifiedDotSize * 0.5f, modifiedDotSize, modifiedDotSize);
    }
}

void PresetPillButton::paintSaveIcon (juce::Graphics& g, juce::Rectangle<float> r)
{
    const auto colour = saveHovered ? juce::Colours::white : (modified ? Theme::accent : Theme::textMuted.withAlpha (0.75f));
    // Centres the icon in inSaveZone's square: in a pill 200 wide both centres are at x = 172.5.
    // Moving one means moving the other.
    const float gx = r.getRight() - 26.5f, cy = r.getCentreY();
    constexpr float thickness = 1.35f;

    g.setColour (colour);
    // A stem, the two sides of a downward arrowhead meeting at its foot, and a base line beneath.
    g.drawLine (gx, cy - 4.5f, gx, cy + 1.8f, thickness);
    g.drawLine (gx - 2.6f, cy - 0.8f, gx, cy + 1.8f, thickness);
    g.drawLine (gx + 2.6f, cy - 0.8f, gx, cy + 1.8f, thickness);
    g.drawLine (gx - 4.2f, cy + 4.0f, gx + 4.2f, cy + 4.0f, thickness);
}

} // namespace Brasmote
