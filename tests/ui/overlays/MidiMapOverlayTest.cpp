/*
 * Tests the overlay that covers the editor in MIDI map mode, where a click on a control arms it to
 * learn a MIDI source. The overlay keeps no mappings itself: clicks, keys and menu results change
 * a shared MidiMap, and onChange then reports. It asks getTargets for the controls' rectangles, so
 * the tests supply a small list of their own and read the results from the map. Menus are checked
 * as text, their results are fed in by hand, and painting is checked on single pixels. Clicks go
 * straight to mouseDown and skip hitTest, which has its own test.
 */
#include "ui/overlays/MidiMapOverlay.h"
#include "ui/support/GuiTestFixture.h"
#include "ui/support/InputBuilders.h"
#include "ui/support/MenuFlattener.h"
#include "ui/support/Snapshot.h"
#include "ui/theme/Palette.h"

namespace
{

using namespace BrasmoteTests;
using Brasmote::MidiMap;
using Brasmote::MidiMapOverlay;
using Brasmote::MidiMapping;
using Brasmote::MidiTarget;
using Item = MidiMapOverlay::TargetItem;

// Builds a used entry. Channel 0 stands for any channel, and 'num' is the note or controller
// number.
MidiMapping mapping (int srcKind, int ch, int num, int kind, int sub, bool inv = false)
{
    MidiMapping m;
    m.used = true;
    m.srcKind = srcKind;
    m.ch = ch;
    m.num = num;
    m.tKind = kind;
    m.tSub = sub;
    m.inv = inv;
    return m;
}

/** An overlay in map mode over a 400 x 300 area with three targets: "Play / Stop" (a trigger of
    the transport, kind 1), "Tempo BPM" (continuous, kind 3) overlapping it, and a 6 px wide
    "Voice Pan" knob (continuous, kind 14 sub 6). */
class MidiMapOverlayTest : public GuiTest
{
protected:
    MidiMapOverlayTest()
    {
        overlay.setBounds (0, 0, 400, 300);
        overlay.setVisible (true);
        // Map mode has to be on before any click: the overlay takes clicks only while it is on and
        // the overlay is visible.
        map.setMapMode (true);
        overlay.getTargets = [this]
        { return items; };
        overlay.onChange = [this]
        { ++changes; };
    }

    void click (juce::Point<float> at, juce::ModifierKeys mods = leftButton()) { overlay.mouseDown (mouseEventAt (overlay, at, mods)); }

    // Replaces the whole table. The list fills it from index 0 in the given order, so tests can
    // address entries by index, and the rest stay unused. The list must not be longer than the
    // table.
    void setMappings (std::initializer_list<MidiMapping> list)
    {
        MidiMap::Mappings table {};
        size_t i = 0;
        for (const auto& m : list)
            table[i++] = m;
        map.setMappings (table);
    }

    // Declared before the overlay, which is built from it and must not outlive it.
    MidiMap map;
    MidiMapOverlay overlay { map };
    // The first two overlap from x 60 to 79. Their order matters, since the earlier one takes a
    // click there.
    std::vector<Item> items {
        { { 20, 20, 60, 30 }, 1, 0, "Play / Stop", 6.0f, false },
        { { 60, 20, 56, 30 }, 3, 0, "Tempo BPM", 6.0f, false },
        { { 200, 100, 6, 40 }, 14, 6, "Voice Pan", 6.0f, false },
    };
    int changes = 0;
};

TEST_F (MidiMapOverlayTest, HitTestTakesClicksOnlyInMapModeOutsideThePassThroughAreas)
{
    // Right and bottom edges are exclusive: the first area covers x 10 to 109 and y 250 to 277, so
    // x 110 and y 278 are taken again. The last pixel of the second area is 300 + 68 - 1 = 367 and
    // 10 + 28 - 1 = 37.
    overlay.getPassThroughAreas = []
    { return std::vector<juce::Rectangle<int>> { { 10, 250, 100, 28 }, { 300, 10, 68, 28 } }; };

    struct Case
    {
        const char* name;
        juce::Point<int> at;
        bool taken;
    } cases[] = {
        { "open space", { 150, 150 }, true },
        { "pass-through left top corner", { 10, 250 }, false },
        { "pass-through inside", { 60, 260 }, false },
        { "pass-through right edge is outside", { 110, 260 }, true },
        { "pass-through bottom edge is outside", { 60, 278 }, true },
        { "second area", { 367, 37 }, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (overlay.hitTest (c.at.x, c.at.y), c.taken) << c.name;

    overlay.getPassThroughAreas = nullptr;
    // This point lies inside the first area used above, so the result shows that the areas are
    // really gone.
    EXPECT_TRUE (overlay.hitTest (20, 260)) << "no areas: every click is taken";

    map.setMapMode (false);
    EXPECT_FALSE (overlay.hitTest (150, 150)) << "map mode off";
    map.setMapMode (true);
    overlay.setVisible (false);
    EXPECT_FALSE (overlay.hitTest (150, 150)) << "hidden";
}

TEST_F (MidiMapOverlayTest, ClicksArmDisarmAndMoveTheLearn)
{
    click ({ 25, 25 });
    EXPECT_TRUE (map.isLearnArmed());
    EXPECT_EQ (map.getLearnTarget(), (MidiTarget { 1, 0 }));
    EXPECT_EQ (map.getSelectedTarget(), (MidiTarget { 1, 0 }));
    EXPECT_EQ (changes, 1);

    // The point is also inside "Tempo BPM". Had that one won, the learn would have moved to it
    // instead of being switched off.
    click ({ 70, 30 }); // inside both: the earlier item wins
    EXPECT_EQ (map.getLearnTarget(), MidiTarget {});
    EXPECT_FALSE (map.isLearnArmed()) << "a second click on the armed target disarms";
    EXPECT_EQ (map.getSelectedTarget(), (MidiTarget { 1, 0 })) << "the selection stays";

    click ({ 100, 30 }); // only in "Tempo BPM"
    EXPECT_TRUE (map.isLearnArmed());
    EXPECT_EQ (map.getLearnTarget(), (MidiTarget { 3, 0 }));

    // "Play / Stop" covers x 20 to 79, so x 80 belongs to "Tempo BPM" alone. That one is armed,
    // and the click disarms it. Counting the edge as inside would arm "Play / Stop" instead.
    click ({ 80, 30 }); // the first item's right edge is outside it
    EXPECT_FALSE (map.isLearnArmed());

    click ({ 203, 120 }); // under 8 px wide: not drawn, still armed by a click
    EXPECT_EQ (map.getLearnTarget(), (MidiTarget { 14, 6 }));
    const int before = changes;

    // Cancelling on empty space ends the learn but keeps the selection, so the Delete key would
    // still apply to the last clicked target.
    click ({ 300, 250 });
    EXPECT_FALSE (map.isLearnArmed()) << "empty space cancels";
    EXPECT_EQ (map.getSelectedTarget(), (MidiTarget { 14, 6 }));
    EXPECT_EQ (changes, before) << "without onChange";
}

TEST_F (MidiMapOverlayTest, WithoutAProviderClicksAndPaintDoNothing)
{
    overlay.getTargets = nullptr;
    click ({ 25, 25 });
    EXPECT_FALSE (map.isLearnArmed());
    EXPECT_EQ (changes, 0);

    // An empty list must behave like a missing provider for clicks: there is nothing to arm.
    overlay.getTargets = []
    { return std::vector<Item>(); };
    click ({ 25, 25 });
    EXPECT_FALSE (map.isLearnArmed());

    overlay.getTargets = nullptr;
    // Map mode is still on and the overlay visible, so it is the missing provider alone that keeps
    // the image transparent.
    const auto image = renderComponent (overlay);
    EXPECT_EQ (image.getPixelAt (150, 150).getAlpha(), 0) << "nothing drawn, not even the veil";
}

TEST_F (MidiMapOverlayTest, MappingMenusOfUnmappedContinuousAndTriggerTargets)
{
    EXPECT_EQ (describeMenu (overlay.createMappingMenu (items[1])), (juce::StringArray { "[header] MIDI Map: Tempo BPM", "1 Learn MIDI Control..." }));

    // One controller mapping for the tempo, inverted and on channel 2, and one note mapping for
    // the transport on any channel.
    setMappings ({ mapping (MidiMapping::controller, 2, 74, 3, 0, true), mapping (MidiMapping::note, 0, 61, 1, 0) });

    EXPECT_EQ (describeMenu (overlay.createMappingMenu (items[1])),
        (juce::StringArray { "[header] MIDI Map: Tempo BPM",
            "99 Assigned: Ch 2 CC 74 (ticked) (disabled)",
            "1 Re-Learn MIDI Control...",
            "2 Invert MIDI Range (ticked)",
            "---",
            "3 Remove MIDI Mapping",
            "---",
            "4 Clear All MIDI Mappings" }));

    // A trigger has no range, so its menu leaves out the invert entry even though it is mapped.
    EXPECT_EQ (describeMenu (overlay.createMappingMenu (items[0])),
        (juce::StringArray { "[header] MIDI Map: Play / Stop",
            "99 Assigned: Any Ch Note C#3 (61) (ticked) (disabled)",
            "1 Re-Learn MIDI Control...",
            "---",
            "3 Remove MIDI Mapping",
            "---",
            "4 Clear All MIDI Mappings" }));

    // "Clear All" depends on the whole map, not on this target: it appears here although "Voice
    // Pan" itself has no mapping.
    EXPECT_EQ (describeMenu (overlay.createMappingMenu (items[2])),
        (juce::StringArray { "[header] MIDI Map: Voice Pan", "1 Learn MIDI Control...", "---", "4 Clear All MIDI Mappings" }));
}

TEST_F (MidiMapOverlayTest, MenuResultsChangeTheMapAndAlwaysReport)
{
    // Two controllers drive the tempo, so the results below have to treat every entry of a target
    // and not just the first one found.
    setMappings ({ mapping (MidiMapping::controller, 2, 74, 3, 0), mapping (MidiMapping::controller, 0, 75, 3, 0), mapping (MidiMapping::note, 0, 61, 1, 0) });
    const MidiTarget tempo { 3, 0 };

    overlay.handleMenuResult (MidiMapOverlay::invertItem, tempo);
    MidiMapping found;
    ASSERT_TRUE (map.findMapping (tempo, found));
    EXPECT_TRUE (found.inv);
    EXPECT_TRUE (map.getMappings()[1].inv) << "every entry of the target flips";

    overlay.handleMenuResult (MidiMapOverlay::learnItem, tempo);
    EXPECT_TRUE (map.isLearnArmed());
    EXPECT_EQ (map.getSelectedTarget(), tempo);

    // Removes both tempo entries, which leaves the note mapping: 3 - 2 = 1.
    overlay.handleMenuResult (MidiMapOverlay::removeItem, tempo);
    EXPECT_FALSE (map.findMapping (tempo, found));
    EXPECT_EQ (map.countUsedMappings(), 1);

    // A popup menu returns 0 when it is dismissed, and the "Assigned" entry is a disabled label.
    // Neither may change the map.
    overlay.handleMenuResult (0, tempo);
    overlay.handleMenuResult (MidiMapOverlay::assignedItem, tempo);
    EXPECT_EQ (map.countUsedMappings(), 1);

    // Besides the mappings, this ends the learn armed above and drops the selection.
    overlay.handleMenuResult (MidiMapOverlay::clearAllItem, tempo);
    EXPECT_EQ (map.countUsedMappings(), 0);
    EXPECT_FALSE (map.isLearnArmed());
    EXPECT_EQ (map.getSelectedTarget(), MidiTarget {});
    // Six results were handled: invert, learn, remove, 0, assigned and clear all.
    EXPECT_EQ (changes, 6) << "every result, also 0 and 99, reports";
}

TEST_F (MidiMapOverlayTest, SourceAndBadgeTexts)
{
    struct Case
    {
        MidiMapping m;
        const char* menu;
        // Note names put 60 at C3: the octave is the number / 12 - 2, so 61 is C#3 and 0 is C-2.
        // Numbers are held to 0..127, so 300 reads as 127, which is 10 * 12 + 7 and gives G8. A
        // channel of 0 or below means any channel and is left out of the badge. An unknown source
        // kind gives empty texts.
        const char* badge;
    } cases[] = {
        { mapping (MidiMapping::note, 0, 61, 1, 0), "Any Ch Note C#3 (61)", "C#3" },
        { mapping (MidiMapping::controller, 2, 74, 1, 0), "Ch 2 CC 74", "C2:CC74" },
        { mapping (MidiMapping::pitchWheel, 0, 0, 1, 0), "Any Ch Pitch Bend", "PB" },
        { mapping (MidiMapping::pitchWheel, 16, 0, 1, 0), "Ch 16 Pitch Bend", "C16:PB" },
        { mapping (MidiMapping::note, -3, 60, 1, 0), "Any Ch Note C3 (60)", "C3" },
        { mapping (MidiMapping::note, 1, 0, 1, 0), "Ch 1 Note C-2 (0)", "C1:C-2" },
        { mapping (MidiMapping::note, 0, 300, 1, 0), "Any Ch Note G8 (127)", "G8" },
        { mapping (7, 1, 5, 1, 0), "", "" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (MidiMapOverlay::sourceText (c.m), juce::String (c.menu));
        EXPECT_EQ (MidiMapOverlay::badgeSourceText (c.m), juce::String (c.badge));
    }
    // 70 = 5 * 12 + 10. This step is written as a flat, while 61 above is written as a sharp.
    EXPECT_EQ (MidiMapOverlay::noteName (70), "Bb3");
    EXPECT_EQ (MidiMapOverlay::noteName (-5), "C-2");
}

TEST_F (MidiMapOverlayTest, BadgeWidthHeightAndPlace)
{
    const Item tall { { 100, 50, 80, 90 }, 14, 0, "Voice Material", 8.0f, false };
    const Item small { { 10, 10, 28, 28 }, 4, 0, "Tempo Lock", 6.0f, true };
    const Item narrow { { 10, 10, 40, 20 }, 3, 0, "Tempo BPM", 6.0f, false };

    const auto corner = MidiMapOverlay::badgeBounds (tall, "C2:CC74");
    // "C2:CC74" has 7 characters: 7 * 5.7 + 8 = 47.9. "PB" would come to 19.4 and is raised to 22.
    // On the 28 px wide item 47.9 is cut to 28 - 2 = 26.
    EXPECT_NEAR (corner.getWidth(), 7 * 5.7f + 8.0f, 1e-4f) << "characters x 5.7 + 8";
    // The item ends at x 100 + 80 = 180, less 1.5 gives 178.5, and its top at 50 plus 1.5 gives
    // 51.5.
    EXPECT_NEAR (corner.getRight(), 178.5f, 1e-4f) << "tall items: top right, inset 1.5";
    EXPECT_EQ (corner.getY(), 51.5f);
    EXPECT_EQ (corner.getHeight(), 14.0f);
    EXPECT_EQ (MidiMapOverlay::badgeBounds (tall, "PB").getWidth(), 22.0f) << "never narrower than 22";
    EXPECT_EQ (MidiMapOverlay::badgeBounds (small, "C3").getWidth(), 22.0f);
    EXPECT_EQ (MidiMapOverlay::badgeBounds (small, "C2:CC74").getWidth(), 26.0f) << "at most the item's width - 2";
    EXPECT_EQ (MidiMapOverlay::badgeBounds (small, "LRN").getCentre(), small.bounds.getCentre()) << "low items centre it";
    // The height does not simply grow with the item: this one is 28 high and gets 12.5, the next
    // is 20 high and gets 14. An item only 12 high limits the badge to 10, which is 2 less than
    // its own height.
    EXPECT_EQ (MidiMapOverlay::badgeBounds (small, "LRN").getHeight(), 12.5f);
    EXPECT_EQ (MidiMapOverlay::badgeBounds (narrow, "LEARN").getHeight(), 14.0f);
    EXPECT_EQ (MidiMapOverlay::badgeBounds ({ { 0, 0, 40, 12 }, 3, 0, "x", 6.0f, false }, "LEARN").getHeight(), 10.0f);
}

TEST_F (MidiMapOverlayTest, EscapeLeavesMapModeAndDeleteUnmapsTheSelection)
{
    setMappings ({ mapping (MidiMapping::controller, 0, 7, 3, 0), mapping (MidiMapping::controller, 0, 8, 1, 0) });

    // The key is consumed even with nothing to remove, so it does not travel on to another
    // component. The map stays as it is and onChange is not called.
    EXPECT_TRUE (overlay.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey))) << "nothing selected: only consumed";
    EXPECT_EQ (map.countUsedMappings(), 2);
    EXPECT_EQ (changes, 0);

    // The click selects "Tempo BPM" as well as arming it, and Backspace then removes the mapping
    // of the selection. Click and removal report once each, hence 2 changes.
    click ({ 100, 30 });
    EXPECT_TRUE (overlay.keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey)));
    MidiMapping found;
    EXPECT_FALSE (map.findMapping ({ 3, 0 }, found));
    EXPECT_EQ (map.countUsedMappings(), 1);
    EXPECT_EQ (changes, 2);

    EXPECT_FALSE (overlay.keyPressed (juce::KeyPress ('a')));

    // Escape undoes the whole mode in one step: learn, selection, map mode and visibility. It
    // reports once, which makes 3.
    EXPECT_TRUE (overlay.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (map.isMapMode());
    EXPECT_FALSE (map.isLearnArmed());
    EXPECT_EQ (map.getSelectedTarget(), MidiTarget {});
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (changes, 3);
}

TEST_F (MidiMapOverlayTest, PaintsVeilStatesAndBadges)
{
    // A target large enough for a corner badge. It is mapped below, so the picture holds a mapped,
    // an armed, an unmapped and an undrawn target.
    items.push_back ({ { 200, 180, 120, 80 }, 14, 0, "Voice Material", 8.0f, false });
    setMappings ({ mapping (MidiMapping::controller, 2, 74, 14, 0) });
    click ({ 100, 30 }); // arms "Tempo BPM"

    const auto image = renderComponent (overlay);
    savePng (image, "midi-map-overlay-states");

    // Far from every target, so the veil alone is measured here. The undrawn item is compared with
    // this pixel further down.
    const auto veil = image.getPixelAt (380, 20);
    EXPECT_NEAR (veil.getAlpha(), 0x2a, 2);

    // Unmapped: violet; mapped: cyan; the 6 px item leaves no outline.
    const auto unmapped = image.getPixelAt (21, 35);
    EXPECT_GT (unmapped.getBlue(), unmapped.getGreen());
    const auto mapped = image.getPixelAt (201, 240);
    // Sampled just inside the left edge at x 200 and far below the badge, which sits in the top
    // right corner.
    EXPECT_GT (mapped.getGreen(), mapped.getRed());
    EXPECT_EQ (image.getPixelAt (203, 120), veil) << "items under 8 px are not drawn";

    // The mapped knob's badge sits in its top right corner with the short source text.
    const auto badge = MidiMapOverlay::badgeBounds (items.back(), "C2:CC74");
    // The badge starts at 320 - 1.5 - 47.9 = 270.6, so the sample is at x 273 and y 188, near its
    // left end. An alpha above 0xd0 can't come from the thin veil.
    EXPECT_GT (image.getPixelAt ((int) badge.getX() + 3, (int) badge.getCentreY()).getAlpha(), 0xd0) << "dark badge fill";
}

} // namespace
