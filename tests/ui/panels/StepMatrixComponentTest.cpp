/*
 * Drives the step matrix with synthetic mouse, wheel, button and menu input, then checks the
 * processor's lanes and parameters, the panel's callbacks and the areas it repaints. Grid gestures
 * call the canvas's mouse methods directly at points computed from StepMatrixGeometry, so most
 * results can be read at once. Button clicks are posted as messages and need the message loop to
 * run first. Menus go to a recorder, which hands back a chosen id when the test answers. Several
 * tests change the processor directly and call syncFromProcessor before using the panel again.
 */
#include "PanelTestFixture.h"

#include "../support/MenuFlattener.h"
#include "../support/RepaintCounter.h"
#include "../support/Snapshot.h"

#include "ui/panels/StepMatrixComponent.h"
#include "ui/panels/StepMatrixGeometry.h"

#include <functional>
#include <set>

namespace
{

using namespace Brasmote;
using BrasmoteTests::leftButton;
using BrasmoteTests::mouseEventAt;
using BrasmoteTests::rightButton;
namespace Geo = StepMatrixGeometry;

/** The matrix at its place in an editor of the default size: 1216 x 369 at (12, 419). */
class StepMatrixTest : public BrasmoteTests::PanelTest
{
protected:
    void SetUp() override { build(); }

    // Can be called again within a test to get a fresh matrix at another height. The processor,
    // the recorded menus and the callback counters carry over, so counts in a test accumulate
    // across rebuilds.
    void build (int height = 369)
    {
        // Destroys the old matrix first; assigning over it would construct the new one while the
        // old one was still a child of the editor.
        matrix.reset();
        matrix = std::make_unique<StepMatrixComponent> (*processor);
        matrix->showMenu = menus.launcher();
        matrix->onVoiceSelected = [this] (int v)
        { selected.push_back (v); };
        matrix->onVoiceCountChanged = [this]
        { ++countChanges; };
        matrix->onVoiceChanged = [this]
        { ++voiceChanges; };
        editor.addAndMakeVisible (*matrix);
        // The viewport gets the height less 55 px (45 above, 10 below): 369 gives 314 and 255
        // gives 200.
        matrix->setBounds (12, 419, 1216, height);
    }

    StepMatrixComponent::GridCanvas& grid() { return matrix->grid; }

    /** A point in row r, at x (grid coordinates), on the control band's centre line. */
    juce::Point<float> at (int r, float x)
    {
        const auto row = Geo::row (r, grid().rowHeight());
        return { x, row.controlTop + row.controlHeight / 2.0f };
    }

    // Centre of step k, counted from 0. The width is read from the grid on each call because a
    // vertical scroll bar narrows the grid and with it the steps.
    float stepX (int k) { return Geo::stepsLeft + ((float) k + 0.5f) * Geo::stepWidth (grid().getWidth()); }

    // Down and up at the same point with no drag between, which the canvas takes as a click. No
    // double-click event is sent, so a test that wants one must call it itself.
    void press (int r, float x, juce::ModifierKeys mods = leftButton())
    {
        const auto e = mouseEventAt (grid(), at (r, x), mods);
        grid().mouseDown (e);
        grid().mouseUp (e);
    }

    void wheel (int r, float x, float deltaY)
    {
        // The braces zero the fields that are not set here, so deltaY is the only movement.
        juce::MouseWheelDetails w {};
        w.deltaY = deltaY;
        grid().mouseWheelMove (mouseEventAt (grid(), at (r, x), {}), w);
    }

    // Reads bank A and returns a copy, so it has to be called again after each gesture to see the
    // new state.
    Step step (int voice, int k) { return processor->getLane (0, voice).steps[(size_t) k]; }

    // Declared before the matrix, and so destroyed after it: the matrix can leave its parent while
    // that parent still exists.
    BrasmoteTests::PanelEditor editor { *processor };
    BrasmoteTests::MenuRecorder menus;
    std::unique_ptr<StepMatrixComponent> matrix;
    std::vector<int> selected;
    int countChanges = 0, voiceChanges = 0;
};

TEST_F (StepMatrixTest, HeaderWidgetsTextsTooltipsAndFocus)
{
    auto& m = *matrix;
    EXPECT_EQ (m.bankButtons[2].getButtonText(), "C");
    EXPECT_EQ (m.bankButtons[2].getBounds(), juce::Rectangle<int> (82, 8, 32, 28));
    EXPECT_EQ (m.followButton.getButtonText(), "FOLLOW");
    EXPECT_TRUE (m.followButton.getToggleState());
    EXPECT_TRUE (m.follow);
    EXPECT_EQ (m.followButton.getTooltip(), "Auto-follow the active playing bank (turn off to edit other banks while playing)");
    EXPECT_EQ (m.copyButton.getButtonText(), "COPY -> NEXT");
    EXPECT_EQ (m.fillButton.getButtonText(), "FILL B-D");
    EXPECT_EQ (m.fillButton.getTooltip(), "Generate musical B, C, D variations from the current pattern bank");
    EXPECT_EQ (m.randomBankButton.getName(), "RandBank");
    EXPECT_EQ (m.randomBankButton.getTooltip(), "Randomize current pattern bank");
    EXPECT_EQ (m.seqLockButton.getName(), "SeqLock");
    EXPECT_EQ (m.seqLockButton.getTooltip(), "Lock Sequencer patterns from randomization & Mutate All");
    EXPECT_EQ (m.seqLockButton.iconColour, juce::Colour (0xffe2b55a));
    EXPECT_EQ (m.addSoundButton.getButtonText(), "+ ADD SOUND");
    EXPECT_EQ (m.addSoundButton.getBounds(), juce::Rectangle<int> (1098, 8, 108, 28));
    // Ends at x = 1206 and y = 359, which leaves a 10 px margin inside the 1216 x 369 panel; the
    // add button ends at the same x.
    EXPECT_EQ (m.viewport.getBounds(), juce::Rectangle<int> (10, 45, 1196, 314));

    juce::StringArray chain;
    for (int i = 0; i < m.chainBox.getNumItems(); ++i)
        chain.add (juce::String (m.chainBox.getItemId (i)) + " " + m.chainBox.getItemText (i));
    // Item ids are one higher than the chainMode value they stand for, since JUCE reserves id 0
    // for no selection: LOCK is mode 0 and id 1, FWD is mode 1 and id 2.
    EXPECT_EQ (chain.joinIntoString ("|"), "1 CHAIN: LOCK|2 CHAIN: FWD|3 CHAIN: REV|4 CHAIN: PING-PONG|5 CHAIN: RAND|6 CHAIN: DRUNK");
    EXPECT_EQ (m.chainBox.getSelectedId(), 1);

    // The casts give the list one element type; without them the braces would hold unrelated
    // pointer types and the loop would not compile.
    for (auto* c : { (const juce::Component*) &m.bankButtons[0], (const juce::Component*) &m.followButton, (const juce::Component*) &m.chainBox, (const juce::Component*) &m.copyButton, (const juce::Component*) &m.fillButton, (const juce::Component*) &m.randomBankButton, (const juce::Component*) &m.seqLockButton, (const juce::Component*) &m.addSoundButton, (const juce::Component*) &m.viewport, (const juce::Component*) &m.grid })
        EXPECT_FALSE (c->getWantsKeyboardFocus()) << c->getName();
}

TEST_F (StepMatrixTest, GridFitsSixVoicesAndScrollsTenInASmallViewport)
{
    EXPECT_EQ (grid().getBounds(), juce::Rectangle<int> (0, 0, 1196, 314));
    // Six rows of 52 px plus 2 px fill the 314 px viewport exactly, so nothing scrolls.
    EXPECT_FLOAT_EQ (grid().rowHeight(), 52.0f);
    EXPECT_FALSE (matrix->viewport.getVerticalScrollBar().isVisible());

    setVoiceCount (10);
    build (255); // a viewport of 200 px
    ASSERT_EQ (matrix->viewport.getHeight(), 200);
    // An even share of 200 px would be under 20 px a row. The rows stay at 38 px instead, and the
    // grid grows to 10 * 38 + 2 = 382 px and scrolls.
    EXPECT_FLOAT_EQ (grid().rowHeight(), 38.0f);
    EXPECT_EQ (grid().getHeight(), 382);
    // The grid gives up the scroll bar's width; at the full 1196 px it would need a horizontal bar
    // as well.
    EXPECT_EQ (grid().getWidth(), 1196 - matrix->viewport.getScrollBarThickness());
    EXPECT_TRUE (matrix->viewport.getVerticalScrollBar().isVisible());
    EXPECT_FALSE (matrix->viewport.getHorizontalScrollBar().isVisible());
}

TEST_F (StepMatrixTest, StepPressesCycleLevelsRatchetsAndExtendTheLane)
{
    // Left: off, ghost, normal, accent, off; the last click also resets the ratchet.
    processor->setStep (0, 1, 3, { 0, 3, 1.0f, 0.0f });
    // Starts from level 0 with ratchet 3, so the fourth click lands on 0 again and shows both the
    // wrap and the ratchet reset.
    for (int expected : { 1, 2, 3, 0 })
    {
        press (1, stepX (3));
        EXPECT_EQ (step (1, 3).level, expected);
    }
    EXPECT_EQ (step (1, 3).ratchet, 1);

    // Right: an off step becomes normal with ratchet 2, then 3, 4 and 1.
    for (int expected : { 2, 3, 4, 1 })
    {
        press (1, stepX (5), rightButton());
        // The level stays at 2 through all four presses: right presses move the ratchet and leave
        // an audible step's level alone.
        EXPECT_EQ (step (1, 5).level, 2);
        EXPECT_EQ (step (1, 5).ratchet, expected);
    }

    // Beyond the end of an 8-step lane, step 12 becomes its last; the step itself stays off.
    processor->setLaneLength (0, 2, 8);
    press (2, stepX (12));
    // Steps count from 0, so making step 12 the last one gives a length of 13. The press is spent
    // on the lane's length, which is why the step's own level is still 0.
    EXPECT_EQ (processor->getLane (0, 2).length, 13);
    EXPECT_EQ (step (2, 12).level, 0);

    // Older states' values draw and cycle through the fallbacks.
    processor->setStep (0, 0, 0, { 7, 9, 1.0f, 0.0f });
    press (0, stepX (0), rightButton());
    // A stored ratchet of 9 is out of range and is treated as 1, so the next value is 2.
    EXPECT_EQ (step (0, 0).ratchet, 2);

    // Rows and steps outside the grid do nothing.
    const auto before = processor->getEngineState();
    grid().mouseDown (mouseEventAt (grid(), { stepX (3), 6.0f * 52.0f + 3.0f }));
    // x = 265 falls between the end of the send bar at 264 and the length field pressed at 280 in
    // other tests, so no control owns it.
    grid().mouseDown (mouseEventAt (grid(), at (1, 265.0f)));
    grid().mouseUp (mouseEventAt (grid(), {}));
    EXPECT_TRUE (processor->getEngineState().banks[0].lanes[1].steps == before.banks[0].lanes[1].steps);
}

TEST_F (StepMatrixTest, LengthFieldMenuDragWheelAndDoubleClick)
{
    const float field = 280.0f;

    // A click without movement opens the menu, with the lane's length ticked, once the
    // double-click interval has passed without a second click.
    processor->setLaneLength (0, 1, 12);
    press (1, field);
    EXPECT_TRUE (menus.shown.empty()) << "not while a second click may still come";
    // Waits for the menu to appear instead of sleeping for a fixed time, since the double-click
    // interval comes from the system.
    ASSERT_TRUE (BrasmoteTests::pumpUntil ([this]
        { return ! menus.shown.empty(); }));
    ASSERT_EQ (menus.shown.size(), 1u);
    EXPECT_TRUE (BrasmoteTests::describeMenu (menus.shown[0].menu).contains ("12 12 steps (ticked)"));
    EXPECT_EQ (processor->getLane (0, 1).length, 12);

    // Dragging 30 px up lengthens by 3 and opens no menu.
    processor->setLaneLength (0, 1, 8);
    const auto start = at (1, field);
    grid().mouseDown (mouseEventAt (grid(), start));
    // Ten pixels of upward travel count as one step: 30 px takes the length from 8 to 11.
    grid().mouseDrag (mouseEventAt (grid(), start.translated (0.0f, -30.0f)));
    grid().mouseUp (mouseEventAt (grid(), start.translated (0.0f, -30.0f)));
    EXPECT_EQ (processor->getLane (0, 1).length, 11);
    // The count covers the whole test so far, so 1 still means the click's menu and none from the
    // drag.
    EXPECT_EQ (menus.shown.size(), 1u);

    // The wheel moves it one step per notch, within 1..16; a right press opens the menu at once.
    wheel (1, field, 0.2f);
    EXPECT_EQ (processor->getLane (0, 1).length, 12);
    wheel (1, field, -0.2f);
    wheel (1, field, -0.2f);
    // The sign of the delta sets the direction and its size is ignored: one turn of 0.2 went from
    // 11 to 12, and two of -0.2 lead to 10.
    EXPECT_EQ (processor->getLane (0, 1).length, 10);
    processor->setLaneLength (0, 1, 16);
    wheel (1, field, 1.0f);
    EXPECT_EQ (processor->getLane (0, 1).length, 16);
    grid().mouseDown (mouseEventAt (grid(), at (1, field), rightButton()));
    EXPECT_EQ (menus.shown.size(), 2u);

    // A double click, in the order JUCE delivers it, resets the length to a full bar and opens
    // no menu; nor does a click followed at once by a press elsewhere.
    processor->setLaneLength (0, 1, 5);
    press (1, field);
    // The last argument is the click count. The first press has already started the wait for the
    // menu, and this second one has to cancel it.
    const auto second = mouseEventAt (grid(), at (1, field), leftButton(), 2);
    grid().mouseDown (second);
    grid().mouseUp (second);
    grid().mouseDoubleClick (second);
    EXPECT_EQ (processor->getLane (0, 1).length, 16);
    press (1, field);
    press (1, stepX (3));
    // Runs past the double-click interval, so a menu still pending from either click would have
    // opened by now and raised the count above 2.
    BrasmoteTests::pumpFor (juce::MouseEvent::getDoubleClickTimeout() + 150);
    EXPECT_EQ (menus.shown.size(), 2u);

    // Dragging the lane-end handle of an 8-step lane to step 4's end.
    processor->setLaneLength (0, 3, 8);
    const float s = Geo::stepWidth (grid().getWidth());
    const auto handle = at (3, Geo::laneEndX (8, s) + 3.0f);
    grid().mouseDown (mouseEventAt (grid(), handle));
    // Checked before the drag to prove that the press took hold of the handle and was not read as
    // a press on the step beyond the lane's end.
    EXPECT_EQ (grid().dragMode, 3);
    grid().mouseDrag (mouseEventAt (grid(), { Geo::laneEndX (4, s) + 10.0f, handle.y }));
    // The release is at the origin, yet the length stays 4: it follows the last drag position and
    // not where the button comes up.
    grid().mouseUp (mouseEventAt (grid(), {}));
    EXPECT_EQ (processor->getLane (0, 3).length, 4);
}

TEST_F (StepMatrixTest, SendBarPressRightPressDragAndWheel)
{
    auto send = [this] (int v)
    { return processor->getVoiceParams (v).fxSend; };

    // The bar starts at x = 210 and is 54 px wide, so 27 px into it sets half.
    press (2, 210.0f + 27.0f);
    EXPECT_FLOAT_EQ (send (2), 0.5f);
    const auto start = at (2, 237.0f);
    grid().mouseDown (mouseEventAt (grid(), start));
    // The pointer has left the bar, but the drag still belongs to it: 190 / 54 is about 3.5 and is
    // limited to 1.
    grid().mouseDrag (mouseEventAt (grid(), start.withX (400.0f)));
    EXPECT_FLOAT_EQ (send (2), 1.0f) << "clamped";
    grid().mouseUp (mouseEventAt (grid(), {}));

    struct Case
    {
        float before, after;
    };
    // A right press switches between none and full. A send as small as 0.03 counts as none and
    // goes to 1, while 0.5 counts as on and goes to 0.
    for (const auto c : { Case { 0.03f, 1.0f }, Case { 0.5f, 0.0f } })
    {
        auto v = processor->getVoiceParams (3);
        v.fxSend = c.before;
        processor->setVoiceParams (3, v);
        press (3, 230.0f, rightButton());
        EXPECT_FLOAT_EQ (send (3), c.after) << "right press on " << c.before;
    }

    // The last case left this send at 0, so turning down tests the lower limit. Turning up then
    // adds a fixed 0.08, whatever the size of the delta.
    wheel (3, 230.0f, -0.3f);
    EXPECT_FLOAT_EQ (send (3), 0.0f);
    wheel (3, 230.0f, 0.3f);
    EXPECT_FLOAT_EQ (send (3), 0.08f);
    wheel (3, 230.0f, 0.0f);
    EXPECT_FLOAT_EQ (send (3), 0.08f) << "a zero delta does nothing";
    // Seven gestures above set a send, and two of them (the second press at 237 and the downward
    // wheel at 0) leave its value as it was. The lower bound allows for a repeat that is not
    // reported.
    EXPECT_GE (voiceChanges, 6);
}

TEST_F (StepMatrixTest, MuteSoloLockAndTheLaneDiceRespectingBothLocks)
{
    // The three presses hit the mute, solo and lock buttons in turn. The lock set here is what the
    // dice check further down relies on.
    press (4, 130.0f);
    press (4, 150.0f);
    press (4, 170.0f);
    auto v = processor->getVoiceParams (4);
    EXPECT_TRUE (v.muted && v.soloed && v.locked);
    press (4, 143.0f); // the gap after M belongs to M
    EXPECT_FALSE (processor->getVoiceParams (4).muted);

    auto laneOf = [this] (int voice)
    { return processor->getLane (0, voice); };
    // Compares the length as well as the steps, because a lane may differ in either.
    auto same = [] (const Lane& a, const Lane& b)
    { return a.length == b.length && a.steps == b.steps; };

    const auto lockedLane = laneOf (4);
    press (4, 195.0f);
    EXPECT_TRUE (same (laneOf (4), lockedLane)) << "a locked voice keeps its lane";

    auto locks = processor->getLocks();
    // Voice 1 has no lock of its own, so only the sequencer lock can hold its lane here.
    locks.seq = true;
    processor->setLocks (locks);
    const auto seqLane = laneOf (1);
    press (1, 195.0f);
    EXPECT_TRUE (same (laneOf (1), seqLane)) << "the sequencer lock keeps every lane";

    locks.seq = false;
    processor->setLocks (locks);
    // The same press with the lock released changes the lane, which shows that the two presses
    // before it did reach the dice and were refused.
    press (1, 195.0f);
    EXPECT_FALSE (same (laneOf (1), seqLane));
}

TEST_F (StepMatrixTest, LabelSelectsAndRemovingTheSelectedLastVoiceMovesTheSelection)
{
    press (2, 40.0f);
    EXPECT_EQ (matrix->selectedVoice, 2);
    ASSERT_EQ (selected.size(), 1u);
    EXPECT_EQ (selected[0], 2);

    // Set directly, so no callback runs and the selected list grows only through the removal
    // below.
    matrix->selectedVoice = 5;
    press (5, 315.0f);
    EXPECT_EQ (processor->getActiveVoiceCount(), 5);
    // Voice 5 no longer exists, so the selection drops to the new last voice, index 4, and the
    // listener is told.
    EXPECT_EQ (matrix->selectedVoice, 4);
    EXPECT_EQ (selected.back(), 4);
    EXPECT_EQ (countChanges, 1);

    // With one voice left the remove zone is part of the steps.
    setVoiceCount (1);
    // The count was changed in the processor, so the matrix must catch up before the press, which
    // now lands on a step instead of the remove zone.
    matrix->syncFromProcessor();
    press (0, 315.0f);
    EXPECT_EQ (processor->getActiveVoiceCount(), 1);
    EXPECT_EQ (countChanges, 1);
}

TEST_F (StepMatrixTest, HeaderHandlersFillCopyFollowAndLock)
{
    // FILL B-D from bank C: variations into A, B and D with their amounts; LOCK becomes FWD.
    auto g = processor->getGlobalParams();
    // Banks count from 0: A is 0, C is 2 and D is 3.
    g.editPattern = 2;
    processor->setGlobalParams (g);
    // A twin with the same model and dice runs the same calls, to compare the variations.
    BrasmoteAudioProcessor twin;
    // Copies the model and the locks, so both processors begin the random calls below from the
    // same state. A call made on one and not on the other would put their dice out of step and
    // spoil the comparison.
    twin.editModel (BrasmoteAudioProcessor::editPlain, [this] (EngineState& m, Locks& l)
        {
        m = processor->getEngineState();
        l = processor->getLocks(); });
    processor->regeneratePatternBank (true);
    twin.regeneratePatternBank (true);
    matrix->syncFromProcessor();
    // triggerClick only posts the click; the handler runs during the pump that follows.
    matrix->fillButton.triggerClick();
    BrasmoteTests::pumpFor (20);
    // Skips bank C, the source, and goes in rising order as the button must: A gets 0.25, B 0.39
    // and D 0.67.
    for (int bank : { 0, 1, 3 })
        twin.makeBankVariation (2, bank, 0.25f + 0.14f * (float) bank);
    const auto mine = processor->getEngineState(), theirs = twin.getEngineState();
    // Includes bank C, which must come through unchanged on both sides.
    for (int bank = 0; bank < numBanks; ++bank)
        for (int voice = 0; voice < 6; ++voice)
            EXPECT_TRUE (mine.banks[(size_t) bank].lanes[(size_t) voice].steps == theirs.banks[(size_t) bank].lanes[(size_t) voice].steps) << "bank " << bank << " voice " << voice;
    EXPECT_EQ (processor->getGlobalParams().chainMode, 1);
    EXPECT_EQ (matrix->chainBox.getSelectedId(), 2);

    // COPY -> NEXT on bank D copies D into A and edits A.
    g = processor->getGlobalParams();
    // D is the last bank, so the next one wraps round to A.
    g.editPattern = 3;
    processor->setGlobalParams (g);
    matrix->copyButton.triggerClick();
    BrasmoteTests::pumpFor (20);
    const auto copied = processor->getEngineState();
    EXPECT_TRUE (copied.banks[0].lanes[2].steps == copied.banks[3].lanes[2].steps);
    EXPECT_EQ (processor->getGlobalParams().editPattern, 0);
    EXPECT_TRUE (matrix->bankButtons[0].getToggleState());

    // While FWD plays bank B, clicking C ends the follow; with LOCK the follow stays.
    processor->setPlaying (true);
    // Playback is simulated in the matrix's own meters, as no audio block runs here. The chain
    // mode is still FWD from the fill above, and the follow check depends on that.
    matrix->meters.sequencerRan = 1;
    matrix->meters.playingBank = 1;
    matrix->bankButtons[2].triggerClick();
    BrasmoteTests::pumpFor (20);
    EXPECT_FALSE (matrix->follow);
    EXPECT_FALSE (matrix->followButton.getToggleState());
    EXPECT_EQ (processor->getGlobalParams().editPattern, 2);

    matrix->followButton.triggerClick(); // back on: jumps to the playing bank
    BrasmoteTests::pumpFor (20);
    EXPECT_TRUE (matrix->follow);
    EXPECT_EQ (processor->getGlobalParams().editPattern, 1);

    // A synchronous notification runs the handler before the call returns, so the mode can be read
    // without pumping.
    matrix->chainBox.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (processor->getGlobalParams().chainMode, 0);
    matrix->bankButtons[3].triggerClick();
    BrasmoteTests::pumpFor (20);
    EXPECT_TRUE (matrix->follow);
    EXPECT_EQ (processor->getGlobalParams().editPattern, 3);

    // The sequencer lock disables the bank dice.
    matrix->seqLockButton.triggerClick();
    BrasmoteTests::pumpFor (20);
    EXPECT_TRUE (processor->getLocks().seq);
    EXPECT_FALSE (matrix->randomBankButton.isEnabled());
}

TEST_F (StepMatrixTest, LengthMenuModelAndResultsForTheLaneCapturedAtOpening)
{
    // Ids equal the lengths. The menu leaves out 14, 10 and anything below 4, though the wheel and
    // the drag can still reach such lengths, as the wheel test does with 10.
    EXPECT_EQ (BrasmoteTests::describeMenu (StepMatrixComponent::GridCanvas::buildLengthMenu (7)).joinIntoString ("|"),
        "[header] Polyrhythmic Lane Length|16 16 steps (Full Bar)|15 15 steps|13 13 steps|12 12 steps|11 11 steps|"
        "9 9 steps|8 8 steps|7 7 steps (ticked)|6 6 steps|5 5 steps|4 4 steps");

    // Opened on bank B, voice 3; the edit bank then moves to D before the answer.
    auto g = processor->getGlobalParams();
    g.editPattern = 1;
    processor->setGlobalParams (g);
    // A right press opens the menu at once, so no pump is needed. The bank and the voice are
    // captured here, not when the answer arrives.
    press (3, 280.0f, rightButton());
    ASSERT_EQ (menus.shown.size(), 1u);
    EXPECT_TRUE (menus.shown[0].options.getParentComponent() == &editor);
    g.editPattern = 3;
    processor->setGlobalParams (g);

    // 0 is what JUCE returns for a dismissed menu; the others lie outside 1..16. None may touch
    // the lane.
    for (int bad : { 0, -1, 17, 100 })
        menus.answer (bad);
    EXPECT_EQ (processor->getLane (1, 3).length, 16);
    menus.answer (6);
    EXPECT_EQ (processor->getLane (1, 3).length, 6);
    // Bank D is being edited when the answer comes but keeps its length, since the menu was opened
    // for bank B.
    EXPECT_EQ (processor->getLane (3, 3).length, 16);

    // An answer arriving after the matrix is gone does nothing.
    press (3, 280.0f, rightButton());
    // The menu's callback outlives the matrix here, so it has to notice that its owner is gone
    // before using it.
    matrix.reset();
    menus.answer (9);
    EXPECT_EQ (processor->getLane (3, 3).length, 16);
}

TEST_F (StepMatrixTest, AddVoiceMenuModelAndResults)
{
    const auto items = BrasmoteTests::describeMenu (StepMatrixComponent::buildAddVoiceMenu());
    EXPECT_EQ (items[0], "[header] Add Zero-Sample Procedural Voice");
    EXPECT_EQ (items[1], "0 MASS >");
    EXPECT_EQ (items[2], "  100 Hollow Sub");
    EXPECT_TRUE (items.contains ("0 RESONATOR >"));
    // A model's id is 100 + 16 * family + model: 155 is family 3, model 7, and 185 is family 5,
    // model 5. Family headings only open submenus and carry id 0.
    EXPECT_TRUE (items.contains ("  155 Pure Test Tone"));
    EXPECT_TRUE (items.contains ("  185 Telemetry Pip"));
    // One header, six families and 38 models.
    EXPECT_EQ (items.size(), 1 + 6 + 38);

    matrix->addSoundButton.triggerClick();
    BrasmoteTests::pumpFor (20);
    ASSERT_EQ (menus.shown.size(), 1u);
    EXPECT_EQ (menus.shown[0].options.getTargetComponent(), &matrix->addSoundButton);

    // Gives 196, just past the last family's ids; it must be turned down before it is used to look
    // up a model.
    menus.answer (100 + 16 * 6); // no family 6
    menus.answer (0);
    EXPECT_EQ (processor->getActiveVoiceCount(), 6);

    menus.answer (100 + 16 * 3 + 7);
    EXPECT_EQ (processor->getActiveVoiceCount(), 7);
    EXPECT_EQ (processor->getVoiceParams (6).role, 3);
    EXPECT_EQ (processor->getVoiceParams (6).model, 7);
    // The new voice goes to the end, index 6, and becomes the selected one.
    EXPECT_EQ (matrix->selectedVoice, 6);
    EXPECT_EQ (selected.back(), 6);
    EXPECT_EQ (countChanges, 1);

    setVoiceCount (10);
    matrix->syncFromProcessor();
    EXPECT_FALSE (matrix->addSoundButton.isEnabled());
    // A menu opened earlier can still be answered after the button is disabled, so the handler has
    // to check the limit of ten voices itself.
    menus.answer (101);
    EXPECT_EQ (processor->getActiveVoiceCount(), 10);
    EXPECT_EQ (countChanges, 1);
}

TEST_F (StepMatrixTest, TargetsInEditorCoordinatesAndNoneForRowsOutOfView)
{
    std::vector<MidiMapTargetItem> out;
    matrix->appendMidiTargets (editor, out);
    // Nine header targets come first, then seven for each row, so entry e of row r is at 9 + 7 * r
    // + e.
    ASSERT_EQ (out.size(), 9u + 6u * 7u);
    // The button's place in the matrix, (10, 8), plus the matrix's place in the editor, (12, 419).
    EXPECT_EQ (out[0].bounds, juce::Rectangle<float> (22.0f, 427.0f, 32.0f, 28.0f));
    EXPECT_EQ (out[0].label, "Bank A");
    EXPECT_EQ (out[0].kind, 20);
    EXPECT_TRUE (out[0].compact);
    EXPECT_EQ (out[5].label, "Pattern Chain Mode");
    EXPECT_FALSE (out[5].compact);
    EXPECT_EQ (out[8].kind, 25);

    // Row 0: label box (2, 2, 118, 47) from the grid at (22, 464) in the editor.
    EXPECT_EQ (out[9].bounds, juce::Rectangle<float> (24.0f, 466.0f, 118.0f, 47.0f));
    EXPECT_EQ (out[9].label, "Pad Trigger: MASS 1");
    EXPECT_EQ (out[9].kind, 13);
    EXPECT_FALSE (out[9].compact);
    EXPECT_EQ (out[9 + 7 * 3 + 5].label, "RESON 4 FX Send");
    EXPECT_EQ (out[9 + 7 * 3 + 6].label, "RESON 4 Step Length");
    EXPECT_EQ (out[9 + 7 * 3 + 6].kind, 31);
    EXPECT_FLOAT_EQ (out[9 + 7 * 3 + 1].cornerRadius, 4.5f);

    // Ten voices in a 200 px viewport: rows 0 to 4 show (row 4 ends at 187), the rest do not;
    // scrolled to the bottom, the last rows show instead.
    setVoiceCount (10);
    build (255);
    auto rowsOffered = [&]
    {
        // appendMidiTargets adds to the vector and never empties it, so rows from an earlier call
        // would linger.
        out.clear();
        matrix->appendMidiTargets (editor, out);
        std::set<int> rows;
        for (size_t i = 9; i < out.size(); ++i)
            rows.insert (out[i].sub);
        return rows;
    };
    // Row 5 starts at 192 and is cut off by the viewport's edge at 200; a row that is only partly
    // in view is not offered.
    EXPECT_EQ (rowsOffered(), (std::set<int> { 0, 1, 2, 3, 4 }));
    // 182 is the lowest position, 382 - 200. Row 4 still shows its last 5 px there and is left out
    // for the same reason.
    matrix->viewport.setViewPosition (0, 182);
    EXPECT_EQ (rowsOffered(), (std::set<int> { 5, 6, 7, 8, 9 }));

    matrix->setVisible (false);
    out.clear();
    matrix->appendMidiTargets (editor, out);
    EXPECT_TRUE (out.empty());
}

TEST_F (StepMatrixTest, WhatTheTimerMovesRepaintsOnlyItsCellsAndLooksAsAWholeRepaint)
{
    // Each case: the meters before and after a tick, the grid points its repaint must reach and
    // those it must not. The result must equal a whole repaint, alone and over an opaque
    // backdrop (as in the editor), where a stray edge would show against the gradient.
    struct Case
    {
        const char* name;
        std::function<void (UiMeterSnapshot&)> change;
        std::vector<std::pair<int, int>> reached, untouched; // (row, step); step -1: the key badge, -2: the voice's name
        int boxes = 0; // when set, the repaint's boxes once joined
    };
    // Each case starts with the sequencer running and every playhead on step 0. A moved playhead
    // must therefore repaint step 0, to clear it, as well as its new step.
    const Case cases[] = {
        { "a playhead step", [] (auto& m)
            { m.laneStep[2] = 3; },
            { { 2, 0 }, { 2, 3 } },
            { { 2, 1 }, { 2, 8 }, { 2, -1 }, { 0, 0 } } },
        { "the last step of a short lane", [] (auto& m)
            { m.laneStep[1] = 11; },
            { { 1, 0 }, { 1, 11 } },
            { { 1, 10 }, { 1, 12 }, { 1, -1 } } },
        { "a key badge lit", [] (auto& m)
            { m.voiceMeter[3] = 0.8f; },
            { { 3, -1 } },
            { { 3, -2 }, { 3, 0 }, { 2, -1 }, { 4, -1 } } },
        { "the sequencer stopping", [] (auto& m)
            { m.sequencerRan = 0; },
            { { 0, 0 }, { 5, 0 } },
            { { 0, 1 }, { 0, -1 } } },
        { "every row's next step, one box", [] (auto& m)
            { m.laneStep.fill (1); },
            { { 0, 0 }, { 0, 1 }, { 5, 1 } },
            { { 0, 2 }, { 3, -1 } },
            1 },
    };

    const auto pointOf = [this] (std::pair<int, int> cell)
    {
        // Aims 4 px below the row's top, inside the cell, with a single pixel, so that a
        // neighbour's repaint cannot count as a hit.
        const auto r = Geo::row (cell.first, grid().rowHeight());
        int x = cell.second >= 0 ? (int) stepX (cell.second) : 108; // the key badge
        if (cell.second == -2)
            x = 30; // the voice's name
        return juce::Rectangle<int> (x, (int) r.top + 4, 1, 1);
    };
    const Backdrop gradient = [] (juce::Graphics& g, const juce::Component& c)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colours::darkslategrey, 0.0f, 0.0f, juce::Colours::navy, (float) c.getWidth(), (float) c.getHeight(), false));
        g.fillAll();
    };
    // Makes step 11 the last one of voice 1's lane for the second case. It is stored in the
    // processor and so survives the rebuilds below.
    processor->setLaneLength (0, 1, 12);

    for (const bool withBackdrop : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + (withBackdrop ? " over a backdrop" : ""));
            // A new matrix for each run, so that no cached rows or meter state carry over from the
            // previous case.
            build();
            if (withBackdrop)
                grid().layer.setBackdrop (grid(), gradient);
            auto& m = *matrix;
            m.meters.sequencerRan = 1;
            m.meters.playingBank = 0;
            m.meters.laneStep.fill (0);
            BrasmoteTests::renderComponent (grid()); // the cached rows now show step 0
            // Takes in the meter values set just above, so that the next call sees only the case's
            // own change.
            grid().repaintIfChanged();

            c.change (m.meters);
            auto& repaints = BrasmoteTests::RepaintCounter::attach (grid());
            repaints.clear(); // attaching repaints
            grid().repaintIfChanged();
            EXPECT_FALSE (repaints.wholeComponent);
            if (c.boxes > 0)
            {
                EXPECT_EQ (repaints.areas.getNumRectangles(), c.boxes);
            }
            for (const auto& cell : c.reached)
                EXPECT_TRUE (repaints.repainted (pointOf (cell))) << "row " << cell.first << ", step " << cell.second;
            for (const auto& cell : c.untouched)
                EXPECT_FALSE (repaints.repainted (pointOf (cell))) << "row " << cell.first << ", step " << cell.second;
            // Takes the counter off, so that the renders below paint normally. JUCE deletes a
            // component's cached image when it is replaced, so repaints must not be read after
            // this.
            grid().setCachedComponentImage (nullptr);

            // Read before rendering, so that a rebuild of the whole layer during the partial
            // update would show as a higher count.
            const int before = grid().layer.getRebuildCount();
            const auto updated = BrasmoteTests::renderComponent (grid());
            EXPECT_EQ (grid().layer.getRebuildCount(), before) << "only the changed parts were painted afresh";

            // Growing and shrinking by 1 px restores the size but discards the cached rows, so the
            // next render is a full one to compare with, pixel for pixel.
            grid().setSize (grid().getWidth() + 1, grid().getHeight()); // a new size paints every row
            grid().setSize (grid().getWidth() - 1, grid().getHeight());
            const auto whole = BrasmoteTests::renderComponent (grid());
            // Sums the differences so that a mismatch gives one failure with its extent, not one
            // for each pixel.
            int differing = 0;
            for (int y = 0; y < whole.getHeight(); ++y)
                for (int x = 0; x < whole.getWidth(); ++x)
                    differing += updated.getPixelAt (x, y) != whole.getPixelAt (x, y) ? 1 : 0;
            EXPECT_EQ (differing, 0);
        }
}

} // namespace
