// Needs a real X display (run under xvfb-run -a): the master page's two panels are shown in a
// real window at the page's sizes and read back from the screen; the effect menu is a real menu.

#include "../panels/PanelTestSupport.h"
#include "../support/Snapshot.h"
#include "../support/TestEditor.h"

#include "ui/panels/FxRackPanelComponent.h"
#include "ui/panels/SculptPanelComponent.h"
#include "ui/theme/Palette.h"

#include "ScreenReader.h"

#include <cstdlib>
#include <memory>

namespace
{

using namespace Brasmote;
using BrasmoteTests::makeXErrorsNonFatal;
using BrasmoteTests::ScreenReader;

/** The master page as the editor lays it out at 1240 x 800: the sculpt panel above the rack. */
class MasterPage : public juce::Component
{
public:
    explicit MasterPage (BrasmoteAudioProcessor& p) : sculpt (p), rack (p)
    {
        addAndMakeVisible (sculpt);
        addAndMakeVisible (rack);
        setSize (1240, 800);
    }

    void resized() override
    {
        const int l = (getHeight() - 122) / 2;
        sculpt.setBounds (12, 100, getWidth() - 24, l);
        rack.setBounds (12, l + 110, getWidth() - 24, getHeight() - l - 122);
    }

    void paint (juce::Graphics& g) override { g.fillAll (Theme::bgWindow); }

    SculptPanelComponent sculpt;
    FxRackPanelComponent rack;
};

class MasterPageWindowTest : public BrasmoteTests::PanelTest
{
protected:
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

    MasterPage page (*processor);
    page.sculpt.syncFromProcessor();
    page.rack.syncFromProcessor();
    UiMeterSnapshot s;
    s.lfoA = 0.6f;
    s.cutoff = 0.55f;
    for (int i = 0; i < 40; ++i)
    {
        const float t = (float) i * 0.15f;
        s.signal = 0.3f + 0.25f * std::sin (t);
        s.warp = 0.3f + 0.2f * std::sin (1.7f * t);
        page.sculpt.setMeterSnapshot (s);
    }
    ASSERT_GE (page.sculpt.pad.getTrail().size(), 20u);

    ASSERT_GE (screen.screenBounds().getWidth(), page.getWidth());
    ASSERT_GE (screen.screenBounds().getHeight(), page.getHeight());
    ASSERT_TRUE (showOnScreen (page));

    const auto reference = BrasmoteTests::renderComponent (page);
    const juce::Point<int> probes[] = { { 6, 6 }, { 380, 130 }, { 900, 300 }, { 640, 600 } };
    juce::Image shot;
    BrasmoteTests::pumpUntil ([&]
        {
        shot = screen.grab (page.getScreenBounds());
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
    pixels.push_back ({ "window background", { 6, 6 }, Theme::bgWindow });
    EXPECT_TRUE (BrasmoteTests::pixelsMatch (shot, pixels, "master-page-failed"));

    page.removeFromDesktop();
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
    ASSERT_TRUE (BrasmoteTests::pumpUntil ([&]
        { return processor->getMasterFxParams().slots[3].type == 0; }));
    EXPECT_FALSE (processor->getMasterFxParams().slots[3].enabled);
    EXPECT_EQ (card->menuButton.getButtonText(), "4  EMPTY / BYPASS");

    // Dismissed: nothing changes. Chosen after the card has gone: dropped.
    if (auto menu = openMenu())
        juce::PopupMenu::dismissAllActiveMenus();
    BrasmoteTests::pumpFor (100);
    EXPECT_EQ (processor->getMasterFxParams().slots[3].type, 0);

    auto stale = openMenu();
    card.reset();
    if (stale != nullptr)
    {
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
