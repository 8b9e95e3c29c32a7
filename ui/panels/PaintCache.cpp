#include "PaintCache.h"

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

    if (! picture.isValid() || scale != pictureScale || area != pictureArea || ! sameBytes (key, pictureKey))
    {
        picture = juce::Image (content == Content::opaque ? juce::Image::RGB : juce::Image::ARGB, juce::jmax (1, juce::roundToInt ((float) area.getWidth() * scale)), juce::jmax (1, juce::roundToInt ((float) area.getHeight() * scale)), true);
        juce::Graphics pg (picture);
        pg.addTransform (juce::AffineTransform::scale (scale));
        pg.addTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()));
        paint (pg);
        copyBytes (pictureKey, key);
        pictureArea = area;
        pictureScale = scale;
        ++rebuilds;
    }

    g.drawImageTransformed (picture, juce::AffineTransform::scale (1.0f / scale).translated ((float) (area.getX() - origin.x), (float) (area.getY() - origin.y)));
}

} // namespace Brasmote
