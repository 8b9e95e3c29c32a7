#pragma once

#include "engine/model/Controls.h"
#include "engine/model/EffectType.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace Brasmote
{

/** The display vocabulary of one effect type: its name, menu category and knob labels
    (labels 1 to 3 name p1..p3, label 4 the mix field). */
struct EffectInfo
{
    int id;
    const char* name;
    const char* category;
    std::array<const char*, 4> paramLabels;
};

/** Indexed by FxSlot::type. */
inline constexpr std::array<EffectInfo, numEffectTypes + 1> effectTable { {
    { 0, "EMPTY / BYPASS", "Utility", { Controls::fxParam1.label, Controls::fxParam2.label, Controls::fxParam3.label, Controls::fxMix.label } },
    { 1, "MICRO CHOP", "Chop & Glitch", { "RATE", "DUTY", "REVERSE", "MIX" } },
    { 2, "STUTTER GLITCH", "Chop & Glitch", { "DENSITY", "SLICE", "PITCH", "MIX" } },
    { 3, "CLICK CRUSH", "Chop & Glitch", { "CLOCK", "BITS", "DROPOUT", "MIX" } },
    { 4, "PULSE GATE", "Chop & Glitch", { "RATE", "EDGE", "SWING", "DEPTH" } },
    { 5, "BOUNCE DELAY", "Rhythmic", { "TIME", "ACCEL", "FEEDBACK", "MIX" } },
    { 6, "COMB RESONATOR", "Resonance", { "TUNE", "FEEDBACK", "DAMP", "MIX" } },
    { 7, "STEP FILTER", "Rhythmic", { "RATE", "RESO", "DEPTH", "MIX" } },
    { 8, "WORN TAPE", "Texture", { "FLUTTER", "WEAR", "CRACKLE", "MIX" } },
    { 9, "CRYSTALS", "Space & Air", { "SHIFT", "GRAIN", "FEEDBACK", "MIX" } },
    { 10, "PRISM PHASER", "Motion", { "RATE", "DEPTH", "FEEDBACK", "MIX" } },
    { 11, "DOPPLER ORBIT", "Motion", { "SPEED", "WIDTH", "DEPTH", "MIX" } },
    { 12, "NOIR SPACE", "Space & Air", { "SIZE", "DAMP", "MOD", "MIX" } },
    { 13, "TRANSIENT SNAP", "Dynamics", { "ATTACK", "DRIVE", "CLIP", "MIX" } },
} };

/** The categories that get a sub-menu in the effect menu, in menu order. The empty slot and
    the one dynamics effect are top-level items. */
inline constexpr std::array<const char*, 6> effectMenuCategories { { "Chop & Glitch", "Rhythmic", "Resonance", "Texture", "Space & Air", "Motion" } };

/** The table row of a stored type: below 0 reads row 0, above 13 reads row 13. */
const EffectInfo& effectInfo (int type) noexcept;

/** The type "<" (direction -1) or ">" (+1) selects from type: from the empty slot "<" gives the
    last type and ">" the first; otherwise the types wrap within 1..13 and never reach 0. */
int steppedEffectType (int type, int direction) noexcept;

/** Menu item ids: type + 1, so 1 is "Empty / Bypass" and 0 stays free for a dismissed menu. */
constexpr int effectMenuId (int type) noexcept { return type + 1; }

/** The effect menu of a slot showing shownType: "Empty / Bypass", one sub-menu per category,
    then the dynamics effect; the shown type is ticked. */
juce::PopupMenu buildEffectMenu (int shownType);

} // namespace Brasmote
