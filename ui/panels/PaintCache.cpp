#include "PaintCache.h"

#include <cmath>
#include <cstring>

namespace Brasmote
{

namespace
{
    // MemoryBlock's own comparison and copy pass an empty block's null pointer to memcmp and
    // memcpy, which is undefined even for no bytes; empty keys are common (a panel with no state).
    bool sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
    {
        return a.getSize() == b.getSize() && (a.isEmpty() || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
    }

    void copyBytes (juce::MemoryBlock& destination, const juce::MemoryBlock& source)
    {
        if (source.isEmpty())
            destination.reset();
        else
            destination = source;
    }
} // namespace

void PaintCache::draw (juce::Graphics& g, juce::Rectangle<int> area, const juce::MemoryBlock& key, const std::function<void (juce::Graphics&)>& paint, juce::Point<int> origin)
{
    if (area.isEmpty())
        return;

    const float scale = juce::jmax (0.01f, g.getInternalContext().getPhysicalPixelScaleFactor());
    rebuild (scale, area, key, paint, nullptr);
    g.drawImageTransformed (picture, juce::AffineTransform::scale (1.0f / scale).translated ((float) (area.getX() - origin.x), (float) (area.getY() - origin.y)));
}

void PaintCache::draw (juce::Graphics& g, juce::Rectangle<int> area, const juce::MemoryBlock& key, const std::function<void (juce::Graphics&)>& paint, juce::Point<int> origin, const juce::RectangleList<int>& changed)
{
    if (area.isEmpty())
        return;

    const float scale = juce::jmax (0.01f, g.getInternalContext().getPhysicalPixelScaleFactor());
    rebuild (scale, area, key, paint, &changed);
    g.drawImageTransformed (picture, juce::AffineTransform::scale (1.0f / scale).translated ((float) (area.getX() - origin.x), (float) (area.getY() - origin.y)));
}

bool PaintCache::rebuild (float scale, juce::Rectangle<int> area, const juce::MemoryBlock& key, const std::function<void (juce::Graphics&)>& paint, const juce::RectangleList<int>* changed)
{
    const bool current = picture.isValid() && scale == pictureScale && area == pictureArea;
    if (current && sameBytes (key, pictureKey))
        return false;

    // Only at whole-number scales does a clip to whole logical pixels cover whole device pixels,
    // so that the part painted afresh blends exactly as in a whole rebuild.
    const bool inPlace = current && changed != nullptr && ! changed->isEmpty() && scale == std::floor (scale);
    juce::RectangleList<int> parts;
    if (inPlace)
    {
        for (const auto& r : *changed)
            parts.add (r.getIntersection (area));
        // JUCE's rasteriser blends the last column inside the right edge of a clip's bounds one
        // level lighter where a shape reaches past it (the edge table clamps it there). With the
        // picture's right-hand column in the clip, those bounds end where a whole rebuild's do.
        parts.add ({ area.getRight() - 1, area.getY(), 1, 1 });
        for (const auto& r : parts)
            picture.clear (((r - area.getPosition()).toFloat() * scale).toNearestInt().getIntersection (picture.getBounds()));
        ++partialRebuilds;
    }
    else
    {
        picture = juce::Image (content == Content::opaque ? juce::Image::RGB : juce::Image::ARGB, juce::jmax (1, juce::roundToInt ((float) area.getWidth() * scale)), juce::jmax (1, juce::roundToInt ((float) area.getHeight() * scale)), true);
        ++rebuilds;
    }

    juce::Graphics pg (picture);
    pg.addTransform (juce::AffineTransform::scale (scale));
    pg.addTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()));
    if (inPlace)
        pg.reduceClipRegion (parts);
    paint (pg);
    copyBytes (pictureKey, key);
    pictureArea = area;
    pictureScale = scale;
    return true;
}

} // namespace Brasmote
