#pragma once

#include <juce_graphics/juce_graphics.h>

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

private:
    void* display = nullptr;
};

} // namespace BrasmoteTests
