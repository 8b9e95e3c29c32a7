// Needs a real X display (run under xvfb-run -a): the editor is embedded in a plain X window as a
// host embeds it, and the host hides that window the way Ardour does when the user closes it.

#include "../support/EditorFixture.h"
#include "../support/Snapshot.h"

#include "ScreenReader.h"
#include "bench/HostWindow.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace
{
using namespace BrasmoteTests;

/** Counts the window's paints: it lies over the whole editor, so every painted area reaches it. */
struct PaintCounter : juce::Component
{
    PaintCounter()
    {
        setInterceptsMouseClicks (false, false);
        setOpaque (false);
    }
    void paint (juce::Graphics&) override { ++paints; }
    int paints = 0;
};

class HiddenEditorWindowTest : public EditorTest
{
protected:
    bool embed()
    {
        makeXErrorsNonFatal();
        if (std::getenv ("DISPLAY") == nullptr || ! host.isValid())
            return false;
        ed().stopTimer(); // the test runs the ticks
        ed().addAndMakeVisible (counter);
        counter.setBounds (ed().getLocalBounds());
        ed().addToDesktop (0, host.handle());
        ed().setVisible (true);
        return pumpUntil ([this]
            { return counter.paints > 0; });
    }

    /** Runs ticks with meters that move every time, then lets JUCE paint what they asked for. */
    void tickMovingMeters (int ticks)
    {
        for (int i = 0; i < ticks; ++i)
        {
            auto s = proc().getUiMeterSnapshot();
            s.masterPeakL = 0.1f + 0.02f * (float) (i % 30);
            s.voiceMeter[0] = 0.9f - 0.02f * (float) (i % 30);
            s.laneStep[0] = i % 16;
            s.playingBank = 1;
            tickWith (s);
            pumpFor (25);
        }
    }

    Brasmote::HostWindow host { 1240, 800 };
    PaintCounter counter;
};

TEST_F (HiddenEditorWindowTest, TicksPaintNothingWhileTheHostWindowIsUnmappedAndShowTheStateWhenMappedAgain)
{
    if (! embed())
        GTEST_SKIP() << "needs an X display: run under xvfb-run -a -s \"-screen 0 1600x1200x24\"";
    proc().setPlaying (true);

    tickMovingMeters (5);
    EXPECT_GT (counter.paints, 1) << "a shown editor paints what its ticks changed";

    host.setMapped (false);
    pumpFor (100);
    counter.paints = 0;
    // Out of sight the window system is asked every few ticks; these end just after it was, so
    // only the window's exposure can make the first tick in sight again ask.
    tickMovingMeters (2 * Brasmote::BrasmoteAudioProcessorEditor::hiddenViewCheckTicks + 2);
    EXPECT_EQ (counter.paints, 0) << "JUCE still sees its own window as visible; the ticks must not paint";
    EXPECT_TRUE (ed().isVisible()) << "the editor's own flags never noticed";
    EXPECT_EQ (ed().tooltipWindow, nullptr) << "no tooltip timer runs out of sight";

    // What changed while hidden shows with the first tick after the window system showed the
    // window again (JUCE paints it as it is exposed).
    Brasmote::UiMeterSnapshot last;
    last.playingBank = 3;
    last.masterPeakL = last.masterPeakR = 0.95f;
    Brasmote::ProcessorTestAccess::publishMeters (proc(), last);
    counter.paints = 0;
    host.setMapped (true);
    ASSERT_TRUE (pumpUntil ([this]
        { return counter.paints > 0; }));
    counter.paints = 0;
    ed().timerCallback();
    ASSERT_TRUE (pumpUntil ([this]
        { return counter.paints > 0; }));
    EXPECT_NE (ed().tooltipWindow, nullptr);

    ScreenReader screen;
    ASSERT_TRUE (screen.isUsable());
    const auto shown = screen.grabOnceShown (ed(), { 60, 30 });
    const auto m = ed().voiceMeterArea;
    EXPECT_TRUE (imagesMatchAt (shown, renderComponent (ed()), { { m.getX() + 2, m.getY() + 4 }, { m.getX() + 10, m.getY() + 4 }, { ed().infoStripArea.getRight() - 10, ed().infoStripArea.getCentreY() } }, "hidden-editor-shown-again"));
}

TEST_F (HiddenEditorWindowTest, OutOfSightTheTimerSlowsDownAndRegainsItsRateWhenShown)
{
    using Editor = Brasmote::BrasmoteAudioProcessorEditor;
    if (! embed())
        GTEST_SKIP() << "needs an X display: run under xvfb-run -a -s \"-screen 0 1600x1200x24\"";
    ed().startTimerHz (Editor::timerHz);

    host.setMapped (false);
    EXPECT_TRUE (pumpUntil ([this]
        { return ed().getTimerInterval() == 1000 / Editor::hiddenTimerHz; }));
    host.setMapped (true);
    EXPECT_TRUE (pumpUntil ([this]
        { return ed().getTimerInterval() == 1000 / Editor::timerHz && ed().tooltipWindow != nullptr; }));
    ed().stopTimer();
}

TEST_F (HiddenEditorWindowTest, AnEventThatArrivesDuringTheTicksWindowQueryIsStillDelivered)
{
    if (! embed())
        GTEST_SKIP() << "needs an X display: run under xvfb-run -a -s \"-screen 0 1600x1200x24\"";
    // The first ticks in sight paint what they refresh; after them the editor rests.
    for (int i = 0; i < 3; ++i)
    {
        ed().timerCallback();
        pumpFor (50);
    }
    counter.paints = 0;
    pumpFor (100);
    ASSERT_EQ (counter.paints, 0) << "the editor does not rest";

    // Another client (a window manager closing the window, say) sends the editor's window an
    // event; it waits in JUCE's connection until the tick's own question to the X server reads
    // it into Xlib's queue, past the point where JUCE's reader would have seen it.
    const auto window = (Window) ed().getPeer()->getNativeHandle();
    XEvent expose {};
    expose.xexpose.type = Expose;
    expose.xexpose.window = window;
    expose.xexpose.width = ed().getWidth();
    expose.xexpose.height = ed().getHeight();
    XSendEvent (host.connection(), window, False, NoEventMask, &expose);
    XSync (host.connection(), False);
    ed().timerCallback();

    EXPECT_TRUE (pumpUntil ([this]
        { return counter.paints > 0; },
        1000))
        << "the event still waits in Xlib's queue";
}

} // namespace
