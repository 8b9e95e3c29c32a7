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
    /** An opaque picture (one whose painter covers every pixel) is kept without alpha, which
        draws as a plain copy. */
    enum class Content
    {
        seeThrough,
        opaque
    };

    explicit PaintCache (Content c = Content::seeThrough) : content (c) {}

    /** Draws the picture of 'area' for 'key', painting it afresh with 'paint' (in the owner's
        coordinates, clipped to the area) when the cached one no longer matches. 'origin' is where
        g's origin lies in the owner's coordinates: a child draws its parent's picture under it. */
    void draw (juce::Graphics& g, juce::Rectangle<int> area, const juce::MemoryBlock& key, const std::function<void (juce::Graphics&)>& paint, juce::Point<int> origin = {});

    void clear() { picture = {}; }

    /** How often the picture was painted afresh (for tests). */
    int getRebuildCount() const noexcept { return rebuilds; }

private:
    const Content content;
    juce::Image picture;
    juce::MemoryBlock pictureKey;
    juce::Rectangle<int> pictureArea;
    float pictureScale = 0.0f;
    int rebuilds = 0;
};

} // namespace Brasmote
