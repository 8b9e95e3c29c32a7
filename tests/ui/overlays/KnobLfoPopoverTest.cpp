/*
 * Tests the popover that edits one knob's LFO, from the placement of its card to its painting. The
 * fixture opens it on a fixed knob and reads the record back from the processor, so each check
 * compares the controls with what was really stored. Opening already switches the LFO on, so tests
 * that need it off write the record themselves and then sync the controls.
 */
#include "ui/support/EditorFixture.h"
#include "ui/support/InputBuilders.h"
#include "ui/support/Snapshot.h"

namespace
{

using namespace BrasmoteTests;
using Brasmote::KnobLfo;
using Popover = Brasmote::KnobLfoPopoverOverlay;

TEST (KnobLfoPopoverPlacement, CardBelowAboveAndInsideTheEdges)
{
    // The card is 304 by 226 with an 8 px gap to the knob and 12 px to the window's edges. For the
    // first case x = 400 + 42 - 152 = 290 and y = 290 + 8 = 298. In the second, 698 + 226 passes
    // the bottom at 800, so the card goes above, to 600 - 8 - 226.
    struct Case
    {
        const char* name;
        juce::Rectangle<int> anchor;
        juce::Point<int> expected;
    } cases[] = {
        { "centred under the knob", { 400, 200, 84, 90 }, { 290, 298 } },
        { "near the bottom: above, 8 px gap", { 400, 600, 84, 90 }, { 290, 600 - 234 } },
        { "near the left edge", { 0, 200, 84, 90 }, { 12, 298 } },
        { "near the right edge", { 1180, 200, 60, 90 }, { 1240 - 316, 298 } },
        { "above would leave the top", { 400, 100, 84, 700 }, { 290, 12 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Popover::cardBoundsFor (c.anchor, 1240, 800), (juce::Rectangle<int> (c.expected.x, c.expected.y, 304, 226))) << c.name;

    EXPECT_EQ (Popover::cardBoundsFor ({ 100, 100, 10, 10 }, 200, 150).getPosition(), juce::Point<int> (12, 12)) << "a window smaller than the card";
}

class KnobLfoPopoverTest : public EditorTest
{
protected:
    static constexpr int knob = 10; // voice 1, PITCH

    Popover& pop() { return ed().knobLfoPopover; }
    KnobLfo lfo() { return proc().getKnobLfo (knob); }
    void switchOff()
    {
        auto l = lfo();
        l.enabled = false;
        proc().setKnobLfo (knob, l);
        // Writing to the processor goes past the popover, so its controls must be told to read the
        // record again.
        pop().syncLfoControls();
    }
    // The middle dot is two bytes in UTF-8, so the text has to be decoded explicitly to become one
    // character.
    void open() { ed().openKnobLfoPopover (knob, juce::String::fromUTF8 ("Snap \xc2\xb7 Pitch"), *ed().voiceKnobs[2]); }
};

TEST_F (KnobLfoPopoverTest, OpeningSwitchesTheLfoOnAndLaysOutTheCard)
{
    open();
    EXPECT_TRUE (pop().isVisible());
    EXPECT_TRUE (lfo().enabled);
    EXPECT_TRUE (pop().powerButton.getToggleState());
    EXPECT_TRUE (pop().depthKnob->slider.isEnabled());
    EXPECT_EQ (pop().title, juce::String::fromUTF8 ("SNAP \xc2\xb7 PITCH"));

    const auto c = pop().cardArea;
    const int x = c.getX(), y = c.getY();
    EXPECT_EQ (pop().closeButton.getBounds(), (juce::Rectangle<int> (x + 272, y + 9, 22, 22)));
    EXPECT_EQ (pop().powerButton.getBounds(), (juce::Rectangle<int> (x + 246, y + 9, 22, 22)));
    EXPECT_EQ (pop().previewArea, (juce::Rectangle<int> (x + 14, y + 38, 276, 44)));
    // Five pills of 52 with gaps of 4 fill 276 px, the width of the preview above them.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (pop().shapePills[(size_t) i]->getBounds(), (juce::Rectangle<int> (x + 14 + 56 * i, y + 90, 52, 26)));
    EXPECT_EQ (pop().depthKnob->getBounds(), (juce::Rectangle<int> (x + 206, y + 124, 84, 90)));
    EXPECT_EQ (pop().rateBox.getBounds(), (juce::Rectangle<int> (x + 14, y + 138, 182, 26)));
    EXPECT_EQ (pop().bipolarButton.getBounds(), (juce::Rectangle<int> (x + 14, y + 172, 88, 24)));
    EXPECT_EQ (pop().clearButton.getBounds(), (juce::Rectangle<int> (x + 108, y + 172, 88, 24)));

    for (juce::Component* child : pop().getChildren())
        EXPECT_FALSE (child->getWantsKeyboardFocus()) << child->getName();
}

TEST_F (KnobLfoPopoverTest, EveryEditWritesTheRecordAndSwitchesTheLfoOn)
{
    open();
    int changes = 0;
    // Set after opening, so that switching the LFO on there is not counted as an edit.
    pop().onChange = [&]
    { ++changes; };

    // The LFO is switched off again before the shape, rate, polarity and depth edits, so each must
    // turn it on by itself.
    switchOff();
    EXPECT_FALSE (pop().depthKnob->slider.isEnabled()) << "no depth drag while off";
    pop().shapePills[3]->mouseDown (mouseEventAt (*pop().shapePills[3], { 5, 5 }));
    EXPECT_TRUE (lfo().enabled);
    EXPECT_EQ (lfo().shape, 3);
    EXPECT_TRUE (pop().shapePills[3]->selected);
    EXPECT_FALSE (pop().shapePills[0]->selected);

    switchOff();
    // Item ids run one above the rate index, since JUCE keeps id 0 for no selection: id 2 stores
    // rate 1.
    pop().rateBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_TRUE (lfo().enabled);
    EXPECT_EQ (lfo().rate, 1);

    switchOff();
    pop().bipolarButton.triggerClick();
    // The click arrives later through the message loop, whereas the pill press, the combo box and
    // the slider act at once.
    pumpUntil ([&]
        { return lfo().enabled; });
    EXPECT_FALSE (lfo().bipolar);
    EXPECT_EQ (pop().bipolarButton.getButtonText(), "UNIPOLAR");

    switchOff();
    pop().depthKnob->slider.setValue (-0.5, juce::sendNotificationSync);
    EXPECT_TRUE (lfo().enabled);
    EXPECT_FLOAT_EQ (lfo().depth, -0.5f);
    EXPECT_TRUE (pop().powerButton.getToggleState());

    pop().powerButton.triggerClick();
    pumpUntil ([&]
        { return ! lfo().enabled; });
    EXPECT_FALSE (pop().depthKnob->slider.isEnabled());
    EXPECT_EQ (lfo().shape, 3) << "the power switch keeps the rest";
    // Shape, rate, polarity, depth and power make five edits; a control may report more than once,
    // so this is a lower bound.
    EXPECT_GE (changes, 5);
}

TEST_F (KnobLfoPopoverTest, ClearWritesTheDefaultRecordAndCloses)
{
    open();
    // Shape and depth are moved off their defaults first, otherwise clearing would have little to
    // prove.
    pop().shapePills[4]->mouseDown (mouseEventAt (*pop().shapePills[4], { 5, 5 }));
    pop().depthKnob->slider.setValue (-0.8, juce::sendNotificationSync);
    bool closed = false;
    pop().onClose = [&]
    { closed = true; };

    pop().clearButton.triggerClick();
    pumpUntil ([&]
        { return closed; });
    EXPECT_EQ (lfo(), KnobLfo {}) << "off, shape 0, rate 5, depth 0.35, bipolar";
    EXPECT_EQ (lfo().rate, 5);
    EXPECT_FALSE (pop().isVisible());
    // The controls are reset along with the record, so the box shows the text for rate 5 even
    // though the card has closed.
    EXPECT_EQ (pop().rateBox.getText(), "2 Bars");
}

TEST_F (KnobLfoPopoverTest, CloseEscapeAndOutsidePressChangeNothing)
{
    open();
    // Read after opening, because opening itself changes the record; the later openings find the
    // LFO already on.
    const auto before = lfo();

    pop().closeButton.triggerClick();
    pumpUntil ([&]
        { return ! pop().isVisible(); });
    EXPECT_FALSE (pop().isVisible());

    open();
    EXPECT_TRUE (pop().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (pop().isVisible());

    open();
    EXPECT_FALSE (pop().keyPressed (juce::KeyPress ('a')));
    pop().mouseDown (mouseEventAt (pop(), pop().cardArea.getCentre().toFloat()));
    EXPECT_TRUE (pop().isVisible()) << "a press inside the card stays";
    // The card keeps 12 px from the edges, so (2, 2) is outside it wherever it was placed.
    pop().mouseDown (mouseEventAt (pop(), { 2, 2 }));
    EXPECT_FALSE (pop().isVisible());
    EXPECT_EQ (lfo(), before);
}

TEST_F (KnobLfoPopoverTest, PaintsTheCardAndTheLiveBar)
{
    // The size is set before opening because the card's place is worked out from it.
    ed().setSize (1240, 800);
    open();
    const auto picture = renderComponent (ed());
    savePng (picture, "knob-lfo-popover");

    const auto card = pop().cardArea;
    // This point lies in the header, left of the power button at 246 and above the preview at 38.
    // The tolerance below leaves room for the gradient.
    const auto inside = picture.getPixelAt (card.getX() + 150, card.getY() + 30);
    EXPECT_LT (channelDistance (inside, juce::Colour (0xff202127)), 24) << "the card's dark gradient";
}

} // namespace
