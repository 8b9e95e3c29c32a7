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

    /** The same, but when only 'changed' (owner coordinates) can differ from the cached picture,
        paints just that part afresh, pixel for pixel as a whole rebuild would. */
    void draw (juce::Graphics& g, juce::Rectangle<int> area, const juce::MemoryBlock& key, const std::function<void (juce::Graphics&)>& paint, juce::Point<int> origin, const juce::RectangleList<int>& changed);

    void clear() { picture = {}; }

    /** How often the picture was painted afresh (for tests). */
    int getRebuildCount() const noexcept { return rebuilds; }

private:
    bool rebuild (float scale, juce::Rectangle<int> area, const juce::MemoryBlock& key, const std::function<void (juce::Graphics&)>& paint, const juce::RectangleList<int>* changed);

    const Content content;
    juce::Image picture;
    juce::MemoryBlock pictureKey;
    juce::Rectangle<int> pictureArea;
    float pictureScale = 0.0f;
    int rebuilds = 0;
    int partialRebuilds = 0;

public:
    /** How often only a changed part was painted afresh (for tests). */
    int getPartialRebuildCount() const noexcept { return partialRebuilds; }
};

} // namespace Brasmote
