#pragma once

#include "processor/BrasmoteAudioProcessor.h"

namespace Brasmote
{

/** Read-only views of the engines that only the audio block touches, for tests that inspect their
    states between blocks, and the model lock. One definition for every test: extend it here rather than redefining it. */
class ProcessorTestAccess
{
public:
    static const VoiceEngine& voiceEngine (const BrasmoteAudioProcessor& p) noexcept { return p.voiceEngine; }
    static const MasterFxEngine& masterFxEngine (const BrasmoteAudioProcessor& p) noexcept { return p.masterFxEngine; }
    static const FxMemoryClear& fxMemoryClear (const BrasmoteAudioProcessor& p) noexcept { return p.fxMemoryClear; }
    static const StepSequencer& sequencer (const BrasmoteAudioProcessor& p) noexcept { return p.sequencer; }
    /** Publishes a meter snapshot as an audio block would (for editor tests of what the timer reads). */
    static void publishMeters (BrasmoteAudioProcessor& p, const UiMeterSnapshot& s) noexcept { p.publishedMeters.publish (s); }
    /** Takes the velocity waiting in a voice's audition slot (0 when none), as the next block would. */
    static float takeAudition (BrasmoteAudioProcessor& p, int voice) noexcept { return p.triggerSlots[(size_t) voice].exchange (0.0f); }
    /** The model lock, for tests that check what runs under it. */
    static juce::SpinLock& modelLock (BrasmoteAudioProcessor& p) noexcept { return p.getModelLock(); }
};

} // namespace Brasmote
