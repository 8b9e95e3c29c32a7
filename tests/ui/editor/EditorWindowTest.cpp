/*
 * Inspects a newly built editor from the outside: its size limits and timer, where its children
 * sit, their stacking order, who takes keyboard focus, and how a popover closes. The EditorTest
 * fixture supplies the editor through ed(), and GoogleTest builds a new fixture object for each
 * test, so a resize or a replaced callback does not reach the next one. Positions are compared
 * with the rectangles that currentLayout() returns, so a layout change needs no new numbers here
 * except the few sizes that are written out.
 */
#include "ui/support/EditorFixture.h"

namespace
{
using namespace BrasmoteTests;
using Brasmote::BrasmoteAudioProcessorEditor;

TEST_F (EditorTest, CreateEditorGivesTheWindowAtItsDefaultSizeAndLimits)
{
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (ed().getWidth(), 1240);
    EXPECT_EQ (ed().getHeight(), 800);
    EXPECT_TRUE (ed().isResizable());
    auto* constrainer = ed().getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 1160);
    EXPECT_EQ (constrainer->getMinimumHeight(), 740);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1600);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1040);
    EXPECT_TRUE (ed().isTimerRunning());
    // Integer division makes this 22 ms, a little faster than 45 ticks a second.
    EXPECT_EQ (ed().getTimerInterval(), 1000 / 45);
}

TEST_F (EditorTest, ChildrenFollowTheLayout)
{
    const auto layout = ed().currentLayout();
    EXPECT_EQ (ed().playButton.getBounds(), layout.header.play);
    EXPECT_EQ (ed().presetPill.getBounds(), layout.header.presetPill);
    EXPECT_EQ (ed().chamberField.getBounds(), layout.kitPage.chamberCard);
    EXPECT_EQ (ed().stepMatrix.getBounds(), layout.kitPage.stepCard);
    EXPECT_EQ (ed().globalKnobs[5]->getBounds(), layout.kitPage.globalKnobs[5]);
    EXPECT_EQ (ed().sculptPanel.getBounds(), layout.masterPage.sculptPanel);
    EXPECT_EQ (ed().voiceCardArea, layout.kitPage.voiceCard);
    // The element type is spelled out because pointers to different classes give the compiler no
    // common type to deduce.
    for (juce::Component* overlay : std::initializer_list<juce::Component*> { &ed().midiMapOverlay, &ed().presetBrowser, &ed().updateOverlay })
        EXPECT_EQ (overlay->getBounds(), ed().getLocalBounds());

    // JUCE calls resized() before setSize() returns, so the new height can be read at once. The
    // size is the smallest the constrainer allows.
    ed().setSize (1160, 740);
    EXPECT_EQ (ed().chamberField.getHeight(), 288);
}

TEST_F (EditorTest, OverlaysAreHiddenAndStackedAboveThePanels)
{
    auto indexOf = [this] (juce::Component& c)
    { return ed().getIndexOfChildComponent (&c); };

    // JUCE gives the rearmost child index 0. Comparing neighbours is enough to prove the whole
    // order, and a later entry that is not a direct child fails because its index is -1.
    const std::vector<juce::Component*> backToFront { &ed().playButton, &ed().settingsButton, &ed().chamberField, &ed().hitButton, ed().voiceKnobs[0].get(), ed().globalKnobs[5].get(), &ed().kitPageButton, &ed().statusPill, &ed().stepMatrix, &ed().sculptPanel, &ed().fxRackPanel, &ed().midiMapOverlay, &ed().aboutOverlay, &ed().exportPopover, &ed().knobLfoPopover, &ed().presetBrowser, &ed().updateOverlay };
    for (size_t i = 1; i < backToFront.size(); ++i)
        EXPECT_LT (indexOf (*backToFront[i - 1]), indexOf (*backToFront[i])) << "child " << i;

    for (juce::Component* hidden : std::initializer_list<juce::Component*> { &ed().statusPill, &ed().midiMapOverlay, &ed().aboutOverlay, &ed().exportPopover, &ed().knobLfoPopover, &ed().presetBrowser, &ed().updateOverlay })
        EXPECT_FALSE (hidden->isVisible());
}

TEST_F (EditorTest, OnlyTheEditorWantsTheKeyboard)
{
    EXPECT_TRUE (ed().getWantsKeyboardFocus());
    // Visits direct children only; controls nested inside a panel are not reached by this loop.
    for (auto* child : ed().getChildren())
    {
        if (dynamic_cast<juce::Button*> (child) != nullptr || dynamic_cast<juce::ComboBox*> (child) != nullptr || dynamic_cast<juce::Slider*> (child) != nullptr)
        {
            EXPECT_FALSE (child->getWantsKeyboardFocus()) << child->getName() << " " << child->getTitle();
        }
    }
    EXPECT_FALSE (ed().bpmReadout.getWantsKeyboardFocus());
    EXPECT_FALSE (ed().presetPill.getWantsKeyboardFocus());
    EXPECT_FALSE (ed().recordButton.getWantsKeyboardFocus());
    EXPECT_TRUE (ed().midiMapOverlay.getWantsKeyboardFocus());
    EXPECT_TRUE (ed().updateOverlay.getWantsKeyboardFocus());
}

TEST_F (EditorTest, TooltipWindowBelongsToTheEditor)
{
    EXPECT_EQ (ed().tooltipWindow->getParentComponent(), &ed());
    EXPECT_EQ (ed().mutateButton.getTooltip(), "Mutate all unlocked voices, patterns, and FX");
}

TEST_F (EditorTest, OverlayClosedByEscapeRunsOnClose)
{
    int closes = 0;
    auto& popover = ed().exportPopover;
    popover.onClose = [&]
    { ++closes; };
    popover.open();
    EXPECT_TRUE (popover.isVisible());
    EXPECT_TRUE (popover.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (popover.isVisible());
    EXPECT_EQ (closes, 1);
    popover.close(); // already hidden: nothing more
    EXPECT_EQ (closes, 1);
}

} // namespace
