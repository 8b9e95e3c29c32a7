#pragma once

#include "engine/dsp/DspCommon.h"

#include <array>
#include <cstdint>

namespace Brasmote
{

/** A delay read a fixed distance behind the write head: the whole samples back to the older of the
    two samples read, and the weight of the newer one. Worked out once for a distance that holds
    for a block, it reads the same value as interpolating at that distance afresh. */
struct DelayTap
{
    int back = 1;
    float frac = 0.0f;
};

/** Everything a slot's effect derives from its parameters, the tempo, the rate and the key, worked
    out when one of them moves instead of on every frame. Each effect reads only its own part; the
    comment beside a field gives the expression it holds. */
struct FxSlotPlan
{
    /** What the plan was made from, compared on every frame. */
    struct Inputs
    {
        int type = 0;
        float p1 = 0.0f, p2 = 0.0f, p3 = 0.0f, mix = 0.0f;
        double tempo = 0.0;
        float sampleRate = 0.0f;
        int bufferLength = 0;
        int keyRoot = 0;
        int scale = -1; // -1 without key lock

        bool operator== (const Inputs& o) const noexcept
        {
            return type == o.type && p1 == o.p1 && p2 == o.p2 && p3 == o.p3 && mix == o.mix && tempo == o.tempo
                   && sampleRate == o.sampleRate && bufferLength == o.bufferLength && keyRoot == o.keyRoot
                   && scale == o.scale;
        }
    };

    struct Chop
    {
        double clockStep = 0.0; // chop rate / sr
        int length = 64; // samples of one chop
        double gateOpenBelow = 0.0;
        float captureChance = 0.0f;
    };

    struct Stutter
    {
        double clockStep = 0.0; // sixteenths per sample
        int sliceLength = 128;
        float repeatChance = 0.0f;
        std::array<float, 4> rates {}; // read speed of the 1st..4th repeat of a cycle
    };

    struct Crush
    {
        std::uint64_t holdPeriod = 1;
        float steps = 1.0f; // quantiser steps per unit
        bool dropouts = false;
        float dropoutChance = 0.0f;
    };

    struct Gate
    {
        double clockStep = 0.0;
        double firstOpenBelow = 0.0, secondOpenBelow = 0.0; // swung pulse lengths
        float envelopeRate = 0.0f;
    };

    struct Bounce
    {
        std::array<DelayTap, 4> taps {};
        float feedback = 0.0f; // 0.72 fb
    };

    struct Comb
    {
        DelayTap left, right;
        float damping = 0.0f, feedback = 0.0f;
    };

    struct StepFilter
    {
        double clockStep = 0.0;
        // A cache filled as the steps come round: the step svf belongs to, -1 none yet.
        mutable int step = -1;
        mutable Dsp::SvfCoefficients svf;
    };

    struct Tape
    {
        double phaseStep = 0.0;
        float drive = 1.0f, root = 1.0f, smoothing = 0.0f;
        bool crackles = false;
        float crackleChance = 0.0f;
    };

    struct Crystals
    {
        float grainStep = 0.0f; // (1 - ratio) / window
        float window = 1100.0f; // grain length in samples
        float feedback = 0.0f;
    };

    struct Phaser
    {
        double phaseStep = 0.0;
        float depth = 0.0f, feedback = 0.0f;
    };

    struct Doppler
    {
        double phaseStep = 0.0;
        float tremolo = 0.0f; // 0.28 p2
    };

    struct Noir
    {
        double phaseStep = 0.0;
        float size = 0.0f; // p1 + 0.35
        float firstLine = 0.0f, secondLine = 0.0f; // the two modulated lines' lengths
        DelayTap thirdLine, fourthLine;
        float damping = 0.0f, feedback = 0.0f;
    };

    struct Snap
    {
        float drive = 1.0f, root = 1.0f;
        float bias = 0.0f, rest = 0.0f;
        float attack = 0.0f; // 4.5 p1
    };

    bool valid = false;
    Inputs inputs;
    float p1 = 0.0f, p2 = 0.0f, p3 = 0.0f, mix = 0.0f; // limited to 0..1
    double secondsPerBeat = 0.5;

    Chop chop;
    Stutter stutter;
    Crush crush;
    Gate gate;
    Bounce bounce;
    Comb comb;
    StepFilter stepFilter;
    Tape tape;
    Crystals crystals;
    Phaser phaser;
    Doppler doppler;
    Noir noir;
    Snap snap;
};

} // namespace Brasmote
