/*
 * Draws soft shadows by blurring a shape once into an alpha mask and colouring that mask at draw
 * time. A path is split into a whole-pixel origin and an outline relative to it; the outline,
 * radius, offset and kind identify a mask, while position and colour do not. The cache renders a
 * mask on a miss, drops the least recently used entries to make room and hands back the stored
 * one. The free draw functions share one cache, and the render functions do the same work without
 * storing anything. The cache takes no lock, so calls on one instance must not overlap.
 */
#include "Shadows.h"

#include <cmath>
#include <cstdlib>
#include <tuple>
#include <vector>

namespace Brasmote::Theme
{

namespace
{
    struct Mask
    {
        juce::Image image;
        // Often negative, because the blur spreads above and to the left of the shape.
        juce::Point<int> origin; // relative to the path's whole-pixel origin
    };

    // Paints the path in white moved by offset, blurred by radius (a radius below 1 is sharp).
    void paintSilhouette (juce::Graphics& g, const juce::Path& path, int radius, juce::Point<int> offset)
    {
        if (radius >= 1)
        {
            // White at full opacity makes the mask hold plain coverage, so the real colour and its
            // alpha can be applied later.
            juce::DropShadow (juce::Colours::white, radius, offset).drawForPath (g, path);
        }
        else
        {
            g.setColour (juce::Colours::white);
            g.fillPath (path, juce::AffineTransform::translation ((float) offset.x, (float) offset.y));
        }
    }

    // Blurs the path's silhouette into a single-channel mask. The path is given relative to its
    // whole-pixel origin (its bounds start in 0..1 on both axes).
    Mask renderDropMask (const juce::Path& shape, int radius, juce::Point<int> offset)
    {
        const auto bounds = shape.getBounds().getSmallestIntegerContainer();
        const int pad = juce::jmax (radius, 0) + 1;
        // The margin holds the blur plus one spare pixel. Bounds of 100 x 40 at (0, 0) with radius
        // 10 and offset (0, 4) give an area of 122 x 62 at (-11, -7).
        const juce::Rectangle<int> area = (bounds + offset).expanded (pad);

        Mask m { juce::Image (juce::Image::SingleChannel, juce::jmax (area.getWidth(), 1), juce::jmax (area.getHeight(), 1), true),
            area.getPosition() };

        // An outline without area gets a blank mask, which callers can store and draw like the
        // others.
        if (bounds.isEmpty())
            return m;

        juce::Graphics g (m.image);
        juce::Path local (shape);
        // Moves the area's corner to pixel (0, 0). The shadow offset is left out here because
        // paintSilhouette adds it.
        local.applyTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()));

        paintSilhouette (g, local, radius, offset);

        return m;
    }

    // The inner shadow's mask: the drop shadow of a frame around the path whose hole is the
    // path itself, kept only over the path's own bounds (it is drawn clipped to the path).
    Mask renderInnerMask (const juce::Path& shape, int radius, juce::Point<int> offset)
    {
        const auto bounds = shape.getBounds().getSmallestIntegerContainer();
        Mask m { juce::Image (juce::Image::SingleChannel, juce::jmax (bounds.getWidth(), 1), juce::jmax (bounds.getHeight(), 1), true),
            bounds.getPosition() };

        if (bounds.isEmpty())
            return m;

        // Keeps the blur of the frame's outer edge away from the mask. Radius 6 and offset (0, 2)
        // give 9: shifted by 2, the edge is still 7 pixels away, beyond the blur's reach.
        const float grow = (float) (juce::jmax (radius, 0) + juce::jmax (std::abs (offset.x), std::abs (offset.y)) + 1);
        juce::Path frame;
        frame.addRectangle (bounds.toFloat().expanded (grow));
        frame.addPath (shape);
        // Under the even-odd rule the shape becomes a hole whichever way its outline runs; with
        // non-zero winding, a shape running the same way as the frame would be filled in.
        frame.setUsingNonZeroWinding (false);
        frame.applyTransform (juce::AffineTransform::translation ((float) -bounds.getX(), (float) -bounds.getY()));

        juce::Graphics g (m.image);

        paintSilhouette (g, frame, radius, offset);

        return m;
    }

    // Splits a path into its whole-pixel origin and the outline relative to it, so that the
    // same shape drawn at another whole-pixel place reuses its mask.
    juce::Path shapeAtOrigin (const juce::Path& path, juce::Point<int>& origin)
    {
        const auto b = path.getBounds();
        // Floor, unlike a plain cast, also rounds negative positions down: -2.3 gives -3 and
        // leaves 0.7. The fraction stays in the outline because it changes the edge pixels.
        origin = { (int) std::floor (b.getX()), (int) std::floor (b.getY()) };
        juce::Path shape (path);
        shape.applyTransform (juce::AffineTransform::translation ((float) -origin.x, (float) -origin.y));
        return shape;
    }

    // The outline as whole 1/256 pixel steps: the same shape built at another place differs in
    // the last float bits once moved to its origin, which must not defeat the cache.
    std::vector<std::int32_t> signatureOf (const juce::Path& shape)
    {
        std::vector<std::int32_t> sig;
        // The fill rule is part of the signature, since the same points can fill differently under
        // the other rule.
        sig.push_back (shape.isUsingNonZeroWinding() ? 1 : 0);

        auto add = [&sig] (float v)
        { sig.push_back ((std::int32_t) std::lround (v * 256.0f)); };

        for (juce::Path::Iterator it (shape); it.next();)
        {
            // Storing the type keeps a line and a curve with similar numbers apart and fixes how
            // many numbers follow.
            sig.push_back ((std::int32_t) it.elementType);

            switch (it.elementType)
            {
                // Cases fall through from the last point to the first: a cubic adds three points,
                // a quadratic two, a line or start one. The order does not matter as long as it
                // stays the same for both sides of a comparison.
                case juce::Path::Iterator::cubicTo:
                    add (it.x3);
                    add (it.y3);
                    [[fallthrough]];
                case juce::Path::Iterator::quadraticTo:
                    add (it.x2);
                    add (it.y2);
                    [[fallthrough]];
                case juce::Path::Iterator::startNewSubPath:
                case juce::Path::Iterator::lineTo:
                    add (it.x1);
                    add (it.y1);
                    break;
                case juce::Path::Iterator::closePath:
                default:
                    break;
            }
        }

        return sig;
    }

    std::uint64_t hashSignature (const std::vector<std::int32_t>& sig)
    {
        std::uint64_t h = 1469598103934665603ull;

        for (auto v : sig)
        {
            // The cast to unsigned stops a negative value from filling the upper 32 bits with
            // ones. The multiplication wraps, which is well defined for unsigned types.
            h ^= (std::uint32_t) v;
            h *= 1099511628211ull;
        }

        return h;
    }

    size_t maskBytes (const juce::Image& mask)
    {
        // One byte per pixel, ignoring row padding: a 122 x 62 mask counts as 7564. Additions to
        // and subtractions from totalBytes must both use this figure.
        return (size_t) mask.getWidth() * (size_t) mask.getHeight();
    }

    void drawMask (juce::Graphics& g, const juce::Image& mask, juce::Point<int> at, juce::Colour colour)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setColour (colour);
        // The last argument makes the image act as a stencil for the current colour, so the
        // colour's alpha scales the whole shadow.
        g.drawImageAt (mask, at.x, at.y, true);
    }
} // namespace

// Orders keys field by field. The full outline is not part of the key, so find has to compare
// signatures itself.
bool ShadowCache::Key::operator<(const Key& other) const noexcept
{
    return std::tie (shapeHash, radius, offsetX, offsetY, inner)
           < std::tie (other.shapeHash, other.radius, other.offsetX, other.offsetY, other.inner);
}

// An entry limit of 0 becomes 1, because find stores the new mask in every case and returns a
// reference to it. The byte limit is taken as given.
ShadowCache::ShadowCache (size_t entryLimit, size_t byteLimit)
    : maxEntries (juce::jmax<size_t> (entryLimit, 1)), maxBytes (byteLimit)
{
}

ShadowCache& ShadowCache::shared()
{
    static ShadowCache cache;
    return cache;
}

// Sets pathOrigin on hits and misses alike. Use the returned entry before the next call, which may
// evict it.
const ShadowCache::Entry& ShadowCache::find (const juce::Path& path, const Shadow& shadow, bool inner, juce::Point<int>& pathOrigin)
{
    auto shape = shapeAtOrigin (path, pathOrigin);
    auto signature = signatureOf (shape);
    const Key key { hashSignature (signature), shadow.radius, shadow.offset.x, shadow.offset.y, inner };

    auto it = entries.find (key);

    // Two outlines can share a hash, so a found entry counts as a hit just when its signature
    // matches too; otherwise the wrong shape's shadow would be drawn.
    if (it == entries.end() || it->second.signature != signature)
    {
        auto mask = inner ? renderInnerMask (shape, shadow.radius, shadow.offset)
                          : renderDropMask (shape, shadow.radius, shadow.offset);
        ++renderCount;

        // Removes the entry of the colliding outline first. Overwriting it in place would leave
        // its bytes in the total.
        if (it != entries.end())
        {
            totalBytes -= maskBytes (it->second.mask);
            entries.erase (it);
        }

        const size_t newBytes = maskBytes (mask.image);

        // Makes room before inserting, so the count ends at maxEntries at most. A mask larger than
        // maxBytes empties the cache and is then stored alone.
        while (! entries.empty() && (entries.size() >= maxEntries || totalBytes + newBytes > maxBytes))
            dropOldest();

        auto& entry = entries[key];
        entry.signature = std::move (signature);
        entry.mask = mask.image;
        entry.maskOrigin = mask.origin;
        totalBytes += newBytes;
        // The old iterator was the end or has been erased, so it is looked up again.
        it = entries.find (key);
    }

    // The rising counter is what dropOldest compares to find the entry unused for longest.
    it->second.lastUse = ++useCounter;
    return it->second;
}

void ShadowCache::dropOldest()
{
    auto oldest = entries.begin();

    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (it->second.lastUse < oldest->second.lastUse)
            oldest = it;

    if (oldest != entries.end())
    {
        // The bytes must be taken off before the erase, which destroys the mask they are measured
        // from.
        totalBytes -= maskBytes (oldest->second.mask);
        entries.erase (oldest);
    }
}

void ShadowCache::drawDropShadow (juce::Graphics& g, const juce::Path& path, const Shadow& shadow)
{
    // Returning early keeps invisible shadows from taking up cache space.
    if (path.isEmpty() || shadow.colour.isTransparent())
        return;

    juce::Point<int> origin;
    const auto& entry = find (path, shadow, false, origin);
    // A path origin of (100, 50) and a mask origin of (-11, -7) put the mask at (89, 43).
    drawMask (g, entry.mask, origin + entry.maskOrigin, shadow.colour);
}

void ShadowCache::drawInnerShadow (juce::Graphics& g, const juce::Path& path, const Shadow& shadow)
{
    if (path.isEmpty() || shadow.colour.isTransparent())
        return;

    juce::Point<int> origin;
    const auto& entry = find (path, shadow, true, origin);

    juce::Graphics::ScopedSaveState state (g);
    // The mask covers the path's whole bounding box, so without this clip the shadow would show
    // outside rounded corners.
    g.reduceClipRegion (path);
    drawMask (g, entry.mask, origin + entry.maskOrigin, shadow.colour);
}

void drawDropShadow (juce::Graphics& g, const juce::Path& path, std::initializer_list<Shadow> layers)
{
    // Layers are painted in list order, later ones on top, and each has its own cache entry.
    for (const auto& layer : layers)
        ShadowCache::shared().drawDropShadow (g, path, layer);
}

void drawInnerShadow (juce::Graphics& g, const juce::Path& path, const Shadow& shadow)
{
    ShadowCache::shared().drawInnerShadow (g, path, shadow);
}

// Blurs anew on each call and leaves the shared cache alone, which suits outlines that seldom
// repeat and would push out useful masks.
void renderDropShadow (juce::Graphics& g, const juce::Path& path, const Shadow& shadow)
{
    if (path.isEmpty() || shadow.colour.isTransparent())
        return;

    juce::Point<int> origin;
    const auto shape = shapeAtOrigin (path, origin);
    const auto mask = renderDropMask (shape, shadow.radius, shadow.offset);
    drawMask (g, mask.image, origin + mask.origin, shadow.colour);
}

void renderInnerShadow (juce::Graphics& g, const juce::Path& path, const Shadow& shadow)
{
    if (path.isEmpty() || shadow.colour.isTransparent())
        return;

    juce::Point<int> origin;
    const auto shape = shapeAtOrigin (path, origin);
    const auto mask = renderInnerMask (shape, shadow.radius, shadow.offset);

    // The clip ends with this scope, so the caller's later drawing is not confined to the path.
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (path);
    drawMask (g, mask.image, origin + mask.origin, shadow.colour);
}

} // namespace Brasmote::Theme
