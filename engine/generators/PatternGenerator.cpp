/*
 * Fills lanes with steps drawn from a seeded Lcg stream, or mutates steps that are already there.
 * generateLanePattern clears the steps, sets the length and then hands the lane and its generator
 * to one family helper, which reads on from the same stream. The length has to come first because
 * the helpers bound their writes by it. Many draws happen only after an earlier draw succeeds, so
 * adding or removing one shifts what later steps receive. generateBankPatterns starts a new stream
 * for each unlocked lane, while generateBankVariation runs a single stream through all the lanes
 * it mutates.
 */
#include "PatternGenerator.h"

#include "engine/dsp/DspCommon.h"
#include "engine/model/VoiceFamilies.h"

#include <algorithm>

namespace Brasmote
{

namespace
{
    using Dsp::Lcg;

    constexpr std::uint8_t levelOff = 0;
    constexpr std::uint8_t levelGhost = 1;
    constexpr std::uint8_t levelNormal = 2;
    constexpr std::uint8_t levelAccent = 3;

    // Lengths a styled lane may take; the signal patterns only use the first four.
    constexpr int variedLengths[] = { 16, 12, 11, 13, 7, 15 };

    // The comparison is strict, so 0.45 itself gives the signal patterns. randomizeVoiceSound
    // splits at the same value but also weighs warp, so a voice can get a signal pattern with a
    // texture-led sound.
    constexpr bool isFoley (float signal) noexcept { return signal < 0.45f; }

    // Drops a hit that lies past the lane's end, so callers can name fixed positions. Only the
    // level changes; ratchet, probability and timing keep the values the lane was cleared to.
    void setStep (Lane& lane, int index, std::uint8_t level) noexcept
    {
        if (index < lane.length)
            lane.steps[(size_t) index].level = level;
    }

    void massPattern (Lane& lane, Lcg& rng, bool foley) noexcept
    {
        setStep (lane, 0, levelAccent);

        if (! foley)
        {
            // The four draws are taken together, whatever the lane length.
            const float r1 = rng.unit24();
            const float r2 = rng.unit24();
            const float r3 = rng.unit24();
            const float r4 = rng.unit24();
            if (r1 < 0.44f)
                setStep (lane, 6, levelNormal);
            if (r2 < 0.44f)
                setStep (lane, 8, levelAccent);
            if (r3 < 0.44f)
                setStep (lane, 10, levelNormal);
            if (r4 < 0.44f)
                setStep (lane, 14, levelNormal);
            return;
        }

        // A rejected candidate costs one draw and an accepted one three. With hits on 3 and 6, the
        // chance for 7 falls from 0.55 to 0.22, and it stays there for the rest of the bar.
        int extraHits = 0;
        for (const int index : { 3, 6, 7, 10, 11, 14 })
        {
            if (lane.length <= index)
                continue;

            // Later candidates thin out once the bar already has two extra hits.
            const float threshold = (index > 6 && extraHits >= 2) ? 0.22f : 0.55f;
            if (rng.unit24() < threshold)
            {
                auto& step = lane.steps[(size_t) index];
                step.level = rng.unit24() < 0.35f ? levelGhost : levelNormal;
                // Centred on zero: the offset stays within 0.06 either way.
                step.timing = (rng.unit24() - 0.5f) * 0.12f;
                ++extraHits;
            }
        }
    }

    void snapPattern (Lane& lane, Lcg& rng, bool foley, float e) noexcept
    {
        // One draw chooses between two anchor pairs, 4 and 12 or 8 and 14. They must be placed
        // before the ghost loop, which fills only steps that are still off.
        if (rng.unit24() < 0.72f)
        {
            setStep (lane, 4, levelAccent);
            setStep (lane, 12, levelAccent);
        }
        else
        {
            setStep (lane, 8, levelAccent);
            setStep (lane, 14, levelNormal);
        }

        for (int i = 0; i < lane.length; ++i)
        {
            auto& step = lane.steps[(size_t) i];
            if (step.level != levelOff)
                continue;

            // The chance per free step is 0.14 for foley and about 0.087 for signal, where e is
            // 0.62.
            if (rng.unit24() < 0.14f * e)
            {
                step.level = levelGhost;
                step.ratchet = rng.unit24() < 0.25f ? 2 : 1;
                if (foley)
                    step.timing = (rng.unit24() - 0.5f) * 0.22f;
            }
        }
    }

    void microPattern (Lane& lane, Lcg& rng, bool foley) noexcept
    {
        for (int i = 0; i < lane.length; ++i)
        {
            auto& step = lane.steps[(size_t) i];
            // The same draw decides whether the step sounds and how loud it is. Accents take 0.12
            // and normals 0.16 in both styles; ghosts take what is left below the limit, 0.28 for
            // foley and 0.10 for signal, so the looser style adds only ghosts.
            const float m = rng.unit24();
            if (m >= (foley ? 0.56f : 0.38f))
                continue;

            step.level = m < 0.12f ? levelAccent : (m < 0.28f ? levelNormal : levelGhost);

            if (rng.unit24() < (foley ? 0.24f : 0.3f))
                step.ratchet = (std::uint8_t) std::clamp (2 + (int) (2.5f * rng.unit24()), 2, 4);

            if (rng.unit24() < 0.3f)
                step.probability = 0.6f + 0.35f * rng.unit24();

            if (foley)
                step.timing = (rng.unit24() - 0.5f) * 0.26f;
        }
    }

    void resonatorPattern (Lane& lane, Lcg& rng, bool foley, float e) noexcept
    {
        for (int i = 0; i < lane.length; ++i)
        {
            if (rng.unit24() >= 0.28f * e)
                continue;

            auto& step = lane.steps[(size_t) i];
            // Works out at 35% accents, about 47% normals (0.65 * 0.72) and 18% ghosts.
            if (rng.unit24() < 0.35f)
                step.level = levelAccent;
            else
                step.level = rng.unit24() < 0.72f ? levelNormal : levelGhost;

            if (rng.unit24() < 0.14f)
                step.ratchet = 2;

            if (foley)
                step.timing = (rng.unit24() - 0.5f) * 0.16f;
        }
    }

    void frictionPattern (Lane& lane, Lcg& rng, bool foley, float e) noexcept
    {
        for (int i = 0; i < lane.length; ++i)
        {
            if (rng.unit24() >= 0.22f * e)
                continue;

            auto& step = lane.steps[(size_t) i];
            step.level = rng.unit24() < 0.4f ? levelNormal : levelGhost;
            if (foley)
                step.timing = (rng.unit24() - 0.5f) * 0.24f;
        }
    }

    void anomalyPattern (Lane& lane, Lcg& rng, float e) noexcept
    {
        for (int i = 0; i < lane.length; ++i)
        {
            if (rng.unit24() >= 0.19f * e)
                continue;

            auto& step = lane.steps[(size_t) i];
            step.level = rng.unit24() < 0.45f ? levelAccent : levelNormal;

            if (rng.unit24() < 0.25f)
                step.ratchet = rng.unit24() < 0.4f ? 3 : 2;

            if (rng.unit24() < 0.38f)
                step.probability = 0.5f + 0.45f * rng.unit24();
        }
    }
} // namespace

//==============================================================================
void generateLanePattern (Lane& lane, int role, bool style, std::uint32_t seed, float signal) noexcept
{
    // Resets whole steps, since the helpers write just the fields they choose; an old ratchet,
    // probability or timing would otherwise survive under a new level.
    lane.steps.fill (Step {});
    Lcg rng (seed ^ 0x6b4d91e7u);
    const bool foley = isFoley (signal);

    lane.length = numSteps;
    // Mass and snap keep the full length. For the other roles, turning style on spends at least
    // one extra draw here, so the steps change even if the length comes out the same.
    if (style && role >= VoiceFamily::micro)
    {
        const float r = rng.unit24();
        // A draw of 0.5 gives index 3, a length of 13. The modulo keeps the index inside the table
        // even for a draw of 1.
        if (foley)
            lane.length = variedLengths[(int) (6.0f * r) % 6];
        else if (r >= 0.55f)
            lane.length = variedLengths[(int) (4.0f * rng.unit24()) % 4];
    }

    const float e = foley ? 1.0f : 0.62f;

    switch (role)
    {
        case VoiceFamily::mass:
            massPattern (lane, rng, foley);
            break;
        case VoiceFamily::snap:
            snapPattern (lane, rng, foley, e);
            break;
        case VoiceFamily::micro:
            microPattern (lane, rng, foley);
            break;
        case VoiceFamily::resonator:
            resonatorPattern (lane, rng, foley, e);
            break;
        case VoiceFamily::friction:
            frictionPattern (lane, rng, foley, e);
            break;
        default:
            anomalyPattern (lane, rng, e);
            break;
    }
}

void generateBankPatterns (PatternBank& bank,
    const std::array<VoiceParams, numVoices>& voices,
    int voiceCount,
    bool style,
    std::uint32_t seed,
    float signal) noexcept
{
    // A count of zero or less still regenerates lane 0.
    const int count = std::clamp (voiceCount, 1, numVoices);
    for (int i = 0; i < count; ++i)
    {
        const auto& voice = voices[(size_t) i];
        if (voice.locked)
            continue;

        // The seed depends on the lane index and not on how many lanes came before, so locking one
        // voice leaves the others' patterns unchanged. The unsigned arithmetic may wrap
        // harmlessly.
        generateLanePattern (bank.lanes[(size_t) i], voice.role, style, (std::uint32_t) i * 104729u + seed + 17u, signal);
    }
}

void generateBankVariation (const PatternBank& source,
    PatternBank& destination,
    const std::array<VoiceParams, numVoices>& voices,
    int voiceCount,
    float amount,
    std::uint32_t seed) noexcept
{
    // Work on a copy so that source and destination may be the same bank, and so that a locked
    // voice's lane stays what the destination held rather than what the source holds.
    PatternBank result = source;
    // Covers all voices, not just those below voiceCount, and must run before destination is
    // overwritten at the end.
    for (int i = 0; i < numVoices; ++i)
        if (voices[(size_t) i].locked)
            result.lanes[(size_t) i] = destination.lanes[(size_t) i];

    // The chance that a step is touched: an amount of 0.5 gives 0.16, and the clamp holds it
    // between about 0.026 and 0.272.
    const float a = std::clamp (amount, 0.08f, 0.85f) * 0.32f;
    Lcg rng (seed ^ 0x4f2a91b3u);
    const int count = std::clamp (voiceCount, 1, numVoices);

    for (int i = 0; i < count; ++i)
    {
        // A locked lane takes no draws from the shared stream, so locking a voice changes the
        // variation of the lanes after it.
        if (voices[(size_t) i].locked)
            continue;

        auto& lane = result.lanes[(size_t) i];
        // Bounds the loop to the step array without altering the stored length.
        const int len = lane.length <= 0 ? 1 : std::min (lane.length, numSteps);

        for (int e = 0; e < len; ++e)
        {
            if (! (a > rng.unit24()))
                continue;

            auto& step = lane.steps[(size_t) e];
            if (step.level == levelOff)
            {
                step.level = rng.unit24() < 0.55f ? levelGhost : levelNormal;
                step.ratchet = rng.unit24() < 0.25f ? 2 : 1;
                continue;
            }

            // Step 0 is never silenced, and the short circuit means it spends no draw on this
            // test.
            if (e != 0 && rng.unit24() < 0.45f)
            {
                step.level = levelOff;
                step.ratchet = 1;
                continue;
            }

            // A ratcheted step goes back to a single hit without a draw; a single one becomes
            // double 45% of the time and otherwise stays as it was.
            if (step.ratchet == 1)
                step.ratchet = rng.unit24() < 0.45f ? 2 : 1;
            else
                step.ratchet = 1;
        }
    }

    destination = result;
}

} // namespace Brasmote
