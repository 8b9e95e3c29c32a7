/*
 * Holds the effect rack templates as one constant table, each a name with four effect slots. The
 * effect types are first turned into their stored numbers, which the table then uses in its slots.
 * Callers get a reference to the shared table and copy the slots they want, as the factory preset
 * builder does. That builder picks a template by its position, so the row order is part of the
 * data: moving or inserting a row changes the rack of existing presets.
 */
#include "FxRackTemplates.h"

#include "engine/model/EffectType.h"

namespace Brasmote
{

namespace
{
    // The stored type values under short names, so the table stays one line per template.
    constexpr int empty = storedValue (EffectType::empty);
    // These names take their numbers from EffectType instead of repeating them, so the table
    // follows if a stored value changes there. Being constexpr, they are worked out at compile
    // time and cost nothing when the table is built.
    constexpr int chop = storedValue (EffectType::microChop);
    constexpr int stutter = storedValue (EffectType::stutterGlitch);
    constexpr int crush = storedValue (EffectType::clickCrush);
    constexpr int gate = storedValue (EffectType::pulseGate);
    constexpr int bounce = storedValue (EffectType::bounceDelay);
    constexpr int comb = storedValue (EffectType::combResonator);
    constexpr int stepFilter = storedValue (EffectType::stepFilter);
    constexpr int tape = storedValue (EffectType::wornTape);
    constexpr int crystals = storedValue (EffectType::crystals);
    constexpr int phaser = storedValue (EffectType::prismPhaser);
    constexpr int doppler = storedValue (EffectType::dopplerOrbit);
    constexpr int noir = storedValue (EffectType::noirSpace);
    constexpr int snap = storedValue (EffectType::transientSnap);
} // namespace

// The table is a local static, built on the first call and shared by all later ones. The language
// makes that first build happen once even when several threads call together, and the reference
// stays valid until the program shuts down. A slot can be present but switched off: entry 2 keeps
// a crush with its settings and enabled set to false. A rack with fewer effects still fills all
// four slots, as entry 9 does by ending in a disabled empty one.
const FxRackTemplateTable& getFxRackTemplates() noexcept
{
    // Slots: type, enabled, p1, p2, p3, mix.
    static const FxRackTemplateTable table { {
        { "IDM Micro-Shredder", { { { chop, true, 0.65f, 0.45f, 0.38f, 0.55f }, { stutter, true, 0.48f, 0.42f, 0.62f, 0.48f }, { crush, true, 0.34f, 0.4f, 0.28f, 0.36f }, { noir, true, 0.42f, 0.55f, 0.32f, 0.2f } } } }, // 0
        { "Razor Pulse Chopper", { { { gate, true, 0.62f, 0.8f, 0.35f, 0.72f }, { stepFilter, true, 0.55f, 0.65f, 0.68f, 0.58f }, { bounce, true, 0.42f, 0.64f, 0.52f, 0.34f }, { snap, true, 0.62f, 0.38f, 0.3f, 0.55f } } } }, // 1
        { "Velmure Tape Chamber", { { { tape, true, 0.48f, 0.56f, 0.42f, 0.55f }, { crush, false, 0.28f, 0.32f, 0.22f, 0.3f }, { bounce, true, 0.5f, 0.45f, 0.46f, 0.26f }, { noir, true, 0.68f, 0.62f, 0.4f, 0.34f } } } }, // 2
        { "Metallic Comb Tubes", { { { comb, true, 0.5f, 0.72f, 0.48f, 0.48f }, { crystals, true, 0.65f, 0.45f, 0.42f, 0.3f }, { doppler, true, 0.42f, 0.68f, 0.5f, 0.45f }, { noir, true, 0.54f, 0.45f, 0.38f, 0.24f } } } }, // 3
        { "Clockwork Glitch Lab", { { { stutter, true, 0.62f, 0.35f, 0.74f, 0.64f }, { chop, true, 0.76f, 0.38f, 0.55f, 0.52f }, { phaser, true, 0.48f, 0.65f, 0.55f, 0.4f }, { snap, true, 0.72f, 0.45f, 0.38f, 0.62f } } } }, // 4
        { "Bouncing Polyrhythm", { { { bounce, true, 0.55f, 0.74f, 0.62f, 0.48f }, { stepFilter, true, 0.45f, 0.58f, 0.62f, 0.44f }, { doppler, true, 0.55f, 0.72f, 0.52f, 0.42f }, { noir, true, 0.46f, 0.5f, 0.28f, 0.22f } } } }, // 5
        { "Broken Radio Clicks", { { { crush, true, 0.62f, 0.58f, 0.55f, 0.65f }, { tape, true, 0.64f, 0.62f, 0.58f, 0.52f }, { gate, true, 0.5f, 0.7f, 0.42f, 0.48f }, { comb, false, 0.42f, 0.6f, 0.5f, 0.35f } } } }, // 6
        { "Quessel Surgical", { { { snap, true, 0.55f, 0.14f, 0.1f, 0.42f }, { chop, true, 0.72f, 0.68f, 0.18f, 0.22f }, { bounce, true, 0.26f, 0.58f, 0.34f, 0.18f }, { noir, false, 0.25f, 0.7f, 0.15f, 0.1f } } } }, // 7
        { "Raster Micro-Glitch", { { { gate, true, 0.74f, 0.88f, 0.22f, 0.54f }, { crush, true, 0.28f, 0.34f, 0.32f, 0.3f }, { stepFilter, true, 0.6f, 0.58f, 0.55f, 0.38f }, { noir, true, 0.28f, 0.66f, 0.18f, 0.12f } } } }, // 8
        { "Clean Studio Glue", { { { snap, true, 0.52f, 0.24f, 0.2f, 0.48f }, { tape, true, 0.22f, 0.24f, 0.1f, 0.24f }, { noir, true, 0.34f, 0.58f, 0.24f, 0.16f }, { empty, false, 0.5f, 0.5f, 0.35f, 0.4f } } } }, // 9
        { "Pure-Wet Crystal Mist", { { { crystals, true, 0.72f, 0.58f, 0.54f, 0.72f }, { doppler, true, 0.28f, 0.78f, 0.62f, 0.58f }, { phaser, true, 0.34f, 0.68f, 0.5f, 0.46f }, { noir, true, 0.84f, 0.42f, 0.52f, 0.68f } } } }, // 10
        { "Subterranean Dub Tank", { { { tape, true, 0.46f, 0.54f, 0.32f, 0.48f }, { bounce, true, 0.58f, 0.76f, 0.68f, 0.56f }, { stepFilter, true, 0.38f, 0.66f, 0.54f, 0.46f }, { noir, true, 0.72f, 0.6f, 0.34f, 0.42f } } } }, // 11
        { "Acid Step-Filter Matrix", { { { stepFilter, true, 0.72f, 0.78f, 0.76f, 0.68f }, { snap, true, 0.66f, 0.42f, 0.28f, 0.54f }, { gate, true, 0.66f, 0.74f, 0.28f, 0.44f }, { bounce, true, 0.36f, 0.54f, 0.4f, 0.26f } } } }, // 12
        { "Prism Phaser Swirl", { { { phaser, true, 0.56f, 0.78f, 0.64f, 0.62f }, { comb, true, 0.44f, 0.62f, 0.42f, 0.36f }, { doppler, true, 0.48f, 0.7f, 0.55f, 0.48f }, { noir, true, 0.56f, 0.48f, 0.4f, 0.28f } } } }, // 13
        { "Industrial Crunch Bus", { { { crush, true, 0.46f, 0.56f, 0.36f, 0.54f }, { comb, true, 0.36f, 0.76f, 0.52f, 0.46f }, { snap, true, 0.78f, 0.62f, 0.48f, 0.68f }, { noir, true, 0.44f, 0.64f, 0.22f, 0.24f } } } }, // 14
        { "Cinematic Shimmer Hall", { { { tape, true, 0.34f, 0.4f, 0.24f, 0.38f }, { crystals, true, 0.64f, 0.62f, 0.5f, 0.52f }, { bounce, true, 0.62f, 0.42f, 0.54f, 0.38f }, { noir, true, 0.86f, 0.38f, 0.48f, 0.54f } } } }, // 15
    } };
    // Returned by const reference, so reading a template copies nothing, and a caller that wants
    // to alter a rack must work on its own copy.
    return table;
}

} // namespace Brasmote
