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

    constexpr int globalSignal = 80;
    constexpr int globalAlien = 81;
    constexpr int tightness = 82;
    constexpr int density = 83;
    constexpr int gravity = 84;
    constexpr int sculptCutoff = 85;
    constexpr int sculptReso = 86;
    constexpr int sculptMorph = 87;
    constexpr int sculptDrive = 88;
    constexpr int firstFxSlotKnob = 89;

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
