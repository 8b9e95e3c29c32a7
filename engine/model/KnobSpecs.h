#pragma once

#include "EngineState.h"
#include "KnobIndex.h"
#include "MidiTargetKind.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace Brasmote
{

/** What one knob is, in one place: its range, its defaults, how far a knob LFO moves it, the host
    parameter that mirrors it, the MIDI target that reaches it and the field behind it. Record is the
    record that holds the field (a voice, the globals or the master effects). */
template <typename Record>
struct KnobSpec
{
    /** The range the value is held to when something moves it by an amount: a knob LFO, a wheel. */
    float minimum;
    float maximum;
    /** The range a control covers: an editor knob shows controlFrom to controlFrom + controlSpan and a
        mapped MIDI value of 0..1 lands on controlFrom + controlSpan * value. The sculpt cutoff and
        resonance cover the whole 0..1 there and keep clear of their ends only under an LFO. */
    float controlFrom;
    float controlSpan;
    /** Steps the knob moves in (pitch: whole semitones), or 0 for none. */
    float step;
    /** The value a fresh model starts with. */
    float modelDefault;
    /** What double-click and "Reset to Default" restore, and what a state without the field reads;
        a few differ a little from the model's start on purpose. */
    float resetDefault;
    /** How far a full knob-LFO swing moves the value, 0 for a knob with no LFO. */
    float lfoScale;
    /** The id of the host parameter that mirrors the knob, or nullptr, and that parameter's default
        (the host's default may differ from the model's start). */
    const char* hostParameter;
    float hostDefault;
    int midiKind;
    int midiSub;
    float& (*field) (Record&) noexcept;

    constexpr float fromUnit (float unit) const noexcept { return controlFrom + controlSpan * unit; }
    constexpr float controlTo() const noexcept { return controlFrom + controlSpan; }
};

using VoiceKnobSpec = KnobSpec<VoiceParams>;
using GlobalKnobSpec = KnobSpec<GlobalParams>;
using MasterKnobSpec = KnobSpec<MasterFxParams>;

namespace Knobs
{
    constexpr int voiceKind = MidiTargetKind::selectedVoiceKnob;
    constexpr int globalKind = MidiTargetKind::globalKnob;
    constexpr int sculptKind = MidiTargetKind::sculptKnob;

    /** The eight knobs of a voice, in the numbering of KnobIndex::VoiceKnob (the MIDI sub is the
        selected voice's knob). */
    inline constexpr std::array<VoiceKnobSpec, knobsPerVoice> voice { {
        { 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.28f, 0.30f, 1.0f, nullptr, 0.0f, voiceKind, 0, [] (VoiceParams& v) noexcept -> float&
            { return v.material; } },
        { 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.35f, 0.35f, 1.0f, nullptr, 0.0f, voiceKind, 1, [] (VoiceParams& v) noexcept -> float&
            { return v.tension; } },
        { -24.0f, 24.0f, -24.0f, 48.0f, 1.0f, 0.0f, 0.0f, 24.0f, nullptr, 0.0f, voiceKind, 2, [] (VoiceParams& v) noexcept -> float&
            { return v.pitch; } },
        { 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.38f, 0.38f, 1.0f, nullptr, 0.0f, voiceKind, 3, [] (VoiceParams& v) noexcept -> float&
            { return v.decay; } },
        { 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.55f, 0.55f, 1.0f, nullptr, 0.0f, voiceKind, 4, [] (VoiceParams& v) noexcept -> float&
            { return v.tone; } },
        { 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.32f, 0.32f, 1.0f, nullptr, 0.0f, voiceKind, 5, [] (VoiceParams& v) noexcept -> float&
            { return v.drift; } },
        { -1.0f, 1.0f, -1.0f, 2.0f, 0.0f, 0.0f, 0.0f, 2.0f, nullptr, 0.0f, voiceKind, 6, [] (VoiceParams& v) noexcept -> float&
            { return v.pan; } },
        { 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.8f, 0.8f, 1.0f, nullptr, 0.0f, voiceKind, 7, [] (VoiceParams& v) noexcept -> float&
            { return v.level; } },
    } };

    /** The five global knobs with a knob LFO, in knob-index order from KnobIndex::globalSignal. */
    inline constexpr std::array<GlobalKnobSpec, 5> global { {
        { 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.2f, 0.2f, 1.0f, "globalSignal", 0.88f, globalKind, 0, [] (GlobalParams& g) noexcept -> float&
            { return g.globalSignal; } },
        { 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.22f, 0.22f, 1.0f, "globalAlien", 0.06f, globalKind, 1, [] (GlobalParams& g) noexcept -> float&
            { return g.globalAlien; } },
        { 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.5f, 0.5f, 1.0f, "tightness", 0.38f, globalKind, 2, [] (GlobalParams& g) noexcept -> float&
            { return g.tightness; } },
        { 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.85f, 0.88f, 1.0f, "density", 0.9f, globalKind, 3, [] (GlobalParams& g) noexcept -> float&
            { return g.density; } },
        { 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.28f, 0.28f, 1.0f, "gravity", 0.08f, globalKind, 4, [] (GlobalParams& g) noexcept -> float&
            { return g.gravity; } },
    } };

    /** The master gain: the sixth global knob, with no knob LFO. */
    inline constexpr MasterKnobSpec masterGain { 0.0f, 1.2f, 0.0f, 1.2f, 0.0f, 0.85f, 0.85f, 0.0f, "masterGain", 0.85f, globalKind, 5, [] (MasterFxParams& fx) noexcept -> float&
        { return fx.masterGain; } };

    /** The sculpt filter's four knobs, in knob-index order from KnobIndex::sculptCutoff. Under an LFO
        the cutoff keeps clear of the filter's ends and the resonance short of self-oscillation. */
    inline constexpr std::array<MasterKnobSpec, numSculptKnobs> sculpt { {
        { 0.01f, 0.99f, 0.0f, 1.0f, 0.0f, 0.72f, 0.72f, 1.0f, "sculptCutoff", 0.82f, sculptKind, 0, [] (MasterFxParams& fx) noexcept -> float&
            { return fx.sculptCutoff; } },
        { 0.0f, 0.96f, 0.0f, 1.0f, 0.0f, 0.24f, 0.24f, 1.0f, "sculptReso", 0.26f, sculptKind, 1, [] (MasterFxParams& fx) noexcept -> float&
            { return fx.sculptReso; } },
        { 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, "sculptMorph", 0.0f, sculptKind, 2, [] (MasterFxParams& fx) noexcept -> float&
            { return fx.sculptMorph; } },
        { 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.08f, 0.08f, 1.0f, nullptr, 0.0f, sculptKind, 3, [] (MasterFxParams& fx) noexcept -> float&
            { return fx.sculptDrive; } },
    } };

    inline constexpr const MasterKnobSpec& sculptCutoff = sculpt[0];
    inline constexpr const MasterKnobSpec& sculptReso = sculpt[1];

    /** The sculpt cutoff's frequency: 52 Hz at 0, rising exponentially to 340 times that at 1. The
        filter and the editor's readout and curve all place the cutoff by this. */
    inline float sculptCutoffHz (float cutoff) noexcept { return 52.0f * std::pow (340.0f, cutoff); }

    /** The orbit's radius on the morph pad, kept off the pad's centre and its edge. */
    inline constexpr MasterKnobSpec orbitRadius { 0.15f, 0.85f, 0.15f, 0.7f, 0.0f, 0.46f, 0.46f, 0.0f, nullptr, 0.0f, MidiTargetKind::orbitRadius, 0, [] (MasterFxParams& fx) noexcept -> float&
        { return fx.orbitRadius; } };

    /** Every effect slot knob (p1, p2, p3, mix) has the same range and LFO scale. */
    inline constexpr float fxSlotKnobMinimum = 0.0f;
    inline constexpr float fxSlotKnobMaximum = 1.0f;
    inline constexpr float fxSlotKnobLfoScale = 1.0f;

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

    static_assert (modelDefaultsMatch (voice) && modelDefaultsMatch (global) && modelDefaultsMatch (sculpt)
                       && modelDefaultsMatch (std::array<MasterKnobSpec, 2> { masterGain, orbitRadius }),
        "a knob's model default is the record's start value");
} // namespace Knobs

} // namespace Brasmote
