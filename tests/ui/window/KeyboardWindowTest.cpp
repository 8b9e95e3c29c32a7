// Needs a real X display (run under xvfb-run -a): keys typed through the X server reach the editor
// after a mouse click.

#include "../support/EditorFixture.h"

#include "ScreenReader.h"

#include <cstdlib>

namespace
{
using namespace BrasmoteTests;

class KeyboardWindowTest : public EditorTest
{
protected:
    bool showOnScreen() { return juce::File ("/usr/bin/xdotool").existsAsFile() && screen.showAtOrigin (ed()); }

    /** Runs xdotool while the message loop keeps going, so the editor sees the events as they come. */
    bool xdotool (const juce::StringArray& arguments, const std::function<void()>& whileRunning = {})
    {
        juce::ChildProcess tool;
        auto commandLine = arguments;
        commandLine.insert (0, "/usr/bin/xdotool");
        if (! tool.start (commandLine, 0))
            return false;
        const auto end = juce::Time::getMillisecondCounter() + 10000;
        while (tool.isRunning() && juce::Time::getMillisecondCounter() < end)
        {
            pumpFor (10);
            if (whileRunning)
                whileRunning();
        }
        pumpFor (100);
        if (whileRunning)
            whileRunning();
        return ! tool.isRunning() && tool.getExitCode() == 0;
    }

    ScreenReader screen;
};

TEST_F (KeyboardWindowTest, KeysWorkAfterAClickAndAHeldKeyPlaysOnce)
{
    makeXErrorsNonFatal();
    if (! showOnScreen())
        GTEST_SKIP() << "needs a 24-bit X display and xdotool: run under xvfb-run -a";

    // A click on a header button must not keep the keyboard from the editor.
    const auto kit = ed().kitPageButton.getScreenBounds().getCentre();
    ASSERT_TRUE (xdotool ({ "mousemove", juce::String (kit.x), juce::String (kit.y), "click", "1" }));
    ASSERT_FALSE (proc().isPlaying());
    ASSERT_TRUE (xdotool ({ "key", "space" }));
    EXPECT_TRUE (pumpUntil ([this]
        { return proc().isPlaying(); }))
        << "Space did not reach the editor after a click";
    ASSERT_TRUE (xdotool ({ "key", "space" }));
    pumpUntil ([this]
        { return ! proc().isPlaying(); });

    // Holding S for a second: the keyboard repeats, the voice plays once.
    Brasmote::ProcessorTestAccess::takeAudition (proc(), 1);
    int hits = 0;
    ASSERT_TRUE (xdotool ({ "keydown", "s", "sleep", "1", "keyup", "s" }, [&]
        { hits += Brasmote::ProcessorTestAccess::takeAudition (proc(), 1) > 0.0f ? 1 : 0; }));
    EXPECT_EQ (hits, 1);

    // Released, it plays again.
    ASSERT_TRUE (xdotool ({ "key", "s" }, [&]
        { hits += Brasmote::ProcessorTestAccess::takeAudition (proc(), 1) > 0.0f ? 1 : 0; }));
    EXPECT_EQ (hits, 2);
}

TEST_F (KeyboardWindowTest, KeysReachTheEditorStraightAfterItsWindowShowsAndComesToTheFront)
{
    makeXErrorsNonFatal();
    if (! juce::File ("/usr/bin/xdotool").existsAsFile() || std::getenv ("DISPLAY") == nullptr || ! screen.isUsable())
        GTEST_SKIP() << "needs a 24-bit X display and xdotool: run under xvfb-run -a";

    // As the standalone program shows it: inside a framework window, which takes the focus itself.
    juce::DocumentWindow window ("Bras Mote", juce::Colours::black, 0);
    window.setUsingNativeTitleBar (true);
    window.setContentNonOwned (&ed(), true);
    window.setTopLeftPosition (0, 0);
    window.setVisible (true);
    window.toFront (true);
    ASSERT_TRUE (pumpUntil ([&]
        { return window.isShowing() && juce::Process::isForegroundProcess(); }));

    EXPECT_TRUE (pumpUntil ([this]
        { return ed().hasKeyboardFocus (true); }))
        << "the window kept the keyboard focus";
    ASSERT_TRUE (xdotool ({ "key", "space" }));
    EXPECT_TRUE (pumpUntil ([this]
        { return proc().isPlaying(); }))
        << "Space typed after the window showed did not reach the editor";

    // Another window takes the keyboard; ours, brought back to the front, has it again.
    juce::Component other;
    other.setWantsKeyboardFocus (true);
    other.setBounds (300, 300, 200, 100);
    other.addToDesktop (0);
    other.setVisible (true);
    other.toFront (true);
    other.grabKeyboardFocus();
    ASSERT_TRUE (pumpUntil ([&]
        { return other.hasKeyboardFocus (false); }));
    window.toFront (true);
    EXPECT_TRUE (pumpUntil ([this]
        { return ed().hasKeyboardFocus (true); }))
        << "the window kept the keyboard focus";
    ASSERT_TRUE (xdotool ({ "key", "space" }));
    EXPECT_TRUE (pumpUntil ([this]
        { return ! proc().isPlaying(); }))
        << "Space typed after the window came back to the front did not reach the editor";

    window.clearContentComponent();
}

} // namespace
