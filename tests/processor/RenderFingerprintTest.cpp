// Fingerprints of fixed renders through the audio block. Speed work on the engine must leave the
// output bit for bit as it was: each scenario's audio and MIDI are hashed and compared with the
// value this build family produced before any such work.
//
// The values belong to this platform (glibc's maths library, x86-64 SSE code without FMA). A
// deliberate change of the sound changes them: then record the new values, and say so in the commit.

#include "bench/RenderHash.h"
#include "bench/StressCase.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace Brasmote;

namespace
{
void prepare (BrasmoteAudioProcessor& p, double rate, int blockSize)
{
    p.setRateAndBufferSizeDetails (rate, blockSize);
    p.prepareToPlay (rate, blockSize);
}

/** The stress load with another rack and other voice models, so that together the variants sound
    all thirteen effect types and all 38 voice models. */
EngineState coverageState (int variant)
{
    constexpr int racks[4][numFxSlots] { { 5, 8, 12, 6 }, { 9, 10, 7, 11 }, { 1, 4, 13, 3 }, { 2, 12, 10, 7 } };
    auto s = Bench::makeStressState();
    for (int slot = 0; slot < numFxSlots; ++slot)
        s.masterFx.slots[(size_t) slot].type = racks[variant][slot];

    for (int v = 0; v < numVoices; ++v)
    {
        int k = (variant * numVoices + v) % 38; // families 0..5 have 6, 6, 6, 8, 6, 6 models
        int family = 0;
        while (k >= (family == 3 ? 8 : 6))
            k -= family++ == 3 ? 8 : 6;
        s.voices[(size_t) v].role = family;
        s.voices[(size_t) v].model = k;
    }
    return s;
}

struct Scenario
{
    const char* name;
    int preset; // factory preset index, or -1 for the coverage variant below
    int variant;
    double rate;
    int blockSize;
    int bars;
    std::uint64_t expected;
};

const Scenario scenarios[] {
    { "preset0", 0, 0, 48000.0, 512, 2, 0xa38feff2e75dce74ull },
    { "preset3", 3, 0, 48000.0, 512, 2, 0xfe6d73e5c7a9f88full },
    { "preset7", 7, 0, 48000.0, 512, 2, 0xcc1fb67078b4934eull },
    { "preset10", 10, 0, 48000.0, 512, 2, 0x62883a89376cc9a6ull },
    { "preset25", 25, 0, 48000.0, 512, 2, 0x41be06b777fcc312ull },
    { "preset48", 48, 0, 48000.0, 512, 2, 0xa9ad09526c9707dbull },
    { "preset71", 71, 0, 48000.0, 512, 2, 0x163b4b9ab80168a3ull },
    { "preset94", 94, 0, 48000.0, 512, 2, 0xa7fa7fdac2378413ull },
    { "preset117", 117, 0, 48000.0, 512, 2, 0xed3223ec2b5f459dull },
    { "preset140", 140, 0, 48000.0, 512, 2, 0xecd2cbe49093910cull },
    { "preset163", 163, 0, 48000.0, 512, 2, 0x0ebbdb55d1026409ull },
    { "preset179", 179, 0, 48000.0, 512, 2, 0xf681a047ee8c6eebull },
    { "coverage0", -1, 0, 48000.0, 512, 2, 0x24482f81fd03280eull },
    { "coverage1", -1, 1, 48000.0, 512, 2, 0x81bf15f202101ae6ull },
    { "coverage2", -1, 2, 48000.0, 512, 2, 0x37bdd2e2bb584ec2ull },
    { "coverage3", -1, 3, 48000.0, 512, 2, 0x04fb9e4519902085ull },
    { "stress96k", -1, 0, 96000.0, 32, 1, 0x85bf196292f58b1eull },
};

void PrintTo (const Scenario& s, std::ostream* os) { *os << s.name; }

class RenderFingerprint : public ::testing::TestWithParam<Scenario>
{
};

TEST_P (RenderFingerprint, MatchesTheRecordedRender)
{
    const auto& sc = GetParam();
    BrasmoteAudioProcessor p;
    prepare (p, sc.rate, sc.blockSize);

    GlobalParams globals;
    if (sc.preset >= 0)
    {
        p.loadFactoryPreset (sc.preset, false);
        globals = p.getFactoryPresets()[(size_t) sc.preset].state.globals;
    }
    else
    {
        const auto state = coverageState (sc.variant);
        Bench::loadEngineState (p, state);
        globals = state.globals;
    }
    p.setPlaying (true);

    const auto hash = Bench::renderHash (p, sc.blockSize, Bench::barsToSamples (globals, sc.bars, sc.rate));
    EXPECT_EQ (Bench::hex (hash), Bench::hex (sc.expected)) << sc.name;
}

INSTANTIATE_TEST_SUITE_P (Scenarios, RenderFingerprint, ::testing::ValuesIn (scenarios), [] (const ::testing::TestParamInfo<Scenario>& paramInfo)
    { return std::string (paramInfo.param.name); });

} // namespace
