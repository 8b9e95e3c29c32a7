#pragma once

#include "engine/dsp/DspCommon.h"
#include "engine/dsp/MasterModulation.h"
#include "engine/model/EngineState.h"

#include <array>

namespace Brasmote
{

/** The block-rate state of the orbit and the two master LFOs. The master chain owns one and resets
    it with the rest of its state; the loop export's private chain owns another. */
struct MasterModulationState
{
    std::array<double, numMasterLfos> lfoPhase {};
    std::array<float, numMasterLfos> lfoHeld {};
    std::array<float, numMasterLfos> lfoSmooth {};
    std::array<float, numMasterLfos> lfoTarget {};
    // Set by construction and reset, cleared by the LFO's first tick (see KnobLfoEngine).
    std::array<bool, numMasterLfos> lfoFresh { true, true };
    double orbitPhase = 0.0; // in [0, 2)
    Dsp::Lcg modSeed { 0x73e2a91du };
    MasterModulation lastModulation;
};

/** Phases and random states to 0; the generator and the last modulation are kept. */
void resetMasterModulation (MasterModulationState& state) noexcept;

/** Advances the orbit and both master LFOs by one block of numSamples at the block's tempo
    (globals.bpm and speed) and returns the block's modulation, also kept as lastModulation.
    fx and globals are the block's copies after the knob LFOs; sampleRate is the master chain's. */
MasterModulation computeMasterModulation (MasterModulationState& state,
    const MasterFxParams& fx,
    const GlobalParams& globals,
    int numSamples,
    double sampleRate) noexcept;

} // namespace Brasmote
