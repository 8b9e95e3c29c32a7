#include "engine/model/KnobSpecs.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Brasmote;

namespace
{
constexpr float noHost = NAN;

struct ControlRow
{
    const char* what;
    const ControlSpec& spec;
    float from, span, heldFrom, heldTo, step, model, reset, read, lfoScale, host;
};
} // namespace

// Every number lives only in the control table now, so the table itself is what is pinned: the
// model's start, the reset, the state reader's and the host's defaults and the ranges (from and
// span, as the editor and the MIDI map use them).
TEST (Controls, EachControlKeepsItsRangesAndDefaults)
{
    const ControlRow rows[] = {
        { "material", Controls::material, 0, 1, 0, 1, 0, 0.28f, 0.30f, 0.30f, 1, noHost },
        { "pitch", Controls::pitch, -24, 48, -24, 24, 1, 0, 0, 0, 24, noHost },
        { "pan", Controls::pan, -1, 2, -1, 1, 0, 0, 0, 0, 2, noHost },
        { "level", Controls::level, 0, 1, 0, 1, 0, 0.8f, 0.8f, 0.8f, 1, noHost },
        { "signal", Controls::globalSignal, 0, 1, 0, 1, 0, 0.2f, 0.2f, 0.2f, 1, 0.88f },
        { "density", Controls::density, 0, 1, 0, 1, 0, 0.85f, 0.88f, 0.88f, 1, 0.9f },
        { "master gain", Controls::masterGain, 0, 1.2f, 0, 1.2f, 0, 0.85f, 0.85f, 0.85f, 0, 0.85f },
        { "cutoff", Controls::sculptCutoff, 0, 1, 0.01f, 0.99f, 0, 0.72f, 0.72f, 0.72f, 1, 0.82f },
        { "reso", Controls::sculptReso, 0, 1, 0, 0.96f, 0, 0.24f, 0.24f, 0.24f, 1, 0.26f },
        { "drive", Controls::sculptDrive, 0, 1, 0, 1, 0, 0.08f, 0.08f, 0.08f, 1, noHost },
        { "orbit radius", Controls::orbitRadius, 0.15f, 0.7f, 0.15f, 0.85f, 0, 0.46f, 0.46f, 0.46f, 0, noHost },
        { "fx p1", Controls::fxParam1, 0, 1, 0, 1, 0, 0.5f, 0.5f, 0.5f, 1, noHost },
        { "fx p2", Controls::fxParam2, 0, 1, 0, 1, 0, 0.5f, 0.5f, 0.45f, 1, noHost },
        { "fx p3", Controls::fxParam3, 0, 1, 0, 1, 0, 0.5f, 0.5f, 0.35f, 1, noHost },
        { "fx mix", Controls::fxMix, 0, 1, 0, 1, 0, 0.5f, 0.5f, 0.45f, 1, noHost },
        { "bpm", Controls::bpm, 20, 380, 20, 400, 1, 118, 118, 118, 0, 122 },
        { "organic drift", Controls::globalDrift, 0, 1, 0, 1, 0, 0.35f, 0.35f, 0.35f, 0, 0.08f },
        { "scatter", Controls::scatter, 0, 1, 0, 1, 0, 0.36f, 0.36f, 0.36f, 0, 0.28f },
        { "dry level", Controls::dryLevel, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        const auto& s = row.spec;
        // Exact: a mapped MIDI value and the editor's bars land on from + span * value.
        EXPECT_EQ (s.controlFrom, row.from);
        EXPECT_EQ (s.controlSpan, row.span);
        EXPECT_FLOAT_EQ (s.minimum, row.heldFrom);
        EXPECT_FLOAT_EQ (s.maximum, row.heldTo);
        EXPECT_FLOAT_EQ (s.step, row.step);
        EXPECT_FLOAT_EQ (s.modelDefault, row.model);
        EXPECT_FLOAT_EQ (s.resetDefault, row.reset);
        EXPECT_FLOAT_EQ (s.readDefault, row.read);
        EXPECT_FLOAT_EQ (s.lfoScale, row.lfoScale);
        EXPECT_EQ (s.hostParameter != nullptr, ! std::isnan (row.host));
        if (s.hostParameter != nullptr)
        {
            EXPECT_FLOAT_EQ (s.hostDefault, row.host);
        }
    }
}

// The knob numbering reaches each field through its group's accessors: distinct fields, in order,
// and an index past the group reads its last knob.
TEST (Controls, KnobFieldsFollowTheNumbering)
{
    // Writes base + k through knob k of a group, so each field shows which knob reached it.
    auto writeEach = [] (auto& record, int count, float base, auto field)
    {
        for (int k = 0; k < count; ++k)
            field (record, k) = base + (float) k;
    };

    VoiceParams v;
    writeEach (v, knobsPerVoice, 10.0f, [] (VoiceParams& r, int k) -> float&
        { return Knobs::voiceKnobField (r, k); });
    EXPECT_EQ (v.material, 10.0f);
    EXPECT_EQ (v.pitch, 12.0f);
    EXPECT_EQ (v.pan, 16.0f);
    EXPECT_EQ (v.level, 17.0f);
    EXPECT_EQ (Knobs::voiceKnobField (v, knobsPerVoice), v.level);

    MasterFxParams fx;
    writeEach (fx, numSculptKnobs, 20.0f, [] (MasterFxParams& r, int k) -> float&
        { return Knobs::sculptKnobField (r, k); });
    EXPECT_EQ (fx.sculptCutoff, 20.0f);
    EXPECT_EQ (fx.sculptReso, 21.0f);
    EXPECT_EQ (fx.sculptMorph, 22.0f);
    EXPECT_EQ (fx.sculptDrive, 23.0f);

    FxSlot slot;
    writeEach (slot, knobsPerFxSlot, 30.0f, [] (FxSlot& r, int k) -> float&
        { return Knobs::fxSlotKnobField (r, k); });
    EXPECT_EQ (slot.p1, 30.0f);
    EXPECT_EQ (slot.p2, 31.0f);
    EXPECT_EQ (slot.p3, 32.0f);
    EXPECT_EQ (slot.mix, 33.0f);
    EXPECT_EQ (Knobs::fxSlotKnobField (std::as_const (slot), -1), slot.mix);
}
