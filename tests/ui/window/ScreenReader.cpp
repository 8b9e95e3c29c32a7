/*
 * Reads the X screen over its own Xlib connection, so tests can compare what is shown with what
 * JUCE paints. The constructor opens the connection and the destructor closes it; isUsable() must
 * be true before screenBounds() is called. showAtOrigin() brings a window up and waits for it, and
 * grabOnceShown() polls grab() until one pixel matches a fresh software render.
 */
#include "ScreenReader.h"

#include <cstdlib>

#include "../support/GuiTestFixture.h"
#include "../support/Snapshot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace BrasmoteTests
{

namespace
{
    Display* asDisplay (void* d) { return static_cast<Display*> (d); }

    // Counts the zero bits below the mask: 0xff0000 gives 16, 0xff00 gives 8. The test for zero
    // ends the loop on an empty mask, which gives 0.
    int shiftOf (unsigned long mask)
    {
        int shift = 0;
        while (mask != 0 && (mask & 1) == 0)
        {
            mask >>= 1;
            ++shift;
        }
        return shift;
    }
} // namespace

void makeXErrorsNonFatal()
{
    // The handler holds for the whole process, and Xlib goes on once it returns. A failed
    // XGetImage in grab() then yields null instead of ending the program.
    XSetErrorHandler ([] (Display*, XErrorEvent*)
        { return 0; });
}

ScreenReader::ScreenReader() : display (XOpenDisplay (nullptr)) {}

ScreenReader::~ScreenReader()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

bool ScreenReader::isUsable() const
{
    return display != nullptr && DefaultDepth (asDisplay (display), DefaultScreen (asDisplay (display))) >= 24;
}

juce::Rectangle<int> ScreenReader::screenBounds() const
{
    auto* d = asDisplay (display);
    const int s = DefaultScreen (d);
    return { 0, 0, DisplayWidth (d, s), DisplayHeight (d, s) };
}

juce::Image ScreenReader::grab (juce::Rectangle<int> area) const
{
    auto* d = asDisplay (display);
    juce::Image image (juce::Image::RGB, juce::jmax (1, area.getWidth()), juce::jmax (1, area.getHeight()), true);

    if (d == nullptr)
        return image;

    // Waits only for requests of this connection; JUCE paints over another one, so callers still
    // have to poll.
    XSync (d, False);
    auto* xi = XGetImage (d, DefaultRootWindow (d), area.getX(), area.getY(), (unsigned int) area.getWidth(), (unsigned int) area.getHeight(), AllPlanes, ZPixmap);

    if (xi == nullptr)
        return image;

    const int rs = shiftOf (xi->red_mask), gs = shiftOf (xi->green_mask), bs = shiftOf (xi->blue_mask);

    for (int y = 0; y < area.getHeight(); ++y)
    {
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto p = XGetPixel (xi, x, y);
            // With masks 0xff0000, 0xff00 and 0xff, the pixel 0x212227 becomes red 0x21, green
            // 0x22 and blue 0x27.
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) ((p & xi->red_mask) >> rs), (juce::uint8) ((p & xi->green_mask) >> gs), (juce::uint8) ((p & xi->blue_mask) >> bs)));
        }
    }

    XDestroyImage (xi);
    return image;
}

juce::Image ScreenReader::grabOnceShown (juce::Component& component, juce::Point<int> probe) const
{
    component.repaint();
    const auto reference = renderComponent (component);
    pumpUntil ([&]
        {
            const auto shot = grab (component.getScreenBounds());
            return channelDistance (shot.getPixelAt (probe.x, probe.y), reference.getPixelAt (probe.x, probe.y)) <= 3; },
        5000);
    // One matching pixel does not prove that the rest has arrived, so this waits a little and
    // grabs again. After a timeout it still returns what the screen shows.
    pumpFor (150);
    return grab (component.getScreenBounds());
}

bool ScreenReader::showAtOrigin (juce::Component& component) const
{
    if (std::getenv ("DISPLAY") == nullptr || ! isUsable())
        return false;
    makeXErrorsNonFatal();
    component.setTopLeftPosition (0, 0);
    component.addToDesktop (0);
    component.setVisible (true);
    if (! pumpUntil ([&]
            { return component.isShowing() && component.getScreenPosition().isOrigin(); }))
        return false;
    component.getPeer()->grabFocus();
    component.grabKeyboardFocus();
    return pumpUntil ([]
        { return juce::Process::isForegroundProcess(); });
}

} // namespace BrasmoteTests
