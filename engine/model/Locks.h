#pragma once

#include "EngineState.h"

namespace Brasmote
{

/** Randomiser locks: a set flag keeps a thing unchanged by every generator.
    They sit beside the model, not in it, so undo and preset loads leave them alone. */
struct Locks
{
    bool seq = false;
    bool morph = false;
    bool filter = false;
    std::array<bool, numMasterLfos> lfo {};
    bool fxRack = false;
    std::array<bool, numFxSlots> fxSlot {};
    std::array<std::array<bool, knobsPerVoice>, numVoices> vK {};
    std::array<bool, numVoices> vFx {};
    std::array<bool, 6> gK {};
    std::array<bool, numSculptKnobs> fK {};
    std::array<std::array<bool, knobsPerFxSlot>, numFxSlots> fxK {};
};

static_assert (sizeof (Locks) == 126, "Locks must stay 126 one-byte flags");

} // namespace Brasmote
