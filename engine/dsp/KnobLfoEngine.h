#pragma once

#include "engine/dsp/DspCommon.h"
#include "engine/model/EngineState.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace Brasmote
{

/** The 105 knob LFOs, one per modulatable knob (numbered by KnobIndex). Ticked once per audio block
    on the audio thread; the block's copy of the model gets the outputs added, the live model never.
    The current outputs are relaxed atomics so the editor may read them without a lock. */
class KnobLfoEngine
{
public:
    KnobLfoEngine() noexcept;

    KnobLfoEngine (const KnobLfoEngine&) = delete;
    KnobLfoEngine& operator= (const KnobLfoEngine&) = delete;

    /** Takes the host rate; a rate of 8000 Hz or less (or none) runs the LFOs as at 48000 Hz. */
    void setSampleRate (double rate) noexcept;
    double getSampleRate() const noexcept { return sampleRate; }

    /** Advances every enabled LFO by one block of numSamples at the block's tempo and speed, and
        sets its output; a disabled LFO outputs 0 and keeps its state. */
    void tickKnobLfos (const KnobLfoTable& lfos, int numSamples, double bpm, int speed) noexcept;

    /** Adds the outputs of the enabled LFOs to their knobs, in place. Voices at or beyond the
        active voice count are left alone. */
    void applyKnobLfos (const KnobLfoTable& lfos,
        GlobalParams& globals,
        std::array<VoiceParams, numVoices>& voices,
        MasterFxParams& masterFx) const noexcept;

    /** The same on a whole block copy, with its own LFO table. */
    void applyKnobLfos (EngineState& block) const noexcept;

    /** Phases, random states and outputs to 0; the generator and the rate are kept. */
    void resetKnobLfoEngine() noexcept;

    /** The last output of a knob's LFO, -1 to 1 (0 for an index that names no knob). Any thread. */
    float getCurrentOutput (int knobIndex) const noexcept;

    /** The phase of a knob's LFO in [0, 1) (0 for an index that names no knob). Audio thread. */
    double getPhase (int knobIndex) const noexcept;

private:
    double sampleRate = 48000.0;
    Dsp::Lcg seed { 0x5a17c931u };
    std::array<double, numKnobLfos> phases {};
    std::array<float, numKnobLfos> heldValues {};
    std::array<float, numKnobLfos> smoothValues {};
    std::array<float, numKnobLfos> smoothTargets {};
    // Set by construction and reset, cleared by the LFO's first tick: its first block draws a random
    // value. A phase that merely lands back on exactly 0 must not count as a fresh start.
    std::array<bool, numKnobLfos> fresh {};
    std::array<std::atomic<float>, numKnobLfos> outputs;
};

} // namespace Brasmote
