#pragma once

#include "engine/model/ControlSpec.h"

namespace Brasmote
{

/** Every control's description: the records start from these, and the knob numbering, the host
    parameters, the MIDI map, the knob LFOs, the state reader and the editor all read them. */
namespace Controls
{
    using Kind = MidiTargetKind::Kind;

    // The selected voice's eight knobs; the MIDI sub is the knob.
    inline constexpr ControlSpec material = knob ("MATERIAL", 0.28f).resetTo (0.30f).mapped (Kind::selectedVoiceKnob, 0);
    inline constexpr ControlSpec tension = knob ("TENSION", 0.35f).mapped (Kind::selectedVoiceKnob, 1);
    inline constexpr ControlSpec pitch = knob ("PITCH", 0.0f).covering (-24.0f, 24.0f).inSteps (1.0f).swungBy (24.0f).mapped (Kind::selectedVoiceKnob, 2).shown (ValueText::semitones);
    inline constexpr ControlSpec decay = knob ("DECAY", 0.38f).mapped (Kind::selectedVoiceKnob, 3);
    inline constexpr ControlSpec tone = knob ("TONE", 0.55f).mapped (Kind::selectedVoiceKnob, 4);
    inline constexpr ControlSpec drift = knob ("DRIFT", 0.32f).mapped (Kind::selectedVoiceKnob, 5);
    inline constexpr ControlSpec pan = knob ("PAN", 0.0f).covering (-1.0f, 1.0f).swungBy (2.0f).mapped (Kind::selectedVoiceKnob, 6).shown (ValueText::pan);
    inline constexpr ControlSpec level = knob ("LEVEL", 0.8f).mapped (Kind::selectedVoiceKnob, 7);

    // The global knobs; the host's defaults are its own.
    inline constexpr ControlSpec globalSignal = knob ("SIGNAL", 0.2f).hosted ("globalSignal", "Signal Morph", 0.88f).mapped (Kind::globalKnob, 0);
    inline constexpr ControlSpec globalAlien = knob ("WARP", 0.22f).hosted ("globalAlien", "Warp Morph", 0.06f).mapped (Kind::globalKnob, 1);
    inline constexpr ControlSpec tightness = knob ("TIGHT", 0.5f).hosted ("tightness", "Tightness", 0.38f).mapped (Kind::globalKnob, 2);
    inline constexpr ControlSpec density = knob ("DENSITY", 0.85f).resetTo (0.88f).hosted ("density", "Density", 0.9f).mapped (Kind::globalKnob, 3);
    inline constexpr ControlSpec gravity = knob ("GRAVITY", 0.28f).hosted ("gravity", "Gravity Swing", 0.08f).mapped (Kind::globalKnob, 4);
    /** The sixth global knob, with no knob LFO. */
    inline constexpr ControlSpec masterGain = control ("OUTPUT", 0.85f).covering (0.0f, 1.2f).hosted ("masterGain", "Master Gain", 0.85f).mapped (Kind::globalKnob, 5);

    // The sculpt filter. Under an LFO the cutoff keeps clear of the filter's ends and the resonance
    // short of self-oscillation.
    inline constexpr ControlSpec sculptCutoff = knob ("CUTOFF", 0.72f).heldTo (0.01f, 0.99f).hosted ("sculptCutoff", "Sculpt Cutoff", 0.82f).mapped (Kind::sculptKnob, 0).shown (ValueText::cutoff);
    inline constexpr ControlSpec sculptReso = knob ("RESO", 0.24f).heldTo (0.0f, 0.96f).hosted ("sculptReso", "Sculpt Reso", 0.26f).mapped (Kind::sculptKnob, 1);
    inline constexpr ControlSpec sculptMorph = knob ("MORPH", 0.0f).hosted ("sculptMorph", "Sculpt Morph", 0.0f).mapped (Kind::sculptKnob, 2).shown (ValueText::filterMorph);
    inline constexpr ControlSpec sculptDrive = knob ("DRIVE", 0.08f).mapped (Kind::sculptKnob, 3);

    /** The orbit's radius on the morph pad, kept off the pad's centre and its edge. */
    inline constexpr ControlSpec orbitRadius = control ("", 0.46f).covering (0.15f, 0.85f, 0.7f).mapped (Kind::orbitRadius, 0);

    // An effect slot's four knobs (the MIDI sub is 4 x slot + knob). The editor's knobs reset to the
    // middle; a stored slot without the field reads the state format's own defaults.
    inline constexpr ControlSpec fxParam1 = knob ("PARAM 1", 0.5f).mapped (Kind::fxSlotKnob, 0).shown (ValueText::none);
    inline constexpr ControlSpec fxParam2 = knob ("PARAM 2", 0.5f).readAs (0.45f).mapped (Kind::fxSlotKnob, 1).shown (ValueText::none);
    inline constexpr ControlSpec fxParam3 = knob ("PARAM 3", 0.5f).readAs (0.35f).mapped (Kind::fxSlotKnob, 2).shown (ValueText::none);
    inline constexpr ControlSpec fxMix = knob ("MIX", 0.5f).readAs (0.45f).mapped (Kind::fxSlotKnob, 3).shown (ValueText::none);

    // The other host parameters' controls, which have no knob of their own name.
    inline constexpr ControlSpec bpm = control ("", 118.0f).covering (20.0f, 400.0f).inSteps (1.0f).hosted ("bpm", "Tempo BPM", 122.0f).mapped (Kind::bpm, 0).shown (ValueText::none);
    inline constexpr ControlSpec globalDrift = control ("", 0.35f).hosted ("globalDrift", "Organic Drift", 0.08f);
    inline constexpr ControlSpec punch = control ("", 0.35f).hosted ("punch", "Master Punch", 0.38f);
    inline constexpr ControlSpec scatter = control ("", 0.36f).hosted ("scatter", "Stereo Scatter", 0.28f);
    inline constexpr ControlSpec dryLevel = control ("", 1.0f).hosted ("fxDryLevel", "FX Rack Dry", 1.0f).mapped (Kind::fxDryLevel, 0).shown (ValueText::none);
} // namespace Controls

} // namespace Brasmote
