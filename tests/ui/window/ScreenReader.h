#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace BrasmoteTests
{

/** JUCE installs its forgiving X error handler only in standalone programs; without one, Xlib
    ends the process on the first harmless error (a window-manager atom missing under Xvfb). */
void makeXErrorsNonFatal();

/** A connection of its own to the X server, to read back what the screen shows. */
class ScreenReader
{
public:
    ScreenReader();
    ~ScreenReader();

    /** Connected, with at least 24 bits per pixel. */
    bool isUsable() const;
    juce::Rectangle<int> screenBounds() const;
    juce::Image grab (juce::Rectangle<int> area) const;

    /** What the screen shows of the component once the probe pixel (in its coordinates) reads as
        JUCE paints it, so a grab never catches a frame still on its way. */
    juce::Image grabOnceShown (juce::Component& component, juce::Point<int> probe) const;

    /** Puts a component on screen as a window at the origin with the keyboard focus; false when
        this display is not usable or the window never came up. */
    bool showAtOrigin (juce::Component& component) const;

private:
    void* display = nullptr;
};

} // namespace BrasmoteTests
