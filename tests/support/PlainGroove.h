#pragma once

#include "engine/model/EngineState.h"

namespace BrasmoteTests
{

/** 120 BPM at normal speed, no gravity, full density, six voices, chain off, editing bank A: a
    timing every step of which the tests can work out by hand. */
inline void setPlainGroove (Brasmote::GlobalParams& g) noexcept
{
    g.bpm = 120.0f;
    g.speed = 1;
    g.gravity = 0.0f;
    g.density = 1.0f;
    g.activeVoiceCount = 6;
    g.chainMode = 0;
    g.editPattern = 0;
}

} // namespace BrasmoteTests
