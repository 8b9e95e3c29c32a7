// Needs a real X display (run under xvfb-run -a): the export popover in the editor's window, a
// real pointer (xdotool) dragging a loop out of it, and the screen read back.

#include "../support/EditorFixture.h"
#include "../support/Snapshot.h"

#include "ScreenReader.h"

#include <X11/Xlib.h>
#include <cstdlib>

namespace
{
using namespace BrasmoteTests;

class ExportPopoverWindowTest : public EditorTest
{
protected:
    void SetUp() override
    {
        if (std::getenv ("DISPLAY") == nullptr || ! screen.isUsable())
            GTEST_SKIP() << "needs a 24-bit X display: run under xvfb-run -a";
        makeXErrorsNonFatal();

        ed().setTopLeftPosition (0, 0);
        ed().addToDesktop (0);
        ed().setVisible (true);
        ASSERT_TRUE (pumpUntil ([this]
            { return ed().isShowing() && ed().getScreenPosition().isOrigin(); }));
        ed().toggleExportPopover();
        ASSERT_TRUE (ed().exportPopover.isVisible());
    }

    /** Moves or presses the real pointer and lets the window see it. */
    static bool pointer (const juce::String& xdotoolArguments)
    {
        const bool ok = std::system (("xdotool " + xdotoolArguments).toRawUTF8()) == 0;
        pumpFor (80);
        return ok;
    }

    /** Who owns the XDND selection, asked over a connection of our own as a drop target would. */
    static ::Window dragSelectionOwner()
    {
        auto* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return 0;
        const auto owner = XGetSelectionOwner (display, XInternAtom (display, "XdndSelection", False));
        XCloseDisplay (display);
        return owner;
    }

    ScreenReader screen;
};

TEST_F (ExportPopoverWindowTest, DraggingTheWavHandleStartsAFileDragThatEndsWithoutADropTarget)
{
    if (std::system ("command -v xdotool > /dev/null") != 0)
        GTEST_SKIP() << "needs xdotool";

    auto& handle = *ed().exportPopover.wavHandle;
    juce::Array<juce::File> dragged;
    int started = 0;
    handle.startDrag = [&] (const juce::File& f, juce::Component& source)
    {
        dragged.add (f);
        const bool ok = Brasmote::ExportPopoverOverlay::DragHandle::startExternalDrag (f, source);
        started += ok ? 1 : 0;
        return ok;
    };

    const auto grip = handle.getScreenBounds().getCentre();
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        SCOPED_TRACE (attempt);
        ASSERT_TRUE (pointer ("mousemove " + juce::String (grip.x) + " " + juce::String (grip.y)));
        ASSERT_TRUE (pointer ("mousedown 1"));
        ASSERT_TRUE (pointer ("mousemove " + juce::String (grip.x + 12) + " " + juce::String (grip.y)));
        ASSERT_TRUE (pumpUntil ([&]
            { return started == attempt + 1; },
            8000))
            << "no drag began";
        EXPECT_EQ (dragSelectionOwner(), (::Window) (juce::pointer_sized_int) ed().getPeer()->getNativeHandle());
        EXPECT_TRUE (handle.dragging);

        // Off the window onto the bare root window, which takes no drops, and let go.
        ASSERT_TRUE (pointer ("mousemove 1500 1100"));
        ASSERT_TRUE (pointer ("mouseup 1"));
        EXPECT_TRUE (pumpUntil ([&]
            { return ! handle.dragging; }));
    }

    // One render per press, each a fresh file that exists, and the window still answers.
    ASSERT_EQ (dragged.size(), 2);
    EXPECT_TRUE (dragged[0].existsAsFile());
    EXPECT_EQ (dragged[0].getFileExtension(), juce::String (".wav"));
    EXPECT_TRUE (ed().exportPopover.isVisible());
    EXPECT_TRUE (ed().isShowing());
}

TEST_F (ExportPopoverWindowTest, ScreenshotOfThePopover)
{
    proc().setExportBars (2);
    ed().exportPopover.syncExportControls();
    ed().exportPopover.wavHandle->hovered = true;
    ed().exportPopover.repaint();

    const auto card = ed().exportPopover.cardArea;
    const auto probe = card.getPosition() + juce::Point<int> (30, 160);
    const auto shot = screen.grabOnceShown (ed(), probe);
    const auto reference = renderComponent (ed());
    RecordProperty ("popover", savePng (shot, "export-popover").getFullPathName().toStdString());
    RecordProperty ("card", savePng (shot.getClippedImage (card.expanded (24)), "export-popover-card").getFullPathName().toStdString());

    // The screen shows what JUCE painted: the card body, the chosen 2-bar button and the dimmed page.
    EXPECT_TRUE (imagesMatchAt (shot, reference, { probe, ed().exportPopover.barButtons[1].getBounds().getCentre(), { 40, 400 } }, "export-popover", 4));
}

} // namespace
