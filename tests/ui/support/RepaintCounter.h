#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace BrasmoteTests
{

/** Counts a component's repaint requests, and keeps the areas they name, without a window: JUCE
    hands every repaint of a visible component (and of its children) to its cached image first.
    Attach it with RepaintCounter::attach; do not paint the component while it is attached. */
class RepaintCounter : public juce::CachedComponentImage
{
public:
    static RepaintCounter& attach (juce::Component& c)
    {
        auto* counter = new RepaintCounter();
        c.setCachedComponentImage (counter); // the component owns it
        return *counter;
    }

    int count = 0;
    bool wholeComponent = false;
    juce::RectangleList<int> areas;

    /** Whether a repaint since the last clear covered any of area. */
    bool repainted (juce::Rectangle<int> area) const { return wholeComponent || areas.intersectsRectangle (area); }
    void clear()
    {
        count = 0;
        wholeComponent = false;
        areas.clear();
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++count;
        wholeComponent = true;
        return true;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        ++count;
        areas.add (area);
        return true;
    }
    void releaseResources() override {}
};

} // namespace BrasmoteTests
