#pragma once

#include <array>

namespace Brasmote
{

/** One two-pole resonator of a voice's modal bank. */
struct ModalPartial
{
    float y1 = 0.0f;
    float y2 = 0.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
    float gain = 0.0f;

    float process (float x) noexcept
    {
        const float y = x * gain - a1 * y1 - a2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

constexpr int numModalPartials = 5;
using ModalPartials = std::array<ModalPartial, numModalPartials>;

/** Sends x through partials 0 to last (inclusive) and returns the sum of their outputs. */
inline float drivePartials (ModalPartials& partials, int last, float x) noexcept
{
    float sum = 0.0f;

    for (int i = 0; i <= last; ++i)
        sum += partials[(std::size_t) i].process (x);

    return sum;
}

/** What shapes a hit's resonator bank. fixedRow < 0 blends the ratio rows by material instead. */
struct ModalSetup
{
    float frequency = 110.0f;
    float material = 0.0f;
    float tension = 0.0f;
    float warp = 0.0f;
    float decaySeconds = 0.3f;
    float tone = 0.5f;
    bool normalise = false;
    int fixedRow = -1;
};

/** Tunes the five partials for a new hit and clears their memories. */
void setupModalPartials (ModalPartials& partials, const ModalSetup& setup, double sampleRate) noexcept;

} // namespace Brasmote
