#pragma once

#include "ClapAbi.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace Brasmote::Clap
{

/** The host's transport of one process call as JUCE's play head: tempo, beats, bar and playing
    state when the host gives them, none without a transport. A call processed in pieces moves
    the position on by each piece. Audio thread only. */
class HostPlayHead : public juce::AudioPlayHead
{
public:
    void beginBlock (const clap_event_transport_t* transport, double sampleRate) noexcept;
    void advance (int frames) noexcept;

    juce::Optional<PositionInfo> getPosition() const override;

private:
    bool present = false;
    PositionInfo info;
    double sampleRate = 48000.0;
};

} // namespace Brasmote::Clap
