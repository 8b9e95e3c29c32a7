/*
 * Fills an effects rack's delay lines with non-zero samples, starts a clear and drives it block by
 * block, counting the non-zero samples left to see how much each block removed. A parameterised
 * test compares those counts with a per-block budget and with the slots the clear still holds
 * disabled. A second test covers starting over, a block of no frames and cancelling midway. In
 * both, the engine is prepared before start, which comes before any advance.
 */
#include "engine/dsp/FxMemoryClear.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <xmmintrin.h>

using namespace Brasmote;

namespace
{
// Counts left and right samples separately, so one position cleared in both channels lowers the
// result by two.
long nonZeroPositions (const FxSlotState& slot)
{
    const auto count = [] (const std::vector<float>& b)
    { return (long) std::count_if (b.begin(), b.end(), [] (float v)
          { return v != 0.0f; }); };
    return count (slot.bufferL) + count (slot.bufferR);
}

struct ClearCase
{
    double rate;
    int blockSize;
    int blocks; // blocks the clear takes
};

// Names each case by its format, e.g. "Rate96000Block32", in the test's name and its listing.
std::string caseName (const ClearCase& c) { return "Rate" + std::to_string ((int) c.rate) + "Block" + std::to_string (c.blockSize); }
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ClearCase.
void PrintTo (const ClearCase& c, std::ostream* os) { *os << caseName (c); }

class FxMemoryClearBlocks : public ::testing::TestWithParam<ClearCase>
{
};
} // namespace

// Every slot's memory full of old sound: each block zeroes no more than its share, a slot rejoins
// the chain only once its whole memory is clear, and the clear ends after the expected blocks.
TEST_P (FxMemoryClearBlocks, ClearsABoundedPartPerBlockAndHoldsEachSlotUntilClear)
{
    const auto c = GetParam();
    auto fx = std::make_unique<MasterFxEngine>();
    fx->prepareMasterFx (c.rate);
    for (auto& slot : fx->slots)
    {
        std::fill (slot.bufferL.begin(), slot.bufferL.end(), 0.25f);
        std::fill (slot.bufferR.begin(), slot.bufferR.end(), -0.25f);
        slot.writeIndex = 77;
        slot.combResonator.damp = _mm_set1_ps (0.5f);
    }
    fx->dcOutL = 0.3f;

    FxMemoryClear clear;
    clear.start (*fx);
    EXPECT_TRUE (clear.isClearing());
    EXPECT_EQ (fx->dcOutL, 0.0f) << "the chain's states reset at once";
    for (const auto& slot : fx->slots)
    {
        EXPECT_EQ (slot.writeIndex, 0);
        // The mask has one bit per lane, so 0xf means all four lanes compare equal to zero.
        EXPECT_EQ (_mm_movemask_ps (_mm_cmpeq_ps (slot.combResonator.damp, _mm_setzero_ps())), 0xf);
    }

    // The factor 2 matches nonZeroPositions, which counts both channels.
    const long budget = 2L * FxMemoryClear::positionsPerFrame * c.blockSize;
    int blocks = 0;
    // The cap ends the loop if a clear never finishes; the block count check below then fails
    // instead of the test hanging.
    while (clear.isClearing() && blocks < 1000)
    {
        long before = 0, after = 0;
        for (const auto& slot : fx->slots)
            before += nonZeroPositions (slot);

        clear.advance (*fx, c.blockSize);
        ++blocks;

        MasterFxParams held;
        // With every slot enabled beforehand, a disabled one can only come from holdClearingSlots.
        for (auto& s : held.slots)
            s.enabled = true;
        clear.holdClearingSlots (held);

        for (int i = 0; i < numFxSlots; ++i)
        {
            const auto& slot = fx->slots[(size_t) i];
            const long left = nonZeroPositions (slot);
            after += left;
            EXPECT_EQ (held.slots[(size_t) i].enabled, ! clear.isClearing (i)) << "slot " << i;
            if (! clear.isClearing (i))
            {
                EXPECT_EQ (left, 0) << "slot " << i << " rejoined with old memory in block " << blocks;
            }
        }
        EXPECT_LE (before - after, budget) << "block " << blocks;
    }

    EXPECT_EQ (blocks, c.blocks);
}

// At 96 kHz, 19 blocks of 32 are 608 frames, more than one block of 512, hence 2 there. Doubling
// both rate and block size leaves the count at 19.
INSTANTIATE_TEST_SUITE_P (RatesAndBlocks,
    FxMemoryClearBlocks,
    ::testing::Values (ClearCase { 48000.0, 512, 1 }, // the whole rack in the panic's own block
        ClearCase { 44100.0, 512, 1 },
        ClearCase { 96000.0, 512, 2 },
        ClearCase { 96000.0, 32, 19 },
        ClearCase { 192000.0, 64, 19 }),
    [] (const ::testing::TestParamInfo<ClearCase>& info)
    { return caseName (info.param); });

TEST (FxMemoryClear, StartingAgainRestartsAndCancelDropsTheClear)
{
    auto fx = std::make_unique<MasterFxEngine>();
    fx->prepareMasterFx (96000.0);
    FxMemoryClear clear;
    clear.start (*fx);
    // These 320 frames are about half of the 608 that 19 such blocks span, so slot 0 is done while
    // slot 3 still waits.
    for (int i = 0; i < 10; ++i)
        clear.advance (*fx, 32);
    EXPECT_FALSE (clear.isClearing (0));
    EXPECT_TRUE (clear.isClearing (3));

    std::fill (fx->slots[0].bufferL.begin(), fx->slots[0].bufferL.end(), 1.0f); // the slot played again
    clear.start (*fx);
    EXPECT_TRUE (clear.isClearing (0));
    clear.advance (*fx, 0);
    EXPECT_TRUE (clear.isClearing (0)) << "an empty block clears nothing";

    clear.cancel();
    EXPECT_FALSE (clear.isClearing());
}
