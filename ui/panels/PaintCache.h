#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace Brasmote
{

/** Keeps a painted picture and paints it again only when its key (everything the picture shows)
    or the size or the display scale changes, so a panel that the editor's timer repaints 45 times
    a second rasterises only what changed. Message thread only. */
class PaintCache
{
public:
    /** Draws the picture of 'area' for 'key', painting it afresh with 'paint' (in the same
        coordinates as g, clipped to the area) when the cached one no longer matches. */
    void draw (juce::Graphics& g, juce::Rectangle<int> area, const juce::MemoryBlock& key, const std::function<void (juce::Graphics&)>& paint);

    void clear() { picture = {}; }

private:
    juce::Image picture;
    juce::MemoryBlock pictureKey;
    juce::Rectangle<int> pictureArea;
    float pictureScale = 0.0f;
};

} // namespace Brasmote
