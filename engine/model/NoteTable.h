#pragma once

#include "EngineState.h"

#include <array>

namespace Brasmote
{

/** The MIDI note of each voice: for MIDI note input, the note every hit sends and the MIDI loop export. */
inline constexpr std::array<int, numVoices> voiceNoteTable { 36, 38, 42, 45, 46, 49, 50, 52, 53, 55 };

} // namespace Brasmote
