// The editor at the host parameter boundary: what a host hears of bank follow, drags and clicks,
// and what the editor shows of values the host sets.

#include "formats/clap/ParameterBridge.h"
#include "formats/support/CollectedParameterEvents.h"
#include "support/HostEar.h"
#include "ui/support/EditorFixture.h"
#include "ui/support/InputBuilders.h"
#include "ui/support/RepaintCounter.h"

#include <functional>

namespace
{
using namespace BrasmoteTests;
namespace Index = Brasmote::HostParameters::Index;

// Registers a HostEar on the processor for the whole test. The destructor body runs before the ear
// member is destroyed, so the processor never keeps a pointer to a dead listener.
class HostParameterEditor : public EditorTest
{
protected:
    HostParameterEditor() { proc().addListener (&ear); }
    ~HostParameterEditor() override { proc().removeListener (&ear); }

    /** A press, five steps of 10 px up and a release, each handed to the control directly. */
    static void dragUp (juce::Component& control)
    {
        // Positions are local to the control, and y shrinks upwards. Each drag event carries the
        // total distance from the press, not the distance since the last event: 10, 20, 30, 40 and
        // then 50 px.
        const auto start = control.getLocalBounds().getCentre().toFloat();
        control.mouseDown (mouseEventAt (control, start));
        for (int step = 1; step <= 5; ++step)
            control.mouseDrag (dragEvent (control, start, start - juce::Point<float> (0.0f, 10.0f * (float) step)));
        control.mouseUp (dragEvent (control, start, start - juce::Point<float> (0.0f, 50.0f)));
    }

    /** Sets a parameter the way the CLAP layer and JUCE's VST3 client hand over a host's value. */
    void hostSets (int index, float value)
    {
        // The value is stored first and announced second, so a listener that reads the parameter
        // back sees the new value. setValue is called through AudioProcessorParameter, where it is
        // public. The announcement reaches the ear as well, which is why a test clears the ear
        // between a host change and a drag it wants to judge.
        auto* p = proc().getHostParameter (index);
        const float normalised = p->convertTo0to1 (value);
        static_cast<juce::AudioProcessorParameter*> (p)->setValue (normalised);
        p->sendValueChangedMessageToListeners (normalised);
    }

    HostEar ear;
};

TEST_F (HostParameterEditor, ABankChangeWhilePlayingTellsTheHostNothing)
{
    // Starts on bank 0 and ends the list below on 0, so each tick is a real change, the step from
    // 3 back to 0 included.
    auto g = proc().getGlobalParams();
    g.chainMode = 1;
    g.editPattern = 0;
    proc().setGlobalParams (g);
    proc().setPlaying (true);
    // Forgets whatever the setup above made the processor announce, leaving only the effect of the
    // ticks.
    ear.heard.clear();

    Brasmote::UiMeterSnapshot s;
    s.sequencerRan = 1;
    for (const int bank : { 1, 2, 3, 0 })
    {
        s.playingBank = bank;
        tickWith (s);
        EXPECT_EQ (proc().getGlobalParams().editPattern, bank);
    }
    // GoogleTest evaluates the streamed text only when the expectation fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE (ear.heard.empty()) << ear.heard.size() << " calls, the first " << ear.heard.front();
}

TEST_F (HostParameterEditor, ADragIsOneGestureOfWhatItMovesAndAClickIsOneToo)
{
    ed().setViewPage (1);
    // One user action and the complete list of parameters it may touch; a parameter outside the
    // list must stay silent.
    struct Case
    {
        const char* what;
        std::function<void()> act;
        std::vector<int> moved;
    };
    auto& density = *ed().globalKnobs[3];
    auto& cutoff = *ed().sculptPanel.getFilterKnob (0);
    const Case cases[] = {
        { "a knob drag", [&]
            { dragUp (density.slider); },
            { Index::density } },
        { "the tempo control", [&]
            { dragUp (ed().tempoKnob); },
            { Index::bpm } },
        { "the dry knob", [&]
            {
                // Puts the knob in mid-range without a notification, so the upward drag has room
                // to move and the ear hears nothing but the drag.
                ed().fxRackPanel.dryKnob.setValue (0.5, juce::dontSendNotification);
                dragUp (ed().fxRackPanel.dryKnob);
            },
            { Index::fxDryLevel } },
        { "the morph pad", [&]
            {
                auto& pad = ed().sculptPanel.pad;
                const auto start = pad.getLocalBounds().getCentre().toFloat();
                pad.mouseDown (mouseEventAt (pad, start));
                // Moves diagonally, 6 px left and 4 px down per step up to (-30, +20), so that
                // both parameters of the pad change within one gesture.
                for (int step = 1; step <= 5; ++step)
                    pad.mouseDrag (dragEvent (pad, start, start + juce::Point<float> (-6.0f * (float) step, 4.0f * (float) step)));
                pad.mouseUp (mouseEventAt (pad, start));
            },
            { Index::globalSignal, Index::globalAlien } },
        { "the sculpt curve", [&]
            {
                auto& curve = ed().sculptPanel.curve;
                const auto b = curve.getLocalBounds().toFloat();
                curve.mouseDown (mouseEventAt (curve, { b.getWidth() * 0.3f, b.getHeight() * 0.6f }));
                // Goes from (0.4, 0.52) to (0.8, 0.2) of the curve's size, so both coordinates
                // differ from the press at (0.3, 0.6) at each step.
                for (int step = 1; step <= 5; ++step)
                    curve.mouseDrag (dragEvent (curve, {}, { b.getWidth() * (0.3f + 0.1f * (float) step), b.getHeight() * (0.6f - 0.08f * (float) step) }));
                curve.mouseUp (mouseEventAt (curve, {}));
            },
            { Index::sculptCutoff, Index::sculptReso } },
        { "a menu reset: one change", [&]
            {
                // Moves the cutoff away first, so the reset has something to change. The
                // notification is synchronous, so it has already been heard when the ear is
                // cleared, and only the reset remains.
                cutoff.slider.setValue (0.3, juce::sendNotificationSync);
                ear.heard.clear();
                cutoff.handleContextMenuResult (Brasmote::Theme::XeltoKnob::resetItem);
            },
            { Index::sculptCutoff } },
    };

    for (const auto& c : cases)
    {
        ear.heard.clear();
        c.act();
        // Goes through the full parameter range rather than the expected ones alone, so a control
        // that also moves a neighbour is caught.
        for (int i = 0; i < Brasmote::HostParameters::count; ++i)
        {
            const auto word = ear.of (i);
            // A moved parameter must read as one 'b', at least one 'v' and one 'e'. "bvve" passes.
            // "be" is too short, and "bvebve" fails because its first letter after the 'b' that is
            // not 'v' sits at index 3 while the last index is 5.
            if (std::find (c.moved.begin(), c.moved.end(), i) == c.moved.end())
                EXPECT_EQ (word, "") << c.what << ": parameter " << i << " was not moved";
            else
                EXPECT_TRUE (word.size() >= 3 && word.front() == 'b' && word.back() == 'e'
                             && word.find_first_not_of ('v', 1) == word.size() - 1)
                    << c.what << ": parameter " << i << " heard \"" << word << "\"";
        }
    }
    // The ear still holds the last case, the menu reset. The loop would accept several values in
    // the gesture; here exactly one is allowed.
    EXPECT_EQ (ear.of (Index::sculptCutoff), "bve");
}

TEST_F (HostParameterEditor, AKnobDragReachesAClapHostAsOneGestureOfItsParameter)
{
    Brasmote::Clap::ParameterBridge bridge (proc());
    dragUp (ed().globalKnobs[3]->slider);
    ClapTests::CollectedParameterEvents out;
    bridge.sendQueuedChanges (out.get());

    // Stops here unless there is room for a begin, a value and an end; front() and back() below
    // also rely on a list that is not empty.
    ASSERT_GE (out.types.size(), 3u);
    EXPECT_EQ (out.types.front(), clapEventParamGestureBegin);
    EXPECT_EQ (out.types.back(), clapEventParamGestureEnd);
    for (size_t i = 1; i + 1 < out.types.size(); ++i)
        EXPECT_EQ (out.types[i], clapEventParamValue) << i;
    // The expected vector takes its length from the ids received, so the comparison says that each
    // event, gesture marks included, names the density parameter.
    EXPECT_EQ (out.ids, std::vector<clap_id> (out.ids.size(), Brasmote::Clap::ParameterBridge::idFor ("density")));
}

TEST_F (HostParameterEditor, ValuesTheHostSetsAreShownAndNothingElseIsRepainted)
{
    auto& density = *ed().globalKnobs[3];
    auto& gravity = *ed().globalKnobs[4];
    // Brings the knobs in step with the processor before counting, so a first synchronisation is
    // not mistaken for a needless repaint.
    ed().timerCallback();
    auto& densityPaints = RepaintCounter::attach (density);
    auto& gravityPaints = RepaintCounter::attach (gravity);
    densityPaints.clear(); // attaching repaints once
    gravityPaints.clear();
    ed().timerCallback();
    EXPECT_EQ (densityPaints.count + gravityPaints.count, 0) << "in step, nothing repaints";

    // Neither change appears until the next timer callback, which is where the editor picks up
    // values from the host.
    hostSets (Index::density, 0.37f);
    hostSets (Index::bpm, 167.48f);
    ed().timerCallback();
    // Compares as double: a float 0.37 merely widened would be about 0.370000005 and fail, so the
    // slider has to hold the decimal value itself.
    EXPECT_DOUBLE_EQ (density.slider.getValue(), 0.37);
    EXPECT_GT (densityPaints.count, 0);
    EXPECT_EQ (gravityPaints.count, 0);
    // The host's 167.48 appears as 167 in both places, because the tempo control moves in whole
    // steps.
    EXPECT_DOUBLE_EQ (ed().tempoKnob.getValue(), 167.0);
    EXPECT_EQ (ed().bpmReadout.displayedBpm, 167);

    // In step, on the parameter's grid or the control's own step: nothing moves or repaints.
    densityPaints.clear();
    density.slider.setValue (0.373, juce::sendNotificationSync); // the parameter keeps 0.37
    // Moving the slider repaints the knob by itself, so the count restarts here. The two ticks
    // that follow must accept 0.373 against the stored 0.37; pulling the slider back would make it
    // jump under the user's hand.
    densityPaints.clear();
    ed().timerCallback();
    ed().timerCallback();
    EXPECT_DOUBLE_EQ (density.slider.getValue(), 0.373);
    EXPECT_EQ (densityPaints.count, 0);
    // The same tolerance for tempo: the host's 167.48 and the control's 167 count as in step, tick
    // after tick.
    EXPECT_DOUBLE_EQ (ed().tempoKnob.getValue(), 167.0);

    // The next drag starts from the host's value.
    hostSets (Index::gravity, 0.6f);
    ed().timerCallback();
    ear.heard.clear();
    dragUp (gravity.slider);
    // The drag has to add to 0.6, and 50 px must not carry it as far as 0.9. Starting from an
    // older slider position would show up as a result outside this range.
    EXPECT_GT (proc().getGlobalParams().gravity, 0.6f);
    EXPECT_LT (proc().getGlobalParams().gravity, 0.9f);
}
} // namespace
