/*
 * Drives a rack of four effect cards with a header row above them and checks layout, clicks,
 * locks, MIDI targets and painted pixels. Edits made through the panel go to the processor and
 * raise onChanged, which the fixture counts. Edits made directly on the processor show only after
 * the panel is synced, because each card works from its own copy of the slot. Button clicks arrive
 * through the message loop, so a test has to pump it before looking at the result, while knobs and
 * the template box are set synchronously.
 */
#include "PanelTestSupport.h"

#include "../support/Snapshot.h"

#include "persistence/FxRackTemplates.h"
#include "ui/panels/EffectTable.h"
#include "ui/panels/FxRackPanelComponent.h"
#include "ui/theme/Palette.h"

namespace
{

using namespace Brasmote;
using Rect = juce::Rectangle<int>;

// The editor is a bare component that only gives the panel a parent, so that target positions can
// be expressed in a parent's coordinates. It is declared before the panel and therefore outlives
// it.
class FxRackPanelTest : public BrasmoteTests::PanelTest
{
protected:
    FxRackPanelTest()
    {
        editor.setSize (1240, 800);
        editor.addAndMakeVisible (panel);
        panel.setBounds (12, 449, 1216, 339);
        panel.onChanged = [this]
        { ++changes; };
    }

    void setSlot (int s, int type, bool enabled)
    {
        // Starts from the stored slot so that its knob values survive; only the type and the power
        // state are replaced.
        auto slot = processor->getMasterFxParams().slots[(size_t) s];
        slot.type = type;
        slot.enabled = enabled;
        processor->setFxSlot (s, slot);
        // Without this the card would keep its old copy, and a following step or power click would
        // start from the previous type.
        panel.syncFromProcessor();
    }

    FxSlot storedSlot (int s) const { return processor->getMasterFxParams().slots[(size_t) s]; }

    juce::Component editor;
    FxRackPanelComponent panel { *processor };
    int changes = 0;
};

TEST_F (FxRackPanelTest, HeaderCardsAndCardHeaderLayout)
{
    struct Layout
    {
        int w, h;
        Rect lock, randomize, combo, readout, dry, card0, card1, card2, card3;
    };
    // The header is laid out from the right edge, so in the panel that is 360 px wider every
    // header item moves by exactly 360. Cards share what the margins leave: (1216 - 10 - 10 - 10)
    // / 2 = 593 wide. In height, 339 less 42 above, a gap of 10 and 9 below leaves 278, or 139 for
    // each row.
    const Layout layouts[] = {
        { 1216, 339, { 1180, 8, 26, 26 }, { 1032, 8, 142, 26 }, { 829, 8, 195, 26 }, { 759, 8, 56, 26 }, { 728, 7, 28, 28 }, { 10, 42, 593, 139 }, { 613, 42, 593, 139 }, { 10, 191, 593, 139 }, { 613, 191, 593, 139 } },
        { 1576, 459, { 1540, 8, 26, 26 }, { 1392, 8, 142, 26 }, { 1189, 8, 195, 26 }, { 1119, 8, 56, 26 }, { 1088, 7, 28, 28 }, { 10, 42, 773, 199 }, { 793, 42, 773, 199 }, { 10, 251, 773, 199 }, { 793, 251, 773, 199 } },
    };

    for (const auto& l : layouts)
    {
        panel.setSize (l.w, l.h);
        SCOPED_TRACE (juce::String (l.w) + " x " + juce::String (l.h));
        EXPECT_EQ (panel.rackLock.getBounds(), l.lock);
        EXPECT_EQ (panel.randomizeButton.getBounds(), l.randomize);
        EXPECT_EQ (panel.templateBox.getBounds(), l.combo);
        EXPECT_EQ (panel.getDryReadoutArea(), l.readout);
        EXPECT_EQ (panel.dryKnob.getBounds(), l.dry);
        EXPECT_EQ (panel.getCard (0).getBounds(), l.card0);
        EXPECT_EQ (panel.getCard (1).getBounds(), l.card1);
        EXPECT_EQ (panel.getCard (2).getBounds(), l.card2);
        EXPECT_EQ (panel.getCard (3).getBounds(), l.card3);
    }

    panel.setSize (1216, 339);
    auto& card = panel.getCard (1);
    // Card rectangles are relative to the card, not the panel. The left group runs from x 10 with
    // gaps of 2 px; the right group ends 10 px before the card's edge (559 + 24 = 583 of 593) with
    // gaps of 4 px.
    EXPECT_EQ (card.prevButton.getBounds(), Rect (10, 8, 22, 24));
    EXPECT_EQ (card.menuButton.getBounds(), Rect (34, 8, 156, 24));
    EXPECT_EQ (card.nextButton.getBounds(), Rect (192, 8, 22, 24));
    EXPECT_EQ (card.powerButton.getBounds(), Rect (559, 8, 24, 24));
    EXPECT_EQ (card.diceButton.getBounds(), Rect (531, 8, 24, 24));
    EXPECT_EQ (card.lockButton.getBounds(), Rect (503, 8, 24, 24));
    // The four knobs touch each other: the last starts at 10 + 3 * 143 = 439.
    EXPECT_EQ (card.getKnob (0).getBounds(), Rect (10, 42, 143, 89));
    EXPECT_EQ (card.getKnob (3).getBounds(), Rect (439, 42, 143, 89));
}

TEST_F (FxRackPanelTest, NoControlTakesTheKeyboardFocus)
{
    EXPECT_EQ (BrasmoteTests::focusTakers (panel), juce::StringArray());
}

TEST_F (FxRackPanelTest, SteppingWrapsAndAlwaysSwitchesTheSlotOn)
{
    struct Case
    {
        int from;
        bool enabled;
        int direction, expected;
    };
    // Types 1 to 13 form the ring and 0, the empty slot, is left out of it. Going up from 13 gives
    // 1 and going down from 1 gives 13, while an empty slot enters at either end.
    const Case cases[] = {
        { 0, false, +1, 1 },
        { 0, false, -1, 13 },
        { 13, false, +1, 1 },
        { 1, false, -1, 13 },
        { 7, true, +1, 8 },
    };

    auto& card = panel.getCard (2);
    for (const auto& c : cases)
    {
        setSlot (2, c.from, c.enabled);
        const int before = changes;
        (c.direction < 0 ? card.prevButton : card.nextButton).triggerClick();
        // triggerClick only posts a message, so the handler has not run until the message loop
        // gets a turn.
        BrasmoteTests::pumpFor (20);
        SCOPED_TRACE (juce::String (c.from) + " by " + juce::String (c.direction));
        EXPECT_EQ (storedSlot (2).type, c.expected);
        EXPECT_TRUE (storedSlot (2).enabled);
        EXPECT_TRUE (card.powerButton.getToggleState());
        EXPECT_EQ (changes, before + 1);
    }
    // The number is the slot counted from 1, not the effect type: the last case left type 8 in the
    // third slot.
    EXPECT_EQ (card.menuButton.getButtonText(), "3  WORN TAPE");

    // Knob edits do not refresh the shown copy: the steps go from the last synced type.
    card.getKnob (0).slider.setValue (0.9, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (storedSlot (2).p1, 0.9f);
    EXPECT_EQ (card.getShownSlot().type, 8);
}

TEST_F (FxRackPanelTest, PowerDiceAndTheEmptySlot)
{
    auto& card = panel.getCard (0);
    setSlot (0, 0, false);
    EXPECT_EQ (card.menuButton.getButtonText(), "1  EMPTY / BYPASS");
    EXPECT_EQ (card.getKnob (0).name, "PARAM 1");
    EXPECT_EQ (card.getKnob (3).name, "MIX");
    EXPECT_FALSE (card.getKnob (0).slider.isEnabled());

    // Type 0 has nothing to switch on, so the card must pick a type as well; otherwise the slot
    // would be enabled and still empty.
    card.powerButton.triggerClick();
    BrasmoteTests::pumpFor (20);
    EXPECT_EQ (storedSlot (0).type, 1) << "power on an empty slot chooses MICRO CHOP";
    EXPECT_TRUE (storedSlot (0).enabled);
    EXPECT_EQ (card.getKnob (1).name, "DUTY");
    EXPECT_TRUE (card.getKnob (1).slider.isEnabled());

    card.powerButton.triggerClick();
    BrasmoteTests::pumpFor (20);
    EXPECT_EQ (storedSlot (0).type, 1) << "power off keeps the type";
    EXPECT_FALSE (storedSlot (0).enabled);
    EXPECT_FALSE (card.getKnob (1).slider.isEnabled());

    // A type stored out of range shows the nearest row everywhere.
    setSlot (0, 27, true);
    EXPECT_EQ (card.menuButton.getButtonText(), "1  TRANSIENT SNAP");
    EXPECT_EQ (card.getKnob (2).name, "CLIP");
    setSlot (0, -3, true);
    EXPECT_EQ (card.menuButton.getButtonText(), "1  EMPTY / BYPASS");
}

TEST_F (FxRackPanelTest, MenuResultsAndPulseGateDepthWritesMix)
{
    auto& card = panel.getCard (1);
    const auto before = storedSlot (1);
    // Menu ids are the effect type plus 1, because JUCE reports a dismissed menu as 0. Id 5
    // therefore means type 4 and id 1 means type 0.
    card.applyEffectMenuResult (0);
    card.applyEffectMenuResult (-4);
    EXPECT_EQ (storedSlot (1).type, before.type) << "a dismissed menu changes nothing";
    EXPECT_EQ (changes, 0);

    card.applyEffectMenuResult (5); // PULSE GATE
    EXPECT_EQ (storedSlot (1).type, 4);
    EXPECT_TRUE (storedSlot (1).enabled);
    EXPECT_EQ (card.getKnob (3).name, "DEPTH");
    // The fourth knob is renamed for this effect but still writes the slot's mix field, so code
    // that looks for a separate depth value will not find one.
    card.getKnob (3).slider.setValue (0.125, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (storedSlot (1).mix, 0.125f);

    card.applyEffectMenuResult (1); // Empty / Bypass
    EXPECT_EQ (storedSlot (1).type, 0);
    EXPECT_FALSE (storedSlot (1).enabled);
    EXPECT_FALSE (card.powerButton.getToggleState());
    // The three are the effect choice, the knob move and the return to empty; the two ignored
    // results add nothing.
    EXPECT_EQ (changes, 3);
}

TEST_F (FxRackPanelTest, RackLockTemplatesRandomizeAndDry)
{
    // Locks one slot on its own first, so that the test can tell this lock from the rack lock once
    // the latter is released.
    editLocks ([] (Locks& l)
        { l.fxSlot[2] = true; });
    panel.rackLock.triggerClick();
    BrasmoteTests::pumpFor (20);
    EXPECT_TRUE (processor->getLocks().fxRack);
    EXPECT_FALSE (panel.randomizeButton.isEnabled());
    for (int s = 0; s < numFxSlots; ++s)
        EXPECT_FALSE (panel.getCard (s).diceButton.isEnabled()) << s;
    // Locks are not counted as changes to the rack, neither here nor for the single slot's lock
    // button below.
    EXPECT_EQ (changes, 0);

    // Templates still load under the rack lock; id 0 does nothing.
    const auto& templates = getFxRackTemplates();
    // Ids start at 1 since 0 means no selection in a JUCE combo box, so id 3 loads templates[2].
    panel.templateBox.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (storedSlot (0).type, templates[2].slots[0].type);
    EXPECT_EQ (storedSlot (3).type, templates[2].slots[3].type);
    EXPECT_EQ (panel.templateBox.getText(), juce::String (templates[2].name));
    EXPECT_EQ (changes, 1);
    panel.templateBox.setSelectedId (0, juce::sendNotificationSync);
    EXPECT_EQ (changes, 1);

    panel.rackLock.triggerClick();
    BrasmoteTests::pumpFor (20);
    EXPECT_TRUE (panel.randomizeButton.isEnabled());
    EXPECT_TRUE (panel.getCard (0).diceButton.isEnabled());
    EXPECT_FALSE (panel.getCard (2).diceButton.isEnabled()) << "its own lock still holds";

    panel.getCard (2).lockButton.triggerClick();
    BrasmoteTests::pumpFor (20);
    EXPECT_FALSE (processor->getLocks().fxSlot[2]);
    EXPECT_TRUE (panel.getCard (2).diceButton.isEnabled());

    panel.randomizeButton.triggerClick();
    BrasmoteTests::pumpFor (20);
    // A randomized rack no longer matches the template, so the box is cleared. The clearing must
    // not count as another template load: the count goes from 1 to 2 for the whole click.
    EXPECT_EQ (panel.templateBox.getSelectedId(), 0);
    EXPECT_EQ (panel.templateBox.getText(), "");
    EXPECT_EQ (changes, 2);

    panel.dryKnob.setValue (0.02, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor->getMasterFxParams().dryLevel, 0.02f);
    EXPECT_EQ (changes, 3);
}

TEST_F (FxRackPanelTest, NoirSpaceDampOpensItsLfoAndLearnsItsKnob)
{
    setSlot (2, 12, true);
    int index = -1;
    juce::String title;
    Theme::XeltoKnob* knob = nullptr;
    // The callback hands out the knob itself, which must be the card's own object, since the
    // address is compared further down.
    panel.onKnobLfoRequest = [&] (int i, const juce::String& t, Theme::XeltoKnob& k)
    {
        index = i;
        title = t;
        knob = &k;
    };
    MidiTarget learned;
    panel.onLearnRequest = [&] (MidiTarget t)
    { learned = t; };

    auto& damp = panel.getCard (2).getKnob (1);
    // Results are passed in directly, as if the knob's popup had just been answered, so no menu
    // has to open.
    damp.handleContextMenuResult (Theme::XeltoKnob::lfoItem);
    damp.handleContextMenuResult (Theme::XeltoKnob::learnItem);
    // Knobs are numbered through the rack as 4 * slot + knob, here 4 * 2 + 1 = 9. The MIDI target
    // uses 9 as it is, while the LFO index adds a base of 89 and gives 98.
    EXPECT_EQ (index, 98);
    // The two escaped bytes are a middle dot in UTF-8. fromUTF8 is needed because a plain
    // juce::String constructor expects ASCII.
    EXPECT_EQ (title, juce::String::fromUTF8 ("FX 3 \xc2\xb7 DAMP"));
    EXPECT_EQ (knob, &damp);
    EXPECT_EQ (learned, (MidiTarget { 47, 9 }));
    EXPECT_EQ (panel.getSlotKnob (2, 1), &damp) << "the knob whose badge the editor keeps";
    // With four slots, 0 to 3 are valid. An index out of range yields a null pointer, so callers
    // must check before using the knob.
    EXPECT_EQ (panel.getSlotKnob (4, 0), nullptr);
    EXPECT_EQ (panel.getSlotKnob (0, -1), nullptr);

    damp.handleContextMenuResult (Theme::XeltoKnob::lockItem);
    EXPECT_TRUE (processor->getLocks().fxK[2][1]);
}

TEST_F (FxRackPanelTest, MidiTargetsInOrderAndNoneWhileHidden)
{
    setSlot (0, 1, true);
    std::vector<MidiMapTargetItem> targets;
    panel.appendMidiTargets (editor, targets);

    // The order is part of the contract: the two header targets first, then for each slot its
    // dice, its power button and its four knobs. Each entry begins with the target's kind and
    // sub-index, and the knobs count on across slots.
    juce::StringArray expected { "48/0 FX Rack Dry Level [6]", "49/0 Randomize FX Rack [6]" };
    const auto fx = processor->getMasterFxParams();
    for (int s = 0; s < numFxSlots; ++s)
    {
        const juce::String n (s + 1);
        expected.add ("46/" + juce::String (s) + " FX " + n + " Randomize [5] compact");
        expected.add ("45/" + juce::String (s) + " FX " + n + " Power [5] compact");
        for (int k = 0; k < 4; ++k)
            expected.add ("47/" + juce::String (4 * s + k) + " FX " + n + " " + effectInfo (fx.slots[(size_t) s].type).paramLabels[(size_t) k] + " [6]");
    }
    EXPECT_EQ (BrasmoteTests::describeTargets (targets), expected);
    // The list above takes its names from the same effect table the panel may use, so these two
    // literals make sure that the table itself holds the right names.
    EXPECT_EQ (expected[4], "47/0 FX 1 RATE [6]");
    EXPECT_EQ (expected[5], "47/1 FX 1 DUTY [6]");

    // The dry target is the knob and its readout together, in editor coordinates.
    ASSERT_FALSE (targets.empty());
    // The knob spans x 728 to 756 and the readout 759 to 815, so together they are 815 - 728 = 87
    // px wide. The panel's position (12, 449) is added to reach editor coordinates.
    EXPECT_EQ (targets[0].bounds, juce::Rectangle<float> (12.0f + 728.0f, 449.0f + 7.0f, 87.0f, 28.0f));

    panel.setVisible (false);
    targets.clear();
    panel.appendMidiTargets (editor, targets);
    EXPECT_TRUE (targets.empty());
}

TEST_F (FxRackPanelTest, SnapshotPixels)
{
    setSlot (0, 12, true); // active
    setSlot (1, 5, false); // inactive, with a category
    setSlot (2, 0, false); // empty
    panel.dryKnob.setValue (0.0, juce::sendNotificationSync);
    const auto image = BrasmoteTests::renderComponent (panel);
    BrasmoteTests::savePng (image, "fx-rack-panel");

    const auto c0 = panel.getCard (0).getBounds(), c1 = panel.getCard (1).getBounds();
    auto brightnessAt = [&] (Rect card, int x, int y)
    { return image.getPixelAt (card.getX() + x, card.getY() + y).getBrightness(); };
    // Both samples lie at the same spot inside their cards, so only the power state and the effect
    // can make them differ.
    EXPECT_GT (brightnessAt (c0, 300, 120), brightnessAt (c1, 300, 120)) << "an active card is lifted";

    // x 608 is the middle of the 10 px gap between the cards, which ends at 603 on one side and
    // begins again at 613 on the other.
    EXPECT_TRUE (BrasmoteTests::pixelsMatch (image, { { "panel fill between the cards", { 608, 100 }, Theme::bgPanel } }, "fx-rack-panel-failed", 4));

    // The category of the active slot is blue, of the inactive one grey; the empty slot has none.
    auto anyPixelNear = [&] (Rect card, juce::Colour colour, int tolerance)
    {
        for (int y = 13; y < 27; ++y)
            for (int x = 223; x < 300; ++x)
                if (BrasmoteTests::channelDistance (image.getPixelAt (card.getX() + x, card.getY() + y), colour) <= tolerance)
                    return true;
        return false;
    };
    EXPECT_TRUE (anyPixelNear (c0, Theme::accentBlue, 40));
    EXPECT_FALSE (anyPixelNear (c1, Theme::accentBlue, 40));
    EXPECT_TRUE (anyPixelNear (c1, Theme::textDisabled, 12));
    EXPECT_FALSE (anyPixelNear (panel.getCard (2).getBounds(), Theme::textDisabled, 12));

    // The power buttons' on-state is their own blue.
    const auto power = panel.getCard (0).powerButton.getBounds() + c0.getPosition();
    const auto onPixel = image.getPixelAt (power.getX() + 4, power.getY() + 6);
    EXPECT_GT ((int) onPixel.getBlue(), (int) onPixel.getRed() + 25);

    // "FX ONLY" in the accent blue at a dry level of 0.
    const auto readout = panel.getDryReadoutArea();
    bool blueText = false;
    // Only the lower part of the readout is searched, and the loop keeps a hit once it has one.
    for (int y = readout.getY() + 11; y < readout.getY() + 25; ++y)
        for (int x = readout.getX(); x < readout.getX() + 40; ++x)
            blueText = blueText || BrasmoteTests::channelDistance (image.getPixelAt (x, y), Theme::accentBlue) <= 40;
    EXPECT_TRUE (blueText);
}

} // namespace
