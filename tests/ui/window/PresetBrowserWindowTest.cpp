// Needs a real X display (run under xvfb-run -a): the preset browser in a real window, keys
// delivered through its peer, the screen read back.

#include "../support/PresetLibraryFixture.h"
#include "../support/Snapshot.h"

#include "ui/editor/BrasmoteAudioProcessorEditor.h"
#include "ui/overlays/PresetBrowserOverlay.h"
#include "ui/theme/Palette.h"

#include "ScreenReader.h"

#include <cstdlib>

namespace
{

using Brasmote::PresetBrowserOverlay;

/** Stands where the editor stands: a window of the default size that takes the focus back. */
class BrowserWindow : public juce::Component
{
public:
    explicit BrowserWindow (Brasmote::BrasmoteAudioProcessor& processor) : browser (processor)
    {
        setWantsKeyboardFocus (true);
        addChildComponent (browser);
        browser.onClose = [this]
        { grabKeyboardFocus(); };
        setSize (1240, 800);
    }

    void resized() override { browser.setBounds (getLocalBounds()); }
    void paint (juce::Graphics& g) override { g.fillAll (Brasmote::Theme::bgWindow); }

    PresetBrowserOverlay browser;
};

class PresetBrowserWindowTest : public BrasmoteTests::PresetLibraryTest
{
protected:
    void SetUp() override
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X display: run under xvfb-run -a";

        BrasmoteTests::makeXErrorsNonFatal();
        screen = std::make_unique<BrasmoteTests::ScreenReader>();
        if (! screen->isUsable())
            GTEST_SKIP() << "needs a 24-bit X screen (xvfb-run -a -s \"-screen 0 1600x1200x24\")";
    }

    bool press (const juce::KeyPress& key) { return window->getPeer()->handleKeyPress (key); }

    std::unique_ptr<BrasmoteTests::ScreenReader> screen;
    std::unique_ptr<BrowserWindow> window;
};

TEST_F (PresetBrowserWindowTest, FocusMovesBetweenListAndSearchFieldAndTheScreenShowsTheBrowser)
{
    const auto longName = juce::String ("An Extremely Long User Preset Name That Keeps Going Well Past The Row");
    ASSERT_TRUE (processor->saveUserPreset (longName));
    ASSERT_TRUE (processor->loadUserPreset ("Bravo"));
    processor->toggleFavourite ("user:Bravo");
    processor->toggleFavourite ("factory:" + processor->getFactoryPresets()[1].name);

    window = std::make_unique<BrowserWindow> (*processor);
    auto& browser = window->browser;
    window->setTopLeftPosition (0, 0);
    window->addToDesktop (0);
    window->setVisible (true);
    ASSERT_TRUE (BrasmoteTests::pumpUntil ([&]
        { return window->isShowing() && window->getScreenPosition().isOrigin(); }));
    window->getPeer()->grabFocus();
    ASSERT_TRUE (BrasmoteTests::pumpUntil ([]
        { return juce::Process::isForegroundProcess(); }));

    browser.setVisible (true);
    browser.grabKeyboardFocus();
    ASSERT_TRUE (BrasmoteTests::pumpUntil ([&]
        { return browser.hasKeyboardFocus (false); }));

    // Space on the list toggles playback; a letter moves the focus into the search field.
    EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::spaceKey, {}, ' ')));
    EXPECT_TRUE (processor->isPlaying());
    EXPECT_TRUE (press (juce::KeyPress ('b', {}, 'b')));
    EXPECT_TRUE (browser.searchEditor.hasKeyboardFocus (true));
    EXPECT_EQ (browser.searchEditor.getText(), "b");

    // In the field, letters and Space are text, and Up and Down step without leaving it.
    for (const auto c : juce::String ("rav "))
        press (juce::KeyPress (c == ' ' ? juce::KeyPress::spaceKey : (int) c, {}, c));
    EXPECT_EQ (browser.searchEditor.getText(), "brav ");
    EXPECT_TRUE (processor->isPlaying()) << "Space in the field types a space";
    ASSERT_TRUE (BrasmoteTests::pumpUntil ([&]
        { return browser.rows.size() == 1; }));
    EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_TRUE (browser.searchEditor.hasKeyboardFocus (true));
    EXPECT_EQ (processor->getCurrentPresetId(), "user:Bravo") << "no wrap from the field";
    window->repaint();
    BrasmoteTests::pumpFor (300);
    BrasmoteTests::savePng (screen->grab ({ 0, 0, 1240, 800 }), "preset-browser-search");

    // A click on a row takes the focus back to the list, where Space plays again.
    auto& list = browser.rowList;
    list.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 200.0f, 25.0f }, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &list, &list, juce::Time::getCurrentTime(), { 200.0f, 25.0f }, juce::Time::getCurrentTime(), 1, false));
    EXPECT_TRUE (browser.hasKeyboardFocus (false));
    EXPECT_FALSE (browser.searchEditor.hasKeyboardFocus (true));
    EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::spaceKey, {}, ' ')));
    EXPECT_FALSE (processor->isPlaying());

    // Escape in the field closes the browser and the window has the focus again.
    browser.searchEditor.grabKeyboardFocus();
    press (juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (BrasmoteTests::pumpUntil ([&]
        { return ! browser.isVisible(); }));
    EXPECT_TRUE (window->hasKeyboardFocus (false));

    // The open browser as a user sees it: all presets, a hovered row, the current one centred.
    browser.selectedCategory = 0;
    browser.setVisible (true);
    browser.clearSearchButton.onClick();
    browser.viewport.setViewPosition (0, 0);
    browser.grabKeyboardFocus();
    EXPECT_EQ (list.getWidth(), browser.viewport.getWidth() - browser.viewport.getScrollBarThickness()) << "rows stop short of the scroll bar";
    list.hoveredRow = 3;
    window->repaint();
    const auto reference = BrasmoteTests::renderComponent (*window);
    const juce::Point<int> cardPoint (browser.cardArea.getX() + 300, browser.cardArea.getBottom() - 40);
    juce::Image shot;
    BrasmoteTests::pumpUntil ([&]
        {
        shot = screen->grab ({ 0, 0, 1240, 800 });
        return BrasmoteTests::channelDistance (shot.getPixelAt (cardPoint.x, cardPoint.y), reference.getPixelAt (cardPoint.x, cardPoint.y)) <= 3
            && BrasmoteTests::channelDistance (shot.getPixelAt (20, 20), reference.getPixelAt (20, 20)) <= 3; },
        5000);
    const auto file = BrasmoteTests::savePng (shot, "preset-browser");
    RecordProperty ("screenshot", file.getFullPathName().toStdString());

    EXPECT_TRUE (BrasmoteTests::pixelsMatch (shot, {
                                                       { "dimmed editor", { 20, 20 }, reference.getPixelAt (20, 20) },
                                                       { "card", cardPoint, reference.getPixelAt (cardPoint.x, cardPoint.y) },
                                                   },
        "preset-browser-failed"));
    EXPECT_LT (shot.getPixelAt (20, 20).getPerceivedBrightness(), 0.1f) << "the layer dims the window";

    browser.savePresetButton.onClick();
    window->repaint();
    BrasmoteTests::pumpFor (300);
    BrasmoteTests::savePng (screen->grab ({ 0, 0, 1240, 800 }), "preset-browser-save-as");
}

TEST_F (PresetBrowserWindowTest, PillStatesInTheEditorHeader)
{
    std::unique_ptr<Brasmote::BrasmoteAudioProcessorEditor> editor (dynamic_cast<Brasmote::BrasmoteAudioProcessorEditor*> (processor->createEditor()));
    ASSERT_NE (editor, nullptr);
    editor->stopTimer(); // the states below are set by hand
    editor->setTopLeftPosition (0, 0);
    editor->addToDesktop (0);
    editor->setVisible (true);
    ASSERT_TRUE (BrasmoteTests::pumpUntil ([&]
        { return editor->isShowing() && editor->getScreenPosition().isOrigin(); }));
    // The pointer inside the window (X gives the keyboard to the window under it) but away from the
    // header, so no hover or tooltip of an earlier test lies over the pill; the focus events of the
    // move arrive before the window takes the focus.
    juce::Desktop::setMousePosition ({ 600, 760 });
    BrasmoteTests::pumpFor (200);
    editor->getPeer()->grabFocus();
    ASSERT_TRUE (BrasmoteTests::pumpUntil ([]
        { return juce::Process::isForegroundProcess(); }));

    auto& pill = editor->presetPill;
    const auto area = pill.getBounds().expanded (24, 6);
    struct State
    {
        const char* what;
        std::function<void()> set;
    };
    const State states[] = {
        { "unchanged", [] {} },
        { "hovered", [&]
            { pill.hovered = true; } },
        { "favourite", [&]
            { pill.hovered = false; pill.favourite = true; } },
        { "modified", [&]
            { pill.favourite = false; pill.modified = true; } },
        { "long name, modified", [&]
            { pill.presetName = juce::String::repeatedString ("Very Long Preset Name ", 6); } },
        { "long name, hovered", [&]
            { pill.modified = false; pill.hovered = true; } },
        { "flashing", [&]
            { pill.hovered = false; pill.presetName = "Bravo"; pill.showSavedFlash(); } },
        { "renaming", [&]
            { pill.savedFlashUntil = 0; pill.startRename ("Bravo (Mut 1)"); } },
    };

    juce::Image sheet (juce::Image::RGB, area.getWidth(), area.getHeight() * (int) std::size (states), true);
    juce::Graphics g (sheet);
    int y = 0;
    juce::Colour flashBody, plainBody;
    for (const auto& state : states)
    {
        state.set();
        pill.repaint();
        const auto reference = BrasmoteTests::renderComponent (pill);
        const juce::Point<int> probe (200, 6);
        juce::Image shot;
        // The whole pill on screen as JUCE painted it, so each picture shows its own state.
        // Text edges may land a shade apart between the two renders (glyphs are cached at
        // sub-pixel offsets), so a few differing pixels are allowed; a stale state differs widely.
        const auto onScreen = [&]
        {
            shot = screen->grab (area);
            int compared = 0, differing = 0;
            for (int py = 0; py < reference.getHeight(); ++py)
                for (int px = 0; px < reference.getWidth(); ++px)
                    if (reference.getPixelAt (px, py).getAlpha() == 255)
                    {
                        ++compared;
                        differing += BrasmoteTests::channelDistance (shot.getPixelAt (px + 24, py + 6), reference.getPixelAt (px, py)) > 3 ? 1 : 0;
                    }
            return differing <= compared / 200;
        };
        EXPECT_TRUE (BrasmoteTests::pumpUntil (onScreen, 8000)) << state.what;
        if (juce::String (state.what) == "flashing")
            flashBody = shot.getPixelAt (probe.x + 24, probe.y + 6);
        if (juce::String (state.what) == "unchanged")
            plainBody = shot.getPixelAt (probe.x + 24, probe.y + 6);
        g.drawImageAt (shot, 0, y);
        y += area.getHeight();
    }
    const auto file = BrasmoteTests::savePng (sheet, "preset-pill-states-window");
    RecordProperty ("screenshot", file.getFullPathName().toStdString());
    EXPECT_GT ((int) flashBody.getGreen(), (int) plainBody.getGreen() + 5) << "the flash is green on screen";
}

} // namespace
