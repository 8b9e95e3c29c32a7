#pragma once

#include <array>
#include <cstdint>

/** The running state of each effect type, one struct per effect and one meaning per field. A
    struct's initial values are its reset: an effect resets by taking a fresh one. */
namespace Brasmote::FxStates
{

struct MicroChop
{
    double clock = 0.0; // tempo phase: a new chop at each whole chop
    int readStart = 0; // start of the captured chop
    bool active = false; // the current chop plays reversed audio
    float gateEnv = 1.0f;
};

struct StutterGlitch
{
    double clock = 0.0; // sixteenths: a chance of a repeat at each whole one
    bool repeating = false;
    int readStart = 0; // start of the captured slice
    int repeatLength = 2048; // samples of the captured slice
    float readPos = 0.0f; // read position inside the slice
    int repeatCount = 0, repeatTotal = 4; // repeats played and to play
};

struct ClickCrush
{
    std::uint64_t counter = 0; // samples played: grows with playing time, 64 bits never wrap
    float heldL = 0.0f, heldR = 0.0f;
    int dropout = 0; // samples left of a dropout
};

struct PulseGate
{
    double clock = 0.0; // two pulses per cycle of 2
    float gateEnv = 1.0f;
};

/** The bounce delay holds everything in its lines. */
struct BounceDelay
{
};

struct CombResonator
{
    float dampL = 0.0f, dampR = 0.0f; // the lines' damping low-passes
};

struct StepFilter
{
    double clock = 0.0; // steps through the eight-step sequence
    float lowL1 = 0.0f, lowL2 = 0.0f, lowR1 = 0.0f, lowR2 = 0.0f; // the low-passes' integrators
};

struct WornTape
{
    double modPhase = 0.0; // wow and flutter, in [0, 1)
    float toneL = 0.0f, toneR = 0.0f; // the dull top's low-passes
};

struct Crystals
{
    float grainPhase = 0.0f, grainPhase2 = 0.5f; // the two grains, half a cycle apart
};

struct PrismPhaser
{
    double modPhase = 0.0; // the sweep, in [0, 1)
    float feedbackL = 0.0f, feedbackR = 0.0f; // each side's last output
    std::array<float, 4> allpassL {}, allpassR {};
};

struct DopplerOrbit
{
    double modPhase = 0.0; // the orbit, in [0, 1)
};

struct NoirSpace
{
    double modPhase = 0.0; // the two modulated lines' sweep, in [0, 1)
    std::array<float, 4> damp {}; // the four lines' low-passes
};

struct TransientSnap
{
    float fast = 0.0f, slow = 0.0f; // the two envelope followers
};

} // namespace Brasmote::FxStates
