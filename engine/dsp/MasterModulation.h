#pragma once

namespace Brasmote
{

/** One audio block's master modulation: the modulated sculpt cutoff and morph, the morph point
    (signal, warp), tightness, the effects mix scale and the two master LFO outputs. Computed once
    per block; read by the voice trigger, the master chain and the published meters. */
struct MasterModulation
{
    float cutoff = 0.72f;
    float morph = 0.0f;
    float signal = 0.2f;
    float warp = 0.22f;
    float tightness = 0.5f;
    float fxScale = 1.0f;
    float lfoA = 0.0f;
    float lfoB = 0.0f;
};

} // namespace Brasmote
