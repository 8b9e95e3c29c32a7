#pragma once

#include "EngineState.h"

namespace Brasmote
{

/** The bits of the MIDI map's pending-action mask: the audio thread sets them for mapped action
    targets and the editor runs each set bit's action on the message thread. Both read this one table. */
namespace MidiActionBit
{
    constexpr int playStop = 0;
    constexpr int record = 1;
    constexpr int tempoLock = 2;
    constexpr int keyLock = 3;
    constexpr int previousPreset = 4;
    constexpr int nextPreset = 5;
    constexpr int mutateAll = 6;
    constexpr int switchPage = 7;
    constexpr int audition = 8;
    constexpr int randomizeVoice = 9;
    constexpr int lockVoice = 10;
    constexpr int follow = 11;
    constexpr int fillBankVariations = 12;
    constexpr int regenerateBank = 13;
    constexpr int sequenceLock = 14;
    constexpr int randomizeMorph = 15;
    constexpr int orbitSwitch = 16;
    constexpr int sculptPower = 17;
    constexpr int randomizeSculpt = 18;
    constexpr int firstLfoPower = 19; // one bit per master LFO
    constexpr int firstRandomizeLfo = firstLfoPower + numMasterLfos;
    constexpr int randomizeFxRack = firstRandomizeLfo + numMasterLfos;
    constexpr int firstSlotPower = 24; // one bit per effects slot, as are the next two groups per bank
    constexpr int firstRandomizeSlot = firstSlotPower + numFxSlots;
    constexpr int firstEditBank = firstRandomizeSlot + numFxSlots;
    /** Set whenever a mapped message wrote the model, so the editor refreshes. */
    constexpr int modelChanged = firstEditBank + numBanks;

    /** The last bit of the single actions, before the per-slot groups. */
    constexpr int lastBeforeSlots = randomizeFxRack;

    static_assert (randomizeFxRack == 23 && firstEditBank == 32 && modelChanged == 36, "the bits are the mask's layout");
    static_assert (modelChanged < 64, "the mask is 64 bits wide");
} // namespace MidiActionBit

/** The per-voice action masks (one bit per voice each), in the MIDI map's order. */
namespace VoiceActionMask
{
    enum Mask : int
    {
        mute = 0,
        solo,
        lock,
        regenerateLane,
        count
    };
} // namespace VoiceActionMask

} // namespace Brasmote
