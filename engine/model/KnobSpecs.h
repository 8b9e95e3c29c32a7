#pragma once

#include "ControlSpec.h"
#include "Controls.h"
#include "EngineState.h"
#include "KnobIndex.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace Brasmote
{

/** A knob's control description with the field behind it in Record, the record that holds it (a
    voice, the globals, the master effects or an effect slot). */
template <typename Record>
struct KnobSpec : ControlSpec
{
    float& (*field) (Record&) noexcept = nullptr;
};

using VoiceKnobSpec = KnobSpec<VoiceParams>;
using GlobalKnobSpec = KnobSpec<GlobalParams>;
using MasterKnobSpec = KnobSpec<MasterFxParams>;
using FxSlotKnobSpec = KnobSpec<FxSlot>;

namespace Knobs
{
    /** The eight knobs of a voice, in the numbering of KnobIndex::VoiceKnob. */
    inline constexpr std::array<VoiceKnobSpec, knobsPerVoice> voice { {
        { Controls::material, [] (VoiceParams& v) noexcept -> float&
            { return v.material; } },
        { Controls::tension, [] (VoiceParams& v) noexcept -> float&
            { return v.tension; } },
        { Controls::pitch, [] (VoiceParams& v) noexcept -> float&
            { return v.pitch; } },
        { Controls::decay, [] (VoiceParams& v) noexcept -> float&
            { return v.decay; } },
        { Controls::tone, [] (VoiceParams& v) noexcept -> float&
            { return v.tone; } },
        { Controls::drift, [] (VoiceParams& v) noexcept -> float&
            { return v.drift; } },
        { Controls::pan, [] (VoiceParams& v) noexcept -> float&
            { return v.pan; } },
        { Controls::level, [] (VoiceParams& v) noexcept -> float&
            { return v.level; } },
    } };

    /** The five global knobs with a knob LFO, in knob-index order from KnobIndex::globalSignal. */
    inline constexpr std::array<GlobalKnobSpec, 5> global { {
        { Controls::globalSignal, [] (GlobalParams& g) noexcept -> float&
            { return g.globalSignal; } },
        { Controls::globalAlien, [] (GlobalParams& g) noexcept -> float&
            { return g.globalAlien; } },
        { Controls::tightness, [] (GlobalParams& g) noexcept -> float&
            { return g.tightness; } },
        { Controls::density, [] (GlobalParams& g) noexcept -> float&
            { return g.density; } },
        { Controls::gravity, [] (GlobalParams& g) noexcept -> float&
            { return g.gravity; } },
    } };

    /** The master gain: the sixth global knob, with no knob LFO. */
    inline constexpr MasterKnobSpec masterGain { Controls::masterGain, [] (MasterFxParams& fx) noexcept -> float&
        { return fx.masterGain; } };

    /** The sculpt filter's four knobs, in knob-index order from KnobIndex::sculptCutoff. */
    inline constexpr std::array<MasterKnobSpec, numSculptKnobs> sculpt { {
        { Controls::sculptCutoff, [] (MasterFxParams& fx) noexcept -> float&
            { return fx.sculptCutoff; } },
        { Controls::sculptReso, [] (MasterFxParams& fx) noexcept -> float&
            { return fx.sculptReso; } },
        { Controls::sculptMorph, [] (MasterFxParams& fx) noexcept -> float&
            { return fx.sculptMorph; } },
        { Controls::sculptDrive, [] (MasterFxParams& fx) noexcept -> float&
            { return fx.sculptDrive; } },
    } };

    inline constexpr const MasterKnobSpec& sculptCutoff = sculpt[0];
    inline constexpr const MasterKnobSpec& sculptReso = sculpt[1];

    /** The sculpt cutoff's frequency: 52 Hz at 0, rising exponentially to 340 times that at 1. The
        filter and the editor's readout and curve all place the cutoff by this. */
    inline float sculptCutoffHz (float cutoff) noexcept { return 52.0f * std::pow (340.0f, cutoff); }

    inline constexpr MasterKnobSpec orbitRadius { Controls::orbitRadius, [] (MasterFxParams& fx) noexcept -> float&
        { return fx.orbitRadius; } };

    /** An effect slot's knobs: p1, p2, p3 and the mix, in knob-index order within the slot. */
    inline constexpr std::array<FxSlotKnobSpec, knobsPerFxSlot> fxSlot { {
        { Controls::fxParam1, [] (FxSlot& s) noexcept -> float&
            { return s.p1; } },
        { Controls::fxParam2, [] (FxSlot& s) noexcept -> float&
            { return s.p2; } },
        { Controls::fxParam3, [] (FxSlot& s) noexcept -> float&
            { return s.p3; } },
        { Controls::fxMix, [] (FxSlot& s) noexcept -> float&
            { return s.mix; } },
    } };

    /** Spec k of a group; anything outside the group reads its last spec. */
    template <typename Record, std::size_t N>
    constexpr const KnobSpec<Record>& specAt (const std::array<KnobSpec<Record>, N>& specs, int k) noexcept
    {
        return specs[k >= 0 && k < (int) N ? (std::size_t) k : N - 1];
    }

    /** The field behind voice knob k (a KnobIndex::VoiceKnob; anything past pan is the level). */
    inline float& voiceKnobField (VoiceParams& v, int k) noexcept { return specAt (voice, k).field (v); }
    inline float voiceKnobField (const VoiceParams& v, int k) noexcept { return voiceKnobField (const_cast<VoiceParams&> (v), k); }

    /** The field behind sculpt filter knob k: cutoff, resonance, morph, then the drive for anything past them. */
    inline float& sculptKnobField (MasterFxParams& fx, int k) noexcept { return specAt (sculpt, k).field (fx); }
    inline float sculptKnobField (const MasterFxParams& fx, int k) noexcept { return sculptKnobField (const_cast<MasterFxParams&> (fx), k); }

    /** The field behind knob k of an effect slot: p1, p2, p3, then the mix for anything past them. */
    inline float& fxSlotKnobField (FxSlot& s, int k) noexcept { return specAt (fxSlot, k).field (s); }
    inline float fxSlotKnobField (const FxSlot& s, int k) noexcept { return fxSlotKnobField (const_cast<FxSlot&> (s), k); }

    /** True when each spec's modelDefault is the field's start in a fresh record. */
    template <typename Record, std::size_t N>
    constexpr bool modelDefaultsMatch (const std::array<KnobSpec<Record>, N>& specs) noexcept
    {
        for (const auto& spec : specs)
        {
            Record fresh {};
            if (spec.field (fresh) != spec.modelDefault)
                return false;
        }
        return true;
    }

    static_assert (KnobIndex::globalSignal + (int) global.size() == KnobIndex::sculptCutoff
                       && KnobIndex::sculptCutoff + (int) sculpt.size() == KnobIndex::firstFxSlotKnob,
        "the spec tables run in knob-index order");

    // Each field takes its start from its control, so this holds while every accessor reads the
    // field of its own control.
    static_assert (modelDefaultsMatch (voice) && modelDefaultsMatch (global) && modelDefaultsMatch (sculpt)
                       && modelDefaultsMatch (fxSlot) && modelDefaultsMatch (std::array<MasterKnobSpec, 2> { masterGain, orbitRadius }),
        "a knob's model default is the record's start value");
} // namespace Knobs

} // namespace Brasmote
