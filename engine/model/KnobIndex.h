#pragma once

#include "EngineState.h"

namespace Brasmote
{

/** The shared numbering of the 105 modulatable knobs. */
namespace KnobIndex
{
    enum VoiceKnob
    {
        material = 0,
        tension,
        pitch,
        decay,
        tone,
        drift,
        pan,
        level
    };

    // The voices' knobs come first, then the five global knobs, the sculpt filter's and the slots'.
    constexpr int globalSignal = numVoices * knobsPerVoice;
    constexpr int globalAlien = globalSignal + 1;
    constexpr int tightness = globalSignal + 2;
    constexpr int density = globalSignal + 3;
    constexpr int gravity = globalSignal + 4;
    constexpr int sculptCutoff = gravity + 1;
    constexpr int sculptReso = sculptCutoff + 1;
    constexpr int sculptMorph = sculptCutoff + 2;
    constexpr int sculptDrive = sculptCutoff + 3;
    constexpr int firstFxSlotKnob = sculptCutoff + numSculptKnobs;

    static_assert (globalSignal == 80 && sculptCutoff == 85 && firstFxSlotKnob == 89, "the stored knob numbers");
    static_assert (firstFxSlotKnob + numFxSlots * knobsPerFxSlot == numKnobLfos, "one knob LFO per knob");

    constexpr int voiceKnob (int voice, int knob) noexcept { return knobsPerVoice * voice + knob; }

    constexpr int fxSlotKnob (int slot, int param) noexcept { return firstFxSlotKnob + knobsPerFxSlot * slot + param; }
    constexpr bool isValid (int index) noexcept { return index >= 0 && index < numKnobLfos; }
} // namespace KnobIndex

} // namespace Brasmote
