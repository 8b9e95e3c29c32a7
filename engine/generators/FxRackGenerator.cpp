/*
 * Takes 21 draws from one seeded generator up front, then reads them by fixed index: 1 to 4 choose
 * the effect types, 5 to 16 set the first three slots and 17 to 21 the last. Because no draw
 * depends on an earlier result, changing how one slot uses its numbers leaves the others alone.
 */
#include "FxRackGenerator.h"

#include "engine/dsp/DspCommon.h"
#include "engine/model/EffectType.h"

#include <algorithm>

namespace Brasmote
{

namespace
{
    // Character effects for the first two slots, space and texture effects for the last two.
    constexpr EffectType listA[] = { EffectType::microChop, EffectType::stutterGlitch, EffectType::clickCrush, EffectType::pulseGate, EffectType::stepFilter };
    constexpr EffectType listB[] = { EffectType::bounceDelay,
        EffectType::combResonator,
        EffectType::wornTape,
        EffectType::crystals,
        EffectType::prismPhaser,
        EffectType::dopplerOrbit,
        EffectType::noirSpace,
        EffectType::transientSnap };

    // The clamp keeps the index below n even if the product reaches n.
    int pick (float u, int n) noexcept { return std::clamp ((int) ((float) n * u), 0, n - 1); }
} // namespace

void generateFxRack (std::array<FxSlot, numFxSlots>& slots, std::uint32_t seed) noexcept
{
    Dsp::Lcg rng (seed ^ 0xa531f09bu);
    float u[22] {};
    for (int i = 1; i <= 21; ++i)
        u[i] = rng.unit24();

    const int a = pick (u[1], 5);
    slots[0].type = storedValue (listA[a]);
    // The offset is 1 to 4, so the index cannot come back to a: a = 3 with a pick of 2 gives 6 % 5
    // = 1.
    slots[1].type = storedValue (listA[(a + 1 + pick (u[2], 4)) % 5]);

    const int b = pick (u[3], 8);
    slots[2].type = storedValue (listB[b]);
    slots[3].type = storedValue (listB[(b + 1 + pick (u[4], 7)) % 8]);

    for (int s = 0; s < 3; ++s)
    {
        auto& slot = slots[(size_t) s];
        const float* d = u + 5 + 4 * s;
        slot.enabled = true;
        slot.p1 = 0.25f + 0.6f * d[0];
        slot.p2 = 0.25f + 0.58f * d[1];
        slot.p3 = 0.2f + 0.58f * d[2];
        slot.mix = 0.26f + 0.42f * d[3];
    }

    auto& last = slots[3];
    // Only this slot can come out disabled; its settings are written either way.
    last.enabled = u[17] > 0.3f;
    last.p1 = 0.25f + 0.6f * u[18];
    last.p2 = 0.25f + 0.58f * u[19];
    last.p3 = 0.2f + 0.58f * u[20];
    last.mix = 0.18f + 0.26f * u[21];
}

} // namespace Brasmote
