#pragma once

#include "engine/model/VoiceFamilies.h"

#include <array>
#include <cstddef>

namespace Brasmote::Dsp
{

/** What decides the loop a voice model renders with. Every place that picks a model's path reads
    these, so a model's rules are written once. */
struct VoiceModelTraits
{
    /** Skips the clean sine of the signal layer and takes the foley body instead. */
    bool pure = false;
    /** While the warp layer holds, its held samples share the warp layer's hold stage within each
        sample, so the core and the layer take turns sample by sample. */
    bool holdSharesLayer = false;
    /** The core draws from the hit's generator itself, after each sample's noise. */
    bool drawsBetweenNoise = false;
    /** Rings the resonators the foley layer drives, within each sample before the layer: the core
        leaves them to the layer, which takes both drives in turn. */
    bool sharesResonators = false;
};

namespace VoiceModelTraitsTable
{
    constexpr VoiceModelTraits plain {};
    constexpr VoiceModelTraits pure { true, false, false, false };
    constexpr VoiceModelTraits drawing { false, false, true, false };
    constexpr VoiceModelTraits holdingDrawing { false, true, true, false };
    constexpr VoiceModelTraits pureRinging { true, false, false, true };

    using FamilyTraits = std::array<VoiceModelTraits, maxModelsPerFamily>;

    /** In role order, each family's models in model order; a six-model family's last two are unused. */
    constexpr std::array<FamilyTraits, numVoiceFamilies> table { {
        /* mass */ { plain, plain, plain, plain, plain, pure, plain, plain },
        /* snap */ { plain, plain, plain, plain, plain, pure, plain, plain },
        /* micro */ { plain, plain, plain, plain, plain, pure, plain, plain },
        /* resonator */ { plain, plain, plain, plain, plain, plain, pure, pure },
        /* friction */ { plain, plain, plain, plain, drawing, pure, plain, plain },
        /* anomaly */ { plain, plain, plain, holdingDrawing, holdingDrawing, pureRinging, plain, plain },
    } };
} // namespace VoiceModelTraitsTable

/** A model's traits; a family or model outside the table has none. */
constexpr VoiceModelTraits voiceModelTraits (int family, int model) noexcept
{
    if (family < 0 || family >= numVoiceFamilies || model < 0 || model >= modelCountOf (family))
        return {};

    return VoiceModelTraitsTable::table[(std::size_t) family][(std::size_t) model];
}

static_assert (voiceModelTraits (VoiceFamily::friction, FrictionModel::vinylDrag).drawsBetweenNoise);
static_assert (voiceModelTraits (VoiceFamily::anomaly, AnomalyModel::dataCrackle).holdSharesLayer);
static_assert (voiceModelTraits (VoiceFamily::anomaly, AnomalyModel::granularBurst).holdSharesLayer);
static_assert (voiceModelTraits (VoiceFamily::anomaly, AnomalyModel::telemetryPip).sharesResonators);
static_assert (voiceModelTraits (VoiceFamily::resonator, ResonatorModel::ecgHeartbeat).pure);
static_assert (voiceModelTraits (VoiceFamily::mass, pureModelOfSixFamilies).pure);
static_assert (! voiceModelTraits (VoiceFamily::mass, 6).pure);

} // namespace Brasmote::Dsp
