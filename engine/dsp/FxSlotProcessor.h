#pragma once

#include "engine/dsp/FxSlotPlan.h"
#include "engine/dsp/FxSlotStates.h"
#include "engine/model/EngineState.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Brasmote
{

/** A slot's running state without its delay memory: what every effect shares (the write head of
    the lines and the generator) and each effect type's own state. A slot keeps each type's state
    across changes of type. A block's loop works on a copy of the running effect's part, which the
    delay lines' stores cannot touch, so it stays in registers. */
struct FxSlotRunState
{
    int writeIndex = 0;
    std::uint32_t seed = 0x5a17c321u; // never reset

    // Frames in a row whose writes into the delay lines were all near-silence; once it covers a
    // whole line, the lines hold nothing audible and the slot may rest while its input is silent.
    int quietWrites = 0;

    FxStates::MicroChop microChop;
    FxStates::StutterGlitch stutterGlitch;
    FxStates::ClickCrush clickCrush;
    FxStates::PulseGate pulseGate;
    FxStates::BounceDelay bounceDelay;
    FxStates::CombResonator combResonator;
    FxStates::StepFilter stepFilter;
    FxStates::WornTape wornTape;
    FxStates::Crystals crystals;
    FxStates::PrismPhaser prismPhaser;
    FxStates::DopplerOrbit dopplerOrbit;
    FxStates::NoirSpace noirSpace;
    FxStates::TransientSnap transientSnap;
};

/** The running state of one effects-rack slot: its stereo delay memory and the running state. It
    survives changes of type; only resetFxSlot clears it. */
struct FxSlotState : FxSlotRunState
{
    std::vector<float> bufferL, bufferR;
    int bufferLength = 0;

    /** What the current effect derived from its parameters; remade when one of them moves. */
    FxSlotPlan plan;
};

/** Delay memory of a slot for a given engine rate: max(8192, 16 + trunc(1.6 * rate)) samples. */
int fxSlotBufferLength (double sampleRate) noexcept;

/** Sizes both buffers to bufferLength samples (message thread: this allocates) and resets the slot. */
void prepareFxSlot (FxSlotState& state, int bufferLength);

/** Zeroes the buffers and resets every effect type's state; the generator and the buffer size
    are kept. */
void resetFxSlot (FxSlotState& state) noexcept;

/** resetFxSlot without the buffers: a caller that spreads clearing them over blocks (see
    clearFxSlotMemory) keeps the slot out of the chain until they are clear. */
void resetFxSlotState (FxSlotState& state) noexcept;

/** Zeroes at most count samples of both buffers from sample from on; returns the sample the
    clearing stopped at (the buffers' length once the whole memory is clear). */
int clearFxSlotMemory (FxSlotState& state, int from, int count) noexcept;

/** Processes one stereo sample in place with the effect type the slot names. slot.mix is the
    effective mix; parameters are limited to 0..1 here. An unprepared slot or a type outside 1..13
    passes the sample unchanged. */
void processFxSlot (FxSlotState& state,
    float& left,
    float& right,
    const FxSlot& slot,
    double effectsTempo,
    const GlobalParams& globals,
    float sampleRate) noexcept;

/** Processes numFrames stereo samples in place, as processFxSlot does one after the other, except
    that a frame whose result is not a finite number resets the slot and comes out silent, so that
    the next frame sounds again, and that a slot rests through a block of silence once its lines
    and states hold nothing above 200 dB under full scale: its phases and clocks move on exactly,
    its output is silence. */
void processFxSlotBlock (FxSlotState& state,
    float* left,
    float* right,
    int numFrames,
    const FxSlot& slot,
    double effectsTempo,
    const GlobalParams& globals,
    float sampleRate) noexcept;

} // namespace Brasmote
