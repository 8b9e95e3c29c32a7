/*
 * Drives a SculptPanelComponent on a real processor in both directions: controls must write their
 * parameter or lock, and values set on the processor must show in the widgets after
 * syncFromProcessor or setMeterSnapshot. Buttons are clicked with triggerClick, which is
 * asynchronous, so the message loop is pumped before the result is checked; combos and sliders
 * notify synchronously and need no pump. The changes counter tells model edits from lock edits and
 * wheel turns. Further tests pin the layout, the repaints, the MIDI target list and single pixels.
 */
#include "PanelTestSupport.h"

#include "../support/RepaintCounter.h"
#include "../support/Snapshot.h"

#include "ui/panels/SculptPanelComponent.h"
#include "ui/theme/Palette.h"
#include "ui/theme/ThemedBody.h"

namespace
{

using namespace Brasmote;
using BrasmoteTests::mouseEventAt;
using Rect = juce::Rectangle<int>;

// The base class creates the processor with default values before the panel member is built on it,
// so tests can rely on the filter, the orbit and the LFOs being off at the start.
class SculptPanelTest : public BrasmoteTests::PanelTest
{
protected:
    SculptPanelTest()
    {
        // Inside an editor-sized parent, as the page places it.
        editor.setSize (1240, 800);
        editor.addAndMakeVisible (panel);
        // The offset (12, 100) matters to the MIDI target test, which expects bounds in editor
        // coordinates. The size gives the default layout that the card and curve tests take their
        // numbers from.
        panel.setBounds (12, 100, 1216, 339);
        panel.onChanged = [this]
        { ++changes; };
        panel.onMorphChanged = [this]
        { ++morphChanges; };
    }

    // Declared before the panel, so the panel is destroyed first and leaves a parent that still
    // exists. The processor sits in the base class and outlives both.
    juce::Component editor;
    SculptPanelComponent panel { *processor };
    int changes = 0, morphChanges = 0;
};

TEST_F (SculptPanelTest, LayoutAtTheDefaultAndTheLargestPage)
{
    // Expected bounds in panel coordinates for one page size; the contents of the LFO cards are
    // checked in their own test.
    struct Layout
    {
        int w, h;
        Rect morph, filter, lfoA, lfoB, pad, orbit, rate, bar, morphDice, morphLock, filterPower, filterDice, filterLock, curve, knob0, knob3;
    };

    // The columns share the width inside a margin of 10 with gaps of 10: 346 + 10 + 418 + 10 + 412
    // = 1196 = 1216 - 20. The LFO cards split the height the same way, and the odd pixel goes to
    // the second card: 154 + 10 + 155 = 319. Header buttons stay 24 wide on both pages.
    const Layout layouts[] = {
        { 1216, 339, { 10, 10, 346, 319 }, { 366, 10, 418, 319 }, { 794, 10, 412, 154 }, { 794, 174, 412, 155 }, { 20, 48, 326, 243 }, { 20, 297, 56, 24 }, { 81, 297, 68, 24 }, { 155, 297, 191, 24 }, { 322, 18, 24, 24 }, { 293, 18, 24, 24 }, { 750, 18, 24, 24 }, { 721, 18, 24, 24 }, { 692, 18, 24, 24 }, { 376, 48, 398, 181 }, { 376, 235, 99, 86 }, { 673, 235, 99, 86 } },
        { 1576, 459, { 10, 10, 451, 439 }, { 471, 10, 544, 439 }, { 1025, 10, 541, 214 }, { 1025, 234, 541, 215 }, { 20, 48, 431, 363 }, { 20, 417, 56, 24 }, { 81, 417, 68, 24 }, { 155, 417, 296, 24 }, { 427, 18, 24, 24 }, { 398, 18, 24, 24 }, { 981, 18, 24, 24 }, { 952, 18, 24, 24 }, { 923, 18, 24, 24 }, { 481, 48, 524, 301 }, { 481, 355, 131, 86 }, { 874, 355, 131, 86 } },
    };

    for (const auto& l : layouts)
    {
        // setSize lays the children out before it returns, so the bounds can be read straight
        // away.
        panel.setSize (l.w, l.h);
        SCOPED_TRACE (juce::String (l.w) + " x " + juce::String (l.h));
        EXPECT_EQ (panel.getMorphArea(), l.morph);
        EXPECT_EQ (panel.getFilterArea(), l.filter);
        EXPECT_EQ (panel.lfoCardA.getBounds(), l.lfoA);
        EXPECT_EQ (panel.lfoCardB.getBounds(), l.lfoB);
        EXPECT_EQ (panel.pad.getBounds(), l.pad);
        EXPECT_EQ (panel.orbitButton.getBounds(), l.orbit);
        EXPECT_EQ (panel.orbitRateBox.getBounds(), l.rate);
        EXPECT_EQ (panel.radiusBar.getBounds(), l.bar);
        EXPECT_EQ (panel.morphDice.getBounds(), l.morphDice);
        EXPECT_EQ (panel.morphLock.getBounds(), l.morphLock);
        EXPECT_EQ (panel.filterPower.getBounds(), l.filterPower);
        EXPECT_EQ (panel.filterDice.getBounds(), l.filterDice);
        EXPECT_EQ (panel.filterLock.getBounds(), l.filterLock);
        EXPECT_EQ (panel.curve.getBounds(), l.curve);
        // The first and last knob fix the whole row of four equal cells: 376 + 3 x 99 = 673 on the
        // default page and 481 + 3 x 131 = 874 on the large one.
        EXPECT_EQ (panel.getFilterKnob (0)->getBounds(), l.knob0);
        EXPECT_EQ (panel.getFilterKnob (3)->getBounds(), l.knob3);
    }
}

TEST_F (SculptPanelTest, LfoCardLayout)
{
    auto& card = panel.lfoCardA; // 412 x 154 at the default page
    // The 22 px buttons run leftwards from the right margin in steps of 26. The shape and rate
    // boxes with their gap of 6 are as wide as the target box below: 151 + 6 + 151 = 308.
    EXPECT_EQ (card.powerButton.getBounds(), Rect (380, 8, 22, 22));
    EXPECT_EQ (card.diceButton.getBounds(), Rect (354, 8, 22, 22));
    EXPECT_EQ (card.lockButton.getBounds(), Rect (328, 8, 22, 22));
    EXPECT_EQ (card.getMeterArea(), Rect (228, 14, 92, 10));
    EXPECT_EQ (card.depthKnob.getBounds(), Rect (326, 38, 76, 108));
    EXPECT_EQ (card.shapeBox.getBounds(), Rect (10, 38, 151, 26));
    EXPECT_EQ (card.rateBox.getBounds(), Rect (167, 38, 151, 26));
    EXPECT_EQ (card.targetBox.getBounds(), Rect (10, 72, 308, 26));

    card.setSize (300, 90); // a short card: the target row takes what is left
    // The width left of the 76 px knob is 300 - 10 - 76 - 8 - 10 = 196. The height is what remains
    // under y 72 above a bottom margin of 8: 90 - 8 - 72 = 10.
    EXPECT_EQ (card.targetBox.getBounds(), Rect (10, 72, 196, 10));
}

TEST_F (SculptPanelTest, NoControlTakesTheKeyboardFocus)
{
    // focusTakers walks all levels, so controls nested in the LFO cards count too. Comparing lists
    // makes a failure print their names.
    EXPECT_EQ (BrasmoteTests::focusTakers (panel), juce::StringArray());
}

TEST_F (SculptPanelTest, LocksDisableTheirDiceAndTheLfoLockHasTwoSwitches)
{
    // triggerClick only posts the click; without the pump the lock would still read as open.
    panel.morphLock.triggerClick();
    BrasmoteTests::pumpFor (20);
    EXPECT_TRUE (processor->getLocks().morph);
    EXPECT_FALSE (panel.morphDice.isEnabled());
    panel.morphLock.triggerClick();
    BrasmoteTests::pumpFor (20);
    EXPECT_TRUE (panel.morphDice.isEnabled());

    // This writes to the processor behind the panel's back, so the buttons and knobs show it only
    // after the sync below.
    editLocks ([] (Locks& l)
        { l.filter = true; l.fK[2] = true; });
    panel.syncFromProcessor();
    EXPECT_FALSE (panel.filterDice.isEnabled());
    EXPECT_TRUE (panel.filterLock.getToggleState());
    EXPECT_TRUE (panel.getFilterKnob (2)->isLocked());

    // The depth knob's lock and the card's lock button are one flag.
    auto& card = panel.lfoCardB;
    // Passes the menu's result straight to the knob, so no popup has to open. The lock button and
    // dice must follow without a sync.
    card.depthKnob.handleContextMenuResult (Theme::XeltoKnob::lockItem);
    EXPECT_TRUE (processor->getLocks().lfo[1]);
    EXPECT_TRUE (card.lockButton.getToggleState());
    EXPECT_FALSE (card.diceButton.isEnabled());
    card.lockButton.triggerClick();
    BrasmoteTests::pumpFor (20);
    EXPECT_FALSE (processor->getLocks().lfo[1]);
    EXPECT_TRUE (card.diceButton.isEnabled());
    // The click cleared the flag in the processor; the sync brings the knob's own locked state in
    // line before it is read.
    panel.syncFromProcessor();
    EXPECT_FALSE (card.depthKnob.isLocked());
    EXPECT_EQ (changes, 0) << "lock changes are not model changes";
}

TEST_F (SculptPanelTest, OrbitSwitchClearsTheTrailAndTheReadoutFollowsIt)
{
    auto g = processor->getGlobalParams();
    g.globalSignal = 0.4f;
    g.globalAlien = 0.26f;
    processor->setGlobalParams (g);
    // Read without a sync: while the orbit is off, the text must give the stored point, with foley
    // as the rest, 1 - 0.4 - 0.26 = 0.34.
    EXPECT_EQ (panel.getReadoutText(), "F34  S40  W26");

    panel.orbitButton.triggerClick();
    BrasmoteTests::pumpFor (20);
    ASSERT_TRUE (processor->getMasterFxParams().orbitOn);
    UiMeterSnapshot moving;
    // Three different positions must leave three trail points. The last one, 0.5 and 0.2, is the
    // one the readout shows, with 0.3 left for foley.
    for (float s : { 0.1f, 0.3f, 0.5f })
    {
        moving.signal = s;
        moving.warp = 0.2f;
        panel.setMeterSnapshot (moving);
    }
    EXPECT_EQ (panel.pad.getTrail().size(), 3u);
    EXPECT_EQ (panel.getReadoutText(), "F30  S50  W20") << "the moving point while the orbit runs";

    panel.orbitButton.triggerClick();
    BrasmoteTests::pumpFor (20);
    EXPECT_FALSE (processor->getMasterFxParams().orbitOn);
    EXPECT_TRUE (panel.pad.getTrail().empty()) << "cleared at once";
    // The last snapshot still holds the moving point, but with the orbit off the readout must go
    // back to the stored one.
    EXPECT_EQ (panel.getReadoutText(), "F34  S40  W26");
    // One change for each of the two orbit clicks; the snapshots between them add none.
    EXPECT_EQ (changes, 2);

    // The rate combo stores its index; an out-of-range stored rate shows at the nearest end.
    panel.orbitRateBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (processor->getMasterFxParams().orbitRate, 1);
    editFx ([] (MasterFxParams& fx)
        { fx.orbitRate = 42; });
    panel.syncFromProcessor();
    EXPECT_EQ (panel.orbitRateBox.getText(), "8 Bars");
    editFx ([] (MasterFxParams& fx)
        { fx.orbitRate = -1; });
    panel.syncFromProcessor();
    EXPECT_EQ (panel.orbitRateBox.getText(), "1/16");
}

TEST_F (SculptPanelTest, PadWheelRepaintsTheRadiusBar)
{
    editFx ([] (MasterFxParams& fx)
        { fx.orbitOn = true; });
    panel.syncFromProcessor();

    auto& barRepaints = BrasmoteTests::RepaintCounter::attach (panel.radiusBar);
    // Counting starts here, so what attaching or the earlier sync caused is left out.
    barRepaints.count = 0;
    panel.pad.mouseWheelMove (mouseEventAt (panel.pad, { 100.0f, 100.0f }), BrasmoteTests::wheelBy (0.4f));
    EXPECT_GE (barRepaints.count, 1) << "the bar shows the new radius at once";
    // The wheel writes the radius without calling onChanged, so a count of 0 is expected although
    // the parameter moved.
    EXPECT_EQ (changes, 0);
    // The component owns its cached image, so this deletes the counter; barRepaints must not be
    // used after it. The rendering below then takes the normal paint path.
    panel.radiusBar.setCachedComponentImage (nullptr);

    // The bar's picture now reads the new percentage: 0.56 is 59 %.
    EXPECT_NEAR (processor->getMasterFxParams().orbitRadius, 0.56f, 1e-5f);
    // A second bar on the same processor, built after the wheel turn, shows the new radius from
    // the start. If the panel's bar held an old picture, the two would differ.
    OrbitRadiusBar reference { *processor };
    reference.setSize (panel.radiusBar.getWidth(), panel.radiusBar.getHeight());
    const auto shown = BrasmoteTests::renderComponent (panel.radiusBar);
    const auto expected = BrasmoteTests::renderComponent (reference);
    // Samples only the strip where the text is drawn, x 60 to 128 in steps of 2 and y 8 to 15, and
    // allows no difference there.
    std::vector<juce::Point<int>> textPoints;
    for (int x = 60; x < 130; x += 2)
        for (int y = 8; y < 16; ++y)
            textPoints.push_back ({ x, y });
    EXPECT_TRUE (BrasmoteTests::imagesMatchAt (shown, expected, textPoints, "radius-bar-after-wheel", 0));
}

TEST_F (SculptPanelTest, FilterControlsCurveAndKnobs)
{
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE (panel.getFilterKnob (k)->slider.isEnabled()) << "filter off";
    EXPECT_EQ (panel.getFilterKnob (0)->getValueText(), "3.5k"); // 52 x 340^0.72
    EXPECT_EQ (panel.getFilterKnob (2)->getValueText(), "LP");

    // A drag on the curve switches the filter on; the knobs follow at once.
    panel.curve.mouseDown (mouseEventAt (panel.curve, { 8.0f + 0.25f * 382.0f, 10.0f + 0.6f * 161.0f }));
    const auto fx = processor->getMasterFxParams();
    EXPECT_TRUE (fx.sculptOn);
    EXPECT_TRUE (panel.filterPower.getToggleState());
    // The tolerance leaves room for the slider's own rounding of the value.
    EXPECT_NEAR (panel.getFilterKnob (0)->slider.getValue(), fx.sculptCutoff, 1e-3);
    EXPECT_NEAR (panel.getFilterKnob (1)->slider.getValue(), fx.sculptReso, 1e-3);
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE (panel.getFilterKnob (k)->slider.isEnabled());
    // Switching on and setting both values is one press and must be reported as one change.
    EXPECT_EQ (changes, 1);

    // Turning RESO writes its field and repaints the curve, not the other knobs.
    auto& curveRepaints = BrasmoteTests::RepaintCounter::attach (panel.curve);
    auto& cutoffRepaints = BrasmoteTests::RepaintCounter::attach (*panel.getFilterKnob (0));
    // Both counters are cleared after both are attached, so only the RESO turn below is measured.
    curveRepaints.count = cutoffRepaints.count = 0;
    panel.getFilterKnob (1)->slider.setValue (0.7, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor->getMasterFxParams().sculptReso, 0.7f);
    EXPECT_GE (curveRepaints.count, 1);
    EXPECT_EQ (cutoffRepaints.count, 0);
    // Removing the counters deletes them, so curveRepaints and cutoffRepaints end here.
    panel.curve.setCachedComponentImage (nullptr);
    panel.getFilterKnob (0)->setCachedComponentImage (nullptr);

    panel.filterPower.triggerClick();
    BrasmoteTests::pumpFor (20);
    EXPECT_FALSE (processor->getMasterFxParams().sculptOn);
    EXPECT_FALSE (panel.getFilterKnob (3)->slider.isEnabled());

    // The dice switches the filter on.
    panel.filterDice.triggerClick();
    BrasmoteTests::pumpFor (20);
    // Only the switch is checked, not the values the dice picks.
    EXPECT_TRUE (processor->getMasterFxParams().sculptOn);
    EXPECT_TRUE (panel.filterPower.getToggleState());
}

TEST_F (SculptPanelTest, KnobLearnAndLfoRequests)
{
    std::vector<MidiTarget> learned;
    panel.onLearnRequest = [&] (MidiTarget t)
    { learned.push_back (t); };
    int lfoIndex = -1;
    juce::String lfoTitle;
    Theme::XeltoKnob* lfoKnob = nullptr;
    panel.onKnobLfoRequest = [&] (int index, const juce::String& title, Theme::XeltoKnob& knob)
    {
        lfoIndex = index;
        lfoTitle = title;
        lfoKnob = &knob;
    };

    panel.getFilterKnob (2)->handleContextMenuResult (Theme::XeltoKnob::learnItem);
    panel.lfoCardB.depthKnob.handleContextMenuResult (Theme::XeltoKnob::learnItem);
    ASSERT_EQ (learned.size(), 2u);
    // The pairs are the kind and sub numbers of the MIDI target list: 40/2 is the filter's third
    // knob and 44/1 the depth of the second LFO. Learning from the knob's menu and from the target
    // list must name the same target.
    EXPECT_EQ (learned[0], (MidiTarget { 40, 2 }));
    EXPECT_EQ (learned[1], (MidiTarget { 44, 1 }));

    panel.getFilterKnob (0)->handleContextMenuResult (Theme::XeltoKnob::lfoItem);
    EXPECT_EQ (lfoIndex, 85);
    // The two escaped bytes are a middle dot in UTF-8, hence fromUTF8. The space after them also
    // ends the hex escape; without it the C of CUTOFF would be read as another hex digit.
    EXPECT_EQ (lfoTitle, juce::String::fromUTF8 ("Sculpt \xc2\xb7 CUTOFF"));
    EXPECT_EQ (lfoKnob, panel.getFilterKnob (0));
    // Valid knob indices are 0 to 3; others give null, so a caller with an unchecked index must
    // test the result.
    EXPECT_EQ (panel.getFilterKnob (4), nullptr);

    // The depth knob has no LFO of its own.
    lfoIndex = -1;
    panel.lfoCardA.depthKnob.handleContextMenuResult (Theme::XeltoKnob::lfoItem);
    EXPECT_EQ (lfoIndex, -1);
}

TEST_F (SculptPanelTest, LfoCardControlsWriteTheirLfo)
{
    auto& card = panel.lfoCardB;
    // Each combo stores its id minus one, so 5, 1 and 6 become shape 4, rate 0 and target 5.
    card.shapeBox.setSelectedId (5, juce::sendNotificationSync);
    card.rateBox.setSelectedId (1, juce::sendNotificationSync);
    card.targetBox.setSelectedId (6, juce::sendNotificationSync);
    // Setting the value from code works although the slider is disabled, since disabling stops
    // only user input. The depth is signed, and the minus must survive into the text.
    card.depthKnob.slider.setValue (-0.5, juce::sendNotificationSync);
    auto lfo = processor->getMasterFxParams().lfos[1];
    EXPECT_EQ (lfo.shape, 4);
    EXPECT_EQ (lfo.rate, 0);
    EXPECT_EQ (lfo.target, 5);
    EXPECT_FLOAT_EQ (lfo.depth, -0.5f);
    EXPECT_EQ (card.depthKnob.getValueText(), "-50%");
    EXPECT_FALSE (card.depthKnob.slider.isEnabled()) << "a disabled LFO's depth is off, its combos stay usable";

    card.powerButton.triggerClick();
    BrasmoteTests::pumpFor (20);
    EXPECT_TRUE (processor->getMasterFxParams().lfos[1].enabled);
    EXPECT_TRUE (card.depthKnob.slider.isEnabled());
    EXPECT_TRUE (card.getShownLfo().enabled);
    // Three combos, the depth and the power switch make five changes.
    EXPECT_EQ (changes, 5);
}

TEST_F (SculptPanelTest, MidiTargetsInOrderAndNoneWhileHidden)
{
    std::vector<MidiMapTargetItem> targets;
    panel.appendMidiTargets (editor, targets);

    // Each line reads kind/sub, label and corner radius. The four filter knobs share kind 40 and
    // differ in sub, while the LFO entries use sub for the card. The order is part of the check
    // and is not numeric: 39 comes before 38 and 42 before 41.
    const juce::StringArray expected {
        "32/0 Morph Signal [8]",
        "33/0 Morph Warp [8]",
        "34/0 Randomize Morph [6] compact",
        "35/0 Morph Orbiter [6] compact",
        "36/0 Orbit Rate [6] compact",
        "37/0 Orbit Radius [6]",
        "39/0 Randomize Sculpt Filter [6] compact",
        "38/0 Sculpt Filter Power [6] compact",
        "40/0 Sculpt Cutoff [6]",
        "40/1 Sculpt Reso [6]",
        "40/2 Sculpt Morph [6]",
        "40/3 Sculpt Drive [6]",
        "42/0 LFO 1 Randomize [5] compact",
        "41/0 LFO 1 Power [5] compact",
        "43/0 LFO 1 Rate [5] compact",
        "44/0 LFO 1 Depth [6]",
        "42/1 LFO 2 Randomize [5] compact",
        "41/1 LFO 2 Power [5] compact",
        "43/1 LFO 2 Rate [5] compact",
        "44/1 LFO 2 Depth [6]",
    };
    EXPECT_EQ (BrasmoteTests::describeTargets (targets), expected);

    // Editor coordinates: the pad (20, 48, 326, 243) sits at (32, 148); its halves leave a 4 px strip.
    ASSERT_EQ (targets.size(), 20u);
    // The panel's offset (12, 100) moves the pad to (32, 148). Each half is (326 - 4) / 2 = 161
    // wide, so the second starts at 32 + 161 + 4 = 197.
    EXPECT_EQ (targets[0].bounds, juce::Rectangle<float> (32.0f, 148.0f, 161.0f, 243.0f));
    EXPECT_EQ (targets[1].bounds, juce::Rectangle<float> (197.0f, 148.0f, 161.0f, 243.0f));
    // The knob is nested two levels deep, so the card's and the panel's positions are both added
    // to its bounds.
    EXPECT_EQ (targets[19].bounds, (panel.lfoCardB.depthKnob.getBounds() + panel.lfoCardB.getPosition() + panel.getPosition()).toFloat());

    panel.setVisible (false);
    // appendMidiTargets adds to the list it is given, so the old entries must go before the hidden
    // panel is tried.
    targets.clear();
    panel.appendMidiTargets (editor, targets);
    EXPECT_TRUE (targets.empty());
}

TEST_F (SculptPanelTest, SnapshotPixels)
{
    editFx ([] (MasterFxParams& fx)
        {
        fx.orbitOn = true;
        fx.sculptOn = true;
        fx.lfos[0].enabled = true; });
    panel.syncFromProcessor();
    UiMeterSnapshot s;
    s.lfoA = 1.5f; // clamped to a full bar to the right
    s.lfoB = -0.5f; // card B is off: no bar
    panel.setMeterSnapshot (s);

    const auto image = BrasmoteTests::renderComponent (panel);
    BrasmoteTests::savePng (image, "sculpt-panel");

    // Meter areas are in card coordinates; adding the card's position moves them into the panel's
    // picture.
    const auto meterA = panel.lfoCardA.getMeterArea() + panel.lfoCardA.getPosition();
    const auto meterB = panel.lfoCardB.getMeterArea() + panel.lfoCardB.getPosition();
    const auto centreA = meterA.getCentre();
    // The bar grows from the centre towards the sign of the value, so a positive one fills the
    // right end and leaves the left well empty. The first point, x 361, lies in the gap between
    // the columns, which end at 356 and start at 366.
    EXPECT_TRUE (BrasmoteTests::pixelsMatch (image, {
                                                        { "panel fill between the columns", { 361, 200 }, Theme::bgPanel },
                                                        { "LFO A bar, right end", { meterA.getRight() - 4, centreA.y }, Theme::bgInset.interpolatedWith (Theme::accentBlue, 0.85f) },
                                                        { "LFO A, left of the centre", { meterA.getX() + 4, centreA.y }, Theme::bgInset },
                                                        { "LFO B off: empty well", { meterB.getX() + 20, meterB.getCentreY() }, Theme::bgInset },
                                                    },
        "sculpt-panel-failed",
        4));

    // "ORBIT" and the filter power are on, each tinted toward its own blue, not the gold accent.
    auto onBodyReference = [] (juce::Rectangle<int> size, float corner)
    {
        return BrasmoteTests::renderPainter (size.getWidth(), size.getHeight(), [&] (juce::Graphics& g)
            { Theme::drawThemedBody (g, size.toFloat().withZeroOrigin().reduced (1.0f), true, false, Theme::accentBlueDeep, corner, true); });
    };
    const auto orbit = panel.orbitButton.getBounds();
    const auto orbitReference = onBodyReference (orbit, 6.5f);
    // Sampled near the left edge at half height, at the same offset as in the reference.
    const auto orbitPixel = image.getPixelAt (orbit.getX() + 6, orbit.getCentreY());
    EXPECT_LE (BrasmoteTests::channelDistance (orbitPixel, orbitReference.getPixelAt (6, orbit.getHeight() / 2)), 3);
    EXPECT_GT ((int) orbitPixel.getBlue(), (int) orbitPixel.getRed() + 40) << "blue, not gold";

    const auto power = panel.filterPower.getBounds();
    const auto powerPixel = image.getPixelAt (power.getX() + 4, power.getY() + 6);
    EXPECT_GT ((int) powerPixel.getBlue(), (int) powerPixel.getRed() + 25);
    const auto lock = panel.filterLock.getBounds();
    // Changes only the button's look: without a notification the processor's lock stays as it was.
    // The earlier image is a finished picture, so the panel is rendered again.
    panel.filterLock.setToggleState (true, juce::dontSendNotification);
    const auto lockedImage = BrasmoteTests::renderComponent (panel);
    const auto lockPixel = lockedImage.getPixelAt (lock.getX() + 4, lock.getY() + 6);
    EXPECT_GT ((int) lockPixel.getRed(), (int) lockPixel.getBlue() + 15) << "locks stay gold";
}

} // namespace
