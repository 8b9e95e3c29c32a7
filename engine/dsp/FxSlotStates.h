#pragma once

#include <cstdint>
#include <xmmintrin.h>

/** The running state of each effect type, one struct per effect and one meaning per field. A
    struct's initial values are its reset: an effect resets by taking a fresh one. A state both
    channels keep sits in vector lanes, left in lane 0 and right in lane 1 (see StereoLanes.h). */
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
    __m128 held {}; // the held samples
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
    __m128 damp {}; // the lines' damping low-passes
};

struct StepFilter
{
    double clock = 0.0; // steps through the eight-step sequence
    __m128 low1 {}, low2 {}; // the low-passes' integrators
};

struct WornTape
{
    double modPhase = 0.0; // wow and flutter, in [0, 1)
    __m128 tone {}; // the dull top's low-passes
};

struct Crystals
{
    float grainPhase = 0.0f, grainPhase2 = 0.5f; // the two grains, half a cycle apart
};

struct PrismPhaser
{
    double modPhase = 0.0; // the sweep, in [0, 1)
    __m128 feedback {}; // each side's last output
    __m128 allpass[4] {}; // the four stages of both sides
};

struct DopplerOrbit
{
    double modPhase = 0.0; // the orbit, in [0, 1)
};

struct NoirSpace
{
    double modPhase = 0.0; // the two modulated lines' sweep, in [0, 1)
    __m128 damp {}; // the four lines' low-passes, a line to a lane
};

struct TransientSnap
{
    float fast = 0.0f, slow = 0.0f; // the two envelope followers
};

} // namespace Brasmote::FxStates
