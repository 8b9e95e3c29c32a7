#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <vector>

namespace Brasmote::Theme
{

/** One blurred shadow layer of a path: colour, blur radius in pixels and offset (no spread). */
struct Shadow
{
    juce::Colour colour;
    int radius = 0;
    juce::Point<int> offset;
};

/** Blurs path shadows and keeps the blurred masks, so a panel that repaints at the editor's
    timer rate blurs its shadow once. A mask is keyed by the path's outline (its size and shape
    relative to its whole-pixel origin), the radius, the offset and the kind of shadow; the colour
    is applied when the mask is drawn, so layers that differ only in colour share one mask.
    The least recently used masks are dropped beyond the entry or byte limit, as a resizable
    window produces a new size on every step of a drag. Message thread only. */
class ShadowCache
{
public:
    explicit ShadowCache (size_t maxEntries = 160, size_t maxBytes = 24 * 1024 * 1024);

    /** The shadow cast by the path, drawn under where the path will be filled. */
    void drawDropShadow (juce::Graphics&, const juce::Path&, const Shadow&);

    /** A shadow cast inwards by the path's edge, drawn only inside the path. */
    void drawInnerShadow (juce::Graphics&, const juce::Path&, const Shadow&);

    /** How many masks this cache has blurred so far. */
    int getRenderCount() const noexcept { return renderCount; }
    size_t size() const noexcept { return entries.size(); }
    /** The pixel bytes the kept masks hold. */
    size_t bytes() const noexcept { return totalBytes; }

    /** The cache the theme's painters use. */
    static ShadowCache& shared();

private:
    struct Key
    {
        std::uint64_t shapeHash = 0;
        int radius = 0, offsetX = 0, offsetY = 0;
        bool inner = false;

        bool operator<(const Key& other) const noexcept;
    };

    struct Entry
    {
        std::vector<std::int32_t> signature; // the outline at its whole-pixel origin, to rule out hash collisions
        juce::Image mask;
        juce::Point<int> maskOrigin; // mask position relative to the path's whole-pixel origin
        std::uint64_t lastUse = 0;
    };

    const Entry& find (const juce::Path&, const Shadow&, bool inner, juce::Point<int>& pathOrigin);
    void dropOldest();

    std::map<Key, Entry> entries;
    size_t maxEntries, maxBytes, totalBytes = 0;
    std::uint64_t useCounter = 0;
    int renderCount = 0;
};

/** Drop-shadow layers of a path through the shared cache, first layer first. */
void drawDropShadow (juce::Graphics&, const juce::Path&, std::initializer_list<Shadow> layers);

/** An inner shadow of a path through the shared cache. */
void drawInnerShadow (juce::Graphics&, const juce::Path&, const Shadow&);

/** Uncached forms, for pictures that are themselves rendered once and kept. */
void renderDropShadow (juce::Graphics&, const juce::Path&, const Shadow&);
void renderInnerShadow (juce::Graphics&, const juce::Path&, const Shadow&);

} // namespace Brasmote::Theme
