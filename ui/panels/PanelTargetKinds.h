#pragma once

namespace Brasmote::PanelTargetKind
{

// The MIDI target kinds that the master page's controls learn (the MIDI map's kind table).
constexpr int morphSignal = 32;
constexpr int morphWarp = 33;
constexpr int randomizeMorph = 34;
constexpr int orbitSwitch = 35;
constexpr int orbitRate = 36;
constexpr int orbitRadius = 37;
constexpr int sculptPower = 38;
constexpr int randomizeSculpt = 39;
constexpr int sculptKnob = 40;
constexpr int lfoPower = 41;
constexpr int randomizeLfo = 42;
constexpr int lfoRate = 43;
constexpr int lfoDepth = 44;
constexpr int fxSlotPower = 45;
constexpr int randomizeFxSlot = 46;
constexpr int fxSlotKnob = 47;
constexpr int fxDryLevel = 48;
constexpr int randomizeFxRack = 49;

} // namespace Brasmote::PanelTargetKind
