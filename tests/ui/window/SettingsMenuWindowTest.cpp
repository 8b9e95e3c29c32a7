// Needs a real X display (run under xvfb-run -a): the settings menu is laid out and shown by the
// framework on a real screen, where it decides on columns and scrolling.

#include "../support/EditorFixture.h"
#include "../support/Snapshot.h"

#include "ScreenReader.h"

namespace
{
using namespace BrasmoteTests;
using Editor = Brasmote::BrasmoteAudioProcessorEditor;

class SettingsMenuWindowTest : public EditorTest
{
protected:
    /** The longest menu there is: the standalone's entries, an update known, both clear entries. */
    Brasmote::SettingsMenu::State longestMenu() const
    {
        auto s = editor->settingsMenuState();
        s.hasAudioSettingsHook = s.hasResetAudioHook = s.hasRelaunchHook = true;
        s.updateAvailable = true;
        s.latestVersionLabel = "v1.2.0 (Build 60)";
        s.usedMappings = 3;
        s.enabledKnobLfos = 2;
        return s;
    }

    juce::Component* findMenuWindow()
    {
        for (auto* c : ed().getChildren())
            if (c->isVisible() && dynamic_cast<juce::TooltipWindow*> (c) == nullptr && c->getNumChildComponents() > 20)
                return c;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); c != &ed() && c->isShowing() && dynamic_cast<juce::TooltipWindow*> (c) == nullptr)
                return c;
        return nullptr;
    }

    ScreenReader screen;
};

TEST_F (SettingsMenuWindowTest, OpensAsOneColumnWithEveryItemOnScreenAtEverySize)
{
    struct Size
    {
        int width, height;
    };
    for (const auto size : { Size { Editor::minWidth, Editor::minHeight }, Size { Editor::defaultWidth, Editor::defaultHeight }, Size { Editor::maxWidth, Editor::maxHeight } })
    {
        const auto name = juce::String (size.width) + "x" + juce::String (size.height);
        SCOPED_TRACE (name.toStdString());
        ed().setSize (size.width, size.height);
        if (! screen.showAtOrigin (ed()))
            GTEST_SKIP() << "needs a 24-bit X display: run under xvfb-run -a";
        ASSERT_GE (screen.screenBounds().getHeight(), Editor::maxHeight + 100) << "run with -screen 0 1600x1200x24";

        ed().showSettingsMenu (longestMenu());
        juce::Component* menu = nullptr;
        ASSERT_TRUE (pumpUntil ([&]
            { return (menu = findMenuWindow()) != nullptr; }));
        pumpFor (300);

        const auto bounds = menu->getScreenBounds();
        EXPECT_GE (bounds.getWidth(), Brasmote::SettingsMenu::minimumWidth);
        EXPECT_TRUE (screen.screenBounds().contains (bounds)) << bounds.toString();

        // Every item sits in the one column, inside the window: nothing wrapped, nothing scrolled away.
        const auto items = menu->getChildren();
        ASSERT_GT (items.size(), 30);
        for (auto* item : items)
        {
            EXPECT_EQ (item->getX(), items.getFirst()->getX()) << item->getName();
            EXPECT_TRUE (menu->getLocalBounds().contains (item->getBounds())) << item->getBounds().toString();
        }

        const auto shot = screen.grab (screen.screenBounds().getIntersection (ed().getScreenBounds().getUnion (bounds)));
        RecordProperty (("screenshot-" + name).toStdString(), savePng (shot, "settings-menu-" + name).getFullPathName().toStdString());

        juce::PopupMenu::dismissAllActiveMenus();
        pumpFor (100);
        ed().removeFromDesktop();
    }
}

} // namespace
