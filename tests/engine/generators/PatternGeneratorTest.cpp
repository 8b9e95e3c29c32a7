/*
 * Checks the seeded pattern generators at two levels: one lane at a time, then whole banks that
 * are filled from scratch or varied from a source bank. Some tests compare against draws worked
 * out by hand for chosen seeds, others sweep hundreds of seeds for invariants, sets of lengths or
 * rates. The bank tests build on the lane level: each expected lane comes from a direct
 * generateLanePattern call with the voice's derived seed. Marked banks show which lanes were
 * written and which were left alone. The hand-computed cases depend on the exact order of draws,
 * so an added or reordered draw can break them.
 */
#include "engine/generators/PatternGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace Brasmote;

namespace
{
// Neighbouring seeds give neighbouring first draws with this generator, so sweeps spread them.
constexpr std::uint32_t spread (std::uint32_t i) noexcept { return i * 2654435761u; }
constexpr float signalMode = 0.8f;
constexpr float foleyMode = 0.3f;

// Assigns the roles to voices from index 0 up; voices past the list keep their default role. The
// index is not checked, so pass at most numVoices roles.
std::array<VoiceParams, numVoices> voicesWithRoles (std::initializer_list<int> roles)
{
    std::array<VoiceParams, numVoices> voices {};
    int i = 0;
    for (int r : roles)
        voices[(size_t) i++].role = r;
    return voices;
}

// Counts over the whole step array, not just up to the lane's length.
int countSet (const Lane& lane)
{
    int n = 0;
    for (const auto& s : lane.steps)
        n += s.level != 0 ? 1 : 0;
    return n;
}

// A bank whose every lane carries a recognisable mark, to see which lanes a generator touched.
PatternBank markedBank (std::uint8_t mark)
{
    PatternBank bank;
    for (auto& lane : bank.lanes)
    {
        // 9 is in neither set of lengths that StyledLengthsFollowTheMode expects, so the mark
        // differs from those lanes in length as well as in step 5.
        lane.length = 9;
        lane.steps[5].level = mark;
        lane.steps[5].probability = 0.5f;
    }
    return bank;
}
} // namespace

//==============================================================================
TEST (LanePattern, MassSignalModeMatchesHandComputedDraws)
{
    // Seed 42: r1..r4 = 0.8300, 0.3038, 0.0160, 0.5600 -> only steps 8 and 10 pass 0.44.
    // Seed 44: r1..r4 = 0.8292, 0.1224, 0.6466, 0.4860 -> only step 8.
    struct Case
    {
        std::uint32_t seed;
        std::set<int> extra;
    };
    for (const Case& c : { Case { 42, { 8, 10 } }, Case { 44, { 8 } } })
    {
        Lane lane;
        generateLanePattern (lane, 0, true, c.seed, signalMode);
        EXPECT_EQ (lane.length, 16);
        for (int i = 0; i < numSteps; ++i)
        {
            // The downbeat is an accent without a draw. An extra hit on step 8 is also an accent,
            // any other is normal: seed 42 gives 3 at step 8 and 2 at step 10.
            const auto expected = i == 0 ? 3 : (c.extra.count (i) ? (i == 8 ? 3 : 2) : 0);
            EXPECT_EQ (lane.steps[(size_t) i].level, expected) << "seed " << c.seed << " step " << i;
            EXPECT_EQ (lane.steps[(size_t) i].timing, 0.0f);
        }
    }
}

TEST (LanePattern, MassFoleyPlacesOnDrawBelowThresholdAndTightensAfterTwoHits)
{
    // Seed 1: placement draws 3: 0.8397 (no), 6: 0.5714 (no), 7: 0.1337 (< 0.55, placed), 10: 0.3596 (placed),
    // 11: 0.2603, rejected because two extra hits already stand (threshold 0.22), 14: 0.0192 (placed).
    // Each placed step took a level draw (all >= 0.35: normal) and a timing draw (r - 0.5) * 0.12.
    Lane lane;
    generateLanePattern (lane, 0, false, 1, foleyMode);

    std::set<int> placed;
    for (int i = 0; i < numSteps; ++i)
        if (lane.steps[(size_t) i].level != 0)
            placed.insert (i);
    EXPECT_EQ (placed, (std::set<int> { 0, 7, 10, 14 }));

    EXPECT_EQ (lane.steps[7].level, 2);
    // An offset leads back to its draw: 0.0342500 / 0.12 + 0.5 is about 0.7854 here, and 0.0516082
    // at step 14 comes from about 0.9301.
    EXPECT_NEAR (lane.steps[7].timing, 0.0342500, 1e-6);
    EXPECT_NEAR (lane.steps[10].timing, 0.0341880, 1e-6);
    EXPECT_NEAR (lane.steps[14].timing, 0.0516082, 1e-6);
}

TEST (LanePattern, FamilyInvariantsHoldOverManySeeds)
{
    // Runs 400 seeds in both modes, and for each pair the seven roles 0 to 6.
    for (std::uint32_t seed = 0; seed < 400; ++seed)
    {
        for (float signal : { foleyMode, signalMode })
        {
            Lane mass, snap;
            generateLanePattern (mass, 0, true, spread (seed), signal);
            generateLanePattern (snap, 1, true, spread (seed), signal);
            EXPECT_EQ (mass.steps[0].level, 3);
            EXPECT_EQ (mass.length, 16);
            EXPECT_EQ (snap.length, 16);

            // Role 1 must land on one of two backbeats: accents on 4 and 12, or an accent on 8
            // with a normal hit on 14.
            const bool backbeatA = snap.steps[4].level == 3 && snap.steps[12].level == 3;
            const bool backbeatB = snap.steps[8].level == 3 && snap.steps[14].level == 2;
            EXPECT_TRUE (backbeatA || backbeatB) << seed;

            for (int role = 0; role <= 6; ++role)
            {
                Lane lane, again;
                lane.steps[3].level = 3; // anything old must go
                generateLanePattern (lane, role, true, spread (seed), signal);
                generateLanePattern (again, role, true, spread (seed), signal);
                // Only lane started with an old hit, so equality proves both that the result is
                // repeatable and that earlier content is cleared.
                EXPECT_EQ (lane, again);

                for (int i = 0; i < numSteps; ++i)
                {
                    const auto& s = lane.steps[(size_t) i];
                    EXPECT_LE (s.level, 3);
                    EXPECT_GE (s.ratchet, 1);
                    EXPECT_LE (s.ratchet, 4);
                    EXPECT_GE (s.probability, 0.5f);
                    EXPECT_LE (s.probability, 1.0f);
                    EXPECT_LE (std::abs (s.timing), 0.13f);
                    if (signal == signalMode)
                    {
                        EXPECT_EQ (s.timing, 0.0f);
                    }
                    if (i >= lane.length)
                    {
                        // Compares the whole step, so a leftover ratchet, probability or timing
                        // fails too, not only a level.
                        EXPECT_EQ (s, Step {}) << "steps past the length stay clear";
                    }
                }

                Lane plain;
                generateLanePattern (plain, role, false, spread (seed), signal);
                EXPECT_EQ (plain.length, 16) << "style off keeps full lanes";
            }
        }
    }
}

TEST (LanePattern, StyledLengthsFollowTheMode)
{
    // The sets are compared for equality: every listed length has to turn up at least once in the
    // 600 seeds, and no other may.
    std::set<int> foleyLengths, signalLengths;
    for (std::uint32_t seed = 0; seed < 600; ++seed)
    {
        Lane lane;
        generateLanePattern (lane, 2, true, spread (seed), foleyMode);
        foleyLengths.insert (lane.length);
        generateLanePattern (lane, 4, true, spread (seed), signalMode);
        signalLengths.insert (lane.length);
    }
    EXPECT_EQ (foleyLengths, (std::set<int> { 7, 11, 12, 13, 15, 16 }));
    EXPECT_EQ (signalLengths, (std::set<int> { 11, 12, 13, 16 }));
}

TEST (LanePattern, FoleyModeIsBusierThanSignalMode)
{
    for (int role : { 1, 2, 3, 4, 5 })
    {
        int foley = 0, signal = 0;
        for (std::uint32_t seed = 0; seed < 300; ++seed)
        {
            Lane a, b;
            generateLanePattern (a, role, false, spread (seed), foleyMode);
            generateLanePattern (b, role, false, spread (seed), signalMode);
            foley += countSet (a);
            signal += countSet (b);
        }
        // Only the totals over 300 seeds are compared; a single seed may go the other way. Style
        // is off, so both modes fill lanes of 16 steps.
        EXPECT_GT (foley, signal) << "role " << role;
    }
}

//==============================================================================
TEST (BankPatterns, WritesUnlockedActiveLanesWithPerVoiceSeeds)
{
    auto voices = voicesWithRoles ({ 0, 1, 2, 3, 4, 5 });
    voices[2].locked = true;

    auto bank = markedBank (2);
    // Six roles are set but only five voices are active, so voice 5 must stay untouched despite
    // its role.
    generateBankPatterns (bank, voices, 5, true, 900, foleyMode);

    const auto untouched = markedBank (2).lanes[0];
    for (int i = 0; i < numVoices; ++i)
    {
        if (i == 2 || i >= 5)
        {
            EXPECT_EQ (bank.lanes[(size_t) i], untouched) << i;
            continue;
        }
        Lane expected;
        // The seed depends on the voice index and the bank seed alone: voice 0 uses 917, voice 1
        // uses 105646. Locking voice 2 therefore does not shift the voices after it.
        generateLanePattern (expected, voices[(size_t) i].role, true, (std::uint32_t) i * 104729u + 900u + 17u, foleyMode);
        EXPECT_EQ (bank.lanes[(size_t) i], expected) << i;
    }

    // The voice count is clamped to 1 .. 10.
    auto one = markedBank (2);
    generateBankPatterns (one, voices, 0, true, 900, foleyMode);
    EXPECT_EQ (one.lanes[0], bank.lanes[0]);
    EXPECT_EQ (one.lanes[1], untouched);

    auto all = markedBank (2);
    // The high seed makes the sum wrap in 32 bits: for voice 0, 0xfffffff0 + 17 becomes 1.
    generateBankPatterns (all, voices, 40, true, 0xfffffff0u, foleyMode);
    for (int i = 0; i < numVoices; ++i)
        EXPECT_EQ (all.lanes[(size_t) i] == untouched, i == 2) << i;
}

//==============================================================================
TEST (BankVariation, MatchesHandComputedDraws)
{
    // One MASS voice, lane of 8 steps: accent at 0, normal x3 at 4, normal at 6; amount 0.85 -> a = 0.272.
    // Seed 1575: step 0 passes and its ratchet draw gives 2; step 3 passes (empty) -> ghost with ratchet 2;
    // step 4 passes, survives the removal draw and its ratchet 3 falls back to 1; all other draws are above a.
    PatternBank source;
    auto& lane = source.lanes[0];
    lane.length = 8;
    lane.steps[0] = { 3, 1, 1.0f, 0.0f };
    lane.steps[4] = { 2, 3, 0.7f, 0.05f };
    lane.steps[6] = { 2, 1, 1.0f, 0.0f };
    lane.steps[12] = { 3, 1, 1.0f, 0.0f }; // beyond the length: never considered

    const auto voices = voicesWithRoles ({ 0 });
    PatternBank out;
    generateBankVariation (source, out, voices, 1, 0.85f, 1575);

    // A copy, although lane is a reference: source must stay unchanged for the calls below.
    auto expected = lane;
    expected.steps[0].ratchet = 2;
    expected.steps[3] = { 1, 2, 1.0f, 0.0f };
    expected.steps[4].ratchet = 1; // probability and timing stay
    EXPECT_EQ (out.lanes[0], expected);

    // Amount is clamped into 0.08 .. 0.85 before use.
    PatternBank over;
    // 5.0 is held to 0.85, so the same seed must give the same bank.
    generateBankVariation (source, over, voices, 1, 5.0f, 1575);
    EXPECT_EQ (over, out);

    PatternBank zero, low;
    generateBankVariation (source, zero, voices, 1, 0.0f, 77);
    generateBankVariation (source, low, voices, 1, 0.08f, 77);
    EXPECT_EQ (zero, low);
}

TEST (BankVariation, LockedVoicesKeepTheDestinationLaneAndTakeNoDraws)
{
    PatternBank source;
    for (int v = 0; v < 2; ++v)
    {
        source.lanes[(size_t) v].length = 8;
        source.lanes[(size_t) v].steps[0] = { 3, 1, 1.0f, 0.0f };
        source.lanes[(size_t) v].steps[4] = { 2, 3, 0.7f, 0.05f };
        source.lanes[(size_t) v].steps[6] = { 2, 1, 1.0f, 0.0f };
    }
    source.lanes[7].steps[9].level = 1; // an inactive voice's lane is copied as it is

    // Voice 2 has a role but lies outside the count of 2, so its lane is copied, not varied.
    auto voices = voicesWithRoles ({ 0, 0, 1 });
    voices[0].locked = true;

    auto dest = markedBank (3);
    const auto before = dest;
    generateBankVariation (source, dest, voices, 2, 0.85f, 1575);

    EXPECT_EQ (dest.lanes[0], before.lanes[0]) << "a locked voice's lane is left alone";

    // Voice 1 gets the draws voice 0 would have had if it were the only voice.
    PatternBank single;
    // Voice 0's lane in source equals voice 1's, so the results match only if the locked voice
    // used up no draws.
    generateBankVariation (source, single, voicesWithRoles ({ 0 }), 1, 0.85f, 1575);
    EXPECT_EQ (dest.lanes[1], single.lanes[0]);

    // These lanes lose the destination's mark: inactive voices take the source lane, while a
    // locked active voice keeps the destination's.
    for (int v = 2; v < numVoices; ++v)
        EXPECT_EQ (dest.lanes[(size_t) v], source.lanes[(size_t) v]) << v;
}

TEST (BankVariation, InPlaceEqualsCopyAndRatesFollowTheAmount)
{
    const auto voices = voicesWithRoles ({ 0, 1, 2, 3, 4, 5, 0, 1, 2, 3 });
    PatternBank bank;
    generateBankPatterns (bank, voices, 10, true, 5, foleyMode);

    PatternBank copy;
    generateBankVariation (bank, copy, voices, 10, 0.5f, 31);
    auto inPlace = bank;
    // Source and destination are the same bank here, so no step may be read after its new value
    // was written if the old one is still needed.
    generateBankVariation (inPlace, inPlace, voices, 10, 0.5f, 31);
    EXPECT_EQ (inPlace, copy);

    // About 2.6 % of steps are considered at the lowest amount and 27 % at the highest;
    // every considered empty step gets a hit, so count how many empty steps fill up.
    const auto filledShare = [&] (float amount)
    {
        long filled = 0, empty = 0;
        PatternBank blank;
        for (std::uint32_t seed = 0; seed < 400; ++seed)
        {
            PatternBank out;
            generateBankVariation (blank, out, voices, 10, amount, spread (seed));
            for (const auto& lane : out.lanes)
                filled += countSet (lane);
            // Ten voices of 16 steps each; over 400 seeds that makes 64000 empty steps.
            empty += 160;
        }
        return (double) filled / (double) empty;
    };
    // Amount 0 is raised to 0.08, and 0.08 * 0.32 = 0.0256, about 1638 of the 64000 steps. Amount
    // 1 is lowered to 0.85, which gives 0.272, about 17408 steps.
    EXPECT_NEAR (filledShare (0.0f), 0.0256, 0.006);
    EXPECT_NEAR (filledShare (1.0f), 0.272, 0.015);
}
