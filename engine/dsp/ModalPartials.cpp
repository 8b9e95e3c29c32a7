/*
 * Works out the coefficients of the five two-pole resonators for a new hit. Material, tension and
 * warp choose and bend the partial frequencies, while tone and material set how level and decay
 * change towards the higher partials. The resonator memories are zeroed along the way, so
 * drivePartials starts the hit from rest.
 */
#include "engine/dsp/ModalPartials.h"

#include <algorithm>
#include <cmath>

namespace Brasmote
{

namespace
{
    constexpr float twoPi = 6.283185307179586f;

    // Five partial ratios per body row; a hit blends two neighbouring rows.
    constexpr float ratioTable[6][numModalPartials] {
        { 1.0f, 2.756f, 5.404f, 8.933f, 11.4f },
        { 1.0f, 1.842f, 3.118f, 4.76f, 6.81f },
        { 1.0f, 2.32f, 4.25f, 6.63f, 9.38f },
        { 1.0f, 1.593f, 2.136f, 2.917f, 3.6f },
        { 1.0f, 1.594f, 2.135f, 2.296f, 2.918f },
        { 1.0f, 1.414f, 2.449f, 3.732f, 5.196f },
    };
} // namespace

void setupModalPartials (ModalPartials& partials, const ModalSetup& setup, double sampleRate) noexcept
{
    const float sr = (float) sampleRate;
    const float mt = setup.material;
    const float w = setup.warp;

    int rowA = 0;
    int rowB = 0;
    float blend = 0.0f;

    if (setup.fixedRow >= 0)
    {
        rowA = std::min (setup.fixedRow, 5);
        // Row 5 takes row 0 as its neighbour.
        rowB = (setup.fixedRow + 1) % 6;
        blend = 0.42f * mt;
    }
    else
    {
        // The cap of 4.999 keeps rowA at 4 or below, so rowB is a different row. Material 0.5
        // gives 2.5, midway between rows 2 and 3.
        const float x = std::clamp (5.0f * mt, 0.0f, 4.999f);
        rowA = (int) x;
        rowB = std::min (rowA + 1, 5);
        blend = x - (float) rowA;
    }

    const float stretch = (setup.tension - 0.35f) * 0.14f;
    const float ampExp = 1.05f * setup.tone - 1.15f;
    const float decExp = (0.45f * mt + 0.55f * setup.tone) * 0.6f - 0.82f;

    for (int i = 0; i < numModalPartials; ++i)
    {
        const float fi1 = (float) (i + 1);
        const float ra = ratioTable[rowA][i];
        const float rb = ratioTable[rowB][i];
        float ratio = ra + (rb - ra) * blend;

        // The first partial is neither stretched nor warped, so it holds the hit's pitch.
        if (i >= 1)
        {
            ratio *= 1.0f + (float) i * stretch;

            if (w > 0.01f)
                ratio *= 1.0f + 0.34f * w * std::sin (2.15f * (float) i + 5.0f * mt);
        }

        float fi = std::max (ratio, 0.5f) * setup.frequency;
        fi = fi < 32.0f ? 32.0f : std::min (fi, 0.42f * sr);

        const float amp = (i == 0 ? 1.0f : 0.8f) * std::pow (fi1, ampExp);
        const float decay = std::clamp (setup.decaySeconds * std::pow (fi1, decExp), 0.014f, 3.4f);

        // The ringing falls to exp(-3.2), about 4 percent, after decay seconds. Decay is at least
        // 0.014, so r stays below 1 and the resonator is stable.
        const float r = std::exp (-3.2f / (decay * sr));
        const float omega = twoPi * fi / sr;

        auto& p = partials[(std::size_t) i];
        p.a1 = -2.0f * r * std::cos (omega);
        p.a2 = r * r;
        p.y1 = 0.0f;
        p.y2 = 0.0f;

        // An impulse makes the resonator ring at a height of about 1 / sin(omega); this factor
        // evens that out between low and high partials.
        float g = std::max (std::sin (omega), 0.004f);

        if (setup.normalise)
        {
            // Equal peak height whatever the bandwidth, so friction noise does not swell on narrow partials.
            const float q = std::max (1.0f - r * r, 1.0e-6f);
            g = std::sqrt ((4.0f * r * r * g * g + q * q) * q / (1.0f + r * r));
        }

        p.gain = 0.36f * g * amp;
    }
}

} // namespace Brasmote
