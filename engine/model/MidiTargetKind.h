#pragma once

namespace Brasmote
{

/** The learnable controls' target kinds, with the values a stored MIDI map keeps (0 is no target).
    The class of each kind, its index range and its request bit are the MIDI map's. */
namespace MidiTargetKind
{
    enum Kind : int
    {
        none = 0,
        transportPlay = 1, // play or stop the internal transport
        masterRecord = 2, // start or stop the master recording
        bpm = 3,
        bpmLock = 4,
        speed = 5,
        keyRoot = 6,
        scale = 7,
        keyLock = 8,
        previousPreset = 9,
        nextPreset = 10,
        mutateAll = 11,
        switchPage = 12, // switch between the two editor pages
        voiceTrigger = 13, // sub: voice
        selectedVoiceKnob = 14, // sub: knob of the selected voice
        selectedVoiceFxSend = 15,
        auditionSelectedVoice = 16,
        randomizeSelectedVoice = 17,
        lockSelectedVoice = 18,
        globalKnob = 19, // sub: signal, warp, tightness, density, gravity, master gain
        editBank = 20, // sub: bank
        followMode = 21,
        chainMode = 22,
        fillBankVariations = 23,
        regenerateBank = 24,
        sequenceLock = 25,
        voiceMute = 26, // sub: voice, as are the next five
        voiceSolo = 27,
        voiceLock = 28,
        regenerateVoiceLane = 29,
        voiceFxSend = 30,
        voiceLaneLength = 31,
        morphSignal = 32,
        morphWarp = 33,
        randomizeMorph = 34,
        orbitSwitch = 35,
        orbitRate = 36,
        orbitRadius = 37,
        sculptPower = 38,
        randomizeSculpt = 39,
        sculptKnob = 40, // sub: cutoff, reso, morph, drive
        lfoPower = 41, // sub: master LFO, as are the next three
        randomizeLfo = 42,
        lfoRate = 43,
        lfoDepth = 44,
        fxSlotPower = 45, // sub: effects slot
        randomizeFxSlot = 46, // sub: effects slot
        fxSlotKnob = 47, // sub: 4 x slot + parameter (p1, p2, p3, mix)
        fxDryLevel = 48,
        randomizeFxRack = 49,

        first = transportPlay,
        last = randomizeFxRack,
    };

    constexpr bool isKnown (int kind) noexcept { return kind >= first && kind <= last; }
} // namespace MidiTargetKind

} // namespace Brasmote
