// Saves and favourites that cannot be written, as root too: a file stands where the user preset
// folder should be, a folder where the favourites file should be.

#include "ui/support/EditorFixture.h"
#include "ui/support/Snapshot.h"

namespace
{
using namespace BrasmoteTests;

// Provokes write failures by putting the wrong kind of entry at a path. Permission bits would not
// stop root, but nobody can create a file inside a plain file or write text to a directory.
class SaveFailureTest : public EditorTest
{
protected:
    static juce::File dataFolder() { return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Xelto/Brasmote"); }

    static void blockPresetFolder()
    {
        // JUCE's delete calls also succeed when nothing is there, so this works on a new data
        // folder as well as on one with presets, which it removes. A failed ASSERT leaves only
        // this helper, not the test that called it.
        const auto folder = dataFolder().getChildFile ("UserPresets");
        ASSERT_TRUE (folder.deleteRecursively());
        ASSERT_TRUE (folder.replaceWithText ("not a folder"));
    }

    static void blockFavouritesFile()
    {
        const auto file = dataFolder().getChildFile ("favorites.txt");
        ASSERT_TRUE (file.deleteFile());
        ASSERT_TRUE (file.createDirectory());
    }

    /** How many pixels of the component read as the palette's error red. */
    static int redPixels (juce::Component& c, juce::Rectangle<int> area = {})
    {
        // Red has to exceed 150 and lead green by more than 60: (220, 60, 60) counts, while a
        // light grey (200, 200, 200) does not. Blue is not looked at. An empty area means the
        // whole image.
        const auto image = renderComponent (c);
        if (area.isEmpty())
            area = image.getBounds();
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (const auto p = image.getPixelAt (x, y); p.getRed() > 150 && p.getRed() > p.getGreen() + 60)
                    ++count;
        return count;
    }
};

TEST_F (SaveFailureTest, APresetThatCannotBeSavedSaysSoInThePillAndKeepsTheTypedName)
{
    auto& pill = ed().presetPill;
    blockPresetFolder();
    // The pill may contain red before anything fails, so later counts are measured against this
    // one, with a margin of 20 pixels.
    const int redBefore = redPixels (pill);

    // Save as, Return: the field stays open with the typed name and the pill says it failed.
    pill.onSaveClick();
    ASSERT_TRUE (pill.nameEditor.isVisible());
    pill.nameEditor.setText ("Tape Hiss Kit", false);
    pill.nameEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // JUCE's text editor posts Return and Escape as messages, so the outcome appears only once the
    // message loop has run.
    ASSERT_TRUE (pumpUntil ([&]
        { return pill.failedFlash; }))
        << "nothing said the save failed";
    EXPECT_TRUE (pill.nameEditor.isVisible());
    EXPECT_EQ (pill.nameEditor.getText(), "Tape Hiss Kit");
    EXPECT_TRUE (pill.failedFlash);
    EXPECT_GT (redPixels (pill), redBefore + 20) << "no error shown beside the typed name";
    EXPECT_TRUE (proc().listUserPresets().empty());
    pill.nameEditor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (pumpUntil ([&]
        { return ! pill.nameEditor.isVisible(); }));

    // Saving over the current user preset (Ctrl+S) once the folder has gone.
    ASSERT_TRUE (dataFolder().getChildFile ("UserPresets").deleteFile());
    ASSERT_TRUE (proc().saveUserPreset ("Kept Kit"));
    ed().syncHeader();
    blockPresetFolder();
    ed().keyPressed (juce::KeyPress ('s', juce::ModifierKeys::commandModifier, 0));
    EXPECT_TRUE (pill.failedFlash);
    EXPECT_EQ (pill.failedText, "Not saved: Kept Kit");
    EXPECT_GT (redPixels (pill), redBefore + 20) << "no error shown in the pill";

    // The flash ends on the timer like the saved one.
    pill.savedFlashUntil = juce::Time::getMillisecondCounter() - 1;
    ed().timerCallback();
    EXPECT_FALSE (pill.savedFlash);
    EXPECT_EQ (redPixels (pill), redBefore);
}

TEST_F (SaveFailureTest, ASaveAsInTheBrowserThatFailsSaysSoAndKeepsTheRowOpen)
{
    auto& browser = ed().presetBrowser;
    blockPresetFolder();
    browser.openAtCurrentPreset();
    browser.savePresetButton.onClick();
    browser.nameEditor.setText ("Tape Hiss Kit", false);
    // Counted after the row is open and the name typed, so the failure text is the only difference
    // left. Only the search area is measured, which keeps the rest of the browser out of the
    // count.
    const int redBefore = redPixels (browser, browser.searchArea);

    browser.commitSaveAs();
    EXPECT_TRUE (browser.saveAsOpen);
    EXPECT_EQ (browser.nameEditor.getText(), "Tape Hiss Kit");
    EXPECT_EQ (browser.failureText, "Not saved: Tape Hiss Kit");
    EXPECT_GT (redPixels (browser, browser.searchArea), redBefore + 20) << "no error shown in the browser";
}

TEST_F (SaveFailureTest, AFavouriteThatCannotBeStoredRevertsAndSaysSo)
{
    // Blocked before the click, so the toggle fails at the moment of writing. Both the processor's
    // answer and the drawn heart must then be back at "not a favourite".
    blockFavouritesFile();
    const auto id = proc().getCurrentPresetId();
    auto& pill = ed().presetPill;

    pill.onHeartClick();
    EXPECT_FALSE (proc().isFavourite (id));
    EXPECT_FALSE (pill.favourite) << "the heart must not turn red";
    EXPECT_TRUE (pill.failedFlash);
    EXPECT_EQ (pill.failedText, "Favorite not stored");

    // The browser has its own toggle and its own failure text, so the same refusal is checked
    // there separately.
    auto& browser = ed().presetBrowser;
    browser.openAtCurrentPreset();
    EXPECT_FALSE (browser.toggleFavourite (id));
    EXPECT_EQ (browser.failureText, "Favorite not stored");
    EXPECT_FALSE (proc().isFavourite (id));
}

} // namespace
