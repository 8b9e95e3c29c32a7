#pragma once

#include "PaintCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Brasmote
{

/** Paints what lies under an opaque component, in that component's coordinates: the cached
    picture of the component it sits on. */
using Backdrop = std::function<void (juce::Graphics&, const juce::Component&)>;

/** The part of a component that the timer's repaints never change (cards, wells, fixed labels),
    laid over the component's backdrop. With a backdrop (inside the editor) the two are kept as one
    opaque picture, so a repaint of the component, or of anything in front of it, is one blit and
    never reaches what lies underneath; alone (a test, a sheet) it paints directly as before. */
class StaticLayer
{
public:
    using Painter = std::function<void (juce::Graphics&)>;

    enum class Kind
    {
        /** Painted over the backdrop into one picture with it. */
        merged,
        /** Kept as a see-through picture of its own laid over the backdrop, so that its edges
            blend with what is under them exactly as they did before it had a backdrop. */
        laidOver
    };

    explicit StaticLayer (Kind k = Kind::merged) : kind (k) {}

    /** Makes the owner opaque over this backdrop, or see-through without one. */
    void setBackdrop (juce::Component& owner, Backdrop newBackdrop);
    bool hasBackdrop() const noexcept { return backdrop != nullptr; }

    /** Draws the layer of 'owner' for 'key', painted afresh by 'paint' when the key, the size or
        the display scale changed. */
    void draw (juce::Graphics& g, const juce::Component& owner, const juce::MemoryBlock& key, const Painter& paint);

    /** The same, when only 'changed' (owner coordinates) can differ from the cached picture: only
        that part is painted afresh. */
    void draw (juce::Graphics& g, const juce::Component& owner, const juce::MemoryBlock& key, const Painter& paint, const juce::RectangleList<int>& changed);

    /** The same picture under one of the owner's children, for that child's backdrop. */
    void drawUnder (juce::Graphics& g, const juce::Component& owner, const juce::Component& child, const juce::MemoryBlock& key, const Painter& paint);

    /** How often the picture was painted afresh (for tests). */
    int getRebuildCount() const noexcept { return picture.getRebuildCount() + layerPicture.getRebuildCount(); }
    int getPartialRebuildCount() const noexcept { return picture.getPartialRebuildCount() + layerPicture.getPartialRebuildCount(); }

private:
    void drawAt (juce::Graphics& g, const juce::Component& owner, juce::Point<int> origin, const juce::MemoryBlock& key, const Painter& paint, const juce::RectangleList<int>* changed = nullptr);
    void drawCache (PaintCache& cache, juce::Graphics& g, juce::Rectangle<int> area, const juce::MemoryBlock& key, const Painter& paint, juce::Point<int> origin, const juce::RectangleList<int>* changed);

    const Kind kind;
    Backdrop backdrop;
    PaintCache picture { PaintCache::Content::opaque }, layerPicture;
};

} // namespace Brasmote
