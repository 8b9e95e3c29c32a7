/*
 * Computes the matrix layout as pure functions of sizes and voice counts, with no state between
 * calls. Row heights come first: row turns a height into vertical positions, the box functions
 * combine these with fixed columns, and rowAt, zoneAt and stepAt map a pointer back to what lies
 * there. Drawing and hit testing agree only if both use the same row height and step width.
 */
#include "StepMatrixGeometry.h"

#include <cmath>

namespace Brasmote::StepMatrixGeometry
{

namespace
{
    constexpr float rowTopMargin = 2.0f;
    constexpr float labelInset = 5.0f; // d = h - 5
    constexpr float maxControlHeight = 28.0f;
    constexpr float stepsRightMargin = 339.0f; // the columns left of the steps plus a 10 px right edge
    constexpr int contentMargin = 2;

    // The lower limit keeps rowHeight from dividing by zero when there are no voices.
    int clampedCount (int voiceCount) noexcept { return juce::jlimit (1, 10, voiceCount); }
} // namespace

float rowHeight (int voiceCount, int viewportHeight) noexcept
{
    const int usable = juce::jmax (minViewportHeight, viewportHeight) - 2;
    // The integer division gives whole-pixel rows before the limits apply: 400 usable pixels for 7
    // voices give 57, not 57.14.
    return juce::jlimit (minRowHeight, maxRowHeight, (float) (usable / clampedCount (voiceCount)));
}

float stepWidth (int canvasWidth) noexcept
{
    return juce::jmax ((float) canvasWidth - stepsRightMargin, minStepArea) / (float) stepsPerLane;
}

Row row (int index, float h) noexcept
{
    Row r;
    r.top = (float) index * h + rowTopMargin;
    r.labelHeight = h - labelInset;
    // At a row height of 33 the label is 28 high and the controls 22, set 3 pixels below its top.
    // At 45 the label is 40, the controls stop at 28 and sit 6 pixels down.
    r.controlHeight = juce::jmin (maxControlHeight, r.labelHeight - 6.0f);
    r.controlTop = r.top + (r.labelHeight - r.controlHeight) / 2.0f;
    return r;
}

int rowAt (float y, float h, int voiceCount) noexcept
{
    // Written as a negation so that a NaN height is rejected as well as zero and negative ones.
    if (! (h > 0.0f))
        return -1;

    // Rounding down sends a position just above the canvas to -1; a plain cast would put it in row
    // 0. The margins around a label count as part of its row.
    const auto index = (int) std::floor (y / h);
    return juce::isPositiveAndBelow (index, clampedCount (voiceCount)) ? index : -1;
}

Zone zoneAt (float x, int voiceCount) noexcept
{
    if (x <= labelRight)
        return Zone::label;
    if (x >= buttonsLeft && x < buttonsRight)
        return Zone::muteSoloLock;
    if (x >= diceLeft && x < diceRight)
        return Zone::laneDice;
    if (x >= sendLeft && x < sendRight)
        return Zone::sendBar;
    if (x >= lengthLeft && x < lengthRight)
        return Zone::lengthField;
    // The last remaining voice has no remove zone; its place falls through to the steps, as do the
    // gaps between columns.
    if (voiceCount > 1 && x >= removeLeft && x < removeRight)
        return Zone::remove;
    return Zone::steps;
}

int flagButtonAt (float x) noexcept
{
    // The gap after a button belongs to that button, and the limit keeps the column's right edge
    // on index 2.
    return juce::jlimit (0, 2, (int) ((x - buttonsLeft) / buttonPitch));
}

int stepAt (float x, float s) noexcept
{
    return (int) ((x - stepsLeft) / s); // truncation toward zero, as the lane editor has always counted
}

float laneEndX (int length, float s) noexcept
{
    return stepsLeft + (float) length * s;
}

bool isNearLaneEnd (float x, int length, float s) noexcept
{
    // Reaches equally far to both sides of the boundary, so it overlaps the lane's last step and
    // the one after it.
    return std::abs (x - laneEndX (length, s)) <= laneEndReach;
}

int contentHeight (int voiceCount, float h) noexcept
{
    return (int) std::ceil ((float) clampedCount (voiceCount) * h) + contentMargin;
}

bool needsScrollBar (int voiceCount, int viewportHeight) noexcept
{
    const int visible = juce::jmax (minViewportHeight, viewportHeight);
    // Rows that fit by division fill at most the visible height less 2, and the margin adds those
    // 2 back. Scrolling is therefore needed once the minimum row height makes the rows taller than
    // their share.
    return contentHeight (voiceCount, rowHeight (voiceCount, viewportHeight)) > visible + 1;
}

juce::Rectangle<int> canvasBounds (int voiceCount, int viewportWidth, int viewportHeight, int scrollBarThickness) noexcept
{
    const int visible = juce::jmax (minViewportHeight, viewportHeight);
    const int content = contentHeight (voiceCount, rowHeight (voiceCount, viewportHeight));
    const int allowance = needsScrollBar (voiceCount, viewportHeight) ? scrollBarThickness : 0;
    // The width gives way to the scroll bar so that it does not cover the last steps, but stops at
    // the minimum. The height fills at least the visible area.
    return { 0, 0, juce::jmax (minCanvasWidth, viewportWidth - allowance), juce::jmax (visible, content) };
}

juce::Rectangle<float> labelBox (const Row& r) noexcept
{
    return { 2.0f, r.top, 118.0f, r.labelHeight };
}

juce::Rectangle<float> flagButton (const Row& r, int button) noexcept
{
    return { buttonsLeft + buttonPitch * (float) button, r.controlTop, buttonWidth, r.controlHeight };
}

juce::Rectangle<float> diceButton (const Row& r) noexcept
{
    return { diceLeft, r.controlTop, diceWidth, r.controlHeight };
}

juce::Rectangle<float> sendBar (const Row& r) noexcept
{
    return { sendLeft, r.controlTop, sendWidth, r.controlHeight };
}

juce::Rectangle<float> lengthField (const Row& r) noexcept
{
    return { lengthLeft, r.controlTop, lengthWidth, r.controlHeight };
}

Header header (juce::Rectangle<int> localBounds) noexcept
{
    // Each removal shortens the strip, so the order of the calls is the order on screen. A bank
    // takes 36 pixels with its gap.
    auto area = localBounds.reduced (10, 8);
    auto strip = area.removeFromTop (28);
    Header h;

    for (auto& bank : h.banks)
    {
        bank = strip.removeFromLeft (32);
        strip.removeFromLeft (4);
    }

    strip.removeFromLeft (4);
    h.follow = strip.removeFromLeft (66);
    strip.removeFromLeft (8);
    h.chain = strip.removeFromLeft (138);
    strip.removeFromLeft (8);
    h.copy = strip.removeFromLeft (94);
    strip.removeFromLeft (6);
    h.fill = strip.removeFromLeft (74);
    strip.removeFromLeft (6);
    h.randomBank = strip.removeFromLeft (28);
    strip.removeFromLeft (4);
    h.seqLock = strip.removeFromLeft (28);
    // Taken from the right end of what the other controls left over, so in a narrow panel this
    // button shrinks first.
    h.addSound = strip.removeFromRight (108);

    area.removeFromTop (9);
    area.removeFromBottom (2);
    // What remains starts 8 + 28 + 9 = 45 pixels below the top and ends 10 above the bottom; the
    // playing-bank dots are drawn in the 9 pixel gap.
    h.viewport = area;
    return h;
}

} // namespace Brasmote::StepMatrixGeometry
