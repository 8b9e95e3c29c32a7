#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Brasmote
{

/** Keeps a desktop window's size limits with the window manager. JUCE on Linux writes the limits
    into the window's size hints and then, in the same move or resize (and at the window's first
    paint), overwrites those hints with the position and size alone; only a later configure event
    from the X server puts the limits back, so whether the window manager saw them depended on
    event timing. This hands them over again after every move or resize of the window, and once
    when attached (attach it after the window's first paint). */
class WindowLimitsKeeper : private juce::ComponentListener
{
public:
    explicit WindowLimitsKeeper (juce::Component& window);
    ~WindowLimitsKeeper() override;

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void componentBeingDeleted (juce::Component&) override;
    void pass();

    juce::Component* window;
};

} // namespace Brasmote
