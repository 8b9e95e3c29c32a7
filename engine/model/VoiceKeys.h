#pragma once

#include "EngineState.h"

#include <array>

namespace Brasmote
{

/** The computer key that plays each voice, the middle row A to ';': the character a key press gives
    (letters also in lower case) and, for these keys, the key code too. */
inline constexpr std::array<char, numVoices> voiceKeys { 'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', ';' };

/** Shift turns ';' into ':' on most layouts, so it plays the last voice as well. */
inline constexpr char lastVoiceShiftedKey = ':';

} // namespace Brasmote
