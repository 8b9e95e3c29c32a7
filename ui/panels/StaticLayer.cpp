/*
 * Draws a component's unchanging layer from cached pictures, alone or composited over a backdrop.
 * Both draw overloads and drawUnder lead to drawAt, which chooses the path from the kind and the
 * presence of a backdrop, and drawCache passes on the changed region if there is one. With a
 * backdrop the caches can nest: painting the outer picture may draw the layer's own picture into
 * it.
 */
#include "StaticLayer.h"

namespace Brasmote
{

void StaticLayer::setBackdrop (juce::Component& owner, Backdrop newBackdrop)
{
    backdrop = std::move (newBackdrop);
    // The backdrop is not among the values passed to the caches, so an unchanged key could
    // otherwise bring back a picture made over the old one.
    picture.clear();
    layerPicture.clear();
    owner.setOpaque (backdrop != nullptr);
}

void StaticLayer::draw (juce::Graphics& g, const juce::Component& owner, const juce::MemoryBlock& key, const Painter& paint)
{
    drawAt (g, owner, {}, key, paint);
}

void StaticLayer::draw (juce::Graphics& g, const juce::Component& owner, const juce::MemoryBlock& key, const Painter& paint, const juce::RectangleList<int>& changed)
{
    drawAt (g, owner, {}, key, paint, &changed);
}

void StaticLayer::drawCache (PaintCache& cache, juce::Graphics& g, juce::Rectangle<int> area, const juce::MemoryBlock& key, const Painter& paint, juce::Point<int> origin, const juce::RectangleList<int>* changed)
{
    if (changed != nullptr)
        cache.draw (g, area, key, paint, origin, *changed);
    else
        cache.draw (g, area, key, paint, origin);
}

void StaticLayer::drawUnder (juce::Graphics& g, const juce::Component& owner, const juce::Component& child, const juce::MemoryBlock& key, const Painter& paint)
{
    drawAt (g, owner, owner.getLocalPoint (&child, juce::Point<int>()), key, paint);
}

void StaticLayer::drawAt (juce::Graphics& g, const juce::Component& owner, juce::Point<int> origin, const juce::MemoryBlock& key, const Painter& paint, const juce::RectangleList<int>* changed)
{
    if (backdrop == nullptr)
    {
        if (kind == Kind::laidOver)
        {
            drawCache (layerPicture, g, owner.getLocalBounds(), key, paint, origin, changed);
            return;
        }
        const juce::Graphics::ScopedSaveState state (g);
        // For a child at (30, 12) in the owner, this moves the owner's point (30, 12) to the
        // child's top left.
        g.setOrigin (-origin);
        paint (g);
        return;
    }

    // A laid-over layer is composited onto the backdrop inside the picture, pixel for pixel as it
    // would be on screen, so a repaint is still one copy.
    drawCache (
        picture, g, owner.getLocalBounds(), key, [&] (juce::Graphics& pg)
        {
            backdrop (pg, owner);
            // The inner draw takes a zero origin because the outer picture is in owner
            // coordinates; the offset is applied once, outside.
            if (kind == Kind::laidOver)
                drawCache (layerPicture, pg, owner.getLocalBounds(), key, paint, {}, changed);
            else
                paint (pg); },
        origin,
        changed);
}

} // namespace Brasmote
