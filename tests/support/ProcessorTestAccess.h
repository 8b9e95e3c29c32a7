#pragma once

#include "processor/BrasmoteAudioProcessor.h"

namespace Brasmote
{

/** Read-only views of the engines that only the audio block touches, for tests that inspect their
    states between blocks. One definition for every test: extend it here rather than redefining it. */
class ProcessorTestAccess
{
public:
    static const VoiceEngine& voiceEngine (const BrasmoteAudioProcessor& p) noexcept { return p.voiceEngine; }
    static const MasterFxEngine& masterFxEngine (const BrasmoteAudioProcessor& p) noexcept { return p.masterFxEngine; }
    static const StepSequencer& sequencer (const BrasmoteAudioProcessor& p) noexcept { return p.sequencer; }
};

} // namespace Brasmote
