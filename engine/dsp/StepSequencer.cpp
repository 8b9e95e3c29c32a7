/*
 * Turns pattern steps into sample-placed trigger events, one audio block at a time. A block first
 * sends the waiting hits that have come due, then works out which quarter-beat steps begin inside
 * it, from the internal position or the host's. Each such step picks a bank, and every lane's step
 * there passes the density and probability tests before swing and ratchets place its hits. Hits
 * beyond the block wait in a fixed queue that later blocks count down. The last step and last bar
 * played carry over between blocks, so a step sounds once and a chained bank is chosen once per
 * bar.
 */
#include "StepSequencer.h"

#include "DspCommon.h"
#include "SampleRateRange.h"
#include "engine/model/ChainMode.h"

#include <algorithm>
#include <cmath>

namespace Brasmote
{

namespace
{
    /** Truncation toward zero that lets a value a rounding error short of a whole number reach it,
        so a hit due on an exact sample never lands one sample early (or, below zero, late). */
    std::int64_t guardedTrunc (double x) noexcept
    {
        // The margin grows with the value: 5999.9999 gets about 0.006 added and truncates to 6000,
        // not 5999.
        const double epsilon = 1.0e-6 * std::max (1.0, std::abs (x));
        return (std::int64_t) std::trunc (x >= 0.0 ? x + epsilon : x - epsilon);
    }

    int clampToInt (std::int64_t value, int lo, int hi) noexcept
    {
        return (int) std::clamp<std::int64_t> (value, lo, hi);
    }

    // The upper bound of a hit's keep value in the density test; quieter levels get a lower one
    // and so thin out first.
    float densityBase (int level) noexcept
    {
        switch (level)
        {
            case 1:
                return 0.34f; // ghost
            case 3:
                return 0.96f; // accent
            default:
                return 0.68f;
        }
    }

    std::uint32_t densityHash (int stepIndex, int voice) noexcept
    {
        const auto f = (std::uint32_t) stepIndex;
        const auto j = (std::uint32_t) voice;
        // Depends on step and voice alone, so a given density drops the same hits on each pass and
        // uses up no random draws.
        return (((f * 40503u + 40503u) ^ (j * 3635633u + 3635633u)) >> 16) & 255u;
    }

    // The end banks appear once per cycle, so the turn at 3 or 0 does not repeat a bank.
    constexpr int pingPongBanks[6] { 0, 1, 2, 3, 2, 1 };
} // namespace

//==============================================================================
void StepSequencer::prepareSequencer (double rate) noexcept
{
    sampleRate = Dsp::flooredEngineRate (rate, 22050.0);
    resetSequencer();
}

void StepSequencer::resetSequencer() noexcept
{
    position = 0.0;
    // Steps up to lastStep are skipped, so -1 lets step 0 play.
    lastStep = -1;
    lastBar = -1;
    stepPosition.fill (0);
    clearPendingHits();
}

void StepSequencer::clearPendingHits() noexcept
{
    for (auto& hit : pending)
        hit.active = false;
}

int StepSequencer::countPendingHits() const noexcept
{
    return (int) std::count_if (pending.begin(), pending.end(), [] (const PendingHit& h)
        { return h.active; });
}

float StepSequencer::nextRandom() noexcept
{
    return Dsp::drawUnit24 (seed);
}

int StepSequencer::chooseBank (const GlobalParams& globals, std::int64_t stepIndex) noexcept
{
    const int editBank = std::clamp (globals.editPattern, 0, numBanks - 1);

    // Lock follows the edited bank at every step and leaves lastBar alone.
    if (globals.chainMode == ChainMode::lock)
    {
        currentBank = editBank;
        return currentBank;
    }

    const std::int64_t bar = stepIndex / numSteps;
    // Runs once per bar, so the random and drunk modes draw once and hold their bank for the whole
    // bar.
    if (bar != lastBar)
    {
        lastBar = bar;
        const std::int64_t b = std::max<std::int64_t> (bar, 0);

        switch (globals.chainMode)
        {
            case ChainMode::forward:
                currentBank = (int) (b % numBanks);
                break;
            case ChainMode::reverse:
                currentBank = numBanks - 1 - (int) (b % numBanks);
                break;
            case ChainMode::pingPong:
                currentBank = pingPongBanks[b % 6];
                break;
            case ChainMode::random:
                currentBank = ((int) ((float) numBanks * nextRandom())) % numBanks;
                break;
            case ChainMode::drunk:
            {
                // A walk on a ring of four banks: adding 3 modulo 4 is one step back, so 0 goes to
                // 3. A draw of 0.76 or more stays put.
                const float r = nextRandom();
                if (r < 0.38f)
                    walkBank += 1;
                else if (r < 0.76f)
                    walkBank += 3;
                walkBank %= 4;
                currentBank = walkBank;
                break;
            }
            default:
                currentBank = editBank;
                break;
        }
    }

    return std::clamp (currentBank, 0, numBanks - 1);
}

void StepSequencer::emitOrQueue (int offset, int numSamples, const StepTriggerEvent& hit, EmitFunction emit, void* context) noexcept
{
    if (offset < numSamples)
    {
        auto event = hit;
        // Early timing can put a hit before the block; it then plays on the first sample.
        event.sampleOffset = std::max (offset, 0);
        emit (context, event);
        return;
    }

    // A full queue drops the newest hit; waiting hits are never overwritten.
    for (auto& slot : pending)
    {
        if (! slot.active)
        {
            slot.active = true;
            slot.voice = hit.voice;
            // Counted from the next block's start: offset 700 in a 256-sample block waits 444,
            // then 188, and sounds at sample 188 of the third block.
            slot.delay = std::max (offset - numSamples, 1);
            slot.velocity = hit.velocity;
            slot.pitchOffset = hit.pitchOffset;
            return;
        }
    }
}

void StepSequencer::processSequencerBlock (int numSamples,
    const GlobalParams& globals,
    const std::array<PatternBank, numBanks>& banks,
    bool hostSynced,
    double hostPositionQuarterNotes,
    bool hostPlaying,
    EmitFunction emit,
    void* context) noexcept
{
    // Hits waiting when the host stops belong to where it stopped; kept, they would sound wherever
    // it starts again.
    if (hostSynced && ! hostPlaying)
        clearPendingHits();

    if (! runsWith (hostSynced, hostPlaying) || numSamples <= 0 || emit == nullptr)
        return;

    const int n = numSamples;
    const double speed = Dsp::speedMultiplier (globals.speed);
    const double tempo = Dsp::effectiveTempo ((double) globals.bpm, globals.speed);
    const double samplesPerBeat = 60.0 * sampleRate / tempo;
    const double span = (double) n / samplesPerBeat;
    const double samplesPerStep = 0.25 * samplesPerBeat;

    // Must run before new steps are scheduled: a hit queued below already counts from the next
    // block and would otherwise be shortened by this one too.
    for (auto& hit : pending)
    {
        if (! hit.active)
            continue;

        if (hit.delay < n)
        {
            emit (context, StepTriggerEvent { hit.voice, std::max (hit.delay, 0), hit.velocity, hit.pitchOffset });
            hit.active = false;
        }
        else
        {
            hit.delay -= n;
        }
    }

    double o = 0.0;
    if (hostSynced)
    {
        // A position that is not a number, or too far out to count its steps in 64 bits, schedules
        // nothing; the step memory waits for a usable one.
        if (! (std::abs (hostPositionQuarterNotes) < 1.0e15))
            return;

        // Scaled by the speed so that the position is in the same beats as span.
        o = hostPositionQuarterNotes * speed;
        const auto m = (std::int64_t) std::floor (4.0 * o);
        const auto l = (std::int64_t) std::floor (4.0 * (o + span));
        // Smaller steps back, up to two steps, keep the memory, so steps already played are not
        // repeated.
        if (lastStep > l + 2)
        {
            // The host jumped back: forget the step and bar memory so the new position plays at once.
            lastBar = -1;
            lastStep = m - 1;
        }
    }
    else
    {
        o = position;
        position += span;
    }

    // Positions before zero, such as a host's count-in, have no steps.
    const auto first = std::max<std::int64_t> ((std::int64_t) std::floor (4.0 * o), 0);
    const auto last = (std::int64_t) std::floor (4.0 * (o + span));
    const int voiceCount = std::clamp (globals.activeVoiceCount, 1, numVoices);

    for (std::int64_t i = first; i <= last; ++i)
    {
        if (i <= lastStep)
            continue;

        const double stepBeat = (double) i * 0.25;
        const double offsetSamples = (stepBeat - o) * samplesPerBeat;
        // A step plays in the block that holds its guarded sample. When the guard of the block before
        // placed a step on that block's end, the step is here a fraction of a sample early: sample 0.
        if (offsetSamples <= -1.0 || guardedTrunc (offsetSamples) >= n)
            continue;

        // Set only once the step is accepted. In a 512-sample block, an offset of 511.9999999
        // guards to 512 and is skipped above, leaving the step for the next block.
        lastStep = i;

        const auto& bank = banks[(size_t) chooseBank (globals, i)];
        const int d = clampToInt (guardedTrunc (offsetSamples), 0, n - 1);

        for (int j = 0; j < voiceCount; ++j)
        {
            const auto& lane = bank.lanes[(size_t) j];
            const int length = std::clamp (lane.length, 1, numSteps);
            // Taken from the running step count, so lanes of different lengths drift against each
            // other: step 10 is index 1 in a lane of length 3.
            const int f = (int) (i % length);
            stepPosition[(size_t) j] = f;

            const auto& step = lane.steps[(size_t) f];
            const int level = step.level;
            if (level == 0)
                continue;

            if (globals.density < 0.96f && ! (f == 0 && j == 0))
            {
                // The hash takes up to 0.26 off the base. A ghost thus drops out somewhere below
                // density 0.92 to 0.66, a normal hit below 0.58 to 0.32 and an accent below 0.30
                // to 0.04. The first voice's first step is exempt.
                const float keep = densityBase (level) - 0.26f * (float) densityHash (f, j) / 255.0f;
                if (globals.density < 1.0f - keep)
                    continue;
            }

            if (step.probability < 0.999f && nextRandom() > step.probability)
                continue;

            double swing = 0.0;
            // Odd steps are delayed by a share of a step that differs between neighbouring voices:
            // 0.28, 0.34 or 0.40 times gravity.
            if ((i & 1) != 0)
                swing = (0.28 + 0.06 * (double) (j % 3)) * (double) globals.gravity;
            if (i % 4 == 2 && j >= 2)
                swing += 0.09 * (double) globals.gravity;
            swing += (double) step.timing;
            // In steps: with 6000 samples per step, a hit moves at most 1500 samples early or 2700
            // late.
            swing = std::clamp (swing, -0.25, 0.45);
            const int k = d + (int) guardedTrunc (samplesPerStep * swing);

            float velocity = 0.78f;
            switch (level)
            {
                case 1:
                    velocity = 0.34f + 0.14f * nextRandom();
                    break;
                case 2:
                    velocity = 0.72f + 0.12f * nextRandom();
                    break;
                case 3:
                    velocity = 0.94f + 0.06f * nextRandom();
                    break;
                default:
                    break;
            }

            emitOrQueue (k, n, StepTriggerEvent { j, 0, velocity, 0.0f }, emit, context);

            // Repeats divide one step evenly, so three hits at 6000 samples per step fall 2000
            // apart, each at 0.76 of the velocity before.
            const int ratchet = std::min<int> (step.ratchet, 4);
            if (ratchet >= 2)
            {
                const double sub = samplesPerStep / (double) ratchet;
                float subVelocity = velocity;
                for (int q = 1; q < ratchet; ++q)
                {
                    subVelocity *= 0.76f;
                    // Measured from the clamped start, so an early first hit moved to sample 0
                    // keeps its full distance to the repeats.
                    const int offset = std::max (k, 0) + (int) guardedTrunc ((double) q * sub);
                    const float pitchOffset = j >= 2 ? 1.5f * (float) q : 0.0f;
                    emitOrQueue (offset, n, StepTriggerEvent { j, 0, subVelocity, pitchOffset }, emit, context);
                }
            }
        }
    }
}

} // namespace Brasmote
