/*
 * Rolls a voice's sound from a seeded Lcg stream. randomizeVoiceSound first decides between
 * signal-led and texture-led, which selects the model choice, the ranges of the four timbre values
 * and the decay range. Pitch, decay, pan and level then come from four further draws scaled by the
 * family's row in familyShape. randomizeAllVoiceSounds repeats this for the unlocked voices, each
 * with its own seed.
 */
#include "VoiceGenerator.h"

#include "engine/dsp/DspCommon.h"
#include "engine/model/VoiceFamilies.h"

#include <algorithm>
#include <cmath>

namespace Brasmote
{

namespace
{
    // The purer model of each family that a signal-led roll prefers, and its alternative.
    int signalLedModel (int family, float h, Dsp::Lcg& rng) noexcept
    {
        switch (family)
        {
            case VoiceFamily::mass:
                return h < 0.78f ? MassModel::pureSubSine : MassModel::hollowSub;
            case VoiceFamily::micro:
                return h < 0.78f ? MicroModel::diracClick : MicroModel::clockwork;
            case VoiceFamily::snap:
                return h < 0.72f ? SnapModel::opticalScratch : SnapModel::iceCrack;
            case VoiceFamily::resonator:
                if (h < 0.48f)
                    return ResonatorModel::ecgHeartbeat;
                // Takes a second draw, unlike the other families, so the overall odds are 48%,
                // about 44% and about 8%. The values rolled afterwards sit one draw later in the
                // stream on this path.
                return rng.unit24() < 0.85f ? ResonatorModel::pureTestTone : ResonatorModel::struckGlass;
            case VoiceFamily::friction:
                return h < 0.78f ? FrictionModel::needleScratch : FrictionModel::vinylDrag;
            case VoiceFamily::anomaly:
                return h < 0.78f ? AnomalyModel::telemetryPip : AnomalyModel::fmPing;
            default:
                return 0;
        }
    }

    // Level and decay pairs hold a base and the width added to it, not a minimum and maximum: {
    // 0.2f, 0.28f } runs from 0.2 to 0.48. The pitch and pan spans are full widths centred on
    // zero.
    struct FamilyShape
    {
        float pitchSpan;
        float decaySignal[2];
        float decayTexture[2];
        float panSpan;
        float level[2];
    };

    const FamilyShape& familyShape (int family) noexcept
    {
        // Rows follow the role order, so a reordered family needs its row moved too.
        static constexpr FamilyShape shapes[] = {
            { 7.0f, { 0.2f, 0.28f }, { 0.26f, 0.48f }, 0.1f, { 0.82f, 0.14f } },
            { 18.0f, { 0.1f, 0.22f }, { 0.16f, 0.42f }, 0.4f, { 0.72f, 0.18f } },
            { 20.0f, { 0.06f, 0.18f }, { 0.1f, 0.34f }, 0.85f, { 0.64f, 0.22f } },
            { 22.0f, { 0.16f, 0.32f }, { 0.28f, 0.56f }, 0.74f, { 0.68f, 0.2f } },
            { 16.0f, { 0.12f, 0.24f }, { 0.24f, 0.54f }, 0.82f, { 0.62f, 0.2f } },
            { 24.0f, { 0.12f, 0.26f }, { 0.22f, 0.58f }, 0.9f, { 0.64f, 0.2f } },
        };
        // A role outside the table falls back to the anomaly row, which keeps the index in bounds.
        return shapes[(family >= 0 && family < VoiceFamily::anomaly) ? family : VoiceFamily::anomaly];
    }
} // namespace

void randomizeVoiceSound (VoiceParams& voice, std::uint32_t seed, float signal, float warp) noexcept
{
    // A tie between signal and warp goes to signal.
    const bool signalLed = signal >= 0.45f && signal >= warp;
    Dsp::Lcg rng (seed ^ 0xa2c79e31u);
    const int family = voice.role;
    const int models = modelCountOf (family);

    const float h = rng.unit24();
    // h is drawn before the branch, so both modes spend it. With six models, 0.5 gives model 3.
    voice.model = signalLed ? signalLedModel (family, h, rng) : (int) (h * (float) models) % models;

    if (signalLed)
    {
        voice.material = 0.15f + 0.55f * rng.unit24();
        voice.tension = 0.35f + 0.55f * rng.unit24();
        voice.tone = 0.48f + 0.46f * rng.unit24();
        voice.drift = 0.04f + 0.16f * rng.unit24();
    }
    else
    {
        voice.material = 0.08f + 0.88f * rng.unit24();
        voice.tension = 0.12f + 0.82f * rng.unit24();
        voice.tone = 0.22f + 0.72f * rng.unit24();
        voice.drift = 0.18f + 0.62f * rng.unit24();
    }

    // Separate statements fix which draw feeds which value; reordering them would change the sound
    // a seed gives.
    const float rp = rng.unit24();
    const float rd = rng.unit24();
    const float rn = rng.unit24();
    const float rl = rng.unit24();

    const auto& shape = familyShape (family);
    // MASS keeps a narrower pitch spread when it leads with the pure sub models.
    const float pitchSpan = (family == VoiceFamily::mass && ! signalLed) ? 10.0f : shape.pitchSpan;
    const auto& decay = signalLed ? shape.decaySignal : shape.decayTexture;

    // Rounds to whole steps, halves away from zero: a draw of 0.75 over a span of 18 gives 4.5,
    // stored as 5.
    voice.pitch = std::round ((rp - 0.5f) * pitchSpan);
    voice.decay = decay[0] + decay[1] * rd;
    voice.pan = (rn - 0.5f) * shape.panSpan;
    voice.level = shape.level[0] + shape.level[1] * rl;
}

void randomizeAllVoiceSounds (std::array<VoiceParams, numVoices>& voices,
    int voiceCount,
    std::uint32_t seed,
    float signal,
    float warp) noexcept
{
    const int count = std::clamp (voiceCount, 1, numVoices);
    // Seeding by index keeps a voice's roll independent of which other voices are locked.
    for (int i = 0; i < count; ++i)
        if (! voices[(size_t) i].locked)
            randomizeVoiceSound (voices[(size_t) i], (std::uint32_t) i * 7919u + seed + 31u, signal, warp);
}

} // namespace Brasmote
