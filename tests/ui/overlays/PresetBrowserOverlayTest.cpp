#include "../support/InputBuilders.h"
#include "../support/PresetLibraryFixture.h"
#include "../support/Snapshot.h"

#include "ui/overlays/PresetBrowserOverlay.h"

#include <cmath>

namespace
{

using Brasmote::PresetBrowserOverlay;
using BrasmoteTests::mouseEventAt;
using Rect = juce::Rectangle<int>;

class PresetBrowserTest : public BrasmoteTests::PresetLibraryTest
{
protected:
    PresetBrowserTest()
    {
        browser = std::make_unique<PresetBrowserOverlay> (*processor);
        browser->onPresetChanged = [this]
        { ++presetChanges; };
        browser->onClose = [this]
        { ++closes; };
        // Setting the size lays out the card and its children. Without it the rectangles the tests
        // read and click would be empty.
        browser->setSize (1240, 800);
    }

    // The text is set without a change message and the rows are rebuilt by hand, so tests can read
    // them at once.
    void search (const juce::String& text)
    {
        browser->searchEditor.setText (text, false);
        browser->rebuildRows();
    }

    // Picks a sidebar entry by index without a click: 0 is all presets, 1 favourites, 2 user
    // presets, and factory categories start at 3.
    void choose (int category)
    {
        browser->selectedCategory = category;
        browser->rebuildRows();
    }

    juce::StringArray rowNames() const
    {
        juce::StringArray names;
        for (const auto& row : browser->rows)
            names.add (row.name);
        return names;
    }

    juce::String currentId() const { return processor->getCurrentPresetId(); }

    // Tempos are rounded to whole BPM, the form in which rows show them and the search matches
    // them.
    int factoryBpm (size_t index) const { return (int) std::lround (processor->getFactoryPresets()[index].state.globals.bpm); }

    // Presses in the middle of a row: row 3 gives y = 3 * 50 + 25 = 175. The x decides which part
    // is hit: 20 is the heart, and 20 px from the right edge is a user row's delete cross. A
    // double click needs its own mouseDoubleClick call.
    void clickRow (int row, float x, int clicks = 1)
    {
        auto& list = browser->rowList;
        list.mouseDown (mouseEventAt (list, { x, (float) (row * PresetBrowserOverlay::rowHeight + 25) }, BrasmoteTests::leftButton(), clicks));
    }

    // Destroyed before the members of the base fixture, so the processor it was given is still
    // alive then.
    std::unique_ptr<PresetBrowserOverlay> browser;
    int presetChanges = 0, closes = 0;
};

TEST_F (PresetBrowserTest, LayoutAtTheDefaultSizeAndWithTheSaveAsRowOpen)
{
    struct Case
    {
        const char* what;
        Rect actual, expected;
    };

    const auto check = [] (const std::vector<Case>& cases)
    {
        for (const auto& c : cases)
            EXPECT_EQ (c.actual, c.expected) << c.what;
    };

    // The card of 860 x 620 is centred: (1240 - 860) / 2 = 190 and (800 - 620) / 2 = 90.
    check ({
        { "card", browser->cardArea, { 190, 90, 860, 620 } },
        { "search well", browser->searchArea, { 206, 102, 652, 36 } },
        { "search field", browser->searchEditor.getBounds(), { 238, 102, 592, 36 } },
        { "clear search", browser->clearSearchButton.getBounds(), { 832, 110, 20, 20 } },
        { "save preset", browser->savePresetButton.getBounds(), { 870, 103, 124, 34 } },
        { "close", browser->closeButton.getBounds(), { 1002, 104, 32, 32 } },
        { "sidebar", browser->sidebarArea, { 191, 153, 224, 555 } },
        { "viewport", browser->viewport.getBounds(), { 425, 161, 614, 539 } },
    });
    EXPECT_EQ (browser->savePresetButton.getButtonText(), "+ SAVE PRESET");
    // Each row takes 50 px plus 8 px in all, but the list is at least as high as the viewport. Ten
    // rows would need 508 and still get 539, so the space below the rows belongs to the list as
    // well.
    EXPECT_EQ (browser->rowList.getHeight(), juce::jmax (539, (int) browser->rows.size() * 50 + 8));

    // Calling onClick directly runs the handler at once, unlike triggerClick, which posts a
    // message.
    browser->savePresetButton.onClick();
    ASSERT_TRUE (browser->saveAsOpen);
    EXPECT_TRUE (browser->nameEditor.isVisible());
    EXPECT_TRUE (browser->saveButton.isVisible());
    // The open row pushes sidebar and viewport down by 42 px and takes the same from their
    // heights, so their bottoms stay put: 153 + 555 = 195 + 513 = 708.
    check ({
        { "save", browser->saveButton.getBounds(), { 950, 148, 84, 32 } },
        { "name well", browser->nameArea, { 206, 148, 734, 32 } },
        { "name field", browser->nameEditor.getBounds(), { 212, 150, 722, 28 } },
        { "sidebar, row open", browser->sidebarArea, { 191, 195, 224, 513 } },
        { "viewport, row open", browser->viewport.getBounds(), { 425, 203, 614, 497 } },
    });

    // A window too small for the card keeps every size at zero or above.
    browser->setSize (40, 30);
    EXPECT_GE (browser->viewport.getWidth(), 0);
    EXPECT_GE (browser->viewport.getHeight(), 0);
    EXPECT_GE (browser->searchEditor.getWidth(), 0);
}

TEST_F (PresetBrowserTest, SidebarLabelsAndCounts)
{
    const juce::StringArray labels { "All Presets", "Favorites", "User Presets", "Signal / Minimal", "Foley / Organic", "Dub & Sub", "IDM & Glitch", "Polyrhythm", "Ambient & Film", "Techno & Club", "Warp / Experimental" };
    // The names to match against a preset's category, which can be shorter than the label shown.
    // The first three are empty because they do not stand for a factory category.
    const juce::StringArray categories { "", "", "", "Signal", "Foley", "Dub & Sub", "IDM & Glitch", "Polyrhythm", "Ambient & Film", "Techno & Club", "Warp" };
    const auto& table = processor->getFactoryPresets();

    int categorised = 0;
    for (int i = 0; i < PresetBrowserOverlay::categoryCount; ++i)
    {
        EXPECT_EQ (PresetBrowserOverlay::categoryLabel (i), labels[i]);
        EXPECT_EQ (PresetBrowserOverlay::categoryName (i), categories[i]);
        if (i >= PresetBrowserOverlay::firstFactoryCategory)
        {
            const auto inTable = (int) std::count_if (table.begin(), table.end(), [&] (const auto& p)
                { return p.category == categories[i]; });
            // Guards against a misspelt name: with no match on either side, the comparison of the
            // counts below would pass for nothing.
            EXPECT_GT (inTable, 0) << labels[i];
            EXPECT_EQ (browser->countFor (i), inTable) << labels[i];
            categorised += inTable;
        }
    }
    // The names differ from each other, so a preset is counted at most once. A total equal to the
    // table size therefore means that none has a category missing from the sidebar.
    EXPECT_EQ (categorised, (int) table.size()) << "every factory preset is in one category";
    // Indices outside the sidebar give an empty name and must not read past the table.
    EXPECT_EQ (PresetBrowserOverlay::categoryName (11), "");
    EXPECT_EQ (PresetBrowserOverlay::categoryName (-1), "");

    EXPECT_EQ (browser->countFor (0), 3 + (int) table.size());
    EXPECT_EQ (browser->countFor (2), 3);
    EXPECT_EQ (browser->countFor (1), 0);

    // Ids of presets that are gone still count, and list nothing.
    processor->toggleFavourite ("user:Alpha");
    // The count goes by the stored ids, while the rows need a preset that exists: two ids, one
    // row.
    processor->toggleFavourite ("user:Deleted Long Ago");
    choose (1);
    EXPECT_EQ (browser->countFor (1), 2);
    EXPECT_EQ (rowNames(), juce::StringArray { "Alpha" });
}

TEST_F (PresetBrowserTest, FilteringBySearchText)
{
    const auto& table = processor->getFactoryPresets();
    const auto all = rowNames();
    ASSERT_EQ (all.size(), 3 + (int) table.size());
    EXPECT_EQ (all[0], "Alpha") << "user presets come first, by name";
    EXPECT_EQ (all[2], "Charlie");
    EXPECT_EQ (all[3], table[0].name);

    // Matches the category "User" and the tag text "Saved User Preset" of user rows, so the name
    // itself need not contain it.
    search ("user");
    const auto users = rowNames();
    EXPECT_EQ (users, juce::StringArray (userNames)) << "no factory preset mentions user";

    // The query is trimmed and compared without regard to case, so these all have to give the same
    // rows.
    for (const auto* same : { "USER", "  user  ", "\tUsEr\n" })
    {
        search (same);
        EXPECT_EQ (rowNames(), users) << same;
    }

    // "0" finds every user preset and every factory preset with a 0 in a text or its tempo.
    search ("0");
    int expected = 3;
    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto& p = table[i];
        // Joining the fields is fine for a single character, which can't match across a seam. A
        // longer query could: a tag ending in 1 followed by a tempo starting with 2 would look
        // like "12".
        const bool has = (p.name + p.category + p.tags + juce::String (factoryBpm (i))).contains ("0");
        expected += has ? 1 : 0;
    }
    EXPECT_EQ ((int) browser->rows.size(), expected);
    EXPECT_LT (expected, 3 + (int) table.size()) << "some presets have no 0 anywhere";

    // "12" lists the presets at 112 and 120..129 BPM, and no user preset.
    search ("12");
    std::set<int> listed;
    for (const auto& row : browser->rows)
    {
        EXPECT_FALSE (row.isUser);
        listed.insert (row.factoryIndex);
    }
    int tempoMatches = 0;
    for (size_t i = 0; i < table.size(); ++i)
    {
        const int bpm = factoryBpm (i);
        if (bpm == 112 || (bpm >= 120 && bpm <= 129))
        {
            ++tempoMatches;
            // Checks one direction only: a matching tempo has to be listed. Other rows may be
            // there too, because "12" can also occur in their texts.
            EXPECT_EQ (listed.count ((int) i), 1u) << table[i].name << " at " << bpm;
        }
    }
    EXPECT_GT (tempoMatches, 0);

    // Any text only filters.
    for (const auto& odd : { juce::String::repeatedString ("x", 5000), juce::String ("%s%n\\..//*?[]"), juce::String::fromUTF8 ("\xe2\x80\x8b\xf0\x9f\xa5\x81") })
    {
        // Percent signs, slashes and wildcards have no special meaning, and length is no problem.
        // The query is compared as plain text and finds nothing.
        search (odd);
        EXPECT_TRUE (browser->rows.empty());
    }
}

TEST_F (PresetBrowserTest, RowTexts)
{
    const auto& user = browser->rows[0];
    EXPECT_TRUE (user.isUser);
    // User presets have no place in the factory table, which -1 marks. The prefix of the key tells
    // the two kinds apart when both have the same name.
    EXPECT_EQ (user.factoryIndex, -1);
    EXPECT_EQ (user.category, "User");
    EXPECT_EQ (user.tags, "Saved User Preset");
    EXPECT_EQ (user.key, "user:Alpha");
    EXPECT_EQ (PresetBrowserOverlay::rowTempoText (user), "");

    const auto detail = PresetBrowserOverlay::rowDetailText (user);
    // The plain dot stands in for the middle dot, as both are one character. If the two UTF-8
    // bytes were read as two characters, the text would be one longer. "USER" and two spaces put
    // the dot at index 6.
    EXPECT_EQ (detail.length(), juce::String ("USER  .  Saved User Preset").length());
    EXPECT_EQ (detail[6], (juce::juce_wchar) 0x00b7) << "a middle dot, not its UTF-8 bytes";
    EXPECT_TRUE (detail.startsWith ("USER  ") && detail.endsWith ("  Saved User Preset"));

    const auto& factory = browser->rows[3];
    const auto& preset = processor->getFactoryPresets()[0];
    EXPECT_FALSE (factory.isUser);
    EXPECT_EQ (factory.key, "factory:" + preset.name);
    EXPECT_EQ (factory.bpm, factoryBpm (0));
    EXPECT_EQ (PresetBrowserOverlay::rowTempoText (factory), juce::String (factoryBpm (0)) + " BPM");
    EXPECT_EQ (PresetBrowserOverlay::rowDetailText (factory), preset.category.toUpperCase() + "  " + juce::String::fromUTF8 ("\xc2\xb7") + "  " + preset.tags);
}

// Everything of row 0 outside its name line, where the cross and the second line sit.
bool rowMatchesOutsideName (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> nameArea)
{
    // Compares the top 50 px, the height of one row, and accepts a colour distance of up to 2.
    // Image b must be at least as large as a in this area.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (! nameArea.contains (x, y) && BrasmoteTests::channelDistance (a.getPixelAt (x, y), b.getPixelAt (x, y)) > 2)
                return false;
    return true;
}

TEST_F (PresetBrowserTest, OddAndLongNamesStayOnTheirLine)
{
    auto& list = browser->rowList;
    const auto plain = BrasmoteTests::renderComponent (list);
    const auto alpha = processor->listUserPresets()[0].second;

    // A file made by hand, with characters the name rule would change in a name far too long for
    // the row (a name with a line break or a tab is not listed at all).
    const auto odd = "Aa:broken?name " + juce::String::repeatedString ("WIDE ", 40);
    ASSERT_TRUE (alpha.copyFileTo (alpha.getSiblingFile (odd + ".bmpreset")));
    browser->rebuildRows();
    ASSERT_EQ (browser->rows[0].name, odd);
    const auto crowded = BrasmoteTests::renderComponent (list);

    const juce::Rectangle<int> nameArea (38, 7, list.getWidth() - 139, 19);
    EXPECT_TRUE (rowMatchesOutsideName (plain, crowded, nameArea)) << "the name stays in its box, short of the cross";
    if (HasFailure())
        BrasmoteTests::savePng (crowded, "browser-odd-name");

    browser->loadRow (0, false);
    EXPECT_EQ (currentId(), "user:" + odd) << "listed by its real name, loaded by it";
    clickRow (0, (float) list.getWidth() - 20.0f);
    EXPECT_FALSE (alpha.getSiblingFile (odd + ".bmpreset").exists());
}

TEST_F (PresetBrowserTest, EmptyListTexts)
{
    choose (1);
    EXPECT_TRUE (browser->rows.empty());
    EXPECT_EQ (browser->emptyListText(), "No favorites yet. Click the heart on any preset to save it here.");

    // The favourites text above went by the category alone. The user presets have to be deleted
    // before category 2 is empty as well.
    for (const auto& name : userNames)
        processor->deleteUserPreset (name);
    choose (2);
    EXPECT_TRUE (browser->rows.empty());
    EXPECT_EQ (browser->emptyListText(), "No user presets yet. Click + SAVE PRESET above.");

    // Back to all presets, where the factory rows remain and only the search can empty the list.
    choose (0);
    search ("no preset is called this");
    EXPECT_TRUE (browser->rows.empty());
    EXPECT_EQ (browser->emptyListText(), "No presets match your search.");

    // The painted list shows it without throwing on an empty row list.
    const auto image = BrasmoteTests::renderComponent (*browser);
    EXPECT_TRUE (image.isValid());
}

TEST_F (PresetBrowserTest, SteppingAtBothEndsWithAndWithoutWrap)
{
    processor->loadUserPreset ("Alpha");
    ASSERT_EQ (browser->findCurrentRow(), 0);
    // Factory presets come last and in table order, so the final table entry is also the last row.
    const auto last = "factory:" + processor->getFactoryPresets().back().name;

    browser->stepPreset (-1, false);
    EXPECT_EQ (currentId(), "user:Alpha") << "the browser's own Up stops at the first row";

    browser->stepPreset (-1, true);
    EXPECT_EQ (currentId(), last) << "the editor's previous wraps to the last row";

    browser->stepPreset (1, false);
    EXPECT_EQ (currentId(), last);

    browser->stepPreset (1, true);
    EXPECT_EQ (currentId(), "user:Alpha");

    browser->stepPreset (1, false);
    EXPECT_EQ (currentId(), "user:Bravo");
    // Five steps, five reports: the two that stopped at an end without wrapping report as well.
    EXPECT_EQ (presetChanges, 5);
}

TEST_F (PresetBrowserTest, SteppingWhileASearchHidesTheCurrentPreset)
{
    const auto& table = processor->getFactoryPresets();
    const int category = browser->categoryOfCurrentPreset();
    ASSERT_GE (category, PresetBrowserOverlay::firstFactoryCategory);
    // Finds the next preset in the first one's category, the row the step below should reach. The
    // loop has no end check, so the table must hold a second preset of that category.
    size_t second = 1;
    while (table[second].category != table[0].category)
        ++second;

    search ("Alpha");
    // The current factory preset is not among the rows, so there is no row to step from. The step
    // first has to clear the search and choose the preset's own category, then moves on from
    // there.
    ASSERT_EQ (browser->findCurrentRow(), -1);
    browser->stepPreset (1, false);

    EXPECT_TRUE (browser->searchEditor.isEmpty());
    EXPECT_FALSE (browser->clearSearchButton.isVisible());
    EXPECT_EQ (browser->selectedCategory, category);
    EXPECT_EQ (processor->getFactoryPresetIndex(), (int) second);

    // The current preset outside the chosen category: back to "All Presets", from its row.
    processor->loadUserPreset ("Bravo");
    choose (4);
    // Category 4 can't list Bravo, so the step switches to its category, 2, and goes from Bravo to
    // Charlie.
    search ("");
    browser->stepPreset (1, false);
    EXPECT_EQ (browser->selectedCategory, 2);
    EXPECT_EQ (currentId(), "user:Charlie");

    // Steps on an empty list load nothing.
    for (const auto& name : userNames)
        processor->deleteUserPreset (name);
    processor->loadFactoryPreset (0, false);
    // Sets up an empty user category while a factory preset is current. The step leaves that
    // category for 3, where the current preset is listed, and reports once.
    browser->rows.clear();
    browser->selectedCategory = 2;
    const auto before = presetChanges;
    browser->stepPreset (1, true);
    EXPECT_EQ (browser->selectedCategory, 3);
    EXPECT_EQ (presetChanges, before + 1);
}

TEST_F (PresetBrowserTest, TheEditorStepsThroughAllPresetsWhenTheFilterHoldsOnlyTheCurrentOne)
{
    struct Case
    {
        const char* name;
        std::function<void()> filter;
    };
    const Case cases[] = {
        { "a search", [this]
            { search ("Alpha"); } },
        { "a favourite", [this]
            {
                browser->toggleFavourite ("user:Alpha");
                choose (PresetBrowserOverlay::favouritesCategory);
            } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor->loadUserPreset ("Alpha");
        c.filter();
        ASSERT_EQ (rowNames(), (juce::StringArray { "Alpha" }));

        browser->stepPreset (1, false);
        EXPECT_EQ (currentId(), "user:Alpha") << "the browser's own keys keep to its filter";
        EXPECT_EQ (rowNames().size(), 1);

        browser->stepPreset (1, true);
        EXPECT_EQ (currentId(), "user:Bravo");
        EXPECT_EQ (browser->selectedCategory, 0);
        EXPECT_TRUE (browser->searchEditor.isEmpty());
        browser->stepPreset (-1, true);
        EXPECT_EQ (currentId(), "user:Alpha");
    }

    // Two rows are a filter worth keeping: the steps wrap inside it.
    browser->toggleFavourite ("user:Charlie");
    choose (PresetBrowserOverlay::favouritesCategory);
    ASSERT_EQ (rowNames(), (juce::StringArray { "Alpha", "Charlie" }));
    browser->stepPreset (1, true);
    browser->stepPreset (1, true);
    EXPECT_EQ (currentId(), "user:Alpha");
    EXPECT_EQ (browser->selectedCategory, PresetBrowserOverlay::favouritesCategory);
}

TEST_F (PresetBrowserTest, HeartsWriteFavouritesAndShowInFavorites)
{
    const auto factoryKey = "factory:" + processor->getFactoryPresets()[0].name;
    // The factory preset is hearted before Alpha and also comes first in the file, because
    // "factory:" sorts before "user:". In the list it is the other way round, with user rows on
    // top.
    clickRow (3, 20.0f);
    clickRow (0, 20.0f);
    EXPECT_TRUE (processor->isFavourite (factoryKey));
    EXPECT_TRUE (processor->isFavourite ("user:Alpha"));
    EXPECT_EQ (presetChanges, 2);
    EXPECT_EQ (favouritesFile().loadFileAsString(), factoryKey + "\r\nuser:Alpha\r\n") << "sorted ids, CRLF";

    choose (1);
    EXPECT_EQ (rowNames(), (juce::StringArray { "Alpha", processor->getFactoryPresets()[0].name })) << "user rows first";
    EXPECT_EQ (browser->countFor (1), 2);

    // Un-hearting inside "Favorites" removes the row at once ...
    clickRow (0, 20.0f);
    EXPECT_EQ (rowNames(), juce::StringArray { processor->getFactoryPresets()[0].name });
    EXPECT_EQ (favouritesFile().loadFileAsString(), factoryKey + "\r\n");

    // ... elsewhere the row stays.
    choose (0);
    const auto listed = browser->rows.size();
    // At x 34 the press is still on the heart, as it was at 20. If it were past it, the row would
    // load and the favourite would remain.
    clickRow (3, 34.0f);
    EXPECT_FALSE (processor->isFavourite (factoryKey));
    EXPECT_EQ (browser->rows.size(), listed);
    EXPECT_EQ (favouritesFile().loadFileAsString(), "");

    EXPECT_FALSE (browser->toggleFavourite ({})) << "an empty key changes nothing";
    EXPECT_TRUE (processor->getFavourites().getKeys().empty());
}

TEST_F (PresetBrowserTest, SaveAs)
{
    const auto before = processor->getCurrentPresetName();
    browser->savePresetButton.onClick();
    EXPECT_EQ (browser->nameEditor.getText(), before + " Copy");
    // The whole suggestion is selected, so typing replaces it.
    EXPECT_EQ (browser->nameEditor.getHighlightedRegion(), juce::Range<int> (0, (before + " Copy").length()));

    // The row stays open with the text untouched, so the user can go on typing, and nothing is
    // saved or reported.
    for (const auto* blank : { "", "   ", "\t" })
    {
        browser->nameEditor.setText (blank, false);
        browser->commitSaveAs();
        EXPECT_TRUE (browser->saveAsOpen) << "a blank name does nothing";
        EXPECT_EQ (browser->nameEditor.getText(), blank);
    }
    EXPECT_EQ (processor->listUserPresets().size(), 3u);
    EXPECT_EQ (presetChanges, 0);

    // The surrounding spaces are cut off before saving. The browser then shows the user presets,
    // so that the new row is in view, and the new preset becomes the current one.
    browser->nameEditor.setText ("  Delta  ", false);
    browser->commitSaveAs();
    EXPECT_FALSE (browser->saveAsOpen);
    EXPECT_FALSE (browser->nameEditor.isVisible());
    EXPECT_FALSE (browser->saveButton.isVisible());
    EXPECT_EQ (browser->selectedCategory, 2);
    EXPECT_EQ (rowNames(), (juce::StringArray { "Alpha", "Bravo", "Charlie", "Delta" }));
    EXPECT_EQ (currentId(), "user:Delta");
    EXPECT_EQ (presetChanges, 1);
    EXPECT_EQ (browser->sidebarArea, Rect (191, 153, 224, 555)) << "layout back to the closed row";

    // A second click on the button closes the row again.
    browser->savePresetButton.onClick();
    browser->savePresetButton.onClick();
    EXPECT_FALSE (browser->saveAsOpen);
    EXPECT_FALSE (browser->nameEditor.isVisible());
}

TEST_F (PresetBrowserTest, SelectedTextShowsInBothFields)
{
    // How far the selection stands out from the field's own background, along its best row.
    auto selectionContrast = [this] (juce::TextEditor& field, const juce::String& picture)
    {
        const auto selected = BrasmoteTests::renderComponent (*browser);
        BrasmoteTests::savePng (selected, picture);
        field.setHighlightedRegion ({});
        const auto plain = BrasmoteTests::renderComponent (*browser);
        const auto area = field.getBounds();
        int best = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            int sum = 0, n = 0;
            for (int x = area.getX() + 10; x < area.getX() + 40; ++x, ++n)
                sum += BrasmoteTests::channelDistance (selected.getPixelAt (x, y), plain.getPixelAt (x, y));
            best = juce::jmax (best, sum / n);
        }
        return best;
    };

    browser->savePresetButton.onClick(); // the suggestion comes selected
    ASSERT_FALSE (browser->nameEditor.getHighlightedRegion().isEmpty());
    EXPECT_GE (selectionContrast (browser->nameEditor, "browser-name-selected"), 30);

    search ("kick");
    browser->searchEditor.selectAll();
    EXPECT_GE (selectionContrast (browser->searchEditor, "browser-search-selected"), 30);
}

TEST_F (PresetBrowserTest, DoubleClickOnADeleteCrossDeletesOnePresetAndLoadsNothing)
{
    browser->setVisible (true);
    const auto before = currentId();
    auto& list = browser->rowList;
    const juce::Point<float> cross ((float) list.getWidth() - 20.0f, 25.0f);

    // As JUCE delivers a double click: press, release, press (2 clicks), release, double click.
    list.mouseDown (mouseEventAt (list, cross, BrasmoteTests::leftButton(), 1));
    // The first press has deleted Alpha, and Bravo has moved up under the pointer. This press
    // carries a click count of 2 and must be ignored, or it would delete Bravo as well.
    list.mouseDown (mouseEventAt (list, cross, BrasmoteTests::leftButton(), 2));
    // Elsewhere a double click loads the row and closes the browser. On a cross it must do
    // neither.
    list.mouseDoubleClick (mouseEventAt (list, cross, BrasmoteTests::leftButton(), 2));

    juce::StringArray left;
    for (const auto& entry : processor->listUserPresets())
        left.add (entry.first);
    EXPECT_EQ (left, (juce::StringArray { "Bravo", "Charlie" }));
    EXPECT_EQ (rowNames()[0], "Bravo");
    EXPECT_EQ (currentId(), before);
    EXPECT_TRUE (browser->isVisible());
    EXPECT_EQ (closes, 0);
    EXPECT_EQ (presetChanges, 1);

    // A factory row has no cross: a click there loads it, a double click loads and closes.
    const juce::Point<float> factoryRight ((float) list.getWidth() - 20.0f, 2.0f * 50.0f + 25.0f);
    list.mouseDown (mouseEventAt (list, factoryRight));
    EXPECT_EQ (currentId(), browser->rows[2].key);
    list.mouseDoubleClick (mouseEventAt (list, factoryRight, BrasmoteTests::leftButton(), 2));
    EXPECT_FALSE (browser->isVisible());
    EXPECT_EQ (closes, 1);
}

TEST_F (PresetBrowserTest, ClicksThatAddressNoRowOrNoEntryDoNothing)
{
    const auto before = currentId();
    choose (2);
    auto& list = browser->rowList;

    // Three rows end at y 150, so 151 is just past the last one, and 400 and 480 are in the empty
    // part of the list. At -5 a plain division by 50 gives 0 in C++, so without a check for
    // negative values the point would hit row 0.
    for (const auto& p : { juce::Point<float> (100.0f, 3.0f * 50.0f + 1.0f), juce::Point<float> (100.0f, 480.0f), juce::Point<float> (100.0f, -5.0f), juce::Point<float> (10.0f, 400.0f) })
    {
        list.mouseDown (mouseEventAt (list, p));
        list.mouseDoubleClick (mouseEventAt (list, p, BrasmoteTests::leftButton(), 2));
        list.mouseMove (mouseEventAt (list, p, {}));
        EXPECT_EQ (list.hoveredRow, -1);
    }
    EXPECT_EQ (currentId(), before);
    EXPECT_EQ (processor->listUserPresets().size(), 3u);
    EXPECT_TRUE (processor->getFavourites().getKeys().empty());
    EXPECT_EQ (presetChanges, 0);

    // Before the sidebar was painted its entries have no hit areas.
    browser->mouseDown (mouseEventAt (*browser, { 250.0f, 200.0f }));
    EXPECT_EQ (browser->selectedCategory, 2);

    // After a paint, the same click chooses "All Presets"; a click on the card's empty part does nothing.
    BrasmoteTests::renderComponent (*browser);
    const auto entry = browser->categoryRowAreas[0].getCentre().toFloat();
    browser->mouseDown (mouseEventAt (*browser, entry));
    EXPECT_EQ (browser->selectedCategory, 0);
    browser->mouseDown (mouseEventAt (*browser, { 1000.0f, 150.0f }));
    EXPECT_EQ (browser->selectedCategory, 0);
    EXPECT_EQ (closes, 0);

    browser->setVisible (true);
    browser->mouseDown (mouseEventAt (*browser, { 20.0f, 20.0f }));
    EXPECT_FALSE (browser->isVisible()) << "a click outside the card closes";
    EXPECT_EQ (closes, 1);
}

TEST_F (PresetBrowserTest, CurrentPresetBoxShowsTheCurrentRow)
{
    BrasmoteTests::renderComponent (*browser);
    search ("Bravo");
    ASSERT_EQ (browser->findCurrentRow(), -1);

    browser->mouseDown (mouseEventAt (*browser, browser->currentPresetArea.getCentre().toFloat()));
    EXPECT_TRUE (browser->searchEditor.isEmpty());
    EXPECT_EQ (browser->selectedCategory, browser->categoryOfCurrentPreset());
    // The current preset is the first of the factory table, so it is also the first row of its
    // category. The press clears the search and changes the category but loads nothing new.
    EXPECT_EQ (browser->findCurrentRow(), 0);
}

TEST_F (PresetBrowserTest, Keys)
{
    using juce::KeyPress;
    browser->setVisible (true);

    // Up and Down in the field step without wrap; Return there closes.
    processor->loadUserPreset ("Alpha");
    // The field has to hand these keys to the browser rather than move its caret. With Alpha in
    // row 0, Up has nowhere to go and Down reaches Bravo.
    EXPECT_TRUE (browser->searchEditor.keyPressed (KeyPress (KeyPress::upKey)));
    EXPECT_EQ (currentId(), "user:Alpha");
    EXPECT_TRUE (browser->searchEditor.keyPressed (KeyPress (KeyPress::downKey)));
    EXPECT_EQ (currentId(), "user:Bravo");
    EXPECT_TRUE (browser->keyPressed (KeyPress (KeyPress::upKey)));
    EXPECT_EQ (currentId(), "user:Alpha");

    EXPECT_TRUE (browser->searchEditor.keyPressed (KeyPress (KeyPress::returnKey)));
    EXPECT_FALSE (browser->isVisible());
    EXPECT_EQ (closes, 1);

    browser->setVisible (true);
    EXPECT_TRUE (browser->keyPressed (KeyPress (KeyPress::escapeKey)));
    EXPECT_FALSE (browser->isVisible());
    browser->setVisible (true);
    EXPECT_TRUE (browser->keyPressed (KeyPress (KeyPress::returnKey)));
    EXPECT_FALSE (browser->isVisible());
    // Return in the field, Escape and Return on the browser have each closed it once.
    EXPECT_EQ (closes, 3);

    // Space toggles the transport while the field has no focus.
    const bool wasPlaying = processor->isPlaying();
    const int changes = presetChanges;
    EXPECT_TRUE (browser->keyPressed (KeyPress (KeyPress::spaceKey, {}, ' ')));
    EXPECT_NE (processor->isPlaying(), wasPlaying);
    // Starting or stopping the transport is reported through the same callback as a preset change.
    EXPECT_EQ (presetChanges, changes + 1);
    browser->keyPressed (KeyPress (KeyPress::spaceKey, {}, ' '));
    EXPECT_EQ (processor->isPlaying(), wasPlaying);

    // A letter starts a search with itself; with Ctrl it is left to others.
    EXPECT_FALSE (browser->keyPressed (KeyPress ('b', juce::ModifierKeys::ctrlModifier, 'b')));
    EXPECT_TRUE (browser->searchEditor.isEmpty());
    // The letter goes into the field as typed text, whose change message arrives later. The test
    // therefore waits for the clear button to appear before it looks at the rows.
    EXPECT_TRUE (browser->keyPressed (KeyPress ('b', {}, 'b')));
    EXPECT_EQ (browser->searchEditor.getText(), "b");
    ASSERT_TRUE (BrasmoteTests::pumpUntil ([&]
        { return browser->clearSearchButton.isVisible(); }));
    EXPECT_LT (browser->rows.size(), 3 + processor->getFactoryPresets().size()) << "the filter ran";
    EXPECT_FALSE (browser->keyPressed (KeyPress (KeyPress::F5Key)));

    // With the save-as row open, Return belongs to the name field and Escape in the search field
    // closes the row first.
    browser->setVisible (true);
    browser->savePresetButton.onClick();
    // Return and letters are reported as not handled while the row is open, so that they neither
    // close the browser nor start a search.
    EXPECT_FALSE (browser->keyPressed (KeyPress (KeyPress::returnKey)));
    EXPECT_FALSE (browser->keyPressed (KeyPress ('c', {}, 'c')));
    browser->textEditorEscapeKeyPressed (browser->searchEditor);
    EXPECT_FALSE (browser->saveAsOpen);
    EXPECT_TRUE (browser->isVisible());
    browser->textEditorEscapeKeyPressed (browser->searchEditor);
    EXPECT_FALSE (browser->isVisible());
}

TEST_F (PresetBrowserTest, ClearSearchButtonEmptiesTheField)
{
    // The change message is requested here, so the browser filters the rows by itself once the
    // message loop runs.
    browser->searchEditor.setText ("Bravo", true);
    ASSERT_TRUE (BrasmoteTests::pumpUntil ([&]
        { return browser->clearSearchButton.isVisible(); }));
    EXPECT_EQ (rowNames(), juce::StringArray { "Bravo" });

    // The rows are back as soon as the handler returns. The short pump lets a change message still
    // waiting run before the button is checked, so a late one can't bring it back unnoticed.
    browser->clearSearchButton.onClick();
    EXPECT_TRUE (browser->searchEditor.isEmpty());
    EXPECT_EQ ((int) browser->rows.size(), 3 + (int) processor->getFactoryPresets().size());
    BrasmoteTests::pumpFor (50);
    EXPECT_FALSE (browser->clearSearchButton.isVisible());
}

} // namespace
