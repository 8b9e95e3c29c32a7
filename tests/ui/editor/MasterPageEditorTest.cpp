/*
 * Checks the second page of the editor, where the sculpt and effects panels live. Values are
 * followed both ways: from the processor into the panels on a page switch or timer tick, and from
 * panel gestures back to the processor, the LFO popover and the MIDI learn.
 */
#include "ui/support/EditorFixture.h"
#include "ui/support/InputBuilders.h"

namespace
{
using namespace BrasmoteTests;
using namespace Brasmote;

// Puts the editor on page 1 before each test body. The switch is made in the constructor, so the
// base class must have built the editor by then.
class MasterPageEditorTest : public EditorTest
{
protected:
    MasterPageEditorTest() { ed().setViewPage (1); }
};

TEST_F (MasterPageEditorTest, PageOneShowsThePanelsSyncedToTheModel)
{
    EXPECT_TRUE (ed().sculptPanel.isVisible());
    EXPECT_TRUE (ed().fxRackPanel.isVisible());
    const auto fx = proc().getMasterFxParams();
    EXPECT_DOUBLE_EQ (ed().fxRackPanel.dryKnob.getValue(), fx.dryLevel);
    EXPECT_EQ (ed().sculptPanel.filterPower.getToggleState(), fx.sculptOn);
    EXPECT_EQ (ed().fxRackPanel.getCard (3).getShownSlot().type, fx.slots[3].type);

    // A change outside the page shows after the next page switch.
    auto changed = fx;
    // Flipping the stored value guarantees a difference, so a panel that was not refreshed cannot
    // pass by luck.
    changed.sculptOn = ! fx.sculptOn;
    proc().setMasterFxParams (changed);
    ed().setViewPage (0);
    EXPECT_FALSE (ed().sculptPanel.isVisible());
    ed().setViewPage (1);
    EXPECT_EQ (ed().sculptPanel.filterPower.getToggleState(), changed.sculptOn);
}

TEST_F (MasterPageEditorTest, TimerFeedsTheSnapshotAndTheKnobLfoBadges)
{
    // Filter knobs use 85 to 88. Slot knobs follow from 89, four to a slot, so slot 2, knob 1 is
    // 89 + 2 * 4 + 1 = 98 and the last, slot 3, knob 3, is 104.
    for (int index : { 85, 88, 89, 98, 104 })
    {
        auto lfo = proc().getKnobLfo (index);
        lfo.enabled = true;
        lfo.shape = 2;
        proc().setKnobLfo (index, lfo);
    }

    UiMeterSnapshot s;
    s.lfoB = -0.4f;
    s.morph = 0.66f;
    tickWith (s);

    EXPECT_FLOAT_EQ (ed().sculptPanel.lfoCardB.lfoOutput, -0.4f);
    EXPECT_FLOAT_EQ (ed().sculptPanel.curve.meters.morph, 0.66f);
    EXPECT_TRUE (ed().sculptPanel.getFilterKnob (0)->isLfoActive());
    EXPECT_TRUE (ed().sculptPanel.getFilterKnob (3)->isLfoActive());
    // Neighbours without an LFO must stay dark, which would expose an index that is off by one.
    EXPECT_FALSE (ed().sculptPanel.getFilterKnob (1)->isLfoActive());
    EXPECT_TRUE (ed().fxRackPanel.getSlotKnob (0, 0)->isLfoActive());
    EXPECT_TRUE (ed().fxRackPanel.getSlotKnob (2, 1)->isLfoActive());
    EXPECT_TRUE (ed().fxRackPanel.getSlotKnob (3, 3)->isLfoActive());
    EXPECT_FALSE (ed().fxRackPanel.getSlotKnob (1, 1)->isLfoActive());
    EXPECT_EQ (ed().fxRackPanel.getSlotKnob (2, 1)->getLfoShape(), 2);
}

TEST_F (MasterPageEditorTest, PanelCallbacksReachTheEditor)
{
    // The pad moves the morph point; the editor's SIGNAL knob follows.
    auto& pad = ed().sculptPanel.pad;
    // The pad's range ends 24 pixels inside its edges, so this point near the top right corner
    // already gives the full 1.0.
    pad.mouseDown (mouseEventAt (pad, { pad.getWidth() - 24.0f, 24.0f }));
    EXPECT_FLOAT_EQ (proc().getGlobalParams().globalSignal, 1.0f);
    EXPECT_DOUBLE_EQ (ed().globalKnobs[0]->slider.getValue(), 1.0);

    // A slot knob's LFO opens the popover for that knob.
    auto fx = proc().getMasterFxParams();
    // The slot's type decides its knob names, so it is set and synced before the popover takes
    // DAMP for its title.
    fx.slots[2].type = 12;
    proc().setMasterFxParams (fx);
    ed().fxRackPanel.syncFromProcessor();
    // Passes the menu choice straight to the knob, so no popup menu has to be opened.
    ed().fxRackPanel.getSlotKnob (2, 1)->handleContextMenuResult (Theme::XeltoKnob::lfoItem);
    EXPECT_TRUE (ed().knobLfoPopover.isVisible());
    EXPECT_EQ (ed().knobLfoPopover.knobIndex, 98);
    EXPECT_EQ (ed().knobLfoPopover.title, juce::String::fromUTF8 ("FX 3 \xc2\xb7 DAMP"));

    // A knob's MIDI learn arms the learn of its target.
    ed().sculptPanel.getFilterKnob (1)->handleContextMenuResult (Theme::XeltoKnob::learnItem);
    EXPECT_TRUE (proc().getMidiMap().isLearnArmed());
    EXPECT_EQ (proc().getMidiMap().getLearnTarget(), (MidiTarget { 40, 1 }));
}

} // namespace
