/*
 * Checks the preset pill, a single component that splits its area into heart, name and save zones
 * and can turn into a text field for renaming. Mouse events go straight to its handlers, and the
 * callbacks write to a list, so a test can compare exactly what was called. Other tests render the
 * pill to images and compare pixels. The coordinates assume the 334 x 28 size set by the fixture,
 * except where a test resizes the pill.
 */
#include "../support/GuiTestFixture.h"
#include "../support/InputBuilders.h"
#include "../support/Snapshot.h"

#include "ui/editor/PresetPillButton.h"

namespace
{

using Brasmote::PresetPillButton;
using BrasmoteTests::mouseEventAt;

// Owns the pill and the log of its callbacks. A committed rename also logs the new name, so the
// text handed over can be checked.
class PresetPillTest : public BrasmoteTests::GuiTest
{
protected:
    PresetPillTest()
    {
        pill.setSize (334, 28);
        pill.presetName = "Night Bus";
        pill.onNameClick = [this]
        { calls.add ("name"); };
        pill.onHeartClick = [this]
        { calls.add ("heart"); };
        pill.onSaveClick = [this]
        { calls.add ("save"); };
        pill.onRenameCommitted = [this] (const juce::String& name)
        { calls.add ("rename:" + name); };
    }

    // The default y of 14 is half the pill's height, which lies inside the save square's vertical
    // range.
    void press (float x, float y = 14.0f)
    {
        pill.mouseDown (mouseEventAt (pill, { x, y }));
    }

    // The text editor delivers Return and Escape through the message loop.
    bool hidesSoon()
    {
        // The editor is still visible straight after the key press, so the wait has to run the
        // message loop until it hides.
        return BrasmoteTests::pumpUntil ([this]
            { return ! pill.nameEditor.isVisible(); });
    }

    PresetPillButton pill;
    juce::StringArray calls;
};

TEST_F (PresetPillTest, HitZoneEdges)
{
    // The save square is (297, 4.5, 19, 19) at 334 x 28: left and top edges inside, right and bottom outside.
    struct Case
    {
        float x, y;
        const char* zone;
    };
    // The heart ends between 26 and 26.5. The save square's far edges are 297 + 19 = 316 and 4.5 +
    // 19 = 23.5, and both already belong to the name, as does everything around the square.
    const Case cases[] = {
        { 0.0f, 14.0f, "heart" },
        { 26.0f, 14.0f, "heart" },
        { 26.5f, 14.0f, "name" },
        { 27.0f, 14.0f, "name" },
        { 296.9f, 14.0f, "name" },
        { 297.0f, 14.0f, "save" },
        { 315.9f, 14.0f, "save" },
        { 316.0f, 14.0f, "name" },
        { 300.0f, 4.4f, "name" },
        { 300.0f, 4.5f, "save" },
        { 300.0f, 23.4f, "save" },
        { 300.0f, 23.5f, "name" },
        { 330.0f, 14.0f, "name" },
    };

    for (const auto& c : cases)
    {
        // Starting from an empty list means a press that fires two callbacks, or none, fails too.
        calls.clear();
        press (c.x, c.y);
        EXPECT_EQ (calls, juce::StringArray { c.zone }) << c.x << ", " << c.y;
    }

    calls.clear();
    pill.mouseDown (mouseEventAt (pill, { 100.0f, 14.0f }, BrasmoteTests::rightButton()));
    EXPECT_EQ (calls, juce::StringArray { "name" }) << "any button";
}

TEST_F (PresetPillTest, TooltipsOfEachZone)
{
    struct Case
    {
        bool modified, favourite, user;
        const char *heart, *save;
    };
    // In the third row the preset is both modified and a favourite, and the modified text wins.
    // The save text depends on whether it is a user preset.
    const Case cases[] = {
        { false, false, false, "Add to Favorites", "Save as new User Preset (Cmd+S)" },
        { false, true, false, "Remove from Favorites", "Save as new User Preset (Cmd+S)" },
        { true, true, false, "Snapshot & Favorite this mutated preset", "Save as new User Preset (Cmd+S)" },
        { false, false, true, "Add to Favorites", "Save changes to this User Preset (Cmd+S | Cmd+Shift+S: Save As)" },
    };

    for (const auto& c : cases)
    {
        pill.modified = c.modified;
        pill.favourite = c.favourite;
        pill.userPreset = c.user;
        // The empty modifiers mean that no button is held, so this is a hover and not a drag.
        pill.mouseEnter (mouseEventAt (pill, { 150.0f, 14.0f }, {}));
        EXPECT_EQ (pill.getTooltip(), "Open Preset Browser");
        pill.mouseMove (mouseEventAt (pill, { 10.0f, 14.0f }, {}));
        EXPECT_TRUE (pill.heartHovered);
        EXPECT_EQ (pill.getTooltip(), c.heart);
        pill.mouseMove (mouseEventAt (pill, { 305.0f, 14.0f }, {}));
        EXPECT_TRUE (pill.saveHovered && ! pill.heartHovered);
        EXPECT_EQ (pill.getTooltip(), c.save);
        pill.mouseMove (mouseEventAt (pill, { 150.0f, 14.0f }, {}));
        EXPECT_EQ (pill.getTooltip(), "Open Preset Browser");
        // Leaving must clear all three flags, or a zone would stay lit with the pointer gone.
        pill.mouseExit (mouseEventAt (pill, { 400.0f, 14.0f }, {}));
        EXPECT_FALSE (pill.hovered || pill.heartHovered || pill.saveHovered);
    }
}

TEST_F (PresetPillTest, InlineNameEditorCommitsOnReturnAndCancelsOnEscape)
{
    pill.startRename ("Night Bus (Mut 1)");
    ASSERT_TRUE (pill.nameEditor.isVisible());
    // The field is 50 pixels narrower than the pill: 334 - 50 = 284 here, and 200 - 50 = 150 after
    // the resize below.
    EXPECT_EQ (pill.nameEditor.getBounds(), juce::Rectangle<int> (2, 2, 284, 24));
    // All 17 characters are selected, so typing replaces the suggested name.
    EXPECT_EQ (pill.nameEditor.getHighlightedRegion(), juce::Range<int> (0, 17));

    // One press lands in the name zone and one in the heart zone. Both must be ignored while the
    // field is open.
    press (100.0f);
    press (10.0f);
    EXPECT_TRUE (calls.isEmpty()) << "clicks do nothing while renaming";

    pill.nameEditor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (hidesSoon());
    EXPECT_TRUE (calls.isEmpty()) << "escape saves nothing";

    pill.startRename ("x");
    // The spaces at both ends are trimmed before the name is handed over.
    pill.nameEditor.setText ("  Night Drive  ", false);
    pill.nameEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (hidesSoon());
    EXPECT_EQ (calls, juce::StringArray { "rename:Night Drive" });

    calls.clear();
    pill.startRename ("x");
    // Trimming leaves nothing of this text, so the field closes without a callback.
    pill.nameEditor.setText ("   ", false);
    pill.nameEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (hidesSoon());
    EXPECT_TRUE (calls.isEmpty()) << "a blank name commits nothing";

    pill.startRename ("x");
    pill.setSize (200, 28);
    EXPECT_EQ (pill.nameEditor.getBounds(), juce::Rectangle<int> (2, 2, 150, 24)) << "resized keeps the editor's place";
}

TEST_F (PresetPillTest, SavedFlashLastsItsTime)
{
    // Clock readings on either side of the call bracket the end time, so the test holds however
    // long the call takes.
    const auto before = juce::Time::getMillisecondCounter();
    pill.showSavedFlash();
    EXPECT_TRUE (pill.savedFlash);
    EXPECT_GE (pill.savedFlashUntil, before + 1100);
    EXPECT_LE (pill.savedFlashUntil, juce::Time::getMillisecondCounter() + 1100);
}

// Pixels of the pill's right part, where the save icon and the chevron sit.
bool rightPartMatches (const juce::Image& a, const juce::Image& b, int fromX)
{
    // A channel difference of up to 2 counts as equal. Both images must have the same size,
    // because the loops use only the first one's.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = fromX; x < a.getWidth(); ++x)
            if (BrasmoteTests::channelDistance (a.getPixelAt (x, y), b.getPixelAt (x, y)) > 2)
                return false;
    return true;
}

TEST_F (PresetPillTest, LongNamesStopShortOfTheSaveZone)
{
    // 200 characters overflow the name area, and the line break checks that a second line does not
    // escape it either.
    const auto longName = juce::String::repeatedString ("Wide Name ", 20) + "\nsecond line";

    for (const bool modified : { false, true })
    {
        pill.modified = modified;
        pill.hovered = true;
        const auto area = pill.nameArea();
        EXPECT_EQ (area.getX(), 27);
        // The area ends at 27 + 264 = 291, or at 279 when modified, which leaves 12 pixels for the
        // dot.
        EXPECT_EQ (area.getRight(), 27 + 264 - (modified ? 12 : 0));

        pill.presetName = "";
        // The render without a name is the baseline. The save icon and chevron appear in both
        // images, so any difference comes from the name.
        const auto empty = BrasmoteTests::renderComponent (pill);
        pill.presetName = longName;
        const auto full = BrasmoteTests::renderComponent (pill);

        // Beyond the name area (and, when modified, the dot after it) nothing of the name shows.
        const int from = modified ? area.getRight() + 6 + 6 : area.getRight() + 1;
        EXPECT_TRUE (rightPartMatches (empty, full, from)) << (modified ? "modified" : "unchanged");
        // The compared part starts at 292, or at 279 + 12 = 291 when modified, so it includes the
        // whole save square.
        EXPECT_LT (from, 297);
        // Keeps the first failing image for inspection and stops before the next pass can
        // overwrite it.
        if (::testing::Test::HasFailure())
        {
            BrasmoteTests::savePng (full, "pill-long-name");
            break;
        }
    }
}

TEST_F (PresetPillTest, ThreeLooksAndTheHoverOnlySaveIcon)
{
    const auto normal = BrasmoteTests::renderComponent (pill);
    pill.hovered = true;
    const auto hovered = BrasmoteTests::renderComponent (pill);
    pill.hovered = false;
    pill.showSavedFlash();
    const auto flashing = BrasmoteTests::renderComponent (pill);
    // Ends the flash's time before the rename look is drawn.
    pill.savedFlashUntil = 0;
    pill.startRename ("Night Bus");
    const auto renaming = BrasmoteTests::renderComponent (pill);

    // The first point lies inside the save square. The second is near the top of the body and
    // falls inside the name field while renaming.
    const juce::Point<int> saveIcon (306, 18), body (200, 6);
    EXPECT_GT (BrasmoteTests::channelDistance (normal.getPixelAt (saveIcon.x, saveIcon.y), hovered.getPixelAt (saveIcon.x, saveIcon.y)), 20)
        << "the save icon appears on hover";
    const auto green = flashing.getPixelAt (body.x, body.y);
    EXPECT_GT ((int) green.getGreen(), (int) normal.getPixelAt (body.x, body.y).getGreen()) << "the flash tints the body green";
    EXPECT_GT (BrasmoteTests::channelDistance (renaming.getPixelAt (body.x, body.y), normal.getPixelAt (body.x, body.y)), 3);

    // Four images of 28 rows with three gaps of 4 make 124 rows. Each step of 32 is one image and
    // one gap, so the last starts at 96 and ends at 124.
    juce::Image sheet (juce::Image::ARGB, 334, 28 * 4 + 12, true);
    {
        juce::Graphics g (sheet);
        int y = 0;
        for (const auto* image : { &normal, &hovered, &flashing, &renaming })
        {
            g.drawImageAt (*image, 0, y);
            y += 32;
        }
    }
    // The sheet is for viewing only; the checks above do not use it.
    BrasmoteTests::savePng (sheet, "preset-pill-states");
}

} // namespace
