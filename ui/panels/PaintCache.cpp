/*
 * Renders a panel into an image at physical pixel resolution and reuses it until the key, area or
 * scale differs.
 */
#include "PaintCache.h"

namespace Brasmote
{

void PaintCache::draw (juce::Graphics& g, juce::Rectangle<int> area, const juce::MemoryBlock& key, const std::function<void (juce::Graphics&)>& paint)
{
    if (area.isEmpty())
        return;

    // The floor keeps the division by scale below valid.
    const float scale = juce::jmax (0.01f, g.getInternalContext().getPhysicalPixelScaleFactor());

    if (! picture.isValid() || scale != pictureScale || area != pictureArea || key != pictureKey)
    {
        picture = juce::Image (juce::Image::ARGB, juce::jmax (1, juce::roundToInt ((float) area.getWidth() * scale)), juce::jmax (1, juce::roundToInt ((float) area.getHeight() * scale)), true);
        juce::Graphics pg (picture);
        pg.addTransform (juce::AffineTransform::scale (scale));
        // The transform added last applies first: the area's corner moves to the origin, then
        // everything is scaled. At scale 1.5, a point 10 right of the corner lands on pixel 15.
        pg.addTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()));
        paint (pg);
        pictureKey = key;
        pictureArea = area;
        pictureScale = scale;
    }

    g.drawImageTransformed (picture, juce::AffineTransform::scale (1.0f / scale).translated ((float) area.getX(), (float) area.getY()));
}

} // namespace Brasmote
