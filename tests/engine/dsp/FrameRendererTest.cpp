#include "engine/dsp/FrameRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Brasmote;

namespace
{
struct Started
{
    int arrival, frame;
    bool operator== (const Started& o) const { return arrival == o.arrival && frame == o.frame; }
};

std::ostream& operator<< (std::ostream& os, const Started& s) { return os << "{" << s.arrival << " @" << s.frame << "}"; }

/** Records the hits in the order they start; a hit's velocity carries its arrival index. */
struct Recorder
{
    std::vector<Started> started;
    int frames = 0;

    void frameStarts (int) noexcept { ++frames; }
    void hitStarted (const StepTriggerEvent& e, int frame) { started.push_back ({ (int) (e.velocity * 1000.0f + 0.5f), frame }); }
};

struct Rig
{
    std::unique_ptr<VoiceEngine> voices = std::make_unique<VoiceEngine>();
    std::unique_ptr<MasterFxEngine> master = std::make_unique<MasterFxEngine>();
    std::unique_ptr<FrameRenderer> renderer = std::make_unique<FrameRenderer>();
    std::array<VoiceParams, numVoices> voiceParams {};
    GlobalParams globals;
    MasterFxParams fx;
    MasterModulation modulation {};
    VoiceMeters meters {};

    Rig()
    {
        voices->prepareVoices (48000.0);
        master->prepareMasterFx (48000.0);
    }

    std::vector<Started> run (const std::vector<StepTriggerEvent>& hits, int numFrames, int activeVoices = numVoices)
    {
        std::vector<float> left ((size_t) numFrames), right ((size_t) numFrames);
        const FrameBlock block { voiceParams, globals, fx, modulation, activeVoices };
        Recorder recorder;
        renderer->renderFrames (*voices, *master, block, hits.data(), (int) hits.size(), left.data(), right.data(), numFrames, meters, recorder);
        EXPECT_EQ (recorder.frames, numFrames);
        return recorder.started;
    }
};

/** Hit number i (its velocity says i / 1000) of voice i mod 10 at the given offset. */
StepTriggerEvent hit (int i, int offset) { return { i % numVoices, offset, (float) i / 1000.0f, 0.0f }; }
} // namespace

TEST (FrameRenderer, HitsStartByOffsetThenInArrivalOrder)
{
    // Forty hits at four offsets, arriving scrambled: more than a small-array sort keeps in order by luck.
    Rig rig;
    std::vector<StepTriggerEvent> hits;
    const int offsets[] { 30, 0, 30, 7, 0, 12, 7, 30 };
    for (int i = 0; i < 40; ++i)
        hits.push_back (hit (i + 1, offsets[i % 8]));

    const auto started = rig.run (hits, 64);

    std::vector<Started> expected;
    for (const int frame : { 0, 7, 12, 30 })
        for (int i = 0; i < 40; ++i)
            if (offsets[i % 8] == frame)
                expected.push_back ({ i + 1, frame });
    EXPECT_EQ (started, expected);
}

TEST (FrameRenderer, EarlyLateForeignAndSurplusHits)
{
    Rig rig;
    const std::vector<StepTriggerEvent> hits { hit (1, -5), hit (2, 3), hit (3, 64), { 6, 2, 0.004f, 0.0f }, { -1, 2, 0.005f, 0.0f } };
    // Before the block: at frame 0; at or past its end: never; voice 6 of five, or voice -1: skipped.
    EXPECT_EQ (rig.run (hits, 64, 5), (std::vector<Started> { { 1, 0 }, { 2, 3 } }));

    // Beyond the table's room, hits are never played.
    std::vector<StepTriggerEvent> many ((size_t) FrameRenderer::maxHits, hit (1, 10));
    many.push_back (hit (2, 0));
    const auto started = rig.run (many, 16);
    EXPECT_EQ (started.size(), (size_t) FrameRenderer::maxHits);
    EXPECT_EQ (started.front(), (Started { 1, 10 }));
}
