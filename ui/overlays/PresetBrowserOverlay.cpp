/*
 * Shows a searchable preset list beside a category sidebar, and loads, saves, deletes and marks
 * presets through the processor. The search text and the chosen category filter the presets into
 * one row vector, which the list canvas, the keyboard stepping and the loading all index, so a
 * change to either filter has to be followed by a rebuild. A rebuild also returns the list to its
 * top, so scrolling to the current preset comes after it. Painting the sidebar stores the
 * rectangles that mouse presses are later tested against. Changes the user makes to presets,
 * favourites or playback are reported through onPresetChanged, while failures flash for a short
 * time in the search well.
 */
#include "PresetBrowserOverlay.h"

#include "processor/BrasmoteAudioProcessor.h"
#include "ui/theme/DrawingHelpers.h"
#include "ui/theme/Glyphs.h"
#include "ui/theme/InlineTextEditorStyle.h"
#include "ui/theme/OneLineText.h"
#include "ui/theme/Palette.h"
#include "ui/theme/ThemeFont.h"

#include <cmath>

namespace Brasmote
{

namespace
{
    // Colours are written alpha first: 0xc2 is 194 of 255, so about a quarter of the editor still
    // shows through the dimmed layer.
    const juce::Colour dimLayer { 0xc2050609 };
    const juce::Colour sidebarShade { 0x28000000 };
    const juce::Colour rowHover { 0xff262730 };
    const juce::Colour rowSeparator { 0x0bffffff };
    const juce::Colour scrollThumb { 0xff424552 };
    constexpr float promptAlpha = 0.75f;

    const juce::String userCategoryText { "User" };
    const juce::String userTagsText { "Saved User Preset" };

    // Case-insensitive substring test that lowers just the text: the query must already be in
    // lower case, as rebuildRows prepares it. An empty query matches everything, so an empty
    // search field filters nothing out.
    bool matches (const juce::String& text, const juce::String& query)
    {
        return query.isEmpty() || text.toLowerCase().contains (query);
    }

    // Background and outlines are made transparent because the overlay paints the wells behind the
    // fields itself, with the focus or failure colour; an opaque field would cover them.
    void configureTextField (juce::TextEditor& field, float fontHeight, const juce::String& prompt, int leftIndent)
    {
        field.setFont (Theme::themeFont (fontHeight));
        field.setTextToShowWhenEmpty (prompt, Theme::textMuted.withAlpha (promptAlpha));
        field.setIndents (leftIndent, 0);
        field.setJustification (juce::Justification::centredLeft);
        field.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
        field.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
        field.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
        field.setColour (juce::TextEditor::textColourId, Theme::textPrimary);
        field.setColour (juce::CaretComponent::caretColourId, Theme::accentBlue);
        Theme::styleTextSelection (field);
    }
} // namespace

//==============================================================================
bool PresetBrowserOverlay::SearchTextEditor::keyPressed (const juce::KeyPress& key)
{
    // Comparing a KeyPress with a key code matches just the unmodified key, so Shift+Up and the
    // like still reach the text editor. Plain arrows are consumed even without a listener, which
    // keeps them from moving the caret.
    if (key == juce::KeyPress::upKey || key == juce::KeyPress::downKey)
    {
        if (onNavigate)
            onNavigate (key == juce::KeyPress::upKey ? -1 : 1);
        return true;
    }

    if (key == juce::KeyPress::returnKey)
    {
        if (onEnter)
            onEnter();
        return true;
    }

    return juce::TextEditor::keyPressed (key);
}

//==============================================================================
PresetBrowserOverlay::PresetBrowserOverlay (BrasmoteAudioProcessor& processorToUse) : processor (&processorToUse)
{
    // The arrow keys step without wrapping while the search field keeps the focus, so the user can
    // go on typing between presets.
    searchEditor.onNavigate = [this] (int delta)
    { stepPreset (delta, false); };
    searchEditor.onEnter = [this]
    {
        // With the save row open, Enter in the search field does nothing, so a half-typed preset
        // name is not lost by closing the browser.
        if (! saveAsOpen)
            closeBrowser();
    };
    searchEditor.addListener (this);
    configureTextField (searchEditor, 13.5f, "Search presets, tags, BPM...", 6);
    addAndMakeVisible (searchEditor);

    clearSearchButton.onClick = [this]
    {
        // clear() does not report a text change to the listener, so the button and the rows are
        // brought up to date by hand here.
        searchEditor.clear();
        clearSearchButton.setVisible (false);
        rebuildRows();
        repaint();
    };
    addChildComponent (clearSearchButton);

    savePresetButton.onClick = [this]
    { toggleSaveAsRow(); };
    addAndMakeVisible (savePresetButton);

    configureTextField (nameEditor, 13.0f, "Enter preset name...", 8);
    nameEditor.onReturnKey = [this]
    { commitSaveAs(); };
    // Escape in the name field closes the row, as it does from the search field.
    nameEditor.onEscapeKey = [this]
    {
        closeSaveAsRow();
        grabKeyboardFocus();
    };
    nameEditor.onFocusLost = [this]
    { repaint(); };
    addChildComponent (nameEditor);

    saveButton.setToggleState (true, juce::dontSendNotification);
    saveButton.onClick = [this]
    { commitSaveAs(); };
    addChildComponent (saveButton);

    closeButton.iconColour = Theme::accentBlueDeep;
    closeButton.onClick = [this]
    { closeBrowser(); };
    addAndMakeVisible (closeButton);

    // Without this a click on a button would take the keyboard focus from the search or name
    // field. The casts give the braced list a single element type, which the loop needs.
    for (juce::Button* b : { (juce::Button*) &clearSearchButton, (juce::Button*) &savePresetButton, (juce::Button*) &saveButton, (juce::Button*) &closeButton })
        b->setWantsKeyboardFocus (false);

    viewport.setScrollBarsShown (true, false);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, scrollThumb);
    // False means the viewport does not own the list: rowList is a member of the overlay and would
    // otherwise be deleted twice.
    viewport.setViewedComponent (&rowList, false);
    addAndMakeVisible (viewport);

    rebuildRows();
}

PresetBrowserOverlay::~PresetBrowserOverlay()
{
    searchEditor.removeListener (this);
}

//==============================================================================
juce::String PresetBrowserOverlay::categoryName (int index)
{
    // Fails the build when the factory category table and the index range drift apart. Indices
    // below firstFactoryCategory are the library entries; they yield an empty name, which
    // rebuildRows reads as "no category filter" and countFor as "no factory presets to count by
    // name".
    static_assert (factoryPresetCategories.size() == categoryCount - firstFactoryCategory);
    if (index < firstFactoryCategory || index >= categoryCount)
        return {};
    return factoryPresetCategories[(size_t) (index - firstFactoryCategory)];
}

juce::String PresetBrowserOverlay::categoryLabel (int index)
{
    // Indexed by the same category number as categoryName, but shown to the user instead of
    // compared. The static_assert there does not cover this array, so a new category needs its
    // label added here at the matching position.
    static const char* const labels[] = { "All Presets", "Favorites", "User Presets", "Signal / Minimal", "Foley / Organic", "Dub & Sub", "IDM & Glitch", "Polyrhythm", "Ambient & Film", "Techno & Club", "Warp / Experimental" };
    return juce::isPositiveAndBelow (index, categoryCount) ? juce::String (labels[index]) : juce::String();
}

//==============================================================================
void PresetBrowserOverlay::rebuildRows()
{
    // Empties the vector first, so every row index and every reference into rows held from before
    // is invalid from here on.
    rows.clear();
    const auto query = searchEditor.getText().trim().toLowerCase();
    const auto& favourites = processor->getFavourites();

    // User presets come first and are gathered for the categories up to userCategory; factory
    // presets follow for every category but that one. All Presets and Favorites therefore run
    // through both blocks.
    if (selectedCategory <= userCategory)
    {
        for (const auto& entry : processor->listUserPresets())
        {
            const auto& name = entry.first;
            const auto key = Favourites::userKey (name);
            if (selectedCategory == favouritesCategory && ! favourites.contains (key))
                continue;
            // User rows carry no tempo and are listed with 0, so the query "0" finds them, as do
            // "user" and "preset".
            if (matches (name, query) || matches (userCategoryText, query) || matches ("User Preset", query) || matches ("0", query))
                rows.push_back ({ true, -1, name, userCategoryText, userTagsText, key, 0 });
        }
    }

    if (selectedCategory != userCategory)
    {
        const auto& table = processor->getFactoryPresets();
        const auto wanted = categoryName (selectedCategory);
        for (size_t i = 0; i < table.size(); ++i)
        {
            const auto& preset = table[i];
            const auto key = Favourites::factoryKey (preset.name);
            if (selectedCategory == favouritesCategory && ! favourites.contains (key))
                continue;
            if (wanted.isNotEmpty() && preset.category != wanted)
                continue;

            // The tempo is searched as the rounded number that the row displays: 127.6 is found as
            // "128". It is a substring match too, so "12" finds 120, 112 and 128 alike.
            const int bpm = (int) std::lround (preset.state.globals.bpm);
            // The index into the factory table is stored with the row, since filtering makes the
            // row's own position differ from it; loadRow passes this index on.
            if (matches (preset.name, query) || matches (preset.category, query) || matches (preset.tags, query) || matches (juce::String (bpm), query))
                rows.push_back ({ false, (int) i, preset.name, preset.category, preset.tags, key, bpm });
        }
    }

    // The hovered row is kept across a rebuild as long as that position still exists, so deleting
    // a row leaves the highlight under the resting mouse.
    if (! juce::isPositiveAndBelow (rowList.hoveredRow, (int) rows.size()))
        rowList.hoveredRow = -1;

    sizeRowList();
    rowList.repaint();
    repaint();
}

void PresetBrowserOverlay::sizeRowList()
{
    // The scroll bar shows only once the new height is set, so the width is read after it:
    // otherwise rows of a longer list would run under the bar.
    const int height = juce::jmax (viewport.getHeight(), (int) rows.size() * rowHeight + 8);
    rowList.setSize (rowList.getWidth(), height);
    // Placing the list at (0, 0) also scrolls the viewport back to the top, so callers that want
    // the current preset in view scroll after this. The minimum of 320 leaves the row text 181
    // pixels (320 - 139) even in a very narrow window.
    rowList.setBounds (0, 0, juce::jmax (320, viewport.getMaximumVisibleWidth()), height);
}

// Compares keys, not positions, so the answer holds for whatever filter the rows were last built
// with. A result of -1 means that the current preset is filtered out or not in the list at all.
int PresetBrowserOverlay::findCurrentRow() const
{
    const auto current = processor->getCurrentPresetId();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].key == current)
            return (int) i;
    return -1;
}

// Gives the sidebar category to mark or to switch to: user presets first, then the factory
// category whose name equals the preset's. An invalid factory index or an unknown category name
// falls back to 0, All Presets, where the preset is sure not to be hidden by a category.
int PresetBrowserOverlay::categoryOfCurrentPreset() const
{
    if (processor->isUserPresetActive())
        return userCategory;

    const auto& table = processor->getFactoryPresets();
    const int index = processor->getFactoryPresetIndex();
    if (juce::isPositiveAndBelow (index, (int) table.size()))
        for (int c = firstFactoryCategory; c < categoryCount; ++c)
            if (categoryName (c) == table[(size_t) index].category)
                return c;

    return 0;
}

void PresetBrowserOverlay::scrollToCurrentRow()
{
    const int row = findCurrentRow();
    if (row < 0)
    {
        viewport.setViewPosition (0, 0);
        return;
    }

    // Puts the row in the middle of the viewport by leaving half of the spare height above it. For
    // the first rows the result would be negative and is held at 0; a viewport lower than one row
    // puts the row at its top edge.
    viewport.setViewPosition (0, juce::jmax (0, row * rowHeight - juce::jmax (0, viewport.getHeight() - rowHeight) / 2));
}

void PresetBrowserOverlay::loadRow (int index, bool close)
{
    if (! juce::isPositiveAndBelow (index, (int) rows.size()))
        return;

    // A copy: the load's callbacks may rebuild the rows.
    const auto row = rows[(size_t) index];
    if (row.isUser)
        processor->loadUserPreset (row.name);
    else
        processor->loadFactoryPreset (row.factoryIndex, true);

    // Reported after the load, so a listener already reads the new preset from the processor, and
    // before closing, while the browser is still open.
    if (onPresetChanged)
        onPresetChanged();
    rowList.repaint();
    repaint();

    if (close)
        closeBrowser();
}

// Loads the neighbour of the current preset within the filtered rows. When the filter hides the
// current preset, the filter is widened in two stages, first to the preset's own category and then
// to all presets, so that stepping starts from where the user is. The filter stays widened
// afterwards.
void PresetBrowserOverlay::stepPreset (int delta, bool wrap)
{
    if (rows.empty())
        rebuildRows();

    int current = findCurrentRow();
    if (current < 0)
    {
        clearSearchQuietly();
        selectedCategory = categoryOfCurrentPreset();
        rebuildRows();
        current = findCurrentRow();
        if (current < 0)
        {
            selectedCategory = 0;
            rebuildRows();
            current = findCurrentRow();
        }
    }

    // A filter of the current preset alone would make the editor's stepping load it again and
    // again, which looks dead: the editor then steps through all presets.
    if (wrap && rows.size() == 1 && current == 0)
    {
        clearSearchQuietly();
        selectedCategory = 0;
        rebuildRows();
        current = findCurrentRow();
    }

    // Leaving here on an empty list also protects the modulo below from dividing by zero.
    const int n = (int) rows.size();
    if (n < 1)
        return;

    int target;
    // In C++ delta % n keeps the sign of delta, so n is added before the outer modulo: with 5
    // rows, stepping -1 from row 0 gives (0 + 5 - 1) % 5 = 4. Without wrap the same step is held
    // at row 0, which loads that row again. If the current preset is still not found, stepping
    // starts at the first row going forwards and at the last going backwards.
    if (current >= 0)
        target = wrap ? (current + n + delta % n) % n : juce::jlimit (0, n - 1, current + delta);
    else
        target = delta >= 0 ? 0 : n - 1;

    loadRow (target, false);
    if (isVisible())
        scrollToCurrentRow();
}

void PresetBrowserOverlay::commitSaveAs()
{
    // Surrounding blanks are not part of the name, and a name of blanks alone leaves the row open
    // without a message.
    const auto name = nameEditor.getText().trim();
    if (name.isEmpty())
        return;
    if (! processor->saveUserPreset (name))
    {
        showFailure ("Not saved: " + name); // the row stays open with the typed name
        return;
    }

    saveAsOpen = false;
    nameEditor.setVisible (false);
    saveButton.setVisible (false);
    // Switches to the user category, the one that lists the preset just saved, before the rows are
    // rebuilt.
    selectedCategory = userCategory;
    rebuildRows();
    if (onPresetChanged)
        onPresetChanged();
    // The layout depends on saveAsOpen, so the space of the closed row is handed back to the
    // sidebar and the list.
    resized();
    repaint();
}

void PresetBrowserOverlay::closeBrowser()
{
    close();
}

// Keeps the user's last search and category as long as they still list the current preset, and
// otherwise resets them so that it appears. Scrolling comes after open(), because centring needs
// the height the viewport has once it is laid out.
void PresetBrowserOverlay::openAtCurrentPreset()
{
    closeSaveAsRow();
    rebuildRows();
    if (findCurrentRow() < 0)
    {
        clearSearchQuietly();
        selectedCategory = categoryOfCurrentPreset();
        rebuildRows();
    }

    open();
    scrollToCurrentRow();
}

bool PresetBrowserOverlay::toggleFavourite (const juce::String& key)
{
    // The state the toggle should lead to is worked out beforehand; if the processor returns the
    // other one, the change was not stored and the user is told. An empty key cannot be a
    // favourite, so it raises no message.
    const bool wanted = ! processor->isFavourite (key);
    const bool now = processor->toggleFavourite (key);
    if (key.isNotEmpty() && now != wanted)
        showFailure (favouriteNotStoredText);
    return now;
}

void PresetBrowserOverlay::showFailure (const juce::String& message)
{
    failureText = message;
    // Painting compares the clock with this deadline, so a newer message simply replaces the text
    // and extends the time. An older timer then causes just an extra repaint.
    failureUntil = juce::Time::getMillisecondCounter() + failureFlashMs;
    repaint();
    // Fires 20 ms past the deadline, so that the repaint finds the message expired instead of
    // drawing it once more. The SafePointer covers an overlay that is destroyed before the timer
    // fires.
    juce::Timer::callAfterDelay ((int) failureFlashMs + 20, [safe = juce::Component::SafePointer<PresetBrowserOverlay> (this)]
        {
            if (safe != nullptr)
                safe->repaint(); });
}

//==============================================================================
bool PresetBrowserOverlay::searchHasFocus() const
{
    return searchEditor.hasKeyboardFocus (true);
}

void PresetBrowserOverlay::clearSearchQuietly()
{
    if (searchEditor.isEmpty())
        return;
    // False suppresses the listener call, so textEditorTextChanged does not run: the button is
    // hidden by hand, and the caller must rebuild the rows, usually after it has also set a new
    // category.
    searchEditor.setText ({}, false);
    clearSearchButton.setVisible (false);
}

void PresetBrowserOverlay::closeSaveAsRow()
{
    saveAsOpen = false;
    nameEditor.setVisible (false);
    saveButton.setVisible (false);
    resized();
    repaint();
}

void PresetBrowserOverlay::toggleSaveAsRow()
{
    saveAsOpen = ! saveAsOpen;
    nameEditor.setVisible (saveAsOpen);
    saveButton.setVisible (saveAsOpen);

    // The fields are made visible before this point because a hidden component cannot take the
    // keyboard focus. The suggested name is selected whole, so typing replaces it and Enter
    // accepts it.
    if (saveAsOpen)
    {
        nameEditor.setText (processor->getCurrentPresetName() + " Copy", false);
        nameEditor.selectAll();
        nameEditor.grabKeyboardFocus();
    }

    resized();
    repaint();
}

void PresetBrowserOverlay::showCurrentPresetFrom (bool chooseItsCategory)
{
    // The category must be set before the rebuild that filters by it, and the rebuild must precede
    // the scroll that searches its rows.
    if (chooseItsCategory)
        selectedCategory = categoryOfCurrentPreset();
    rebuildRows();
    scrollToCurrentRow();
    grabKeyboardFocus();
    repaint();
}

// The figure beside a sidebar entry, which ignores the search text. Favorites counts the stored
// keys, not the rows found for them. For the user category the name below is empty, so just the
// user presets are counted.
int PresetBrowserOverlay::countFor (int category) const
{
    if (category == favouritesCategory)
        return (int) processor->getFavourites().getKeys().size();

    int count = 0;
    if (category == 0 || category == userCategory)
        count += (int) processor->listUserPresets().size();

    if (category == 0)
        return count + (int) processor->getFactoryPresets().size();

    const auto wanted = categoryName (category);
    if (wanted.isNotEmpty())
        for (const auto& preset : processor->getFactoryPresets())
            if (preset.category == wanted)
                ++count;

    return count;
}

//==============================================================================
void PresetBrowserOverlay::resized()
{
    const int W = getWidth(), H = getHeight();
    // Leaves a margin of at least 28 pixels on each side, up to a card of 860 by 620. A window of
    // 1000 by 700 gives the full card at (70, 40). The jmin and jmax limits throughout this method
    // keep sizes from going negative in a tiny window.
    const int cardW = juce::jmax (0, juce::jmin (W - 56, 860));
    const int cardH = juce::jmax (0, juce::jmin (H - 56, 620));
    cardArea = { (W - cardW) / 2, (H - cardH) / 2, cardW, cardH };

    auto content = cardArea;
    content = { content.getX() + 16, content.getY() + 12, juce::jmax (0, content.getWidth() - 32), juce::jmax (0, content.getHeight() - 24) };
    auto header = content.removeFromTop (juce::jmin (36, content.getHeight()));

    closeButton.setBounds (header.removeFromRight (juce::jmin (32, header.getWidth())).reduced (0, 2));
    header.removeFromRight (juce::jmin (8, header.getWidth()));
    savePresetButton.setBounds (header.removeFromRight (juce::jmin (124, header.getWidth())).reduced (0, 1));
    header.removeFromRight (juce::jmin (12, header.getWidth()));
    // Whatever the buttons and gaps leave is the search well: 828 - 32 - 8 - 124 - 12 = 652 pixels
    // for the full card. The editor covers less than the well, leaving 32 pixels for the magnifier
    // on the left and room for the clear button on the right.
    searchArea = header;

    searchEditor.setBounds (content.getX() + 32, header.getY(), juce::jmax (0, searchArea.getWidth() - 60), header.getHeight());
    clearSearchButton.setBounds (searchArea.getRight() - 26, searchArea.getY() + 8, 20, 20);

    if (saveAsOpen)
    {
        // The gap of 10 and the row of 32 make up the 42 pixels that this method and paint() use
        // as the offset for an open save row; the three places must change together.
        content.removeFromTop (juce::jmin (10, content.getHeight()));
        auto row = content.removeFromTop (juce::jmin (32, content.getHeight()));
        saveButton.setBounds (row.removeFromRight (juce::jmin (84, content.getWidth())));
        row.removeFromRight (juce::jmin (10, row.getWidth()));
        nameArea = row;
        nameEditor.setBounds (nameArea.getX() + 6, nameArea.getY() + 2, juce::jmax (0, nameArea.getWidth() - 12), juce::jmax (0, row.getHeight() - 4));
    }

    // Here d is what the closed row gives back. Closed, the sidebar starts 105 - 42 = 63 pixels
    // below the card's top, open at 105, each time one pixel under the divider that paint() draws
    // at 62 or 104. Adding d to the height keeps the bottom edge 2 pixels above the card's.
    const int d = saveAsOpen ? 0 : 42;
    sidebarArea = { cardArea.getX() + 1, cardArea.getY() + 105 - d, juce::jmin (cardArea.getWidth() - 2, 224), cardArea.getHeight() - 107 + d };
    const bool roomForList = cardArea.getWidth() - 2 >= 224;
    // The list starts 10 pixels right of the sidebar, which spans 1 to 225 within the card. A card
    // too narrow for the full sidebar gets a list of zero width, placed outside the card.
    viewport.setBounds (roomForList ? cardArea.getX() + 235 : cardArea.getRight() + 9,
        cardArea.getY() + 113 - d,
        roomForList ? juce::jmax (0, cardArea.getWidth() - 246) : 0,
        juce::jmax (0, cardArea.getHeight() - 123 + d));

    // Runs last because it reads the viewport's new height and visible width.
    sizeRowList();
}

//==============================================================================
void PresetBrowserOverlay::paint (juce::Graphics& g)
{
    g.fillAll (dimLayer);
    Theme::drawPanelCard (g, cardArea.toFloat(), 15.0f, true, false, Theme::accentBlueDeep);

    paintSearchWell (g);

    if (saveAsOpen)
        Theme::drawInsetPanel (g, nameArea.toFloat(), 9.0f, nameEditor.hasKeyboardFocus (true), Theme::accentBlue);

    const float dividerY = (float) (cardArea.getY() + 62 + (saveAsOpen ? 42 : 0));
    g.setColour (Theme::outline.withAlpha (0.9f));
    g.drawLine ((float) cardArea.getX() + 1.0f, dividerY, (float) cardArea.getRight() - 1.0f, dividerY);

    // The counts list the user preset folder: skip them when only the rows are repainted.
    if (g.clipRegionIntersects (sidebarArea))
        paintSidebar (g);

    if (rows.empty())
    {
        g.setFont (Theme::themeFont (13.5f));
        g.setColour (Theme::textMuted);
        g.drawText (emptyListText(), viewport.getBounds(), juce::Justification::centred, true);
    }
}

void PresetBrowserOverlay::paintSearchWell (juce::Graphics& g)
{
    const bool focused = searchHasFocus();
    const bool failing = juce::Time::getMillisecondCounter() < failureUntil;
    // A failure lights up the well even without focus, and its red wins over the focus colour.
    Theme::drawInsetPanel (g, searchArea.toFloat(), 10.0f, focused || failing, failing ? Theme::statusRed : Theme::accentBlue);
    if (failing)
    {
        g.setFont (Theme::themeFont (11.0f, true));
        g.setColour (Theme::statusRed.brighter (0.25f));
        // The message takes the right half of the well, leaving the typed text readable on the
        // left. It stops 40 pixels short when the clear button shows, since that button begins 26
        // pixels from the right edge.
        g.drawText (failureText, searchArea.withTrimmedRight (clearSearchButton.isVisible() ? 40 : 14).withTrimmedLeft (searchArea.getWidth() / 2), juce::Justification::centredRight, true);
    }

    const float cx = (float) searchArea.getX() + 19.5f;
    const float cy = (float) searchArea.getY() + (float) searchArea.getHeight() * 0.5f;
    g.setColour (focused ? Theme::textPrimary : Theme::textMuted);
    g.drawEllipse (cx - 5.7f, cy - 5.7f, 9.0f, 9.0f, 1.35f);
    g.drawLine (cx + 1.925f, cy + 1.925f, cx + 6.525f, cy + 6.525f, 1.45f);
}

juce::String PresetBrowserOverlay::emptyListText() const
{
    if (selectedCategory == favouritesCategory)
        return "No favorites yet. Click the heart on any preset to save it here.";
    if (selectedCategory == userCategory)
        return "No user presets yet. Click + SAVE PRESET above.";
    return "No presets match your search.";
}

juce::String PresetBrowserOverlay::rowDetailText (const PresetRow& row)
{
    // The juce::String constructor for plain char pointers expects ASCII, so the bytes above 127
    // have to go through fromUTF8.
    static const auto dot = juce::String::fromUTF8 ("\xc2\xb7");
    return row.category.toUpperCase() + "  " + dot + "  " + row.tags;
}

juce::String PresetBrowserOverlay::rowTempoText (const PresetRow& row)
{
    return ! row.isUser && row.bpm > 0 ? juce::String (row.bpm) + " BPM" : juce::String();
}

void PresetBrowserOverlay::paintSidebar (juce::Graphics& g)
{
    g.setColour (sidebarShade);
    g.fillRect (sidebarArea);
    g.setColour (Theme::outline.withAlpha (0.9f));
    g.drawVerticalLine (sidebarArea.getRight(), (float) sidebarArea.getY(), (float) sidebarArea.getBottom());

    const int x = sidebarArea.getX() + 12;
    const int width = sidebarArea.getWidth() - 24;
    int y = sidebarArea.getY() + 14;
    // Looked up once per paint and passed to each entry, rather than searching the factory table
    // again for all of them.
    const int currentCategory = categoryOfCurrentPreset();

    paintSidebarHeader (g, "LIBRARY", x, y, width);
    y += 22;
    for (int i = 0; i < firstFactoryCategory; ++i, y += 33)
        paintSidebarEntry (g, i, x, y, width, currentCategory);

    y += 10;
    paintSidebarHeader (g, "CATEGORIES", x, y, width);
    y += 22;
    for (int i = firstFactoryCategory; i < categoryCount; ++i, y += 33)
        paintSidebarEntry (g, i, x, y, width, currentCategory);

    // Drawn last, so in a low window the box covers the category entries beneath it; mouseDown
    // tests it before them for the same reason.
    paintCurrentPresetBox (g);
}

void PresetBrowserOverlay::paintSidebarHeader (juce::Graphics& g, const juce::String& text, int x, int y, int width)
{
    g.setFont (Theme::themeFont (10.0f, true).withExtraKerningFactor (0.1f));
    g.setColour (Theme::textMuted.withAlpha (0.85f));
    g.drawText (text, x + 8, y, width - 16, 16, juce::Justification::centredLeft, false);
}

void PresetBrowserOverlay::paintSidebarEntry (juce::Graphics& g, int index, int x, int y, int width, int currentCategory)
{
    // Painting records the area that mouseDown tests, so a press always matches the entry as last
    // drawn. Entries are 30 high in steps of 33, so a press in the 3 pixels between two of them
    // selects nothing.
    categoryRowAreas[(size_t) index] = { x, y, width, 30 };
    const bool selected = index == selectedCategory;

    if (selected)
    {
        const auto box = juce::Rectangle<float> ((float) x, (float) y, (float) width, 30.0f);
        g.setColour (Theme::accentBlueDeep.withAlpha (0.32f));
        g.fillRoundedRectangle (box, 7.0f);
        g.setColour (Theme::accentBlue.withAlpha (0.6f));
        g.drawRoundedRectangle (box.getX() + 0.5f, box.getY() + 0.5f, box.getWidth() - 1.0f, 29.0f, 7.0f, 0.9f);
    }

    int labelX = x + 11;
    if (index == favouritesCategory)
    {
        Theme::drawHeartGlyph (g, { (float) x + 9.0f, (float) y + 8.0f, 13.5f, 13.5f }, Theme::heart, true);
        labelX = x + 30;
    }
    else if (index == currentCategory)
    {
        g.setColour (Theme::accentBlue);
        g.fillEllipse ((float) x + 6.0f, (float) y + 12.5f, 5.0f, 5.0f);
        labelX = x + 16;
    }

    g.setFont (Theme::themeFont (12.4f, selected));
    g.setColour (selected ? juce::Colours::white : Theme::textSecondary.brighter (0.08f));
    // The last 36 pixels belong to the count. With a sidebar of 224 the entry is 200 wide, leaving
    // the label 200 - 11 - 36 = 153 pixels, or 148 after the dot and 134 after the heart.
    g.drawText (categoryLabel (index), labelX, y, x + width - labelX - 36, 30, juce::Justification::centredLeft, false);

    g.setFont (Theme::themeFont (11.0f, true));
    g.setColour (selected ? Theme::accentBlue : Theme::textMuted);
    g.drawText (juce::String (countFor (index)), x + width - 36, y, 28, 30, juce::Justification::centredRight, false);
}

void PresetBrowserOverlay::paintCurrentPresetBox (juce::Graphics& g)
{
    // Measured from the sidebar's bottom, not from the entries above, and stored for mouseDown
    // like their areas.
    currentPresetArea = { sidebarArea.getX() + 12, sidebarArea.getBottom() - 50, sidebarArea.getWidth() - 24, 38 };
    const auto& box = currentPresetArea;
    Theme::drawInsetPanel (g, box.toFloat(), 8.0f, true, Theme::accentBlue);

    g.setFont (Theme::themeFont (8.5f, true).withExtraKerningFactor (0.08f));
    g.setColour (Theme::accentBlue);
    g.drawText ("CURRENT PRESET", box.getX() + 10, box.getY() + 5, box.getWidth() - 20, 11, juce::Justification::centredLeft, false);

    g.setFont (Theme::themeFont (11.5f, true));
    g.setColour (Theme::textPrimary);
    Theme::drawOneLine (g, processor->getCurrentPresetName(), { box.getX() + 10, box.getY() + 17, box.getWidth() - 20, 16 }, juce::Justification::centredLeft);
}

//==============================================================================
void PresetBrowserOverlay::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();

    if (! cardArea.contains (p))
    {
        closeBrowser();
        return;
    }

    // Reached for the parts of the well that the editor does not cover, such as the magnifier, so
    // that a press there starts a search too.
    if (searchArea.contains (p))
    {
        searchEditor.grabKeyboardFocus();
        repaint();
        return;
    }

    if (currentPresetArea.contains (p))
    {
        // The rows are not rebuilt yet, so the check below still asks the list as the old search
        // filtered it. If the preset was listed, the category stays; if it was hidden for any
        // reason, its own category is chosen. Either way the rebuild then works with an empty
        // search.
        clearSearchQuietly();
        const bool listed = findCurrentRow() >= 0;
        showCurrentPresetFrom (! listed);
        return;
    }

    for (int i = 0; i < categoryCount; ++i)
    {
        if (categoryRowAreas[(size_t) i].contains (p))
        {
            // The search text stays in force, so choosing a category narrows the same search. If
            // the current preset is not among the new rows, the list starts at its top.
            selectedCategory = i;
            showCurrentPresetFrom (false);
            return;
        }
    }
}

// The order of the checks matters: Escape and the arrows work in every state, Enter closes just
// while no name is being entered, and Space and the letters act as shortcuts only when the search
// field does not need them as text.
bool PresetBrowserOverlay::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        closeBrowser();
        return true;
    }

    if (key == juce::KeyPress::upKey || key == juce::KeyPress::downKey)
    {
        stepPreset (key == juce::KeyPress::upKey ? -1 : 1, false);
        return true;
    }

    if (saveAsOpen)
        return false;

    if (key == juce::KeyPress::returnKey)
    {
        closeBrowser();
        return true;
    }

    if (searchHasFocus())
        return false;

    if (key == juce::KeyPress::spaceKey)
    {
        processor->setPlaying (! processor->isPlaying());
        // Starting or stopping playback changes no preset, but the same callback tells the owner
        // to refresh.
        if (onPresetChanged)
            onPresetChanged();
        return true;
    }

    const auto c = key.getTextCharacter();
    // Codes 33 to 126 are the printable ASCII characters without the space, which is taken by play
    // and stop above. Ctrl and Command combinations are left for other shortcuts.
    if (c >= 33 && c <= 126 && ! key.getModifiers().isCtrlDown() && ! key.getModifiers().isCommandDown())
    {
        searchEditor.grabKeyboardFocus();
        // Typing anywhere in the browser starts a search: the character that moved the focus is
        // inserted by hand, because the field did not receive that key press itself.
        searchEditor.insertTextAtCaret (juce::String::charToString (c));
        repaint();
        return true;
    }

    return false;
}

void PresetBrowserOverlay::focusOfChildComponentChanged (FocusChangeType)
{
    // The search and name wells show their focus.
    repaint();
}

void PresetBrowserOverlay::textEditorTextChanged (juce::TextEditor& editor)
{
    if (&editor != &searchEditor)
        return;
    clearSearchButton.setVisible (! searchEditor.isEmpty());
    rebuildRows();
}

void PresetBrowserOverlay::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    if (&editor != &searchEditor)
        return;

    // Escape undoes one layer at a time: the first press closes the save row, the next one the
    // browser.
    if (saveAsOpen)
        closeSaveAsRow();
    else
        closeBrowser();
}

void PresetBrowserOverlay::textEditorFocusLost (juce::TextEditor&)
{
    repaint();
}

//==============================================================================
PresetBrowserOverlay::RowListCanvas::RowListCanvas (PresetBrowserOverlay& ownerToUse) : owner (ownerToUse)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

int PresetBrowserOverlay::RowListCanvas::rowAt (int y) const
{
    // The division truncates towards zero, so without this check a position just above the list
    // would count as row 0. The list can also reach below its last row, where the second check
    // returns -1.
    if (y < 0)
        return -1;
    const int row = y / rowHeight;
    return row < (int) owner.rows.size() ? row : -1;
}

void PresetBrowserOverlay::RowListCanvas::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    const int row = rowAt (p.y);
    if (row < 0)
        return;

    // Refers into owner.rows, which a rebuild clears, so each branch below must be done with it
    // before it calls rebuildRows.
    const auto& listed = owner.rows[(size_t) row];
    if (p.x <= heartColumnRight)
    {
        owner.toggleFavourite (listed.key);
        // In Favorites a removed heart takes its row out of the list, so the rows are rebuilt.
        // Elsewhere the list stays the same and a repaint updates the heart and the sidebar count.
        if (owner.selectedCategory == favouritesCategory)
            owner.rebuildRows();
        else
        {
            repaint();
            owner.repaint();
        }
        if (owner.onPresetChanged)
            owner.onPresetChanged();
        return;
    }

    if (listed.isUser && inDeleteColumn (p.x))
    {
        // Only the first press of a click deletes: the second press of a double click would
        // otherwise delete the preset that has just moved up into this row.
        if (e.getNumberOfClicks() != 1)
            return;
        // A copy, so the name does not depend on the row while the preset is being deleted.
        const auto name = listed.name;
        owner.processor->deleteUserPreset (name);
        owner.rebuildRows();
        if (owner.onPresetChanged)
            owner.onPresetChanged();
        return;
    }

    owner.loadRow (row, false);
    // Takes the focus from a text field, so the arrow keys, Space and Enter act on the list after
    // a click.
    owner.grabKeyboardFocus();
}

void PresetBrowserOverlay::RowListCanvas::mouseDoubleClick (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    const int row = rowAt (p.y);
    // The heart and the delete cross keep their own meaning on a double click: their presses were
    // already handled by mouseDown and must not load a preset or close the browser.
    if (row < 0 || p.x <= heartColumnRight)
        return;
    if (owner.rows[(size_t) row].isUser && inDeleteColumn (p.x))
        return;
    owner.loadRow (row, true);
}

void PresetBrowserOverlay::RowListCanvas::mouseMove (const juce::MouseEvent& e)
{
    const int row = rowAt (e.getPosition().y);
    // Mouse moves arrive in quick succession; the list is repainted just when the row under the
    // mouse changes.
    if (row == hoveredRow)
        return;
    hoveredRow = row;
    repaint();
}

void PresetBrowserOverlay::RowListCanvas::mouseExit (const juce::MouseEvent&)
{
    hoveredRow = -1;
    repaint();
}

void PresetBrowserOverlay::RowListCanvas::paint (juce::Graphics& g)
{
    const auto currentId = owner.processor->getCurrentPresetId();
    const auto clip = g.getClipBounds();
    // Limits the work to the rows in the clip. With last as an exclusive end, a clip from 2.5 to
    // 4.2 row heights gives first = 2 and last = 5, so rows 2, 3 and 4 are drawn.
    const int first = juce::jmax (0, clip.getY() / rowHeight);
    const int last = juce::jmin ((int) owner.rows.size(), clip.getBottom() / rowHeight + 1);

    for (int i = first; i < last; ++i)
        paintRow (g, i, owner.rows[(size_t) i], currentId);
}

void PresetBrowserOverlay::RowListCanvas::paintRow (juce::Graphics& g, int index, const PresetRow& row, const juce::String& currentId)
{
    const float w = (float) getWidth() - 4.0f;
    // The highlight is 46 high and the separator lies at 47, both counted from this offset;
    // rowHeight has to leave room for them.
    const float y = (float) (index * rowHeight + 2);
    const bool current = row.key == currentId;
    const bool hovered = index == hoveredRow;

    if (current)
    {
        g.setColour (Theme::accentBlueDeep.withAlpha (0.36f));
        g.fillRoundedRectangle (2.0f, y, w, 46.0f, 8.0f);
        g.setColour (Theme::accentBlue.withAlpha (0.75f));
        g.drawRoundedRectangle (2.5f, y + 0.5f, w - 1.0f, 45.0f, 8.0f, 1.0f);
        g.setColour (Theme::accentBlue);
        g.fillRoundedRectangle (3.5f, y + 7.0f, 3.0f, 32.0f, 1.5f);
    }
    else
    {
        if (hovered)
        {
            g.setColour (rowHover);
            g.fillRoundedRectangle (2.0f, y, w, 46.0f, 8.0f);
        }
        else
        {
            g.setColour (rowSeparator);
            g.drawHorizontalLine ((int) (y + 47.0f), 12.0f, w - 8.0f);
        }
    }

    const bool favourite = owner.processor->isFavourite (row.key);
    const auto heartColour = favourite ? Theme::heart : (hovered ? Theme::textMuted : Theme::textDisabled.brighter (0.15f));
    Theme::drawHeartGlyph (g, { 13.0f, y + 16.0f, 14.0f, 14.0f }, heartColour, favourite);

    // Keeps the text clear of the tempo on the right. In a list 614 wide the text runs from 38 to
    // 513, and the tempo from 528 to 598.
    const int textWidth = getWidth() - 139;
    const int top = (int) y;
    g.setFont (Theme::themeFont (14.0f, true));
    g.setColour (current ? juce::Colours::white : Theme::textPrimary);
    Theme::drawOneLine (g, row.name, { 38, top + 5, textWidth, 19 }, juce::Justification::centredLeft);

    g.setFont (Theme::themeFont (11.0f));
    g.setColour (current ? Theme::textPrimary.withAlpha (0.82f) : Theme::textMuted.brighter (0.14f));
    Theme::drawOneLine (g, rowDetailText (row), { 38, top + 25, textWidth, 15 }, juce::Justification::centredLeft);

    if (row.isUser)
    {
        // The cross is just drawn here, not a component: presses on it are recognised by
        // inDeleteColumn, so the two positions must be kept in step.
        const float cx = w - 20.0f, cy = y + 23.0f;
        g.setColour (hovered ? Theme::heart : Theme::textMuted);
        g.drawLine (cx - 4.0f, cy - 4.0f, cx + 4.0f, cy + 4.0f, 1.45f);
        g.drawLine (cx - 4.0f, cy + 4.0f, cx + 4.0f, cy - 4.0f, 1.45f);
    }
    else if (row.bpm > 0)
    {
        g.setFont (Theme::themeFont (11.5f, true));
        g.setColour (current ? Theme::accentBlue : Theme::textMuted.brighter (0.1f));
        g.drawText (rowTempoText (row), (int) w - 82, top, 70, 46, juce::Justification::centredRight, false);
    }
}

} // namespace Brasmote
