// Fingerprints of fixed renders through the audio block: the render is deterministic, so each
// scenario's audio and MIDI hash to the recorded value. Speed work may change the output within
// the listener's bound the benchmark's compare mode checks; it then records the new values here.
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
    { "preset0", 0, 0, 48000.0, 512, 2, 0x4a084ecf2e374cd6ull },
    { "preset3", 3, 0, 48000.0, 512, 2, 0x8997a29bca3e9354ull },
    { "preset7", 7, 0, 48000.0, 512, 2, 0x03cd5f7c1891d952ull },
    { "preset10", 10, 0, 48000.0, 512, 2, 0xb102801b7710950full },
    { "preset25", 25, 0, 48000.0, 512, 2, 0x9e2a4e2aa2a5c6f2ull },
    { "preset48", 48, 0, 48000.0, 512, 2, 0x6fe5333f5e7c065eull },
    { "preset71", 71, 0, 48000.0, 512, 2, 0x01363da68e7c02cfull },
    { "preset94", 94, 0, 48000.0, 512, 2, 0x10496bbb33030895ull },
    { "preset117", 117, 0, 48000.0, 512, 2, 0xb828cc3b6fadf123ull },
    { "preset140", 140, 0, 48000.0, 512, 2, 0x3fc2b1fe4e5bf3bfull },
    { "preset163", 163, 0, 48000.0, 512, 2, 0xad2ef937cf3c1cd2ull },
    { "preset179", 179, 0, 48000.0, 512, 2, 0xe1527c452f9f56b6ull },
    { "coverage0", -1, 0, 48000.0, 512, 2, 0x124b4bc290035199ull },
    { "coverage1", -1, 1, 48000.0, 512, 2, 0x0b5ddea36e3e599dull },
    { "coverage2", -1, 2, 48000.0, 512, 2, 0xaf8719fc2d01f43aull },
    { "coverage3", -1, 3, 48000.0, 512, 2, 0xbdf03ba085e4c51eull },
    { "stress96k", -1, 0, 96000.0, 32, 1, 0x8ad92d84d0071450ull },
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
