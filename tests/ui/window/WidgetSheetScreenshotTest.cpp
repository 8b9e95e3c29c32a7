// Needs a real X display (run under xvfb-run -a): the widget sheet and a popup menu are shown
// in real windows and read back from the screen.

#include "../support/GuiTestFixture.h"
#include "../support/InputBuilders.h"
#include "../support/Snapshot.h"
#include "../support/WidgetSheet.h"

#include "ui/theme/Palette.h"

#include "ScreenReader.h"

#include <cstdlib>
#include <memory>

namespace
{

class WindowTest : public BrasmoteTests::GuiTest
{
};
using BrasmoteTests::makeXErrorsNonFatal;
using BrasmoteTests::ScreenReader;
using BrasmoteTests::WidgetSheet;

juce::Component* findMenuWindow (const juce::Component* besides)
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* c = desktop.getComponent (i); c != besides && c->isShowing() && c->getWidth() > 100 && c->getHeight() > 100)
            return c;

    return nullptr;
}

TEST_F (WindowTest, WidgetSheetScreenshotShowsTheThemeOnScreen)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display: run under xvfb-run -a";

    makeXErrorsNonFatal();
    ScreenReader screen;
    if (! screen.isUsable())
        GTEST_SKIP() << "needs a 24-bit X screen (xvfb-run -a -s \"-screen 0 1600x1200x24\")";

    ASSERT_GE (screen.screenBounds().getWidth(), WidgetSheet::width + 260);
    ASSERT_GE (screen.screenBounds().getHeight(), WidgetSheet::height);

    WidgetSheet sheet;
    sheet.setTopLeftPosition (0, 0);
    sheet.addToDesktop (0);
    sheet.setVisible (true);
    ASSERT_TRUE (BrasmoteTests::pumpUntil ([&]
        { return sheet.isShowing() && sheet.getScreenPosition().isOrigin(); }));

    // The window has the focus, as when a user opens a menu in it: a menu of an application in
    // the background closes itself at once.
    sheet.getPeer()->grabFocus();
    ASSERT_TRUE (BrasmoteTests::pumpUntil ([]
        { return juce::Process::isForegroundProcess(); }));

    // A real menu beside the sheet, opened as a user would see it.
    int menuResult = -1;
    WidgetSheet::buildSampleMenu().showMenuAsync (
        juce::PopupMenu::Options()
            .withTargetScreenArea ({ WidgetSheet::width + 10, 30, 1, 1 })
            .withParentComponent (nullptr),
        [&menuResult] (int r)
        { menuResult = r; });

    juce::Component::SafePointer<juce::Component> menu;
    ASSERT_TRUE (BrasmoteTests::pumpUntil ([&]
        { return (menu = findMenuWindow (&sheet)) != nullptr; }));

    const auto menuArea = menu->getScreenBounds();
    const auto sheetReference = BrasmoteTests::renderComponent (sheet);
    const auto menuReference = BrasmoteTests::renderComponent (*menu);

    // Wait for the window system to show what JUCE painted.
    const auto bg = WidgetSheet::backgroundPoint();
    juce::Image shot;
    BrasmoteTests::pumpUntil ([&]
        {
        shot = screen.grab (screen.screenBounds().withWidth (juce::jmax (WidgetSheet::width, menuArea.getRight()) + 10)
                                                 .withHeight (juce::jmax (WidgetSheet::height, menuArea.getBottom()) + 10));
        const auto menuPixel = shot.getPixelAt (menuArea.getX() + 10, menuArea.getCentreY());
        return BrasmoteTests::channelDistance (shot.getPixelAt (bg.x, bg.y), Brasmote::Theme::bgWindow) <= 3
            && BrasmoteTests::channelDistance (menuPixel, menuReference.getPixelAt (10, menuArea.getHeight() / 2)) <= 3; },
        5000);
    BrasmoteTests::pumpFor (100);
    ASSERT_NE (menu, nullptr) << "the menu stayed open";
    shot = screen.grab (screen.screenBounds().withWidth (juce::jmax (WidgetSheet::width, menuArea.getRight()) + 10).withHeight (juce::jmax (WidgetSheet::height, menuArea.getBottom()) + 10));

    const auto file = BrasmoteTests::savePng (shot, "widget-sheet");
    RecordProperty ("screenshot", file.getFullPathName().toStdString());

    // Named pixels: the screen shows what the software renderer drew, within 3 per channel ...
    const auto onBody = WidgetSheet::onBodyPoint();
    const auto tick = WidgetSheet::litMajorTickPoint();
    EXPECT_TRUE (BrasmoteTests::pixelsMatch (shot, {
                                                       { "window background", bg, Brasmote::Theme::bgWindow },
                                                       { "on body", onBody, sheetReference.getPixelAt (onBody.x, onBody.y) },
                                                       { "lit major tick", tick, sheetReference.getPixelAt (tick.x, tick.y) },
                                                       { "menu card", { menuArea.getX() + 10, menuArea.getCentreY() }, menuReference.getPixelAt (10, menuArea.getHeight() / 2) },
                                                   },
        "widget-sheet-failed"));

    // ... and those pixels are what the theme means them to be.
    const auto onPixel = shot.getPixelAt (onBody.x, onBody.y);
    EXPECT_GT ((int) onPixel.getBlue(), (int) onPixel.getRed() + 40) << "the on body is blue, not gold";
    EXPECT_GT (shot.getPixelAt (tick.x, tick.y).getPerceivedBrightness(), 0.5f) << "the tick is lit";

    // The card is the gradient 0xff212227 .. 0xff17171b between its top (y 5) and bottom
    // (height - 8), and its corner is rounded away.
    const float t = ((float) menuArea.getHeight() / 2.0f - 5.0f) / (float) (menuArea.getHeight() - 13);
    const auto card = juce::Colour (0xff212227).interpolatedWith (juce::Colour (0xff17171b), t);
    EXPECT_LE (BrasmoteTests::channelDistance (shot.getPixelAt (menuArea.getX() + 10, menuArea.getCentreY()), card), 3);
    EXPECT_GT (BrasmoteTests::channelDistance (shot.getPixelAt (menuArea.getX() + 8, menuArea.getY() + 6), juce::Colour (0xff212227)), 6)
        << "rounded corner";

    juce::PopupMenu::dismissAllActiveMenus();
    BrasmoteTests::pumpUntil ([&]
        { return menuResult == 0; });
    EXPECT_EQ (menuResult, 0);
    sheet.removeFromDesktop();
}

TEST_F (WindowTest, KnobContextMenuWorksShownAndIgnoresAKnobThatIsGone)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display: run under xvfb-run -a";

    makeXErrorsNonFatal();
    juce::Component window;
    window.setBounds (40, 40, 200, 200);
    auto knob = std::make_unique<Brasmote::Theme::XeltoKnob> ("TONE", 0.0, 1.0, 0.3);
    knob->setBounds (20, 20, 96, 106);
    window.addAndMakeVisible (*knob);
    window.addToDesktop (0);
    window.setVisible (true);
    ASSERT_TRUE (BrasmoteTests::pumpUntil ([&]
        { return window.isShowing(); }));
    window.getPeer()->grabFocus();
    ASSERT_TRUE (BrasmoteTests::pumpUntil ([]
        { return juce::Process::isForegroundProcess(); }));

    int lockChanges = 0;
    knob->onLockToggled = [&lockChanges] (bool)
    { ++lockChanges; };
    knob->slider.setValue (0.8, juce::dontSendNotification);

    auto openMenu = [&] (std::function<void()> open)
    {
        open();
        juce::Component::SafePointer<juce::Component> menu;
        EXPECT_TRUE (BrasmoteTests::pumpUntil ([&]
            { return (menu = findMenuWindow (&window)) != nullptr; }));
        return menu;
    };

    // A right press on the slider opens the menu; dismissing it changes nothing.
    openMenu ([&]
        { knob->mouseDown (BrasmoteTests::mouseEventAt (knob->slider, { 40.0f, 40.0f }, BrasmoteTests::rightButton())); });
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    BrasmoteTests::pumpFor (50);
    EXPECT_EQ (lockChanges, 0);
    EXPECT_DOUBLE_EQ (knob->slider.getValue(), 0.8);

    // Choosing the first entry (the lock) with the keyboard reaches the knob.
    auto chooseFirst = [] (juce::Component& menu)
    {
        menu.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    };

    if (auto menu = openMenu ([&]
            { knob->openContextMenu(); }))
        chooseFirst (*menu);
    ASSERT_TRUE (BrasmoteTests::pumpUntil ([&]
        { return lockChanges == 1; }));
    EXPECT_TRUE (knob->isLocked());

    // A choice whose answer arrives after the knob has gone is dropped.
    if (auto menu = openMenu ([&]
            { knob->openContextMenu(); }))
        chooseFirst (*menu);
    knob.reset();
    BrasmoteTests::pumpFor (200);
    EXPECT_EQ (lockChanges, 1);

    window.removeFromDesktop();
}

} // namespace
