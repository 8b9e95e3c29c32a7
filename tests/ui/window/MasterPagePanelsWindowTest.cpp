// Needs a real X display (run under xvfb-run -a): the editor's "MASTER & FX" page is shown in a
// real window and read back from the screen; the effect menu is a real menu.

#include "../panels/PanelTestSupport.h"
#include "../support/Snapshot.h"
#include "../support/TestEditor.h"

#include "ui/editor/BrasmoteAudioProcessorEditor.h"
#include "ui/theme/Palette.h"

#include "ScreenReader.h"

#include <cstdlib>
#include <memory>

namespace
{

using namespace Brasmote;
using BrasmoteTests::makeXErrorsNonFatal;
using BrasmoteTests::ScreenReader;

class MasterPageWindowTest : public BrasmoteTests::PanelTest
{
protected:
    // False when the window does not come up at the origin or the process does not become the
    // foreground one. The peer exists only after addToDesktop, so the focus is asked for last.
    bool showOnScreen (juce::Component& c)
    {
        makeXErrorsNonFatal();
        c.setTopLeftPosition (0, 0);
        c.addToDesktop (0);
        c.setVisible (true);
        if (! BrasmoteTests::pumpUntil ([&]
                { return c.isShowing() && c.getScreenPosition().isOrigin(); }))
            return false;
        c.getPeer()->grabFocus();
        return BrasmoteTests::pumpUntil ([]
            { return juce::Process::isForegroundProcess(); });
    }
};

/** The open menu: inside the plug-in editor, which the effect menu takes as its parent. */
juce::Component* findMenuIn (juce::Component& editor, const juce::Component* besides)
{
    // Goes from the last child, which JUCE draws in front, to the first. The card is passed as
    // besides because it is itself a visible child 593 wide; the width limit skips children of 60
    // or less.
    for (int i = editor.getNumChildComponents(); --i >= 0;)
        if (auto* c = editor.getChildComponent (i); c != besides && c->isShowing() && c->getWidth() > 60)
            return c;
    return nullptr;
}

TEST_F (MasterPageWindowTest, ScreenshotOfTheMasterPage)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display: run under xvfb-run -a";
    ScreenReader screen;
    if (! screen.isUsable())
        GTEST_SKIP() << "needs a 24-bit X screen";

    // A lively state: orbit and filter on, one LFO running, a mix of active and empty slots.
    editFx ([] (MasterFxParams& fx)
        {
        fx.orbitOn = true;
        fx.sculptOn = true;
        fx.sculptReso = 0.6f;
        fx.lfos[0].enabled = true;
        fx.slots[1] = { 0, false, 0.5f, 0.5f, 0.5f, 0.5f };
        fx.dryLevel = 0.8f; });
    editLocks ([] (Locks& l)
        { l.fxSlot[3] = true; l.fK[1] = true; });
    auto lfo = processor->getKnobLfo (98);
    lfo.enabled = true;
    processor->setKnobLfo (98, lfo);

    std::unique_ptr<BrasmoteAudioProcessorEditor> editor (dynamic_cast<BrasmoteAudioProcessorEditor*> (processor->createEditor()));
    ASSERT_NE (editor, nullptr);
    editor->stopTimer(); // the picture is of the snapshots below, not of a live engine
    editor->setViewPage (1);
    UiMeterSnapshot s;
    s.lfoA = 0.6f;
    s.cutoff = 0.55f;
    // Forty snapshots give the pad a trail to draw: t runs from 0 to 5.85, so signal swings
    // between about 0.05 and 0.55 and warp between 0.1 and 0.5. The check below wants at least 20
    // points kept.
    for (int i = 0; i < 40; ++i)
    {
        const float t = (float) i * 0.15f;
        s.signal = 0.3f + 0.25f * std::sin (t);
        s.warp = 0.3f + 0.2f * std::sin (1.7f * t);
        editor->sculptPanel.setMeterSnapshot (s);
    }
    editor->refreshKnobLfoBadges();
    ASSERT_GE (editor->sculptPanel.pad.getTrail().size(), 20u);

    // grab() reads the whole editor from the root window, and the X server refuses an area that
    // reaches past the screen; the picture would then come back black.
    ASSERT_GE (screen.screenBounds().getWidth(), editor->getWidth());
    ASSERT_GE (screen.screenBounds().getHeight(), editor->getHeight());
    ASSERT_TRUE (showOnScreen (*editor));

    const auto reference = BrasmoteTests::renderComponent (*editor);
    const juce::Point<int> probes[] = { { 400, 230 }, { 900, 300 }, { 640, 600 }, { 300, 720 } };
    juce::Image shot;
    // The result is not checked here: after 5 seconds the last grab stays in shot, is saved, and
    // pixelsMatch judges it.
    BrasmoteTests::pumpUntil ([&]
        {
        shot = screen.grab (editor->getScreenBounds());
        for (auto p : probes)
            if (BrasmoteTests::channelDistance (shot.getPixelAt (p.x, p.y), reference.getPixelAt (p.x, p.y)) > 3)
                return false;
        return true; },
        5000);
    const auto file = BrasmoteTests::savePng (shot, "master-page");
    RecordProperty ("screenshot", file.getFullPathName().toStdString());

    std::vector<BrasmoteTests::NamedPixel> pixels;
    for (auto p : probes)
        pixels.push_back ({ p.toString(), p, reference.getPixelAt (p.x, p.y) });
    EXPECT_TRUE (BrasmoteTests::pixelsMatch (shot, pixels, "master-page-failed"));

    editor->removeFromDesktop();
}

TEST_F (MasterPageWindowTest, EffectMenuChoosesAndIgnoresACardThatIsGone)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display: run under xvfb-run -a";

    BrasmoteTests::EditorHost host;
    host.editor.setSize (700, 300);
    auto card = std::make_unique<FxSlotCard> (*processor, 3);
    card->setBounds (20, 20, 593, 139);
    host.editor.addAndMakeVisible (*card);
    ASSERT_TRUE (showOnScreen (host.editor));

    // triggerClick() only posts the click, so the menu appears while messages are pumped. The
    // SafePointer turns null once the menu is deleted, and the callers test it before use.
    // ASSERT_TRUE cannot stand here, as it returns void from a lambda that returns a value.
    auto openMenu = [&]
    {
        card->menuButton.triggerClick();
        juce::Component::SafePointer<juce::Component> menu;
        EXPECT_TRUE (BrasmoteTests::pumpUntil ([&]
            { return (menu = findMenuIn (host.editor, card.get())) != nullptr; }));
        return menu;
    };

    // The first item, "Empty / Bypass", chosen with the keyboard, empties the slot.
    ASSERT_EQ (processor->getMasterFxParams().slots[3].type, 12);
    if (auto menu = openMenu())
    {
        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    }
    // The choice arrives through the message loop, so the slot is polled: type 12 before, 0 after.
    ASSERT_TRUE (BrasmoteTests::pumpUntil ([&]
        { return processor->getMasterFxParams().slots[3].type == 0; }));
    EXPECT_FALSE (processor->getMasterFxParams().slots[3].enabled);
    EXPECT_EQ (card->menuButton.getButtonText(), "4  EMPTY / BYPASS");

    // Dismissed: nothing changes. Chosen after the card has gone: dropped.
    if (auto menu = openMenu())
        juce::PopupMenu::dismissAllActiveMenus();
    // No change is expected, so there is no condition to wait for; the pause gives a wrong change
    // time to show.
    BrasmoteTests::pumpFor (100);
    EXPECT_EQ (processor->getMasterFxParams().slots[3].type, 0);

    auto stale = openMenu();
    // The menu is a child of the host editor, not of the card, so it can outlive the card that
    // opened it.
    card.reset();
    if (stale != nullptr)
    {
        // Two steps down, to the item after "Empty / Bypass": the slot is already empty, so
        // choosing the first item could not show whether the choice was dropped.
        stale->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        stale->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        stale->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    }
    juce::PopupMenu::dismissAllActiveMenus();
    BrasmoteTests::pumpFor (200);
    EXPECT_EQ (processor->getMasterFxParams().slots[3].type, 0);

    host.editor.removeFromDesktop();
}

} // namespace
