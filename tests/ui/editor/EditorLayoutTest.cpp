/*
 * Checks the layout computation by itself: a window size and two flags go in, and rectangles for
 * the header, the info strip and the two pages come out, with no editor created. Most expected
 * values are literal pixels, so a changed gap or width shows up in the controls placed after it.
 * The sizes are chosen so that clamps, minimum widths and odd pixels each come into play.
 */
#include "ui/editor/EditorLayout.h"

#include <gtest/gtest.h>

namespace
{
using Brasmote::EditorLayout;
using Rect = juce::Rectangle<int>;

// Both flags are off by default, so a test names only the state it varies.
EditorLayout layoutAt (int w, int h, bool recording = false, bool pill = false)
{
    EditorLayout::Inputs in;
    in.width = w;
    in.height = h;
    in.recording = recording;
    in.statusPillVisible = pill;
    return EditorLayout::compute (in);
}

TEST (EditorLayout, HeaderAtTheDefaultSize)
{
    // The controls up to the previous-preset button are placed from the left, and those from the
    // next-preset button on end 20 px before the right edge (1192 + 28 = 1220). The preset pill
    // takes what remains between them: from 606 to 940, 334 px.
    const auto h = layoutAt (1240, 800).header;
    const std::pair<Rect, Rect> cases[] = {
        { h.play, { 122, 20, 54, 28 } },
        { h.record, { 182, 20, 28, 28 } },
        { h.tempoKnob, { 218, 19, 30, 30 } },
        { h.bpmReadout, { 248, 20, 32, 28 } },
        { h.bpmLock, { 282, 21, 24, 26 } },
        { h.speed, { 312, 20, 58, 28 } },
        { h.key, { 376, 20, 48, 28 } },
        { h.scale, { 428, 20, 98, 28 } },
        { h.keyLock, { 530, 20, 42, 28 } },
        { h.prevPreset, { 580, 20, 24, 28 } },
        { h.presetPill, { 606, 20, 334, 28 } },
        { h.nextPreset, { 942, 20, 24, 28 } },
        { h.mutate, { 974, 20, 66, 28 } },
        { h.exportButton, { 1046, 20, 66, 28 } },
        { h.midiMap, { 1118, 20, 68, 28 } },
        { h.settings, { 1192, 20, 28, 28 } },
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ (actual, expected);
}

TEST (EditorLayout, RecordingWidensTheButtonAndNarrowsThePill)
{
    // The record button grows from 28 to 66 px, so the controls after it move right by 38. The
    // pill absorbs the shift, starting at 644 instead of 606 and shrinking from 334 to 296, and
    // the right-hand group stays where it was.
    const auto idle = layoutAt (1240, 800).header;
    const auto rec = layoutAt (1240, 800, true).header;
    EXPECT_EQ (rec.record.getWidth(), 66);
    EXPECT_EQ (rec.tempoKnob.getX(), 256);
    EXPECT_EQ (rec.prevPreset.getX(), idle.prevPreset.getX() + 38);
    EXPECT_EQ (rec.presetPill, Rect (644, 20, 296, 28));
    EXPECT_EQ (rec.nextPreset.getX(), 942);
    EXPECT_EQ (rec.presetPill.getRight() + 2, rec.nextPreset.getX());
    EXPECT_EQ (rec.mutate, idle.mutate);
}

TEST (EditorLayout, NarrowHeaderKeepsAMinimumPill)
{
    // A window narrower than the limits (a host may ignore them) falls back to a 128 px pill
    // with ">" right after it.
    const auto h = layoutAt (900, 740, true).header;
    // With the right-hand group anchored as usual, ">" would start at 942 - 340 = 602, left of the
    // pill's own start at 644, so the remaining width would be negative without the minimum.
    EXPECT_EQ (h.presetPill.getWidth(), 128);
    // 736 is 606 + 128 + 2, the place right after a minimum pill when idle; recording adds the 38
    // px of the wider record button.
    EXPECT_EQ (h.nextPreset.getX(), 736 + 38);
}

TEST (EditorLayout, InfoStripAndStatusPill)
{
    const auto plain = layoutAt (1240, 800).infoStrip;
    EXPECT_EQ (plain.area, Rect (12, 66, 1216, 26));
    EXPECT_EQ (plain.kitPage, Rect (12, 66, 124, 26));
    EXPECT_EQ (plain.masterPage, Rect (142, 66, 124, 26));
    // A hidden pill is reported as an empty rectangle, and the rest of the strip needs no separate
    // case for it.
    EXPECT_TRUE (plain.statusPill.isEmpty());
    EXPECT_EQ (plain.masterMeter, Rect (1160, 73, 64, 13));

    const auto withPill = layoutAt (1240, 800, false, true).infoStrip;
    EXPECT_EQ (withPill.statusPill, Rect (276, 67, 132, 24));
}

// The members are filled by position in the table below, so their order must match the order of
// its rectangles.
struct KitPageCase
{
    int w, h;
    Rect chamber, voiceCard, firstKnob, lastKnob, globalsCard, firstGlobal, meter, stepCard;
};

TEST (EditorLayout, KitPageByTheFormulasAtThreeSizes)
{
    // The main area runs from y = 100 to 12 px above the bottom edge. At 800 that is 688 px, and
    // 45 % of it, cut to 309, lies between the limits. The voice card gets the chamber's height
    // less the 84 px globals card and an 8 px gap: 309 - 92 = 217.
    const KitPageCase cases[] = {
        { 1240, 800, { 12, 100, 589, 309 }, { 613, 100, 615, 217 }, { 625, 148, 147, 80 }, { 1066, 228, 147, 80 }, { 613, 325, 615, 84 }, { 623, 330, 95, 74 }, { 1201, 336, 16, 62 }, { 12, 419, 1216, 369 } },
        // 45 % of 628 is 282: clamped up to 288
        { 1160, 740, { 12, 100, 550, 288 }, { 574, 100, 574, 196 }, { 586, 148, 137, 70 }, { 997, 218, 137, 70 }, { 574, 304, 574, 84 }, { 584, 309, 88, 74 }, { 1121, 315, 16, 62 }, { 12, 398, 1136, 330 } },
        // 45 % of 928 is 417: clamped down to 390
        { 1600, 1040, { 12, 100, 766, 390 }, { 790, 100, 798, 298 }, { 802, 148, 193, 121 }, { 1381, 269, 193, 121 }, { 790, 406, 798, 84 }, { 800, 411, 125, 74 }, { 1561, 417, 16, 62 }, { 12, 500, 1576, 528 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        const auto p = layoutAt (c.w, c.h).kitPage;
        EXPECT_EQ (p.chamberCard, c.chamber);
        EXPECT_EQ (p.voiceCard, c.voiceCard);
        // The first and last knob together pin the grid of four columns and two rows: at 1240
        // wide, 1066 is 625 + 3 x 147 and 228 is 148 + 80.
        EXPECT_EQ (p.voiceKnobs.front(), c.firstKnob);
        EXPECT_EQ (p.voiceKnobs.back(), c.lastKnob);
        EXPECT_EQ (p.globalsCard, c.globalsCard);
        EXPECT_EQ (p.globalKnobs.front(), c.firstGlobal);
        EXPECT_EQ (p.voiceMeter, c.meter);
        EXPECT_EQ (p.stepCard, c.stepCard);
        // The meters sit right of the last global knob, inside the globals card.
        EXPECT_LE (p.globalKnobs.back().getRight(), p.voiceMeter.getX());
        EXPECT_LE (p.voiceMeter.getRight(), p.globalsCard.getRight());
    }
}

TEST (EditorLayout, VoiceRowSlices)
{
    // The two boxes run from the left, while the buttons are placed from the right: hit ends at
    // 1216, 12 px inside the card, and dice and lock follow leftwards with gaps of 4 px.
    const auto p = layoutAt (1240, 800).kitPage;
    EXPECT_EQ (p.familyBox, Rect (635, 110, 118, 26));
    EXPECT_EQ (p.modelBox, Rect (759, 110, 172, 26));
    EXPECT_EQ (p.hit, Rect (1170, 110, 46, 26));
    EXPECT_EQ (p.voiceDice, Rect (1140, 110, 26, 26));
    EXPECT_EQ (p.voiceLock, Rect (1110, 110, 26, 26));
}

TEST (EditorLayout, MasterPageSplitsTheMainArea)
{
    // The height less a 10 px gap is halved: 678 gives 339 twice. At 741 it is 619, so the upper
    // panel gets 309 and the lower one takes the odd pixel with 310.
    const std::tuple<int, int, Rect, Rect> cases[] = {
        { 1240, 800, { 12, 100, 1216, 339 }, { 12, 449, 1216, 339 } },
        { 1160, 741, { 12, 100, 1136, 309 }, { 12, 419, 1136, 310 } },
    };
    for (const auto& [w, h, sculpt, rack] : cases)
    {
        const auto m = layoutAt (w, h).masterPage;
        EXPECT_EQ (m.sculptPanel, sculpt);
        EXPECT_EQ (m.fxRackPanel, rack);
    }
}

} // namespace
