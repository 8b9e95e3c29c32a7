#pragma once

#include <array>
#include <cstddef>

namespace Brasmote
{

/** The voice families, with the values a voice stores as its role. A stored role outside them plays
    silent, so roles stay plain ints and these name the values. */
namespace VoiceFamily
{
    enum Family : int
    {
        mass = 0,
        snap = 1,
        micro = 2,
        resonator = 3, // the one family with eight models
        friction = 4,
        anomaly = 5,
        count
    };
} // namespace VoiceFamily

inline constexpr int numVoiceFamilies = VoiceFamily::count;

/** The most models any family has. */
inline constexpr int maxModelsPerFamily = 8;

/** How many models each family has, in role order. */
inline constexpr std::array<int, numVoiceFamilies> familyModelCounts { 6, 6, 6, 8, 6, 6 };

/** How many models a voice family (a voice's role) has: 8 for RESONATOR, 6 for every other role,
    6 also for a role outside the families. */
constexpr int modelCountOf (int role) noexcept
{
    return role >= 0 && role < numVoiceFamilies ? familyModelCounts[(std::size_t) role] : 6;
}

/** Each family's models, with the values a voice stores as its model. */
namespace MassModel
{
    enum Model : int
    {
        hollowSub = 0,
        chestThump = 1,
        rubberMembrane = 2,
        subDrop = 3,
        tectonicRumble = 4,
        pureSubSine = 5,
    };
} // namespace MassModel

namespace SnapModel
{
    enum Model : int
    {
        dryTwig = 0,
        glassShard = 1,
        iceCrack = 2,
        rimWhip = 3,
        plasticPop = 4,
        opticalScratch = 5,
    };
} // namespace SnapModel

namespace MicroModel
{
    enum Model : int
    {
        clockwork = 0,
        waterDroplet = 1,
        insectClick = 2,
        vinylStatic = 3,
        tapeSplice = 4,
        diracClick = 5,
    };
} // namespace MicroModel

namespace ResonatorModel
{
    enum Model : int
    {
        hollowPipe = 0,
        ceramicBowl = 1,
        struckGlass = 2,
        springTank = 3,
        metalPlate = 4,
        bowedBar = 5,
        ecgHeartbeat = 6,
        pureTestTone = 7,
    };
} // namespace ResonatorModel

namespace FrictionModel
{
    enum Model : int
    {
        horsehairBow = 0,
        sandpaperBrush = 1,
        wireScrape = 2,
        airBreath = 3,
        vinylDrag = 4,
        needleScratch = 5,
    };
} // namespace FrictionModel

namespace AnomalyModel
{
    enum Model : int
    {
        circuitZap = 0,
        fmPing = 1,
        phaseTear = 2,
        dataCrackle = 3,
        granularBurst = 4,
        telemetryPip = 5,
    };
} // namespace AnomalyModel

/** The model every family but RESONATOR keeps last: its pure one (RESONATOR's are the heartbeat and
    the test tone). */
inline constexpr int pureModelOfSixFamilies = 5;

static_assert (ResonatorModel::pureTestTone + 1 == maxModelsPerFamily);

} // namespace Brasmote
