#pragma once

#include <array>
#include <cmath>

namespace Brasmote::Dsp
{

/** The exponential envelopes exp(-n / (sr * tau)) of one hit, stepped by a per-sample factor held
    in double instead of a fresh exp every sample (the drift over ten seconds at 192 kHz stays far
    below a float ulp). Entries are taken in the order a sample asks for them; an entry re-anchors
    with the exact exp whenever its tau differs or it missed a sample, so a branch that skips an
    envelope or a changed order costs speed, never accuracy. */
struct HitEnvelopes
{
    static constexpr int numEntries = 12;

    std::array<double, numEntries> value {};
    std::array<double, numEntries> factor {};
    std::array<float, numEntries> tau {};
    std::array<int, numEntries> age {}; // the age value holds for; -1: empty
    int nextEntry = 0;

    HitEnvelopes() noexcept { clear(); }

    void clear() noexcept
    {
        age.fill (-1);
        nextEntry = 0;
    }

    /** Called before each sample: the sample's envelopes take the entries from the first. */
    void beginSample() noexcept { nextEntry = 0; }

    static double exact (int n, float tauSeconds, double sampleRate) noexcept
    {
        return std::exp (-(double) n / (sampleRate * (double) tauSeconds));
    }

    /** exp(-n / (sampleRate * tauSeconds)) for this sample's next envelope. */
    float next (int n, float tauSeconds, double sampleRate) noexcept
    {
        if (nextEntry >= numEntries)
            return (float) exact (n, tauSeconds, sampleRate);

        const auto i = (std::size_t) nextEntry++;

        if (age[i] != n || tau[i] != tauSeconds)
        {
            value[i] = exact (n, tauSeconds, sampleRate);
            factor[i] = std::exp (-1.0 / (sampleRate * (double) tauSeconds));
            tau[i] = tauSeconds;
        }

        const double v = value[i];
        value[i] = v * factor[i];
        age[i] = n + 1;
        return (float) v;
    }
};

} // namespace Brasmote::Dsp
