#pragma once

#include "ui/overlays/OverlayComponent.h"
#include "ui/theme/HardwareIconButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

namespace Brasmote
{

class BrasmoteAudioProcessor;

/** The preset library: a dimmed layer with a card holding a search field, a save-as row, a
    sidebar of library entries and factory categories, and a list of preset rows. It owns no preset
    data: it lists the processor's user presets and factory table each time its filter changes. */
class PresetBrowserOverlay : public OverlayComponent, public juce::TextEditor::Listener
{
public:
    /** One listed preset. The key has the form of the favourites ids and of the current preset id. */
    struct PresetRow
    {
        bool isUser = false;
        int factoryIndex = -1;
        juce::String name;
        juce::String category;
        juce::String tags;
        juce::String key;
        int bpm = 0;
    };

    /** Paints the rows and takes row clicks. */
    class RowListCanvas : public juce::Component
    {
    public:
        explicit RowListCanvas (PresetBrowserOverlay& ownerToUse);

        void paint (juce::Graphics& g) override;
        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDoubleClick (const juce::MouseEvent& e) override;
        void mouseMove (const juce::MouseEvent& e) override;
        void mouseExit (const juce::MouseEvent& e) override;

        PresetBrowserOverlay& owner;
        int hoveredRow = -1;

    private:
        int rowAt (int y) const;
        bool inDeleteColumn (int x) const { return x >= getWidth() - deleteColumnWidth; }
        void paintRow (juce::Graphics& g, int index, const PresetRow& row, const juce::String& currentId);
    };

    /** The search field: Up and Down step through the list, Return closes the browser. */
    class SearchTextEditor : public juce::TextEditor
    {
    public:
        bool keyPressed (const juce::KeyPress& key) override;

        std::function<void (int)> onNavigate;
        std::function<void()> onEnter;
    };

    static constexpr int rowHeight = 50;
    static constexpr int heartColumnRight = 34;
    static constexpr int deleteColumnWidth = 38;
    static constexpr int categoryCount = 11;
    static constexpr int favouritesCategory = 1;
    static constexpr int userCategory = 2;
    static constexpr int firstFactoryCategory = 3;

    explicit PresetBrowserOverlay (BrasmoteAudioProcessor& processorToUse);
    ~PresetBrowserOverlay() override;

    void rebuildRows();
    void sizeRowList();
    int findCurrentRow() const;
    int categoryOfCurrentPreset() const;
    void scrollToCurrentRow();
    void loadRow (int index, bool close);
    void stepPreset (int delta, bool wrap);
    void commitSaveAs();
    void closeBrowser();
    /** Opens with the save-as row closed on the current preset's row, centred: a search or entry
        that hides the current preset gives way to its category. */
    void openAtCurrentPreset();
    /** Adds or removes the key in the processor's favourites, which writes "favorites.txt";
        returns whether it is a favourite now. An empty key changes nothing. A change that could
        not be written is undone, and the browser says so. */
    bool toggleFavourite (const juce::String& key);

    static constexpr const char* favouriteNotStoredText = "Favorite not stored";
    static constexpr juce::uint32 failureFlashMs = 1600;
    /** Shows a short error in the error colour at the right of the search well for a while. */
    void showFailure (const juce::String& message);
    juce::String failureText;
    juce::uint32 failureUntil = 0;

    /** The factory category of sidebar entries 3 to 10; empty for any other index. */
    static juce::String categoryName (int index);
    /** The sidebar label of an entry 0 to 10. */
    static juce::String categoryLabel (int index);
    /** The count beside a sidebar entry. */
    int countFor (int category) const;
    /** The text shown when no row is listed. */
    juce::String emptyListText() const;
    /** A row's second line: category, a middle dot, tags. */
    static juce::String rowDetailText (const PresetRow& row);
    /** A factory row's tempo text; empty for user rows and rows without a tempo. */
    static juce::String rowTempoText (const PresetRow& row);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusOfChildComponentChanged (FocusChangeType cause) override;

    void textEditorTextChanged (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;

    std::function<void()> onPresetChanged;

    BrasmoteAudioProcessor* processor;
    int selectedCategory = 0;
    bool saveAsOpen = false;
    juce::Rectangle<int> cardArea, searchArea, nameArea, sidebarArea, currentPresetArea;
    std::array<juce::Rectangle<int>, categoryCount> categoryRowAreas;

    SearchTextEditor searchEditor;
    juce::TextButton clearSearchButton { "x" };
    juce::TextButton savePresetButton { "+ SAVE PRESET" };
    juce::TextEditor nameEditor;
    juce::TextButton saveButton { "SAVE" };
    Theme::HardwareIconButton closeButton { "CloseBrowser", Theme::HardwareIconButton::close };
    juce::Viewport viewport;
    RowListCanvas rowList { *this };
    std::vector<PresetRow> rows;

protected:
    juce::Rectangle<int> getCardBounds() const override { return cardArea; }

private:
    bool searchHasFocus() const;
    void clearSearchQuietly();
    void closeSaveAsRow();
    void toggleSaveAsRow();
    void showCurrentPresetFrom (bool chooseItsCategory);
    void paintSearchWell (juce::Graphics& g);
    void paintSidebar (juce::Graphics& g);
    void paintSidebarHeader (juce::Graphics& g, const juce::String& text, int x, int y, int width);
    void paintSidebarEntry (juce::Graphics& g, int index, int x, int y, int width, int currentCategory);
    void paintCurrentPresetBox (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowserOverlay)
};

} // namespace Brasmote
