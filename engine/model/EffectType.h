#pragma once

namespace Brasmote
{

/** The effect types of a rack slot, with the values a slot stores (FxSlot::type); 0 is the empty slot. */
enum class EffectType : int
{
    empty = 0,
    microChop = 1,
    stutterGlitch = 2,
    clickCrush = 3,
    pulseGate = 4,
    bounceDelay = 5,
    combResonator = 6,
    stepFilter = 7,
    wornTape = 8,
    crystals = 9,
    prismPhaser = 10,
    dopplerOrbit = 11,
    noirSpace = 12,
    transientSnap = 13,
};

constexpr EffectType firstEffectType = EffectType::microChop;
constexpr EffectType lastEffectType = EffectType::transientSnap;
constexpr int numEffectTypes = 13; // not counting the empty slot

/** The value a slot stores for the type. */
constexpr int storedValue (EffectType type) noexcept { return static_cast<int> (type); }

/** The type a stored value names; a value outside 0..13 names no type and plays as an unknown one. */
constexpr EffectType effectTypeOf (int stored) noexcept { return static_cast<EffectType> (stored); }

/** True for the thirteen effect types, false for the empty slot and unknown values. */
constexpr bool isEffectType (int stored) noexcept
{
    return stored >= storedValue (firstEffectType) && stored <= storedValue (lastEffectType);
}

static_assert (storedValue (lastEffectType) - storedValue (firstEffectType) + 1 == numEffectTypes);

} // namespace Brasmote
