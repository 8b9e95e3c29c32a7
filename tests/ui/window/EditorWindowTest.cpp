// Needs a real X display (run under xvfb-run -a): the editor is shown in a real window, hovered,
// typed at and read back from the screen.

#include "../support/EditorFixture.h"
#include "../support/Snapshot.h"

#include "ScreenReader.h"

#include <cstdlib>

namespace
{
using namespace BrasmoteTests;

class EditorWindowTest : public EditorTest
{
protected:
    /** Puts the editor on screen at the origin with the keyboard focus; false when there is no
        usable display. */
    bool showOnScreen() { return screen.showAtOrigin (ed()); }

    /** Waits until the screen shows what JUCE painted (a pixel of the header card), then grabs it. */
    juce::Image grabEditor() { return screen.grabOnceShown (ed(), { 60, 30 }); }

    ScreenReader screen;
};

TEST_F (EditorWindowTest, ScreenshotsOfBothPages)
{
    makeXErrorsNonFatal();
    if (! showOnScreen())
        GTEST_SKIP() << "needs a 24-bit X display: run under xvfb-run -a -s \"-screen 0 1600x1200x24\"";

    const auto kit = grabEditor();
    RecordProperty ("kit", savePng (kit, "editor-kit-page").getFullPathName().toStdString());
    // The page-0 cards are painted over the window's background.
    EXPECT_GT (channelDistance (kit.getPixelAt (30, 200), kit.getPixelAt (6, 200)), 2) << "chamber card";

    ed().setViewPage (1);
    const auto master = grabEditor();
    RecordProperty ("master", savePng (master, "editor-master-page").getFullPathName().toStdString());
    EXPECT_LE (channelDistance (master.getPixelAt (6, 200), kit.getPixelAt (6, 200)), 3);

    // The limits of the window: nothing may overlap or clip at the smallest or largest size.
    for (auto [w, h] : { std::pair { 1160, 740 }, std::pair { 1600, 1040 } })
    {
        ed().setSize (w, h);
        for (int page : { 0, 1 })
        {
            ed().setViewPage (page);
            savePng (grabEditor(), "editor-page" + juce::String (page) + "-" + juce::String (w) + "x" + juce::String (h));
        }
    }
    ed().setSize (1240, 800);
    ed().setViewPage (0);

    ASSERT_TRUE (proc().startRecording());
    ed().timerCallback();
    const auto recording = grabEditor();
    RecordProperty ("recording", savePng (recording, "editor-recording-header").getFullPathName().toStdString());
    proc().stopRecording();
}

TEST_F (EditorWindowTest, HoveredHeaderButtonShowsItsTooltip)
{
    makeXErrorsNonFatal();
    if (! showOnScreen())
        GTEST_SKIP() << "needs a 24-bit X display";

    // The pointer moves onto the button as the window system reports it: the pointer itself is
    // warped there, and the window gets the motion (Xvfb does not always send one for a warp).
    const auto target = ed().mutateButton.getScreenBounds().getCentre();
    juce::Desktop::setMousePosition (target);
    for (auto step : { juce::Point<int> (-4, 0), juce::Point<int> (-2, 0), juce::Point<int> (0, 0) })
    {
        ed().getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
            (target + step - ed().getScreenPosition()).toFloat(), // in the window's coordinates
            {},
            juce::MouseInputSource::defaultPressure,
            juce::MouseInputSource::defaultOrientation,
            juce::Time::currentTimeMillis());
        pumpFor (30);
    }
    ASSERT_EQ (juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse(), &ed().mutateButton);

    ASSERT_TRUE (pumpUntil ([this]
        { return ed().tooltipWindow->isVisible(); },
        4000))
        << "no tooltip appeared";
    EXPECT_EQ (ed().tooltipWindow->getTipFor (ed().mutateButton), "Mutate all unlocked voices, patterns, and FX");
    // The tip is drawn below or beside the button, inside the window.
    EXPECT_TRUE (ed().getLocalBounds().intersects (ed().tooltipWindow->getBounds()));
    RecordProperty ("tooltip", savePng (grabEditor(), "editor-tooltip").getFullPathName().toStdString());

    // Later window tests share the X server: leave the pointer where it hovers nothing of theirs.
    const auto screenArea = juce::Desktop::getInstance().getDisplays().getTotalBounds (true);
    juce::Desktop::setMousePosition (screenArea.getBottomRight() - juce::Point<int> (2, 2));
}

TEST_F (EditorWindowTest, FocusReturnsToTheEditorWhenAnOverlayCloses)
{
    makeXErrorsNonFatal();
    if (! showOnScreen())
        GTEST_SKIP() << "needs a 24-bit X display";

    ASSERT_TRUE (pumpUntil ([this]
        { return ed().hasKeyboardFocus (false); }));

    ed().exportButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([this]
        { return ed().exportPopover.hasKeyboardFocus (false); }));

    // Escape typed into the window reaches the popover, which closes and hands the focus back.
    ed().getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (pumpUntil ([this]
        { return ! ed().exportPopover.isVisible() && ed().hasKeyboardFocus (false); }));

    // The same after a typed tempo: the readout's editor gives the focus back when it closes.
    ed().bpmReadout.beginEdit();
    ASSERT_TRUE (pumpUntil ([this]
        { return ed().bpmReadout.bpmEditor.hasKeyboardFocus (false); }));
    ed().getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (pumpUntil ([this]
        { return ed().hasKeyboardFocus (false); }));
}

} // namespace
