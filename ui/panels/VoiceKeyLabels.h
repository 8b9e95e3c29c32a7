#pragma once

#include "engine/model/EngineState.h"

#include <array>

namespace Brasmote
{

/** The computer key that plays each voice, as its badge shows it. */
inline const char* voiceKeyLabel (int voice) noexcept
{
    static constexpr std::array<const char*, numVoices> keys { "A", "S", "D", "F", "G", "H", "J", "K", "L", ";" };
    return keys[(size_t) (voice < 0 ? 0 : voice >= numVoices ? numVoices - 1
                                                             : voice)];
}

} // namespace Brasmote
