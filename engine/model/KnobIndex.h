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

    /** The field behind voice knob knob (a VoiceKnob; anything past pan is the level), const or not. */
    template <typename Voice>
    constexpr auto& voiceKnobField (Voice& v, int knob) noexcept
    {
        switch (knob)
        {
            case material:
                return v.material;
            case tension:
                return v.tension;
            case pitch:
                return v.pitch;
            case decay:
                return v.decay;
            case tone:
                return v.tone;
            case drift:
                return v.drift;
            case pan:
                return v.pan;
            default:
                return v.level;
        }
    }
    constexpr int fxSlotKnob (int slot, int param) noexcept { return firstFxSlotKnob + knobsPerFxSlot * slot + param; }
    constexpr bool isValid (int index) noexcept { return index >= 0 && index < numKnobLfos; }

    /** The field behind knob param of an effects slot: p1, p2, p3, then the mix for anything past them. */
    template <typename Slot>
    constexpr auto& fxSlotKnobField (Slot& s, int param) noexcept
    {
        switch (param)
        {
            case 0:
                return s.p1;
            case 1:
                return s.p2;
            case 2:
                return s.p3;
            default:
                return s.mix;
        }
    }

    /** The field behind sculpt filter knob k: cutoff, resonance, morph, then the drive for anything past them. */
    template <typename MasterFx>
    constexpr auto& sculptKnobField (MasterFx& fx, int k) noexcept
    {
        switch (k)
        {
            case 0:
                return fx.sculptCutoff;
            case 1:
                return fx.sculptReso;
            case 2:
                return fx.sculptMorph;
            default:
                return fx.sculptDrive;
        }
    }
} // namespace KnobIndex

} // namespace Brasmote
