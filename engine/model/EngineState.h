/*
 * Models the engine's settings as nested plain values: globals, ten voices, four banks of lanes
 * and steps, the master effects and a table of knob LFOs. The records hold no pointers or heap
 * memory, so assigning an EngineState copies all of it. Many fields take their starting value from
 * Controls.h, while the rest carry literals here. Comparing two states works from the top record
 * down through std::array to the single step. A trigger event is a separate message and takes no
 * part in that comparison.
 */
#pragma once

#include "engine/model/Controls.h"
#include "engine/model/EffectType.h"

#include <array>
#include <cstdint>

namespace Brasmote
{

// These counts size the arrays and also fix the stored knob numbers: KnobIndex.h asserts that the
// globals start at 80, which is 10 voices x 8 knobs.
constexpr int numVoices = 10;
constexpr int numBanks = 4;
constexpr int numSteps = 16;
constexpr int numFxSlots = 4;
constexpr int knobsPerFxSlot = 4; // p1, p2, p3 and the mix
constexpr int numSculptKnobs = 4; // cutoff, resonance, morph and drive
// 80 voice knobs + 5 global + 4 sculpt + 4 slots x 4 knobs = 105; KnobIndex.h asserts the sum.
constexpr int numKnobLfos = 105;
constexpr int numMasterLfos = 2;
constexpr int knobsPerVoice = 8;

struct GlobalParams
{
    float bpm = Controls::bpm.modelDefault;
    bool bpmLocked = false;
    int speed = 1;
    float globalSignal = Controls::globalSignal.modelDefault;
    float globalAlien = Controls::globalAlien.modelDefault;
    float tightness = Controls::tightness.modelDefault;
    float density = Controls::density.modelDefault;
    float gravity = Controls::gravity.modelDefault;
    float globalDrift = Controls::globalDrift.modelDefault;
    int keyRoot = 2;
    int scale = 1;
    bool keyLock = true;
    // EngineState stores all ten voices whatever this count is.
    int activeVoiceCount = 6;
    int editPattern = 0;
    int chainMode = 0;
};

struct VoiceParams
{
    // The role decides the range of model: model 7 exists for role 3, which has eight, but not for
    // role 0, which has six. Changing one may therefore mean changing the other.
    int role = 0;
    int model = 0;
    // Knobs::voice reaches material to level by number, and KnobSpecs.h asserts that each starts
    // at its control's modelDefault, so a new default belongs in Controls.h.
    float material = Controls::material.modelDefault;
    float tension = Controls::tension.modelDefault;
    float pitch = Controls::pitch.modelDefault;
    float decay = Controls::decay.modelDefault;
    float tone = Controls::tone.modelDefault;
    float drift = Controls::drift.modelDefault;
    float pan = Controls::pan.modelDefault;
    float level = Controls::level.modelDefault;
    // Outside the eight numbered knobs, so it has no knob LFO.
    float fxSend = 1.0f;
    bool muted = false;
    bool soloed = false;
    bool locked = false;
};

struct Step
{
    // Both bytes hold 0 to 255; a larger value wraps when it is stored, so 256 becomes 0.
    std::uint8_t level = 0;
    std::uint8_t ratchet = 1;
    float probability = 1.0f;
    float timing = 0.0f;
};

struct Lane
{
    int length = numSteps;
    std::array<Step, numSteps> steps {};
};

struct PatternBank
{
    std::array<Lane, numVoices> lanes {};
};

// One effect in the rack. The field order matters, because MasterFxParams fills its slots by
// position.
struct FxSlot
{
    int type = storedValue (EffectType::empty); // the stored value of an EffectType
    bool enabled = false;
    float p1 = Controls::fxParam1.modelDefault;
    float p2 = Controls::fxParam2.modelDefault;
    float p3 = Controls::fxParam3.modelDefault;
    float mix = Controls::fxMix.modelDefault;
};

struct MasterLfo
{
    bool enabled = false;
    int shape = 0;
    int rate = 0;
    int target = 0;
    float depth = 0.0f;
};

struct MasterFxParams
{
    // Each row is type, enabled, p1, p2, p3, mix. These override the defaults in FxSlot, and only
    // the last two slots start enabled.
    std::array<FxSlot, numFxSlots> slots { { { storedValue (EffectType::microChop), false, 0.55f, 0.42f, 0.30f, 0.55f },
        { storedValue (EffectType::stutterGlitch), false, 0.45f, 0.40f, 0.50f, 0.45f },
        { storedValue (EffectType::bounceDelay), true, 0.38f, 0.55f, 0.48f, 0.28f },
        { storedValue (EffectType::noirSpace), true, 0.48f, 0.52f, 0.35f, 0.24f } } };
    bool orbitOn = false;
    // A RateDivision value: 6 is four bars, or 0.0625 cycles per beat, so one turn takes 16 beats.
    int orbitRate = 6;
    float orbitRadius = Controls::orbitRadius.modelDefault;
    bool sculptOn = false;
    float sculptCutoff = Controls::sculptCutoff.modelDefault;
    float sculptReso = Controls::sculptReso.modelDefault;
    float sculptMorph = Controls::sculptMorph.modelDefault;
    float sculptDrive = Controls::sculptDrive.modelDefault;
    // Each row is enabled, shape, rate, target, depth. Rate 6 is four bars and rate 2 a quarter
    // note.
    std::array<MasterLfo, numMasterLfos> lfos { { { false, 4, 6, 0, 0.36f }, { false, 3, 2, 4, 0.28f } } };
    float scatter = Controls::scatter.modelDefault;
    float punch = Controls::punch.modelDefault;
    float dryLevel = Controls::dryLevel.modelDefault;
    // Mapped as the sixth global knob, yet stored here and not in GlobalParams.
    float masterGain = Controls::masterGain.modelDefault;
};

struct KnobLfo
{
    bool enabled = false;
    int shape = 0;
    // A RateDivision value: 5 is two bars, or 0.125 cycles per beat, so one cycle takes 8 beats.
    int rate = 5;
    float depth = 0.35f;
    bool bipolar = true;
};

using KnobLfoTable = std::array<KnobLfo, numKnobLfos>;

struct EngineState
{
    GlobalParams globals;
    std::array<VoiceParams, numVoices> voices {};
    std::array<PatternBank, numBanks> banks {};
    MasterFxParams masterFx;
    // Indexed by KnobIndex: the pan of voice 3 is 8 x 3 + 6 = 30, and the mix of slot 2 is 89 + 4
    // x 2 + 3 = 100.
    KnobLfoTable knobLfos {};
};

/** Writes the default record into every knob LFO of the table. */
inline void resetKnobLfoTable (KnobLfoTable& table) noexcept
{
    // The values come from KnobLfo's own initialisers, so every entry ends up switched off and a
    // changed default there applies here too.
    table.fill (KnobLfo {});
}

/** One trigger handed to the voice engine by any source (sequencer, MIDI, manual, export). */
struct StepTriggerEvent
{
    int voice = 0;
    int sampleOffset = 0;
    float velocity = 1.0f;
    float pitchOffset = 0.0f;
};

//==============================================================================
// Field-wise equality (the records have padding, so they must never be compared bytewise). Each
// record's size is held beside its operator: a new field changes the size, and the assertion then
// asks for the field to be added to the operator (and the size updated) so undo and the tests see it.
static_assert (sizeof (GlobalParams) == 60, "GlobalParams changed: compare the new field in its operator== and update the size");
inline bool operator== (const GlobalParams& a, const GlobalParams& b) noexcept
{
    // Floats are compared exactly, with no tolerance: the smallest change counts, and a NaN makes
    // a record unequal even to itself.
    return a.bpm == b.bpm && a.bpmLocked == b.bpmLocked && a.speed == b.speed && a.globalSignal == b.globalSignal
           && a.globalAlien == b.globalAlien && a.tightness == b.tightness && a.density == b.density
           && a.gravity == b.gravity && a.globalDrift == b.globalDrift && a.keyRoot == b.keyRoot && a.scale == b.scale
           && a.keyLock == b.keyLock && a.activeVoiceCount == b.activeVoiceCount && a.editPattern == b.editPattern
           && a.chainMode == b.chainMode;
}

// 2 ints + 9 floats + 3 bools + 1 byte of padding = 48.
static_assert (sizeof (VoiceParams) == 48, "VoiceParams changed: compare the new field in its operator== and update the size");
inline bool operator== (const VoiceParams& a, const VoiceParams& b) noexcept
{
    return a.role == b.role && a.model == b.model && a.material == b.material && a.tension == b.tension
           && a.pitch == b.pitch && a.decay == b.decay && a.tone == b.tone && a.drift == b.drift && a.pan == b.pan
           && a.level == b.level && a.fxSend == b.fxSend && a.muted == b.muted && a.soloed == b.soloed
           && a.locked == b.locked;
}

static_assert (sizeof (Step) == 12, "Step changed: compare the new field in its operator== and update the size");
inline bool operator== (const Step& a, const Step& b) noexcept
{
    return a.level == b.level && a.ratchet == b.ratchet && a.probability == b.probability && a.timing == b.timing;
}

static_assert (sizeof (Lane) == 196, "Lane changed: compare the new field in its operator== and update the size");
// All sixteen steps count, even those past length: two lanes of length 8 that differ only in step
// 12 are unequal.
inline bool operator== (const Lane& a, const Lane& b) noexcept { return a.length == b.length && a.steps == b.steps; }
static_assert (sizeof (PatternBank) == 1960, "PatternBank changed: compare the new field in its operator== and update the size");
inline bool operator== (const PatternBank& a, const PatternBank& b) noexcept { return a.lanes == b.lanes; }

static_assert (sizeof (FxSlot) == 24, "FxSlot changed: compare the new field in its operator== and update the size");
inline bool operator== (const FxSlot& a, const FxSlot& b) noexcept
{
    return a.type == b.type && a.enabled == b.enabled && a.p1 == b.p1 && a.p2 == b.p2 && a.p3 == b.p3 && a.mix == b.mix;
}

static_assert (sizeof (MasterLfo) == 20, "MasterLfo changed: compare the new field in its operator== and update the size");
inline bool operator== (const MasterLfo& a, const MasterLfo& b) noexcept
{
    return a.enabled == b.enabled && a.shape == b.shape && a.rate == b.rate && a.target == b.target && a.depth == b.depth;
}

static_assert (sizeof (MasterFxParams) == 184, "MasterFxParams changed: compare the new field in its operator== and update the size");
inline bool operator== (const MasterFxParams& a, const MasterFxParams& b) noexcept
{
    return a.slots == b.slots && a.orbitOn == b.orbitOn && a.orbitRate == b.orbitRate && a.orbitRadius == b.orbitRadius
           && a.sculptOn == b.sculptOn && a.sculptCutoff == b.sculptCutoff && a.sculptReso == b.sculptReso
           && a.sculptMorph == b.sculptMorph && a.sculptDrive == b.sculptDrive && a.lfos == b.lfos
           && a.scatter == b.scatter && a.punch == b.punch && a.dryLevel == b.dryLevel && a.masterGain == b.masterGain;
}

static_assert (sizeof (KnobLfo) == 20, "KnobLfo changed: compare the new field in its operator== and update the size");
inline bool operator== (const KnobLfo& a, const KnobLfo& b) noexcept
{
    return a.enabled == b.enabled && a.shape == b.shape && a.rate == b.rate && a.depth == b.depth && a.bipolar == b.bipolar;
}

// 60 + 10 x 48 + 4 x 1960 + 184 + 105 x 20 = 10664, so a size change in a nested record must be
// carried up to here.
static_assert (sizeof (EngineState) == 10664, "EngineState changed: compare the new field in its operator== and update the size");
inline bool operator== (const EngineState& a, const EngineState& b) noexcept
{
    return a.globals == b.globals && a.voices == b.voices && a.banks == b.banks && a.masterFx == b.masterFx
           && a.knobLfos == b.knobLfos;
}

} // namespace Brasmote
