/*
 * Draws a rotary knob in layers: a tick ring computed on each paint, a body picture taken from a
 * cache, and a pointer on top. The body carries blurred shadows but does not depend on the knob's
 * value, so one picture serves every position at a given diameter, active state and pixel scale.
 * Requests pass through getKnobImage, which clamps them before they reach the shared cache. Ticks
 * and pointer both take their angles from knobAngle, so they stay aligned.
 */
#include "ThemedKnob.h"

#include "SafeGradient.h"
#include "Shadows.h"

#include <cmath>
#include <list>
#include <map>

namespace Brasmote::Theme
{

namespace
{
    // Screen y grows downwards, so subtracting the cosine puts angle 0 at the top and makes
    // positive angles turn clockwise.
    juce::Point<float> onAngle (juce::Point<float> centre, float radius, float angle) noexcept
    {
        return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
    }

    juce::Path circle (juce::Point<float> c, float radius)
    {
        juce::Path p;
        p.addEllipse (c.x - radius, c.y - radius, radius * 2.0f, radius * 2.0f);
        return p;
    }

    void fillCircle (juce::Graphics& g, juce::Point<float> c, float radius)
    {
        g.fillEllipse (c.x - radius, c.y - radius, radius * 2.0f, radius * 2.0f);
    }

    void strokeCircle (juce::Graphics& g, juce::Point<float> c, float radius, float thickness)
    {
        g.drawEllipse (c.x - radius, c.y - radius, radius * 2.0f, radius * 2.0f, thickness);
    }

    juce::Image renderKnobImage (int diameter, bool active, int scale)
    {
        const int P = diameter * scale;
        // Line widths scale with u, so 1.3 * u shows as 0.65 units on screen at any pixel scale.
        const float u = (float) scale / 2.0f;
        // The margin of 0.36 * P has to hold the larger shadow: 0.22 * P of blur plus 0.11 * P of
        // offset. Diameter 36 at scale 2 gives P = 72, a margin of 26 and a side of 124.
        const int side = 2 * (int) std::ceil (0.36 * P) + P;

        juce::Image image (juce::Image::ARGB, side, side, true);
        juce::Graphics g (image);

        const float fp = (float) P;
        const juce::Point<float> c ((float) side / 2.0f, (float) side / 2.0f);

        const auto body = circle (c, fp / 2.0f);
        renderDropShadow (g, body, { juce::Colour (0xd0000000), (int) std::lround (0.22 * P), { 0, (int) std::lround (0.11 * P) } });
        renderDropShadow (g, body, { juce::Colour (0x90000000), (int) std::lround (0.06 * P), { 0, (int) std::lround (0.03 * P) } });

        g.setColour (juce::Colour (0xf208080a));
        fillCircle (g, c, fp / 2.0f + 2.2f * u);

        g.setGradientFill (safeVerticalGradient (juce::Colour (active ? 0xff28292fu : 0xff222328u), c.y - fp / 2.0f, juce::Colour (0xff0e0e12), c.y + fp / 2.0f, c.x));
        g.fillPath (body);

        g.setColour (juce::Colour (0x24ffffff));
        strokeCircle (g, c, fp / 2.0f - 0.8f * u, 1.3f * u);

        const float capR = 0.4f * fp;
        g.setColour (juce::Colour (0xe8070709));
        fillCircle (g, c, capR + 1.2f * u);

        g.setGradientFill (safeGradient (juce::Colour (active ? 0xff34353du : 0xff2c2d34u), c.x - 0.1f * fp, c.y - capR, juce::Colour (0xff141418), c.x + 0.1f * fp, c.y + capR));
        fillCircle (g, c, capR);

        g.setGradientFill (safeVerticalGradient (juce::Colour (active ? 0x55ffffffu : 0x3dffffffu), c.y - capR, juce::Colour (0x06ffffff), c.y + capR, c.x));
        strokeCircle (g, c, capR - 0.9f * u, 1.6f * u);

        const float wellR = 0.25f * fp;
        g.setColour (juce::Colour (0xd808080b));
        fillCircle (g, c, wellR + 1.2f * u);

        g.setGradientFill (safeVerticalGradient (juce::Colour (0xff101014), c.y - wellR, juce::Colour (active ? 0xff282930u : 0xff23242au), c.y + wellR, c.x));
        fillCircle (g, c, wellR);

        // Comes after the well's fill, which would otherwise cover it. The blur stays at 4 * u or
        // more, however small the knob.
        renderInnerShadow (g, circle (c, wellR), { juce::Colour (0x98000000), (int) juce::jmax (0.08f * fp, 4.0f * u), { 0, (int) std::lround (0.035 * P) } });

        g.setGradientFill (safeVerticalGradient (juce::Colours::white.withAlpha (0.0f), c.y - wellR, juce::Colour (0x2affffff), c.y + wellR, c.x));
        strokeCircle (g, c, wellR - 0.6f * u, 1.2f * u);

        return image;
    }
} // namespace

// Does not clamp: 1.2 would give 189 degrees, past the end of the travel, so callers limit the
// proportion first.
float knobAngle (float proportion) noexcept
{
    return juce::degreesToRadians (proportion * 270.0f - 135.0f);
}

namespace
{
    /** Knob pictures by key, the most recently used first. */
    class KnobImageCache
    {
    public:
        juce::Image get (int diameter, bool active, int scale)
        {
            // With scale at most 4 the low part is at most 9, below the 16 added per diameter
            // step, so no two pictures share a key. Diameter 36, active, scale 2 gives 1 + 4 + 576
            // = 581.
            const int key = (active ? 1 : 0) + 2 * scale + 16 * diameter;

            if (auto found = index.find (key); found != index.end())
            {
                // Splicing relinks the node without moving it, so the iterator kept in index stays
                // valid.
                order.splice (order.begin(), order, found->second);
                return found->second->second;
            }

            auto image = renderKnobImage (diameter, active, scale);
            order.emplace_front (key, image);
            index[key] = order.begin();
            totalBytes += bytesOf (image);

            // The picture just made always stays, even alone above the limit.
            while (totalBytes > knobImageCacheLimitBytes && order.size() > 1)
            {
                totalBytes -= bytesOf (order.back().second);
                // The key is read from the last node, so this has to precede pop_back.
                index.erase (order.back().first);
                order.pop_back();
            }

            // Copies of a juce::Image share reference-counted pixels, so a caller's picture
            // survives its eviction.
            return image;
        }

        size_t bytes() const noexcept { return totalBytes; }

        static KnobImageCache& shared()
        {
            static KnobImageCache cache;
            return cache;
        }

    private:
        static size_t bytesOf (const juce::Image& image)
        {
            return (size_t) image.getWidth() * (size_t) image.getHeight() * 4;
        }

        using Entries = std::list<std::pair<int, juce::Image>>;
        Entries order;
        std::map<int, Entries::iterator> index;
        size_t totalBytes = 0;
    };
} // namespace

juce::Image getKnobImage (int diameter, bool active, int scale)
{
    return KnobImageCache::shared().get (juce::jlimit (24, 140, diameter), active, juce::jlimit (2, 4, scale));
}

size_t getKnobImageCacheBytes()
{
    return KnobImageCache::shared().bytes();
}

void drawThemedKnob (juce::Graphics& g,
    juce::Rectangle<float> bounds,
    float proportion,
    bool hovered,
    bool pressed,
    float alpha)
{
    const float S = juce::jmin (bounds.getWidth(), bounds.getHeight());

    // The negated test also returns when S is NaN.
    if (! (S > 0.0f))
        return;

    const float p = std::isfinite (proportion) ? juce::jlimit (0.0f, 1.0f, proportion) : 0.0f;
    const auto c = bounds.getCentre();

    // Both layouts give five major ticks, a quarter of the travel apart.
    const bool large = S >= 56.0f;
    const int n = large ? 20 : 16;
    const int majorEvery = large ? 5 : 4;
    const float ringInner = 0.4032f * S;

    for (int i = 0; i <= n; ++i)
    {
        const float at = (float) i / (float) n;
        const bool major = i % majorEvery == 0;
        // The 0.004 slack lights a tick that p misses by rounding; the second test keeps the whole
        // ring dark at zero. At p = 0.5 a large knob lights ticks 0 to 10.
        const bool lit = p + 0.004f >= at && p > 0.003f;
        const float angle = knobAngle (at);

        juce::Colour colour;
        if (lit)
            colour = juce::Colour (major ? 0xfff2f3f7u : 0xffb8bbc4u);
        else
            colour = juce::Colour (major ? 0xff727580u : 0xff474952u);

        g.setColour (colour.withMultipliedAlpha (alpha));
        g.drawLine (juce::Line<float> (onAngle (c, ringInner, angle), onAngle (c, (major ? 0.475f : 0.435f) * S, angle)),
            major ? 1.25f : 0.9f);
    }

    g.setColour (juce::Colour (0xff686b75).withMultipliedAlpha (alpha * 0.85f));
    g.fillEllipse (c.x - 0.8f, c.y - 0.475f * S - 2.6f, 1.6f, 1.6f);
    g.drawLine (c.x, c.y + ringInner + 0.5f, c.x, c.y + 0.435f * S - 0.5f, 1.0f);

    const int D = (int) std::lround (0.72f * S);
    // Rounded up so the picture is no coarser than the display, up to a factor of 4: 1.25 uses 2.
    const int s = juce::jlimit (2, 4, (int) std::ceil (g.getInternalContext().getPhysicalPixelScaleFactor()));
    const auto picture = getKnobImage (D, hovered || pressed, s);
    // Converts picture pixels back to drawing units, shadow margin included: 124 pixels at scale 2
    // are drawn 62 wide.
    const float side = (float) picture.getWidth() / (float) s;

    {
        juce::Graphics::ScopedSaveState state (g);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.setOpacity (alpha);
        g.drawImage (picture, juce::Rectangle<float> (side, side).withCentre (c), juce::RectanglePlacement::stretchToFit);
    }

    const float bodyDiameter = 0.72f * S;
    const float angle = knobAngle (p);
    juce::Path pointer;
    // The pointer spans 0.27 to 0.39 of the body diameter, between the picture's well radius of
    // 0.25 and cap radius of 0.4.
    pointer.startNewSubPath (onAngle (c, bodyDiameter * 0.27f, angle));
    pointer.lineTo (onAngle (c, bodyDiameter * 0.39f, angle));

    if (hovered || pressed)
    {
        g.setColour (juce::Colours::white.withAlpha (alpha * 0.28f));
        g.strokePath (pointer, juce::PathStrokeType (3.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    g.setColour ((pressed ? juce::Colours::white : juce::Colour (0xffe8e9ee)).withMultipliedAlpha (alpha));
    g.strokePath (pointer, juce::PathStrokeType (1.65f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

} // namespace Brasmote::Theme
