#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace BrasmoteTests
{

/** Counts a component's repaint requests without a window: JUCE hands every repaint of a
    visible component (and of its children) to its cached image first. Attach it with
    RepaintCounter::attach; do not paint the component while it is attached. */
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

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++count;
        return true;
    }
    bool invalidate (const juce::Rectangle<int>&) override
    {
        ++count;
        return true;
    }
    void releaseResources() override {}
};

} // namespace BrasmoteTests
