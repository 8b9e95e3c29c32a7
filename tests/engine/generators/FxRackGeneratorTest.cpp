/*
 * Checks the effect-rack generator from two sides: one seed is compared with slot types and
 * parameters worked out by hand, and a sweep of 2000 seeds then checks the rules each rack must
 * keep. The first test depends on the exact order of draws, so a draw added or moved in the
 * generator can fail it even when the sweep's ranges still hold.
 */
#include "engine/generators/FxRackGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Brasmote;

TEST (FxRackGenerator, MatchesHandComputedDraws)
{
    // Seed 2024: u1 = 0.699 -> list A entry 3 (type 4); u2 -> (3 + 1 + 3) mod 5 = 2 (type 3);
    // u3 -> list B entry 0 (type 5); u4 -> entry 3 (type 9); u17 > 0.3 enables slot 3.
    std::array<FxSlot, numFxSlots> slots {};
    generateFxRack (slots, 2024);

    EXPECT_EQ (slots[0].type, 4);
    EXPECT_EQ (slots[1].type, 3);
    EXPECT_EQ (slots[2].type, 5);
    EXPECT_EQ (slots[3].type, 9);
    EXPECT_TRUE (slots[0].enabled && slots[1].enabled && slots[2].enabled && slots[3].enabled);

    EXPECT_NEAR (slots[0].p1, 0.2885792f, 1e-6);
    EXPECT_NEAR (slots[0].p2, 0.3023563f, 1e-6);
    EXPECT_NEAR (slots[0].p3, 0.2282390f, 1e-6);
    EXPECT_NEAR (slots[0].mix, 0.4598824f, 1e-6);
    EXPECT_NEAR (slots[3].p1, 0.6069186f, 1e-6);
    EXPECT_NEAR (slots[3].p2, 0.7237304f, 1e-6);
    EXPECT_NEAR (slots[3].p3, 0.3611461f, 1e-6);
    EXPECT_NEAR (slots[3].mix, 0.3769685f, 1e-6);
}

TEST (FxRackGenerator, PairsAreDistinctAndDeterministic)
{
    const int listA[] = { 1, 2, 3, 4, 7 };
    const int listB[] = { 5, 6, 8, 9, 10, 11, 12, 13 };
    const auto inList = [] (const auto& list, int t)
    { return std::find (std::begin (list), std::end (list), t) != std::end (list); };

    int slot3On = 0;
    for (std::uint32_t seed = 0; seed < 2000; ++seed)
    {
        std::array<FxSlot, numFxSlots> a {}, b {};
        // The odd multiplier wraps modulo 2^32, so the 2000 seeds stay distinct while neighbours
        // land far apart.
        generateFxRack (a, seed * 2654435761u);
        generateFxRack (b, seed * 2654435761u);
        EXPECT_EQ (a, b);

        EXPECT_TRUE (inList (listA, a[0].type) && inList (listA, a[1].type));
        EXPECT_TRUE (inList (listB, a[2].type) && inList (listB, a[3].type));
        // Slots 0 and 1 share one list and slots 2 and 3 the other, with no type in both, so a
        // repeat could only arise within a pair.
        EXPECT_NE (a[0].type, a[1].type);
        EXPECT_NE (a[2].type, a[3].type);
        EXPECT_TRUE (a[0].enabled && a[1].enabled && a[2].enabled);
        slot3On += a[3].enabled ? 1 : 0;

        for (const auto& s : a)
        {
            EXPECT_GE (s.p1, 0.25f);
            EXPECT_LE (s.p1, 0.85f);
            EXPECT_GE (s.p3, 0.2f);
            EXPECT_LE (s.p3, 0.78f);
            EXPECT_GE (s.mix, 0.18f);
            EXPECT_LE (s.mix, 0.68f);
        }
        EXPECT_LE (a[3].mix, 0.44f);
    }
    // Slot 3 is on when its draw exceeds 0.3, hence 0.7; over 2000 racks the standard error is
    // about 0.01, so 0.04 leaves roughly four of them.
    EXPECT_NEAR (slot3On / 2000.0, 0.7, 0.04);
}
