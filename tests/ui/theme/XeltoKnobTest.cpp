/*
 * Drives knobs through direct calls and hand-built mouse events, then checks the slider inside,
 * the hooks, the context menu, the layout and the rendered pixels. Presses and menu results report
 * to the owner through hooks, while setLocked and silent slider sets change state without calling
 * back. Rendered states are judged against a second knob that lacks the feature under test, so no
 * stored reference picture is needed.
 */
#include "../support/GuiTestFixture.h"
#include "../support/InputBuilders.h"
#include "../support/MenuFlattener.h"
#include "../support/RepaintCounter.h"
#include "../support/Snapshot.h"

#include "ui/theme/XeltoKnob.h"

#include <cmath>

namespace
{

using namespace Brasmote::Theme;
class XeltoKnobTest : public BrasmoteTests::GuiTest
{
};

TEST_F (XeltoKnobTest, KnobConstructionSetsUpItsSlider)
{
    int notified = 0;
    XeltoKnob knob ("TONE", 0.0, 2.0, 0.75);
    knob.onValueChange = [&notified] (double)
    { ++notified; };

    auto& s = knob.slider;
    EXPECT_EQ (s.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (s.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_DOUBLE_EQ (s.getMinimum(), 0.0);
    EXPECT_DOUBLE_EQ (s.getMaximum(), 2.0);
    EXPECT_DOUBLE_EQ (s.getInterval(), 0.001);
    EXPECT_DOUBLE_EQ (s.getValue(), 0.75);
    EXPECT_TRUE (s.isDoubleClickReturnEnabled());
    EXPECT_DOUBLE_EQ (s.getDoubleClickReturnValue(), 0.75);
    EXPECT_FALSE (s.getWantsKeyboardFocus());
    EXPECT_EQ (s.getParentComponent(), &knob);
    EXPECT_TRUE (s.isVisible());
    EXPECT_EQ (knob.name, "TONE");
    EXPECT_DOUBLE_EQ (knob.defaultValue, 0.75);
    EXPECT_FALSE (knob.isLocked());
    EXPECT_FALSE (knob.isLfoActive());
    EXPECT_EQ (knob.getLfoShape(), 0);
    EXPECT_EQ (knob.getLfoOffset(), 0.0f);

    // Alt-click on the slider returns it to the default, notifying the owner.
    knob.setSize (80, 106);
    // Set silently, so that the single notification counted below can only come from the
    // Alt-click.
    s.setValue (1.5, juce::dontSendNotification);
    s.mouseDown (BrasmoteTests::mouseEventAt (s, { 40.0f, 40.0f }, BrasmoteTests::altLeftButton()));
    EXPECT_DOUBLE_EQ (s.getValue(), 0.75);
    EXPECT_EQ (notified, 1);
}

TEST_F (XeltoKnobTest, KnobValueTextIsTheFormattersOrARoundedPercentage)
{
    // The percentage is the value times 100, not the position in the range: 0.5 reads "50%"
    // although it lies three quarters of the way from -1 to 1. The 0.125 cases give 12.5 and
    // -12.5, which show the rounding on both sides of zero.
    XeltoKnob plain ("LEVEL", -1.0, 1.0, 0.5);
    // Halves round away from zero.
    const std::pair<double, const char*> cases[] { { 0.5, "50%" }, { 0.125, "13%" }, { -0.125, "-13%" }, { 0.0, "0%" }, { 1.0, "100%" } };

    for (const auto& [value, text] : cases)
    {
        plain.slider.setValue (value, juce::dontSendNotification);
        EXPECT_EQ (plain.getValueText(), text) << value;
    }

    XeltoKnob formatted ("PITCH", -24.0, 24.0, 0.0, [] (double v)
        { return juce::String (v, 1) + " st"; });
    formatted.slider.setValue (3.26, juce::dontSendNotification);
    EXPECT_EQ (formatted.getValueText(), "3.3 st");
}

TEST_F (XeltoKnobTest, KnobMenuOffersOnlyTheConnectedHooks)
{
    XeltoKnob knob ("DRIFT", 0.0, 1.0, 0.0);
    // Reset needs no hook, so it is offered even on a bare knob. The number before each item is
    // the result id that handleContextMenuResult takes, and it does not follow the order on
    // screen.
    EXPECT_EQ (BrasmoteTests::describeMenu (knob.createContextMenu()),
        juce::StringArray ({ "[header] DRIFT", "---", "3 Reset to Default" }));

    knob.onLockToggled = [] (bool) {};
    knob.onLearnRequest = [] {};
    knob.onLfoRequest = [] (XeltoKnob&) {};
    EXPECT_EQ (BrasmoteTests::describeMenu (knob.createContextMenu()),
        juce::StringArray ({ "[header] DRIFT", "4 Modulate with LFO...", "1 Lock from Randomize", "2 Learn MIDI Control...", "---", "3 Reset to Default" }));

    knob.setLocked (true);
    // A running LFO and a lock change the wording of their items as well as ticking them, while
    // the ids stay 4 and 1.
    knob.setLfoState (true, 2, 0.1f);
    EXPECT_EQ (BrasmoteTests::describeMenu (knob.createContextMenu()),
        juce::StringArray ({ "[header] DRIFT", "4 Edit Knob LFO... (ticked)", "1 Unlock from Randomize (ticked)", "2 Learn MIDI Control...", "---", "3 Reset to Default" }));

    XeltoKnob learnOnly ("PAN", -1.0, 1.0, 0.0);
    learnOnly.onLearnRequest = [] {};
    EXPECT_EQ (BrasmoteTests::describeMenu (learnOnly.createContextMenu()),
        juce::StringArray ({ "[header] PAN", "2 Learn MIDI Control...", "---", "3 Reset to Default" }));
}

TEST_F (XeltoKnobTest, KnobMenuResultsReachTheHooks)
{
    XeltoKnob knob ("DECAY", 0.0, 1.0, 0.4);
    std::vector<double> values;
    std::vector<bool> locks;
    int learns = 0;
    XeltoKnob* lfoFor = nullptr;

    knob.onValueChange = [&values] (double v)
    { values.push_back (v); };
    knob.onLockToggled = [&locks] (bool b)
    { locks.push_back (b); };
    knob.onLearnRequest = [&learns]
    { ++learns; };
    knob.onLfoRequest = [&lfoFor] (XeltoKnob& k)
    { lfoFor = &k; };

    // The owner's own sets are silent.
    knob.slider.setValue (0.9, juce::dontSendNotification);
    knob.setLocked (true);
    knob.setLocked (false);
    EXPECT_TRUE (values.empty());
    EXPECT_TRUE (locks.empty());

    // 0 is what a JUCE popup menu returns when it is dismissed without a choice, so it must leave
    // the knob and its hooks alone.
    knob.handleContextMenuResult (0);
    EXPECT_TRUE (values.empty() && locks.empty() && learns == 0 && lfoFor == nullptr);

    knob.handleContextMenuResult (XeltoKnob::resetItem);
    ASSERT_EQ (values.size(), 1u);
    // Unlike the silent set above, a reset from the menu notifies the owner, once and with the
    // default value.
    EXPECT_DOUBLE_EQ (values[0], 0.4);
    EXPECT_DOUBLE_EQ (knob.slider.getValue(), 0.4);

    knob.handleContextMenuResult (XeltoKnob::lockItem);
    knob.handleContextMenuResult (XeltoKnob::lockItem);
    // The lock item toggles, and the hook receives the new state: true after the first result,
    // false after the second.
    EXPECT_EQ (locks, (std::vector<bool> { true, false }));
    EXPECT_FALSE (knob.isLocked());

    knob.handleContextMenuResult (XeltoKnob::learnItem);
    EXPECT_EQ (learns, 1);

    knob.handleContextMenuResult (XeltoKnob::lfoItem);
    EXPECT_EQ (lfoFor, &knob);

    // Without hooks the results still work on the knob itself.
    XeltoKnob bare ("X", 0.0, 1.0, 0.2);
    bare.slider.setValue (0.7, juce::dontSendNotification);
    // Each id is sent once, 99 being one that no item uses. Lock runs a single time, so the knob
    // must end up locked, and reset must bring 0.7 back to 0.2.
    for (int r : { 1, 2, 3, 4, 99 })
        bare.handleContextMenuResult (r);
    EXPECT_TRUE (bare.isLocked());
    EXPECT_DOUBLE_EQ (bare.slider.getValue(), 0.2);
}

// The bottom 26 px are kept free of the slider, which gets a square with the smaller of the
// remaining width and height as its side. At 140 x 126 the space left is 140 x 100, so the side is
// 100 and x is (140 - 100) / 2 = 20. At 60 x 126 the width decides: the side is 60 and y is (100 -
// 60) / 2 = 20.
TEST_F (XeltoKnobTest, KnobLayoutGivesTheSliderTheLargestCentredSquare)
{
    XeltoKnob knob ("X", 0.0, 1.0, 0.0);

    struct Case
    {
        int w, h;
        juce::Rectangle<int> slider;
    };

    const Case cases[] {
        { 80, 106, { 0, 0, 80, 80 } },
        { 140, 126, { 20, 0, 100, 100 } },
        { 60, 126, { 0, 20, 60, 60 } },
        { 80, 30, { 38, 0, 4, 4 } },
        { 80, 20, { 40, 0, 0, 0 } }, // lower than 26: no room
        { 0, 0, { 0, 0, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        knob.setSize (c.w, c.h);
        EXPECT_EQ (knob.slider.getBounds(), c.slider) << c.w << " x " << c.h;
    }

    // A 20 px high knob still paints its name without trouble.
    knob.setSize (80, 20);
    // Nothing is compared here: the check is that painting completes when the slider is empty.
    BrasmoteTests::renderComponent (knob);
}

TEST_F (XeltoKnobTest, KnobBadgeHitTestUsesSliderEventsInKnobCoordinates)
{
    XeltoKnob knob ("MAT", 0.0, 1.0, 0.5);
    knob.setSize (140, 126); // slider at (20, 0, 100, 100); badge hit area x 16..36, y -1..14.5
    int requests = 0;
    knob.onLfoRequest = [&requests] (XeltoKnob&)
    { ++requests; };

    auto pressOnSlider = [&] (float x, float y)
    {
        // The event belongs to the slider but is handed to the knob, which has to add the slider's
        // position before testing the badge area. With the slider at x 20, a press at x 2 counts
        // as 22.
        knob.mouseDown (BrasmoteTests::mouseEventAt (knob.slider, { x, y }));
    };

    // Neither running nor hovered: the badge is hidden and takes no clicks.
    pressOnSlider (2.0f, 3.0f);
    EXPECT_EQ (requests, 0);

    knob.setLfoState (true, 0, 0.0f);
    pressOnSlider (2.0f, 3.0f); // knob (22, 3): inside
    EXPECT_EQ (requests, 1);
    pressOnSlider (20.0f, 3.0f); // knob (40, 3): outside, though (20, 3) would be inside
    EXPECT_EQ (requests, 1);
    pressOnSlider (-4.0f, 14.0f); // knob (16, 14): the inclusive corner
    EXPECT_EQ (requests, 2);
    pressOnSlider (16.0f, 3.0f); // knob (36, 3): the exclusive edge
    EXPECT_EQ (requests, 2);

    // Presses on the knob itself are already in its coordinates.
    knob.mouseDown (BrasmoteTests::mouseEventAt (knob, { 17.0f, 0.0f }));
    EXPECT_EQ (requests, 3);

    // Hovering shows the badge of an idle LFO, which then takes clicks.
    knob.setLfoState (false, 0, 0.0f);
    // Hover begins with an event from the slider and ends with one from the knob, so both sources
    // are covered.
    knob.mouseEnter (BrasmoteTests::mouseEventAt (knob.slider, { 2.0f, 3.0f }, BrasmoteTests::noButtons()));
    pressOnSlider (2.0f, 3.0f);
    EXPECT_EQ (requests, 4);
    knob.mouseExit (BrasmoteTests::mouseEventAt (knob, { 0.0f, 0.0f }, BrasmoteTests::noButtons()));
    pressOnSlider (2.0f, 3.0f);
    EXPECT_EQ (requests, 4);

    // Without the hook the badge area is just part of the knob.
    XeltoKnob plain ("MAT", 0.0, 1.0, 0.5);
    plain.setSize (140, 126);
    plain.setLfoState (true, 0, 0.0f);
    // The press lands where the badge would be on a knob with the hook. It only has to return
    // without trouble, as there is no hook to count.
    plain.mouseDown (BrasmoteTests::mouseEventAt (plain.slider, { 2.0f, 3.0f }));
}

TEST_F (XeltoKnobTest, KnobRepaintsOnlyOnVisibleChanges)
{
    XeltoKnob knob ("X", 0.0, 1.0, 0.5);
    knob.setBounds (0, 0, 80, 106);
    knob.setVisible (true);
    auto& repaints = BrasmoteTests::RepaintCounter::attach (knob);

    struct Step
    {
        const char* what;
        std::function<void()> act;
        bool repaints;
    };

    // The steps share one knob and run in order, each starting from the state the one before left,
    // so moving or removing a step can change what later ones expect. Offsets are measured from
    // the last painted one: after the repaint at 0.0025, a move to 0.004 is only 0.0015 away and
    // stays quiet.
    const Step steps[] {
        { "unlock an unlocked knob", [&]
            { knob.setLocked (false); },
            false },
        { "lock", [&]
            { knob.setLocked (true); },
            true },
        { "lock again", [&]
            { knob.setLocked (true); },
            false },
        { "same LFO state", [&]
            { knob.setLfoState (false, 0, 0.0f); },
            false },
        { "LFO on", [&]
            { knob.setLfoState (true, 0, 0.0f); },
            true },
        { "offset within 0.002", [&]
            { knob.setLfoState (true, 0, 0.0015f); },
            false },
        { "offset back", [&]
            { knob.setLfoState (true, 0, -0.0015f); },
            false },
        // 0.0025 is 0.004 from the last stored offset but what counts is the last painted (0).
        { "drift past 0.002 since the last repaint", [&]
            { knob.setLfoState (true, 0, 0.0025f); },
            true },
        { "a small step after it", [&]
            { knob.setLfoState (true, 0, 0.004f); },
            false },
        { "shape", [&]
            { knob.setLfoState (true, 3, 0.004f); },
            true },
        { "LFO off", [&]
            { knob.setLfoState (false, 3, 0.004f); },
            true },
        { "a NaN offset reads as 0", [&]
            { knob.setLfoState (false, 3, std::numeric_limits<float>::quiet_NaN()); },
            true },
    };

    for (const auto& step : steps)
    {
        const int before = repaints.count;
        step.act();
        // Asks only whether a repaint happened, so a step that triggers several still passes.
        EXPECT_EQ (repaints.count > before, step.repaints) << step.what;
    }

    // The last step passed NaN, which must be stored as 0 and not merely painted as 0. A stored
    // NaN would fail this, since it equals nothing.
    EXPECT_EQ (knob.getLfoOffset(), 0.0f);
}

TEST_F (XeltoKnobTest, KnobBadgesAndArcShowTheirState)
{
    auto render = [] (XeltoKnob& k)
    {
        k.setBounds (0, 0, 96, 106);
        return BrasmoteTests::renderComponent (k);
    };

    // The LFO badge box at the slider's top-left corner (slider at (8, 0)).
    const juce::Point<int> badge (12, 2);

    XeltoKnob noHook ("A", 0.0, 1.0, 0.5);
    // Both knobs run the same LFO shape and offset, which leaves the hook as the only difference
    // between the two images.
    noHook.setLfoState (true, 1, 0.0f);
    XeltoKnob withHook ("A", 0.0, 1.0, 0.5);
    withHook.onLfoRequest = [] (XeltoKnob&) {};
    withHook.setLfoState (true, 1, 0.0f);
    const auto a = render (noHook);
    const auto b = render (withHook);
    EXPECT_GT (BrasmoteTests::channelDistance (a.getPixelAt (badge.x, badge.y), b.getPixelAt (badge.x, badge.y)), 10) << "badge only with the hook";

    // The arc runs from the value toward the offset, clamped to the end of the travel.
    XeltoKnob arc ("A", 0.0, 1.0, 0.5);
    // 0.5 plus 0.9 would be 1.4, so the arc has to stop at 1.0. Neither this knob nor the plain
    // one has the LFO hook, which keeps the badge out of the comparison.
    arc.setLfoState (true, 0, 0.9f);
    XeltoKnob plain ("A", 0.0, 1.0, 0.5);
    const auto withArc = render (arc);
    const auto without = render (plain);
    const juce::Point<float> c (48.0f, 40.0f);
    // The radius on which the arc is probed, 28.8 + 3.2 = 32 px for the 80 px slider. It has to
    // follow the knob's painting: if the arc is drawn at another radius, the probes miss it.
    const float R = 80.0f * 0.72f * 0.5f + 3.2f;
    auto at = [&] (float proportion)
    {
        // The travel covers 270 degrees with its middle pointing straight up. Proportion 0.75
        // gives 67.5 degrees, which lands on pixel (78, 28).
        const float angle = juce::degreesToRadians (proportion * 270.0f - 135.0f);
        return juce::Point<int> ((int) std::lround (c.x + R * std::sin (angle)), (int) std::lround (c.y - R * std::cos (angle)));
    };
    for (float q : { 0.6f, 0.75f, 0.9f })
        EXPECT_GT (BrasmoteTests::channelDistance (withArc.getPixelAt (at (q).x, at (q).y), without.getPixelAt (at (q).x, at (q).y)), 40) << q;
    // 0.3 lies on the far side of the value from the offset, so the arc must leave that pixel
    // practically unchanged.
    EXPECT_LE (BrasmoteTests::channelDistance (withArc.getPixelAt (at (0.3f).x, at (0.3f).y), without.getPixelAt (at (0.3f).x, at (0.3f).y)), 3);

    // A locked knob shows its padlock at the slider's top-right corner.
    XeltoKnob locked ("A", 0.0, 1.0, 0.5);
    locked.setLocked (true);
    const auto lockedImage = render (locked);
    int changed = 0;
    // Scans 11 x 11 pixels around the corner and counts those that clearly differ from the
    // unlocked knob. A count tolerates small changes in the padlock's outline that fixed probe
    // points would not.
    for (int y = 1; y < 12; ++y)
        for (int x = 79; x < 90; ++x)
            changed += BrasmoteTests::channelDistance (lockedImage.getPixelAt (x, y), without.getPixelAt (x, y)) > 30 ? 1 : 0;
    EXPECT_GT (changed, 8);
}

TEST_F (XeltoKnobTest, KnobWithoutTravelNeverDividesByZero)
{
    // With equal ends, the usual (value - min) / (max - min) would be 0 / 0, which is NaN. The
    // proportion is expected to be 0 instead.
    XeltoKnob knob ("FIXED", 1.0, 1.0, 1.0);
    knob.onLfoRequest = [] (XeltoKnob&) {};
    // The LFO and its hook are switched on so that the render below also paints the badge and
    // works out the arc on a range without travel.
    knob.setLfoState (true, 4, 0.5f);
    knob.setBounds (0, 0, 80, 106);

    EXPECT_DOUBLE_EQ (knob.slider.getValue(), 1.0);
    const double proportion = knob.slider.valueToProportionOfLength (knob.slider.getValue());
    EXPECT_TRUE (std::isfinite (proportion));
    EXPECT_DOUBLE_EQ (proportion, 0.0);

    const auto image = BrasmoteTests::renderComponent (knob);
    EXPECT_TRUE (image.isValid());

    // For ends in reverse order no particular proportion is required, only a finite one and a
    // render that completes.
    XeltoKnob reversed ("REV", 2.0, -2.0, 0.0);
    reversed.setBounds (0, 0, 80, 106);
    EXPECT_TRUE (std::isfinite (reversed.slider.valueToProportionOfLength (reversed.slider.getValue())));
    BrasmoteTests::renderComponent (reversed);
}

} // namespace
