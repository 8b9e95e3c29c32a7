/*
 * Checks the pure layout arithmetic of the step matrix without creating a component. The cases
 * follow the order in which the panel uses it: row height and canvas size from voice count and
 * viewport, step width from canvas width, then pointer positions turned into rows, zones, buttons
 * and steps, and last the header rectangles. The numbers sit on the limits and edges, where a
 * changed comparison or rounding would show first.
 */
#include "ui/panels/StepMatrixGeometry.h"

#include <gtest/gtest.h>

namespace
{

namespace Geo = Brasmote::StepMatrixGeometry;

TEST (StepMatrixGeometry, RowHeightContentAndScrollBarFollowVoicesAndViewport)
{
    struct Case
    {
        int voices, viewportHeight;
        float rowHeight;
        int content;
        bool scrolls;
    };
    // Row height is floor ((viewport - 2) / voices) held within 38 to 64, and the content is 2 +
    // voices * height. Six voices give 312 / 6 = 52 and a content of 314, which equals the
    // viewport and so needs no scroll bar.
    const Case cases[] = {
        { 6, 314, 52.0f, 314, false }, // the default editor size
        { 10, 200, 38.0f, 382, true }, // floor (198 / 10) = 19 is raised to 38
        { 1, 314, 64.0f, 66, false }, // one voice never gets more than 64 px
        { 10, 50, 38.0f, 382, true }, // a tiny viewport counts as 120 px high
        { 12, 314, 38.0f, 382, true }, // a count past ten is read as ten
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.voices << " voices, viewport " << c.viewportHeight);
        const float h = Geo::rowHeight (c.voices, c.viewportHeight);
        EXPECT_FLOAT_EQ (h, c.rowHeight);
        EXPECT_EQ (Geo::contentHeight (c.voices, h), c.content);
        EXPECT_EQ (Geo::needsScrollBar (c.voices, c.viewportHeight), c.scrolls);
    }

    EXPECT_EQ (Geo::canvasBounds (6, 1196, 314, 8), juce::Rectangle<int> (0, 0, 1196, 314));
    EXPECT_EQ (Geo::canvasBounds (10, 1196, 200, 8), juce::Rectangle<int> (0, 0, 1188, 382)) << "room for the scroll bar";
    EXPECT_EQ (Geo::canvasBounds (6, 300, 314, 8).getWidth(), 400) << "the canvas is never narrower than 400 px";
}

TEST (StepMatrixGeometry, StepWidthNeverShrinksBelowSixteenStepsOfSevenAndAHalf)
{
    EXPECT_DOUBLE_EQ (Geo::stepWidth (1196), 53.5625);
    // 459 is the width at which the formula meets the minimum: (459 - 339) / 16 = 7.5.
    EXPECT_DOUBLE_EQ (Geo::stepWidth (459), 7.5);
    EXPECT_DOUBLE_EQ (Geo::stepWidth (400), 7.5);
    EXPECT_DOUBLE_EQ (Geo::stepWidth (300), 7.5);
}

TEST (StepMatrixGeometry, ZonesRowsAndStepIndicesFollowTheColumns)
{
    using Z = Geo::Zone;
    struct Case
    {
        float x;
        Z withSeveral, withOne;
    };
    const Case cases[] = {
        { 0.0f, Z::label, Z::label },
        { 120.0f, Z::label, Z::label }, // closed at 120
        { 122.0f, Z::steps, Z::steps }, // the gap falls through to the steps (index below 0: nothing)
        { 124.0f, Z::muteSoloLock, Z::muteSoloLock },
        { 183.9f, Z::muteSoloLock, Z::muteSoloLock },
        { 186.0f, Z::laneDice, Z::laneDice },
        { 210.0f, Z::sendBar, Z::sendBar },
        { 264.0f, Z::steps, Z::steps }, // half-open
        { 267.0f, Z::lengthField, Z::lengthField },
        { 307.0f, Z::remove, Z::steps }, // no remove zone with one voice
        { 325.0f, Z::steps, Z::steps },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (Geo::zoneAt (c.x, 6), c.withSeveral) << "x " << c.x;
        EXPECT_EQ (Geo::zoneAt (c.x, 1), c.withOne) << "x " << c.x;
    }

    // The 2 px gaps belong to the button on their left.
    EXPECT_EQ (Geo::flagButtonAt (124.0f), 0);
    EXPECT_EQ (Geo::flagButtonAt (143.0f), 0);
    EXPECT_EQ (Geo::flagButtonAt (144.0f), 1);
    EXPECT_EQ (Geo::flagButtonAt (183.0f), 2);

    const float s = Geo::stepWidth (1196);
    EXPECT_EQ (Geo::stepAt (327.0f, s), 0) << "truncated toward zero";
    EXPECT_EQ (Geo::stepAt (329.0f + 12.5f * s, s), 12);
    // (264 - 329) / 53.5625 is about -1.2 and truncates to -1, so a press there can be told from
    // step 0.
    EXPECT_LT (Geo::stepAt (264.0f, s), 0);
    EXPECT_TRUE (Geo::isNearLaneEnd (329.0f + 8.0f * s + 7.0f, 8, s)) << "closed at 7 px";
    EXPECT_FALSE (Geo::isNearLaneEnd (329.0f + 8.0f * s + 7.5f, 8, s));

    EXPECT_EQ (Geo::rowAt (0.0f, 52.0f, 6), 0);
    EXPECT_EQ (Geo::rowAt (311.9f, 52.0f, 6), 5);
    EXPECT_EQ (Geo::rowAt (312.0f, 52.0f, 6), -1);
    // Unlike the step index, a small negative y is not truncated to 0 but counts as no row.
    EXPECT_EQ (Geo::rowAt (-3.0f, 52.0f, 6), -1);

    // The top is 2 + 2 * 52 = 106 and the label box is 5 px shorter than the row. The controls are
    // centred in it: 106 + (47 - 28) / 2 = 115.5. At 38 px the box is 33 high, leaving 27 for the
    // controls.
    const auto r = Geo::row (2, 52.0f);
    EXPECT_FLOAT_EQ (r.top, 106.0f);
    EXPECT_FLOAT_EQ (r.labelHeight, 47.0f);
    EXPECT_FLOAT_EQ (r.controlHeight, 28.0f);
    EXPECT_FLOAT_EQ (r.controlTop, 115.5f);
    EXPECT_FLOAT_EQ (Geo::row (0, 38.0f).controlHeight, 27.0f) << "min (28, d - 6)";
}

TEST (StepMatrixGeometry, HeaderRowAtTheDefaultSize)
{
    const auto h = Geo::header ({ 0, 0, 1216, 369 });
    using R = juce::Rectangle<int>;
    EXPECT_EQ (h.banks[0], R (10, 8, 32, 28));
    EXPECT_EQ (h.banks[3], R (118, 8, 32, 28));
    EXPECT_EQ (h.follow, R (158, 8, 66, 28));
    EXPECT_EQ (h.chain, R (232, 8, 138, 28));
    EXPECT_EQ (h.copy, R (378, 8, 94, 28));
    EXPECT_EQ (h.fill, R (478, 8, 74, 28));
    EXPECT_EQ (h.randomBank, R (558, 8, 28, 28));
    EXPECT_EQ (h.seqLock, R (590, 8, 28, 28));
    // Placed from the right edge, 1216 - 10 - 108, while the other buttons run from the left.
    EXPECT_EQ (h.addSound, R (1098, 8, 108, 28));
    EXPECT_EQ (h.viewport, R (10, 45, 1196, 314));
}

} // namespace
