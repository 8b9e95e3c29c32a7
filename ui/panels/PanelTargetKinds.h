/*
 * Gives the engine's MIDI target kinds a second name for use by panels, as compile-time constants.
 * Each takes its value from the MidiTargetKind constant of the same name instead of repeating a
 * number, so a renumbering in the engine carries over at the next build.
 */
#pragma once

#include "engine/model/MidiTargetKind.h"

namespace Brasmote::PanelTargetKind
{

// The MIDI target kinds that the master page's controls learn, named as in the engine's table.
constexpr int morphSignal = MidiTargetKind::morphSignal;
constexpr int morphWarp = MidiTargetKind::morphWarp;
constexpr int randomizeMorph = MidiTargetKind::randomizeMorph;
constexpr int orbitSwitch = MidiTargetKind::orbitSwitch;
constexpr int orbitRate = MidiTargetKind::orbitRate;
constexpr int orbitRadius = MidiTargetKind::orbitRadius;
constexpr int sculptPower = MidiTargetKind::sculptPower;
constexpr int randomizeSculpt = MidiTargetKind::randomizeSculpt;
// One kind serves all four filter knobs; the sub index that goes with it, 0 for CUTOFF to 3 for
// DRIVE, tells them apart.
constexpr int sculptKnob = MidiTargetKind::sculptKnob;
constexpr int lfoPower = MidiTargetKind::lfoPower;
constexpr int randomizeLfo = MidiTargetKind::randomizeLfo;
constexpr int lfoRate = MidiTargetKind::lfoRate;
constexpr int lfoDepth = MidiTargetKind::lfoDepth;
constexpr int fxSlotPower = MidiTargetKind::fxSlotPower;
constexpr int randomizeFxSlot = MidiTargetKind::randomizeFxSlot;
constexpr int fxSlotKnob = MidiTargetKind::fxSlotKnob;
constexpr int fxDryLevel = MidiTargetKind::fxDryLevel;
constexpr int randomizeFxRack = MidiTargetKind::randomizeFxRack;

} // namespace Brasmote::PanelTargetKind
