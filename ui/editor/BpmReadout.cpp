/*
 * Shows a whole-number tempo that can be typed or scrolled. A click lays a text editor over the
 * label; Return or loss of focus commits the text, and Escape drops it. The editor's visibility
 * marks whether an edit is open, so each way of ending one checks it first and hides the editor
 * before any callback. Typed and scrolled values go out through onBpmCommitted, while
 * setDisplayedBpm changes the display without reporting back.
 */
#include "BpmReadout.h"

#include "ui/theme/DrawingHelpers.h"
#include "ui/theme/InlineTextEditorStyle.h"
#include "ui/theme/Palette.h"
#include "ui/theme/ThemeFont.h"

#include <cmath>

namespace Brasmote
{

namespace
{
    constexpr int maxTypedDigits = 3;
    constexpr double minimumWheelDelta = 0.001;
} // namespace

BpmReadout::BpmReadout()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setWantsKeyboardFocus (false);
    setTooltip ("Click or double-click to type BPM (20-400) | Scroll to nudge");

    Theme::styleInlineTextEditor (bpmEditor, juce::Justification::centred, 0);
    // Digits alone can be entered, so getIntValue in commitEdit never meets a sign or a decimal
    // point.
    bpmEditor.setInputRestrictions (maxTypedDigits, "0123456789");
    bpmEditor.onReturnKey = [this]
    { commitEdit(); };
    bpmEditor.onFocusLost = [this]
    { commitEdit(); };
    bpmEditor.onEscapeKey = [this]
    { cancelEdit(); };
    addChildComponent (bpmEditor);
}

BpmReadout::~BpmReadout() = default;

int BpmReadout::clampBpm (double bpm) noexcept
{
    // NaN and infinity have no meaningful rounding, so they give the default. Limiting before
    // rounding keeps the result within int; within the range, 120.5 becomes 121.
    if (! std::isfinite (bpm))
        return defaultBpm;
    return (int) std::lround (juce::jlimit ((double) minBpm, (double) maxBpm, bpm));
}

void BpmReadout::setDisplayedBpm (double bpm)
{
    const int shown = clampBpm (bpm);
    // Compares rounded values, so a move from 120.1 to 120.3 causes no repaint. Text in an open
    // editor is left alone.
    if (shown == displayedBpm)
        return;
    displayedBpm = shown;
    repaint();
}

juce::Rectangle<int> BpmReadout::editorBounds() const
{
    // The jmax calls keep the size from going negative while the component is smaller than the
    // margins.
    return { 1, 2, juce::jmax (0, getWidth() - 2), juce::jmax (0, getHeight() - 4) };
}

void BpmReadout::beginEdit()
{
    // A double-click arrives as mouseDown and then mouseDoubleClick; the second call must not
    // reset the text.
    if (bpmEditor.isVisible())
        return;

    bpmEditor.setText (juce::String (displayedBpm), juce::dontSendNotification);
    bpmEditor.setBounds (editorBounds());
    bpmEditor.setVisible (true);
    bpmEditor.toFront (false);
    // Works only on a visible component, hence after setVisible. Selecting all lets the first
    // digit replace the old value.
    bpmEditor.grabKeyboardFocus();
    bpmEditor.selectAll();
    repaint();
}

void BpmReadout::commitEdit()
{
    if (! bpmEditor.isVisible())
        return;

    const auto text = bpmEditor.getText().trim();
    // Hidden first: hiding moves the focus away, which calls this again; it must find nothing to do.
    bpmEditor.setVisible (false);

    // Empty text keeps the old tempo and reports none, but onEditingFinished still runs.
    if (text.isNotEmpty())
    {
        // Numbers outside the range move to the nearest limit. An unchanged number is reported
        // too, unlike in mouseWheelMove.
        displayedBpm = juce::jlimit (minBpm, maxBpm, text.getIntValue());
        if (onBpmCommitted)
            onBpmCommitted ((float) displayedBpm);
    }

    repaint();
    if (onEditingFinished)
        onEditingFinished();
}

void BpmReadout::cancelEdit()
{
    if (! bpmEditor.isVisible())
        return;

    // The focus loss this causes calls commitEdit, which finds the editor hidden and returns, so
    // the typed text is dropped.
    bpmEditor.setVisible (false);
    repaint();
    if (onEditingFinished)
        onEditingFinished();
}

void BpmReadout::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void BpmReadout::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void BpmReadout::mouseDown (const juce::MouseEvent&)
{
    beginEdit();
}

void BpmReadout::mouseDoubleClick (const juce::MouseEvent&)
{
    beginEdit();
}

void BpmReadout::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Without the threshold, a sideways scroll with deltaY 0 would count as a step down.
    if (isEditing() || std::abs (wheel.deltaY) < minimumWheelDelta)
        return;

    // Each event moves by one BPM, however large its delta; at a limit nothing changes and nothing
    // is reported.
    const int nudged = juce::jlimit (minBpm, maxBpm, displayedBpm + (wheel.deltaY > 0.0f ? 1 : -1));
    if (nudged == displayedBpm)
        return;

    displayedBpm = nudged;
    repaint();
    if (onBpmCommitted)
        onBpmCommitted ((float) displayedBpm);
}

void BpmReadout::paint (juce::Graphics& g)
{
    const auto r = getLocalBounds().toFloat().reduced (0.5f);

    if (isEditing())
    {
        // The child editor paints the number on top, so the label and value below are skipped.
        Theme::drawInsetPanel (g, r, 5.5f, true, Theme::accentBlue);
        return;
    }

    if (hovered)
    {
        g.setColour (Theme::accentBlueDeep.withAlpha (0.14f));
        g.fillRoundedRectangle (r, 5.0f);
        g.setColour (Theme::accentBlue.withAlpha (0.45f));
        g.drawRoundedRectangle (r, 5.0f, 0.85f);
    }

    const int w = getWidth();
    g.setFont (Theme::themeFont (8.0f, true));
    g.setColour (hovered ? Theme::accentBlue : Theme::textMuted);
    g.drawText ("BPM", juce::Rectangle<int> (2, 1, w - 4, 11), juce::Justification::centredLeft, false);

    g.setFont (Theme::themeFont (11.5f, true));
    g.setColour (Theme::textPrimary);
    g.drawText (juce::String (displayedBpm), juce::Rectangle<int> (2, 12, w - 4, 14), juce::Justification::centredLeft, false);
}

void BpmReadout::resized()
{
    // A hidden editor needs no update, because beginEdit sets its bounds on opening.
    if (bpmEditor.isVisible())
        bpmEditor.setBounds (editorBounds());
}

} // namespace Brasmote
