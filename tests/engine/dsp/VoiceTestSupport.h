#pragma once

#include "engine/dsp/VoiceEngine.h"
#include "engine/dsp/VoiceSampleContext.h"

#include <cmath>
#include <memory>
#include <vector>

namespace VoiceTests
{

using namespace Brasmote;

/** A voice without humanisation, so a hit's pitch, decay and pan are exactly its knobs. */
inline VoiceParams steadyVoice (int role, int model)
{
    VoiceParams v;
    v.role = role;
    v.model = model;
    v.drift = 0.0f;
    return v;
}

inline GlobalParams steadyGlobals()
{
    GlobalParams g;
    g.globalDrift = 0.0f;
    return g;
}

inline std::unique_ptr<VoiceEngine> preparedEngine (double rate = 48000.0)
{
    auto engine = std::make_unique<VoiceEngine>();
    engine->prepareVoices (rate);
    return engine;
}

/** The slot a single hit of voice 0 starts in a fresh engine. */
inline std::unique_ptr<VoiceSlot> triggeredSlot (const VoiceParams& v, const GlobalParams& g, double rate = 48000.0, float velocity = 1.0f)
{
    auto engine = preparedEngine (rate);
    engine->triggerVoice (0, velocity, v, g, 0.0f, 0.0f);
    return std::make_unique<VoiceSlot> (engine->getSlot (0));
}

/** Renders a slot's mono output until it ends (or limit samples). */
inline std::vector<float> renderUntilEnd (VoiceSlot& slot, double rate, size_t limit = 1u << 22)
{
    std::vector<float> out;

    while (slot.active && out.size() < limit)
        out.push_back (Dsp::renderVoiceSample (slot, (float) rate));

    return out;
}

inline std::vector<float> renderHit (const VoiceParams& v, const GlobalParams& g, double rate = 48000.0, float velocity = 1.0f)
{
    auto slot = triggeredSlot (v, g, rate, velocity);
    return renderUntilEnd (*slot, rate);
}

inline double rms (const std::vector<float>& x, size_t from, size_t to)
{
    double sum = 0.0;
    to = std::min (to, x.size());

    for (size_t i = from; i < to; ++i)
        sum += (double) x[i] * x[i];

    return to > from ? std::sqrt (sum / (double) (to - from)) : 0.0;
}

/** Spectral centroid in Hz of the first n samples (plain DFT over a Hann window). */
inline double spectralCentroid (const std::vector<float>& x, size_t n, double rate)
{
    n = std::min (n, x.size());
    const double pi = 3.14159265358979323846;
    std::vector<double> windowed (n), cosTable (n), sinTable (n);

    for (size_t i = 0; i < n; ++i)
    {
        windowed[i] = x[i] * (0.5 - 0.5 * std::cos (2.0 * pi * (double) i / (double) (n - 1)));
        cosTable[i] = std::cos (2.0 * pi * (double) i / (double) n);
        sinTable[i] = std::sin (2.0 * pi * (double) i / (double) n);
    }

    double weighted = 0.0;
    double total = 0.0;

    for (size_t k = 1; k < n / 2; ++k)
    {
        double re = 0.0;
        double im = 0.0;

        for (size_t i = 0; i < n; ++i)
        {
            const size_t a = (k * i) % n;
            re += windowed[i] * cosTable[a];
            im -= windowed[i] * sinTable[a];
        }

        const double mag = std::sqrt (re * re + im * im);
        weighted += mag * (double) k * rate / (double) n;
        total += mag;
    }

    return total > 0.0 ? weighted / total : 0.0;
}

} // namespace VoiceTests
