/*
 * Sends mouse and key events to the editor's preset pill and checks both what the pill then shows
 * and what the processor then holds: favourites, user presets, the current preset and its modified
 * state. The x position of a press picks the action, on the heart, the name or the save area.
 * Handlers run directly inside the test, so most results can be checked on the next line; the name
 * editor closes through the message loop and has to be pumped first.
 */
#include "ui/support/EditorFixture.h"
#include "ui/support/InputBuilders.h"

namespace
{

using namespace BrasmoteTests;

class PresetPillEditorTest : public EditorTest
{
protected:
    // The pill is 28 pixels high, so y = 14 is its middle and x alone decides which part is hit.
    void pressPill (float x)
    {
        auto& pill = ed().presetPill;
        pill.mouseDown (mouseEventAt (pill, { x, 14.0f }));
    }

    // Moves over the name first and then onto the heart, so the pointer enters the heart from
    // outside and the tooltip read belongs to the present state.
    juce::String heartTooltip()
    {
        auto& pill = ed().presetPill;
        pill.mouseMove (mouseEventAt (pill, { 150.0f, 14.0f }, {}));
        pill.mouseMove (mouseEventAt (pill, { 10.0f, 14.0f }, {}));
        return pill.getTooltip();
    }

    /** A knob move as the editor makes it: an edit that marks the sound changed. */
    void changeTheSound()
    {
        auto g = proc().getGlobalParams();
        // Picks a value on the other side of 0.5, so the edit is a real change whatever the preset
        // holds: 0.6 becomes 0.25, and 0.25 becomes 0.75.
        g.globalSignal = g.globalSignal > 0.5f ? 0.25f : 0.75f;
        proc().setGlobalParams (g);
        ed().timerCallback();
        ASSERT_TRUE (ed().presetPill.modified);
    }

    static constexpr float heartX = 10.0f, nameX = 150.0f, saveX = 305.0f;
};

TEST_F (PresetPillEditorTest, PillSitsBetweenTheArrowsAndItsHeartTogglesTheFavourite)
{
    EXPECT_EQ (ed().presetPill.getBounds(), juce::Rectangle<int> (606, 20, 334, 28));
    const auto id = proc().getCurrentPresetId();
    ASSERT_TRUE (id.startsWith ("factory:"));

    EXPECT_EQ (heartTooltip(), "Add to Favorites");
    pressPill (heartX);
    EXPECT_TRUE (proc().isFavourite (id));
    EXPECT_TRUE (ed().presetPill.favourite);
    EXPECT_EQ (heartTooltip(), "Remove from Favorites");
    // Marking an unchanged preset writes no user preset, so there is no flash.
    EXPECT_FALSE (ed().presetPill.savedFlash);

    pressPill (heartX);
    EXPECT_FALSE (proc().isFavourite (id));
    EXPECT_FALSE (ed().presetPill.favourite);
    EXPECT_TRUE (proc().listUserPresets().empty()) << "an unchanged preset is not saved";
}

TEST_F (PresetPillEditorTest, HeartOnAChangedSoundStoresANewFavouriteUserPreset)
{
    // Read before the press, because saving makes the new preset the current one.
    const auto base = proc().getCurrentPresetName();
    changeTheSound();
    EXPECT_EQ (heartTooltip(), "Snapshot & Favorite this mutated preset");

    pressPill (heartX);
    const auto saved = base + " (Mut 1)";
    ASSERT_EQ (proc().listUserPresets().size(), 1u);
    EXPECT_EQ (proc().listUserPresets()[0].first, saved);
    EXPECT_EQ (proc().getCurrentPresetId(), "user:" + saved);
    EXPECT_TRUE (proc().isFavourite ("user:" + saved));

    auto& pill = ed().presetPill;
    EXPECT_EQ (pill.presetName, saved);
    EXPECT_TRUE (pill.favourite && pill.userPreset && ! pill.modified);
    EXPECT_TRUE (pill.savedFlash);
}

TEST_F (PresetPillEditorTest, SaveOnAFactoryPresetAsksForANameAndSavesOnReturn)
{
    auto& pill = ed().presetPill;
    const auto suggestion = proc().makeMutationName();
    pressPill (saveX);
    ASSERT_TRUE (pill.nameEditor.isVisible());
    EXPECT_EQ (pill.nameEditor.getText(), suggestion);
    // The suggestion is fully selected, so the first typed character replaces it.
    EXPECT_EQ (pill.nameEditor.getHighlightedRegion().getLength(), suggestion.length());

    pill.nameEditor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    // JUCE's text editor posts return and escape as messages, so it stays visible until the loop
    // has run.
    ASSERT_TRUE (pumpUntil ([&]
        { return ! pill.nameEditor.isVisible(); }));
    EXPECT_TRUE (proc().listUserPresets().empty()) << "escape saves nothing";
    EXPECT_FALSE (pill.savedFlash);

    pressPill (saveX);
    pill.nameEditor.setText ("Tape Hiss Kit", false);
    pill.nameEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (pumpUntil ([&]
        { return ! pill.nameEditor.isVisible(); }));
    EXPECT_EQ (proc().getCurrentPresetId(), "user:Tape Hiss Kit");
    EXPECT_EQ (pill.presetName, "Tape Hiss Kit");
    EXPECT_TRUE (pill.userPreset);
    EXPECT_TRUE (pill.savedFlash);
}

TEST_F (PresetPillEditorTest, SaveOnAUserPresetOverwritesItAndTheTimerEndsTheFlash)
{
    ASSERT_TRUE (proc().saveUserPreset ("Loop Desk"));
    ed().refreshAll();
    changeTheSound();
    auto& pill = ed().presetPill;
    pill.mouseMove (mouseEventAt (pill, { saveX, 14.0f }, {}));
    EXPECT_EQ (pill.getTooltip(), "Save changes to this User Preset (Cmd+S | Cmd+Shift+S: Save As)");

    const auto file = proc().listUserPresets()[0].second;
    // Read after the edit but before the save, so a difference comes from the save and not from
    // the edit.
    const auto before = file.loadFileAsString();
    pressPill (saveX);
    EXPECT_FALSE (pill.nameEditor.isVisible());
    EXPECT_EQ (proc().listUserPresets().size(), 1u);
    EXPECT_NE (file.loadFileAsString(), before) << "the changed sound is in the file";
    EXPECT_FALSE (proc().isModified());
    EXPECT_FALSE (pill.modified);
    ASSERT_TRUE (pill.savedFlash);
    // This is the 1100 ms less an allowance of 100 ms for the test's own running time.
    EXPECT_GE (pill.savedFlashUntil - juce::Time::getMillisecondCounter(), 1000u);

    ed().timerCallback();
    EXPECT_TRUE (pill.savedFlash) << "still within its 1100 ms";
    pill.savedFlashUntil = juce::Time::getMillisecondCounter(); // as 1100 ms later
    ed().timerCallback();
    EXPECT_FALSE (pill.savedFlash);
}

TEST_F (PresetPillEditorTest, NameOpensTheBrowserOnTheCurrentRowAndArrowsWrap)
{
    auto& browser = ed().presetBrowser;
    const auto& table = proc().getFactoryPresets();

    // A preset well inside its category, so that centring its row scrolls.
    const auto category = table[0].category;
    // Starting at -1, the first match counts as 0, so the loop stops on the eleventh preset of the
    // category. That is row 10 counted from zero, which the row and scroll checks below rely on.
    int inCategory = -1, index = 0;
    for (; index < (int) table.size(); ++index)
        if (table[(size_t) index].category == category && ++inCategory == 10)
            break;
    proc().loadFactoryPreset (index, false);

    // A leftover search without hits would hide the current preset's row, so opening from the name
    // has to clear it.
    browser.searchEditor.setText ("no such preset", false);
    browser.rebuildRows();
    pressPill (nameX);
    ASSERT_TRUE (browser.isVisible());
    EXPECT_TRUE (browser.searchEditor.isEmpty());
    EXPECT_EQ (browser.selectedCategory, browser.categoryOfCurrentPreset());
    EXPECT_EQ (browser.findCurrentRow(), 10);
    // Rows are 50 pixels high and the row is centred: with a viewport of 450 the offset is 500 -
    // 200 = 300.
    EXPECT_EQ (browser.viewport.getViewPositionY(), 10 * 50 - (browser.viewport.getHeight() - 50) / 2);

    ed().togglePresetBrowser();
    EXPECT_FALSE (browser.isVisible());

    // "<" on the first row of the list wraps to its last; ">" comes back.
    browser.selectedCategory = 0;
    // Category 0 runs over the whole table, which is why stepping back from index 0 ends on the
    // table's last preset.
    browser.rebuildRows();
    proc().loadFactoryPreset (0, false);
    // Calling onClick runs the handler at once, where JUCE's triggerClick would need the message
    // loop.
    ed().prevPresetButton.onClick();
    EXPECT_EQ (proc().getFactoryPresetIndex(), (int) table.size() - 1);
    ed().nextPresetButton.onClick();
    EXPECT_EQ (proc().getFactoryPresetIndex(), 0);
    EXPECT_EQ (ed().presetPill.presetName, table[0].name) << "the editor re-read the header";
}

} // namespace
