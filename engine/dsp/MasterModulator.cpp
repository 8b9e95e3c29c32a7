/*
 * Advances the orbit and the enabled master LFOs by one block and returns the modulation values
 * that result. computeMasterModulation starts from the knob values, lets the orbit replace signal
 * and warp, then adds each LFO's push to its target. Phases, held values and the random generator
 * live in the caller's MasterModulationState, so one call per block keeps the rates in step with
 * the tempo.
 */
#include "engine/dsp/MasterModulator.h"

#include "engine/dsp/LfoShapes.h"
#include "engine/model/RateDivision.h"

#include <algorithm>
#include <cmath>

namespace Brasmote
{

// The fresh flags make each LFO's next tick draw a random value at once, instead of sitting at 0
// until its phase wraps.
void resetMasterModulation (MasterModulationState& state) noexcept
{
    state.lfoPhase.fill (0.0);
    state.lfoHeld.fill (0.0f);
    state.lfoSmooth.fill (0.0f);
    state.lfoTarget.fill (0.0f);
    state.lfoFresh.fill (true);
    state.orbitPhase = 0.0;
}

namespace
{
    void moveOrbit (MasterModulationState& state, const MasterFxParams& fx, const GlobalParams& globals, double cyclesScale, MasterModulation& mod) noexcept
    {
        constexpr double pi = 3.14159265358979323846;

        // The figure repeats every two phase units; floor keeps any step inside [0, 2).
        const double next = state.orbitPhase + Dsp::cyclesPerBeat (std::clamp (fx.orbitRate, 0, numRateDivisions - 1)) * cyclesScale;
        // At phase 2 the cosine has made two whole turns and the sine three, so the wrap is
        // seamless; wrapping at 1 would flip the sine's sign.
        state.orbitPhase = next - 2.0 * std::floor (next * 0.5);

        const double r = std::clamp ((double) fx.orbitRadius, 0.12, 0.85);
        const double s = globals.globalSignal;
        const double w = globals.globalAlien;

        // The centre leans towards 0.34 as the radius grows: with s = 0.2 and r = 0.5 it is
        // 0.2294, and the cosine swings 0.31 either way.
        double signal = std::clamp (s + (0.34 - s) * 0.42 * r + 0.62 * r * std::cos (2.0 * pi * state.orbitPhase), 0.0, 1.0);
        double warp = std::clamp (w + (0.34 - w) * 0.42 * r + 0.58 * r * std::sin (3.0 * pi * state.orbitPhase), 0.0, 1.0);

        // Keep the point inside the signal/warp/foley triangle.
        const double sum = signal + warp;

        // Dividing by the sum keeps the ratio: 0.9 and 0.6 become 0.6 and 0.4.
        if (sum > 1.0)
        {
            signal /= sum;
            warp /= sum;
        }

        mod.signal = (float) signal;
        mod.warp = (float) warp;
    }

    float tickMasterLfo (MasterModulationState& state, size_t i, const MasterLfo& lfo, double cyclesScale) noexcept
    {
        const double step = Dsp::cyclesPerBeat (lfo.rate) * cyclesScale;
        const auto advanced = Dsp::advancePhase (state.lfoPhase[i], step);
        // A block that spans several cycles still draws only once.
        const bool draw = advanced.wrapped || state.lfoFresh[i];
        state.lfoPhase[i] = advanced.phase;
        state.lfoFresh[i] = false;

        if (Dsp::isPeriodicLfoShape (lfo.shape))
            return Dsp::periodicLfoValue (lfo.shape, advanced.phase);

        if (lfo.shape == Dsp::lfoSampleAndHold)
        {
            if (draw)
                state.lfoHeld[i] = state.modSeed.signedUniform();

            return state.lfoHeld[i];
        }

        if (draw)
            state.lfoTarget[i] = state.modSeed.signedUniform();

        // A step of 0.01 covers 3.8 % of the remaining distance; the share never passes 0.35, so
        // the value cannot overshoot its target.
        state.lfoSmooth[i] += (state.lfoTarget[i] - state.lfoSmooth[i]) * Dsp::smoothRandomRate (step);
        return state.lfoSmooth[i];
    }

    void pushTarget (MasterModulation& mod, int target, float t) noexcept
    {
        switch (target)
        {
            case 0:
                mod.cutoff = std::clamp (mod.cutoff + t, 0.02f, 0.99f);
                break;
            case 1:
                mod.morph = std::clamp (mod.morph + t, 0.0f, 1.0f);
                break;
            case 2:
                mod.signal = std::clamp (mod.signal + t, 0.0f, 1.0f);
                break;
            case 3:
                mod.warp = std::clamp (mod.warp + t, 0.0f, 1.0f);
                break;
            case 4:
                mod.tightness = std::clamp (mod.tightness + t, 0.0f, 1.0f);
                break;
            case 5:
                mod.fxScale = std::clamp (mod.fxScale + t, 0.15f, 1.45f);
                break;
            default:
                break; // output only
        }
    }
} // namespace

MasterModulation computeMasterModulation (MasterModulationState& state,
    const MasterFxParams& fx,
    const GlobalParams& globals,
    int numSamples,
    double sampleRate) noexcept
{
    MasterModulation mod;
    mod.cutoff = fx.sculptCutoff;
    mod.morph = fx.sculptMorph;
    mod.signal = globals.globalSignal;
    mod.warp = globals.globalAlien;
    mod.tightness = globals.tightness;
    mod.fxScale = 1.0f;
    mod.lfoA = 0.0f;
    mod.lfoB = 0.0f;

    // Cycles of a one-cycle-per-beat source in this block.
    const double cyclesScale = Dsp::effectiveTempo (globals.bpm, globals.speed) / 60.0
                               * Dsp::blockSeconds (numSamples, sampleRate);

    // The orbit must run before the LFOs because it overwrites signal and warp, which would
    // discard their pushes.
    if (fx.orbitOn)
        moveOrbit (state, fx, globals, cyclesScale, mod);

    for (size_t i = 0; i < (size_t) numMasterLfos; ++i)
    {
        const auto& lfo = fx.lfos[i];

        // A disabled LFO keeps its phase and held values, and its output stays 0.
        if (! lfo.enabled)
            continue;

        const float m = tickMasterLfo (state, i, lfo, cyclesScale);
        (i == 0 ? mod.lfoA : mod.lfoB) = m;
        // With both LFOs on one target the clamp applies after each push: cutoff 0.9 pushed by 0.3
        // and then -0.3 ends at 0.69.
        pushTarget (mod, lfo.target, 0.55f * lfo.depth * m);
    }

    state.lastModulation = mod;
    return mod;
}

} // namespace Brasmote
