#pragma once

#include "engine/dsp/CompilerHints.h"
#include "engine/dsp/FxSlotProcessor.h"
#include "engine/dsp/MasterModulation.h"
#include "engine/dsp/MasterModulator.h"
#include "engine/model/EngineState.h"

#include <array>

namespace Brasmote
{

/** The chain's filter, follower and meter states after the rack. A block's loop works on a copy,
    which the output stores cannot touch, so the states stay in registers. */
struct MasterChainState
{
    float dcInL = 0.0f, dcInR = 0.0f, dcOutL = 0.0f, dcOutR = 0.0f;
    float sculptL1 = 0.0f, sculptL2 = 0.0f, sculptR1 = 0.0f, sculptR2 = 0.0f;
    float punchFast = 0.0f, punchSlow = 0.0f;
    float peakL = 0.0f, peakR = 0.0f; // output peak meters, read after each block

    /** Clears the DC, sculpt and punch states; the meters stay. */
    void clearChainStates() noexcept;

    /** True when every DC, sculpt and punch state is below 200 dB under full scale. */
    bool holdsNoSound() const noexcept;

    /** numFrames frames of the chain resting on silent input with states that hold no sound: the
        states become silence, the output is silence and the meters decay as they would. */
    void rest (int numFrames, float* outLeft, float* outRight) noexcept;
};

/** Turns the voices' direct and effects-send pairs into the output frame: the four rack slots in
    series on the send pair, the dry level, a DC blocker, the morphing sculpt filter with drive,
    transient punch, master gain and a soft clipper, with decaying peak meters. It also carries the
    block-rate state of the orbit and master LFOs.

    prepareMasterFx allocates (message thread); everything else runs without allocating. */
class MasterFxEngine : public MasterChainState
{
public:
    MasterFxEngine() = default;

    /** Engine rate = max(rate, 22050); sizes every slot's delay memory, then resets. */
    void prepareMasterFx (double rate);

    /** Clears every slot and the DC, sculpt, modulation, punch and peak states; the modulation's
        generator and last modulation and the buffer sizes stay. */
    void resetMasterFx() noexcept;

    /** resetMasterFx without zeroing the slots' delay memory, for a caller that spreads that over
        blocks with clearFxSlotMemory and keeps each slot out of the chain until it is clear. */
    void resetMasterFxStates() noexcept;

    /** One output frame from one frame of the send and direct pairs. modulation is the block's
        master modulation; without it the last computed one is used. */
    void processMasterSample (float sendLeft,
        float sendRight,
        float directLeft,
        float directRight,
        float& outLeft,
        float& outRight,
        const MasterFxParams& fx,
        const GlobalParams& globals,
        const MasterModulation* modulation = nullptr) noexcept;

    /** numFrames output frames from as many frames of the send and direct pairs: the same samples
        as processMasterSample frame by frame, with the effects run slot by slot over short chunks.
        The outputs may be the input buffers themselves. */
    void processMasterBlock (const float* sendLeft,
        const float* sendRight,
        const float* directLeft,
        const float* directRight,
        float* outLeft,
        float* outRight,
        int numFrames,
        const MasterFxParams& fx,
        const GlobalParams& globals,
        const MasterModulation* modulation = nullptr) noexcept;

    double sampleRate = 48000.0;
    std::array<FxSlotState, numFxSlots> slots;
    MasterModulationState modulation; // orbit and master LFOs, with the last block's result

private:
    // The sculpt coefficients depend only on the block's cutoff and resonance; they are recomputed
    // when either (or the rate) moved, which gives the same values as computing them every frame.
    struct SculptCoefficients
    {
        bool valid = false;
        float cutoff = 0.0f, reso = 0.0f, rate = 0.0f;
        Dsp::SvfCoefficients svf;
    };

    SculptCoefficients sculptCoefficients;

    /** What the chain derives from a block's records. */
    struct ChainSettings
    {
        double tempo = 120.0;
        float sampleRate = 48000.0f;
        float fxScale = 1.0f;
        float dry = 1.0f;
        bool sculptOn = false;
        float sculptDrive = 1.0f, sculptRoot = 1.0f, morph = 0.0f;
        bool punchOn = false;
        float punch = 0.0f, punchDrive = 1.0f, punchRoot = 1.0f;
        float gain = 1.0f;
    };

    struct Frame
    {
        float l, r;
    };

    ChainSettings chainSettings (const MasterFxParams& fx, const GlobalParams& globals, const MasterModulation& mod) noexcept;
    float runRack (float* l, float* r, int n, const MasterFxParams& fx, const GlobalParams& globals, const ChainSettings& chain) noexcept;

    /** The chain states of both channels side by side in vector lanes, for a frame or a chunk. */
    struct ChainLanes;

    /** One chunk's frames after the rack, with the send and direct pairs they came from. */
    struct ChunkInput
    {
        const float *l, *r, *sendL, *sendR, *directL, *directR;
        int frames; // at most 64
    };

    /** finishFrame for every frame of a chunk, stage by stage, into outLeft and outRight; false
        (and nothing changed) when the guard might trip, for the caller to go frame by frame. */
    static bool finishChunk (ChainLanes& st,
        const Dsp::SvfCoefficients& sculptSvf,
        const ChunkInput& input,
        float untouched,
        const ChainSettings& chain,
        float* outLeft,
        float* outRight) noexcept;

    /** Dry mix, DC blocker, sculpt, punch, gain and clipper, the guard and the meters for one
        frame, both channels at once; forced inline into the frame and the block loop, so that a
        block's loop keeps the chain states it works on in registers. */
    BRASMOTE_ALWAYS_INLINE static inline Frame finishFrame (ChainLanes& st,
        const Dsp::SvfCoefficients& sculptSvf,
        float l,
        float r,
        Frame send,
        Frame direct,
        float untouched,
        const ChainSettings& chain) noexcept;
};

} // namespace Brasmote
