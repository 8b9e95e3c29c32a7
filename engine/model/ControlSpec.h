#pragma once

#include "MidiTargetKind.h"

namespace Brasmote
{

/** How a knob shows its value under it. */
enum class ValueText
{
    none, // the knob's own text (the value as a rounded percentage)
    percent,
    semitones,
    pan,
    cutoff, // the sculpt cutoff in hertz
    filterMorph, // the sculpt morph as filter words
};

/** What one control is, in one place: its range, its defaults, how far a knob LFO moves it, the host
    parameter that mirrors it, the MIDI target that reaches it and how the editor shows it. It names no
    record, so the records take their start values from it; KnobSpec adds the field behind it. */
struct ControlSpec
{
    /** The editor's name for the control. */
    const char* label = "";
    ValueText text = ValueText::percent;
    /** The range the value is held to when something moves it by an amount: a knob LFO, a wheel. */
    float minimum = 0.0f;
    float maximum = 1.0f;
    /** The range a control covers: an editor knob shows controlFrom to controlFrom + controlSpan, a
        host parameter covers it and a mapped MIDI value of 0..1 lands on controlFrom + controlSpan *
        value. The sculpt cutoff and resonance cover the whole 0..1 there and keep clear of their ends
        only under an LFO. */
    float controlFrom = 0.0f;
    float controlSpan = 1.0f;
    /** Steps the control moves in (pitch: whole semitones, the tempo: whole BPM), or 0 for none. */
    float step = 0.0f;
    /** The value a fresh model starts with. */
    float modelDefault = 0.0f;
    /** What double-click and "Reset to Default" restore; a few differ a little from the model's start. */
    float resetDefault = 0.0f;
    /** What a stored state without the field reads: the reset default but for the effect slots. */
    float readDefault = 0.0f;
    /** How far a full knob-LFO swing moves the value, 0 for a control with no knob LFO. */
    float lfoScale = 0.0f;
    /** The id and name of the host parameter that mirrors the control (what hosts store: never
        renamed), or nullptr, and that parameter's default (the host's may differ from the model's). */
    const char* hostParameter = nullptr;
    const char* hostName = nullptr;
    float hostDefault = 0.0f;
    int midiKind = MidiTargetKind::none;
    int midiSub = 0;

    constexpr float fromUnit (float unit) const noexcept { return controlFrom + controlSpan * unit; }
    constexpr float controlTo() const noexcept { return controlFrom + controlSpan; }

    /** The control covers and is held to lo..hi. */
    constexpr ControlSpec covering (float lo, float hi) const noexcept
    {
        auto s = *this;
        s.minimum = s.controlFrom = lo;
        s.maximum = hi;
        s.controlSpan = hi - lo;
        return s;
    }
    /** As covering, with the span given where hi - lo would round differently from it (0.85f -
        0.15f is one step above 0.7f): a mapped value and the editor's bar land where they did. */
    constexpr ControlSpec covering (float lo, float hi, float span) const noexcept
    {
        auto s = covering (lo, hi);
        s.controlSpan = span;
        return s;
    }
    /** Under a knob LFO or a wheel the value is held to lo..hi, inside the range the control covers. */
    constexpr ControlSpec heldTo (float lo, float hi) const noexcept
    {
        auto s = *this;
        s.minimum = lo;
        s.maximum = hi;
        return s;
    }
    /** A copy with one member set. */
    template <typename T>
    constexpr ControlSpec with (T ControlSpec::*member, T value) const noexcept
    {
        auto s = *this;
        s.*member = value;
        return s;
    }
    constexpr ControlSpec inSteps (float size) const noexcept { return with (&ControlSpec::step, size); }
    constexpr ControlSpec readAs (float value) const noexcept { return with (&ControlSpec::readDefault, value); }
    constexpr ControlSpec swungBy (float scale) const noexcept { return with (&ControlSpec::lfoScale, scale); }
    constexpr ControlSpec shown (ValueText how) const noexcept { return with (&ControlSpec::text, how); }
    constexpr ControlSpec resetTo (float value) const noexcept
    {
        auto s = *this;
        s.resetDefault = s.readDefault = value;
        return s;
    }
    constexpr ControlSpec hosted (const char* id, const char* name, float hostDefaultValue) const noexcept
    {
        auto s = *this;
        s.hostParameter = id;
        s.hostName = name;
        s.hostDefault = hostDefaultValue;
        return s;
    }
    constexpr ControlSpec mapped (int kind, int sub) const noexcept
    {
        auto s = *this;
        s.midiKind = kind;
        s.midiSub = sub;
        return s;
    }
};

/** A control over 0..1 starting at modelDefault, reset to it, shown as a percentage, with no LFO. */
constexpr ControlSpec control (const char* label, float modelDefault) noexcept
{
    ControlSpec s;
    s.label = label;
    s.modelDefault = s.resetDefault = s.readDefault = modelDefault;
    return s;
}

/** A control with a knob LFO that swings it across 0..1. */
constexpr ControlSpec knob (const char* label, float modelDefault) noexcept
{
    return control (label, modelDefault).swungBy (1.0f);
}

} // namespace Brasmote
