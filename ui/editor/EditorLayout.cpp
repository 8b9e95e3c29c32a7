/*
 * Turns a window size and three flags into whole-pixel rectangles, keeping no state between calls.
 * compute() runs four independent helpers, one per area, so both pages are placed whichever one is
 * shown. The header and info strip stretch only with the width, while the two pages also follow
 * the height.
 */
#include "EditorLayout.h"

namespace Brasmote
{

namespace
{
    using Rect = juce::Rectangle<int>;

    constexpr int headerY = 20;
    constexpr int headerRowHeight = 28;

    EditorLayout::Header layoutHeader (const EditorLayout::Inputs& in)
    {
        // Controls to the right of the record button that are placed from the left edge shift by
        // r; the group measured from the right edge stays put.
        const int r = in.recording ? EditorLayout::recordingExtraWidth : 0;
        const int w = in.width;
        EditorLayout::Header h;

        h.play = { 122, headerY, 54, headerRowHeight };
        h.record = { 182, headerY, 28 + r, headerRowHeight };
        h.tempoKnob = { 218 + r, 19, 30, 30 };
        h.bpmReadout = { 248 + r, headerY, 32, headerRowHeight };
        h.bpmLock = { 282 + r, 21, 24, 26 };
        h.speed = { 312 + r, headerY, 58, headerRowHeight };
        h.key = { 376 + r, headerY, 48, headerRowHeight };
        h.scale = { 428 + r, headerY, 98, headerRowHeight };
        h.keyLock = { 530 + r, headerY, 42, headerRowHeight };
        h.prevPreset = { 580 + r, headerY, 24, headerRowHeight };

        // MUTATE, export and MIDI map are measured back from here. Hiding the settings button
        // moves them 34 px right: its 28 px and a 6 px gap.
        int rightEdge = w - 20;
        if (in.settingsVisible)
        {
            h.settings = { w - 48, headerY, 28, headerRowHeight };
            rightEdge = w - 54;
        }

        h.midiMap = { rightEdge - 68, headerY, 68, headerRowHeight };
        h.exportButton = { rightEdge - 140, headerY, 66, headerRowHeight };
        h.mutate = { rightEdge - 212, headerY, 66, headerRowHeight };

        // The pill fills the space between "<" and ">", and ">" ends 8 px before MUTATE; on a
        // window too narrow for that the pill keeps a minimum width instead.
        const int s = rightEdge - 792 - r;
        int nextX = 736 + r;
        h.presetPill = { 606 + r, headerY, 128, headerRowHeight };
        if (s - 8 > 180)
        {
            // At 1240 px with settings shown and no recording, s = 1186 - 792 = 394: the pill is
            // 334 wide and ">" spans 942 to 966, with MUTATE at 974. Both cases meet at s = 188,
            // where the pill is 128 wide, so resizing causes no jump.
            h.presetPill.setWidth (s - 60);
            nextX = 548 + r + s;
        }
        h.nextPreset = { nextX, headerY, 24, headerRowHeight };
        return h;
    }

    EditorLayout::InfoStrip layoutInfoStrip (const EditorLayout::Inputs& in)
    {
        EditorLayout::InfoStrip s;
        s.area = { 12, 66, in.width - 24, 26 };
        s.masterMeter = { in.width - 80, 73, 64, 13 };

        // removeFromLeft() cuts pieces off this copy, so the order of the calls sets the positions
        // and s.area stays whole.
        auto row = s.area;
        s.kitPage = row.removeFromLeft (124);
        row.removeFromLeft (6);
        s.masterPage = row.removeFromLeft (124);
        if (in.statusPillVisible)
        {
            row.removeFromLeft (10);
            s.statusPill = row.removeFromLeft (132).withY (67).withHeight (24);
        }
        return s;
    }

    EditorLayout::KitPage layoutKitPage (const EditorLayout::Inputs& in)
    {
        const int w = in.width;
        const int h = in.height;
        const int m = EditorLayout::chamberWidth (w);
        const int l = EditorLayout::chamberHeight (h);
        EditorLayout::KitPage p;

        p.chamberCard = { 12, 100, m, l };
        // The 92 px taken off are an 8 px gap and the 84 px globals card, so both columns end at
        // 100 + l.
        p.voiceCard = { m + 24, 100, w - m - 36, l - 92 };

        auto row = Rect (m + 36, 110, w - m - 60, juce::jmin (26, l - 112));
        row.removeFromLeft (10); // the family's accent bar is painted here
        p.familyBox = row.removeFromLeft (118);
        row.removeFromLeft (6);
        p.modelBox = row.removeFromLeft (172);
        p.hit = row.removeFromRight (46);
        row.removeFromRight (4);
        p.voiceDice = row.removeFromRight (26);
        row.removeFromRight (4);
        p.voiceLock = row.removeFromRight (26);

        // A 1240 by 800 window has m = 589 and l = 309, giving cells of 147 by 80. The division
        // leaves up to 3 px unused at the right.
        const int cellWidth = juce::jmax (w - m - 60, 0) / 4;
        const int cellHeight = juce::jmax (l - 148, 0) / 2;
        for (int k = 0; k < (int) p.voiceKnobs.size(); ++k)
            p.voiceKnobs[(size_t) k] = { m + 36 + (k % 4) * cellWidth, 148 + (k / 4) * cellHeight, cellWidth, cellHeight };

        p.globalsCard = { m + 24, l + 16, w - m - 36, 84 };
        // In the same window a = 595, b = 18 and c = 571, so the knobs are 95 px wide. In a very
        // narrow window a, b and c stop at 0 instead of going negative.
        const int a = juce::jmax (w - m - 56, 0);
        const int b = juce::jmin (a, 18); // the meters' column at the right
        const int c = a - b - juce::jmin (a - b, 6);
        for (int k = 0; k < (int) p.globalKnobs.size(); ++k)
            p.globalKnobs[(size_t) k] = { m + 34 + k * (c / 6), l + 21, c / 6, 74 };

        const int meterX = a > 0 ? m + 24 + a - b + 11 : m + 24 - b + 11;
        p.voiceMeter = { meterX, l + 27, juce::jmax (b - 2, 0), 62 };

        p.stepCard = { 12, l + 110, w - 24, h - l - 122 };
        return p;
    }

    EditorLayout::MasterPage layoutMasterPage (const EditorLayout::Inputs& in)
    {
        // The 122 px are 100 above, 10 between and 12 below. An odd pixel goes to the rack: a
        // height of 801 gives 339 and 340.
        const int sculptHeight = (in.height - 122) / 2;
        return { { 12, 100, in.width - 24, sculptHeight },
            { 12, sculptHeight + 110, in.width - 24, in.height - sculptHeight - 122 } };
    }
} // namespace

// A height of 800 gives 688 * 45 / 100 = 309. The minimum holds below 752 and the maximum from 979
// up.
int EditorLayout::chamberHeight (int height) noexcept
{
    // Whole-number percentages keep the truncation exact (0.45 has no exact binary form).
    return juce::jlimit (minChamberHeight, maxChamberHeight, (height - 112) * 45 / 100);
}

int EditorLayout::chamberWidth (int width) noexcept
{
    return (width - 36) * 49 / 100;
}

EditorLayout EditorLayout::compute (const Inputs& inputs)
{
    return { layoutHeader (inputs), layoutInfoStrip (inputs), layoutKitPage (inputs), layoutMasterPage (inputs) };
}

} // namespace Brasmote
