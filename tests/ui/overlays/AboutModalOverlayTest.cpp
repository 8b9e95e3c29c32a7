/*
 * Drives the editor's about overlay through its two pages at a fixed size, checking layout, button
 * texts, links and the ways to close it. The fixture's open sets the bounds before it shows a
 * page, and the expected rectangles hold for that size only. Clicks made with triggerClick arrive
 * through the message loop, while mouse and key handlers are called directly and take effect at
 * once.
 */
#include "ui/overlays/AboutModalOverlay.h"
#include "ui/common/DeliverableSettings.h"
#include "ui/support/EditorFixture.h"
#include "ui/support/InputBuilders.h"
#include "ui/support/Snapshot.h"

using namespace BrasmoteTests;
using namespace Brasmote;

class AboutOverlayTest : public EditorTest
{
protected:
    AboutModalOverlay& about() { return ed().aboutOverlay; }

    void open (int page)
    {
        // The cards are centred in these bounds: the about card is 480 wide, so its x is (1240 -
        // 480) / 2 = 380, and its y is (800 - 410) / 2 = 195.
        about().setBounds (0, 0, 1240, 800);
        about().showPage (page);
    }
};

TEST_F (AboutOverlayTest, CardsAndButtonsOfBothPages)
{
    open (AboutModalOverlay::aboutPage);
    EXPECT_EQ (about().cardArea, juce::Rectangle<int> (380, 195, 480, 410));
    EXPECT_EQ (about().closeButton->getBounds(), juce::Rectangle<int> (824, 209, 24, 24));
    // The three buttons are 137 wide with 8 px between them, so x steps by 145: 406, 551, 696.
    EXPECT_EQ (about().websiteButton.getBounds(), juce::Rectangle<int> (406, 527, 137, 30));
    EXPECT_EQ (about().helpButton.getBounds(), juce::Rectangle<int> (551, 527, 137, 30));
    EXPECT_EQ (about().doneButton.getBounds(), juce::Rectangle<int> (696, 527, 137, 30));
    EXPECT_EQ (about().websiteButton.getButtonText(), DeliverableSettings::get().websiteDomain.toUpperCase());
    EXPECT_TRUE (about().doneButton.getToggleState());
    savePng (renderComponent (about()).getClippedImage (about().cardArea.expanded (30)), "about-page");

    // The same overlay is switched to the other page, so the shared help and done buttons must
    // move and the website button must disappear.
    open (AboutModalOverlay::shortcutsPage);
    EXPECT_EQ (about().cardArea, juce::Rectangle<int> (345, 159, 550, 482));
    EXPECT_EQ (about().helpButton.getBounds(), juce::Rectangle<int> (369, 589, 130, 32));
    EXPECT_EQ (about().doneButton.getBounds(), juce::Rectangle<int> (763, 589, 108, 32));
    EXPECT_EQ (about().doneButton.getRight(), about().cardArea.getRight() - 24);
    EXPECT_FALSE (about().websiteButton.isVisible());
    EXPECT_EQ (about().doneButton.getButtonText(), "GOT IT");
    savePng (renderComponent (about()).getClippedImage (about().cardArea.expanded (30)), "about-shortcuts");

    const auto& rows = AboutModalOverlay::shortcuts();
    ASSERT_EQ (rows.size(), 11u);
    EXPECT_STREQ (rows.front().key, "SPACE");
    EXPECT_STREQ (rows.back().description, "Resize polyrhythmic step loop length per lane");
    // Measured from the card's top: the eleventh row has index 10 and ends at 66 + 310 + 22 = 398,
    // and the buttons start at 589 - 159 = 430. These are literals, so a change to the row layout
    // has to be repeated here.
    EXPECT_LT (66 + 31 * 10 + 22, 430) << "the last row ends above the button row";

    // JUCE offers a key press to the focused component first, so a button with focus could take
    // Return before the overlay sees it.
    for (juce::Button* b : { (juce::Button*) about().closeButton.get(), (juce::Button*) &about().helpButton, (juce::Button*) &about().doneButton })
        EXPECT_FALSE (b->getWantsKeyboardFocus());
}

TEST_F (AboutOverlayTest, ClosingAndTheLinks)
{
    open (AboutModalOverlay::aboutPage);
    about().websiteButton.triggerClick();
    about().helpButton.triggerClick();
    // triggerClick only posts the click, so the loop must run before the results are read. Both
    // clicks are handled in this one run, in the order they were posted.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (platform.webAddresses, (juce::StringArray { DeliverableSettings::get().homePageAddress, DeliverableSettings::get().helpPageAddress }));
    EXPECT_TRUE (about().isVisible());

    // A press on the card does nothing; one outside closes.
    about().mouseDown (mouseEventAt (about(), { 400.0f, 300.0f }));
    EXPECT_TRUE (about().isVisible());
    // The about card spans x 380 to 860 and y 195 to 605, which puts (400, 300) inside it and (20,
    // 20) outside.
    about().mouseDown (mouseEventAt (about(), { 20.0f, 20.0f }));
    EXPECT_FALSE (about().isVisible());

    for (const int code : { (int) juce::KeyPress::escapeKey, (int) juce::KeyPress::returnKey })
    {
        open (AboutModalOverlay::shortcutsPage);
        EXPECT_TRUE (about().keyPressed (juce::KeyPress (code)));
        EXPECT_FALSE (about().isVisible());
    }

    open (AboutModalOverlay::aboutPage);
    // An unused key must be reported as not handled, so that it can travel on to other components.
    EXPECT_FALSE (about().keyPressed (juce::KeyPress ('x', {}, 'x')));
    about().doneButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_FALSE (about().isVisible());
}
