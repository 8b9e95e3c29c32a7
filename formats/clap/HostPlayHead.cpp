/*
 * Translates a host's transport event into JUCE position info. beginBlock rebuilds the info from
 * scratch for a process call, copying only the fields whose flags are set, so nothing is left over
 * from the call before. advance then moves that copy on between pieces of the call, and
 * getPosition returns it as it stands.
 */
#include "HostPlayHead.h"

#include <cmath>

namespace Brasmote::Clap
{

namespace
{
    // Host times are fixed-point integers: a value of half the factor is 0.5 beats.
    double beats (clap_beattime t) noexcept { return (double) t / clapFixedPointFactor; }
    double seconds (clap_sectime t) noexcept { return (double) t / clapFixedPointFactor; }
} // namespace

void HostPlayHead::beginBlock (const clap_event_transport_t* transport, double rate) noexcept
{
    // The fallback keeps the rate above zero, since advance divides by it.
    sampleRate = rate > 0.0 ? rate : 48000.0;
    present = transport != nullptr;
    info = {};
    if (! present)
        return;

    const auto flags = transport->flags;
    // A tempo of zero, infinity or NaN is left unset, so advance never multiplies by it.
    if ((flags & clapTransportHasTempo) != 0 && std::isfinite (transport->tempo) && transport->tempo > 0.0)
        info.setBpm (transport->tempo);
    if ((flags & clapTransportHasBeatsTimeline) != 0)
    {
        info.setPpqPosition (beats (transport->song_pos_beats));
        info.setPpqPositionOfLastBarStart (beats (transport->bar_start));
        info.setBarCount (transport->bar_number);
        if ((flags & clapTransportIsLoopActive) != 0)
            info.setLoopPoints (juce::AudioPlayHead::LoopPoints { beats (transport->loop_start_beats), beats (transport->loop_end_beats) });
    }
    if ((flags & clapTransportHasSecondsTimeline) != 0)
        info.setTimeInSeconds (seconds (transport->song_pos_seconds));
    if ((flags & clapTransportHasTimeSignature) != 0 && transport->tsig_num > 0 && transport->tsig_denom > 0)
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { transport->tsig_num, transport->tsig_denom });

    info.setIsPlaying ((flags & clapTransportIsPlaying) != 0);
    info.setIsRecording ((flags & clapTransportIsRecording) != 0);
    info.setIsLooping ((flags & clapTransportIsLoopActive) != 0);
}

void HostPlayHead::advance (int frames) noexcept
{
    if (! present || frames <= 0 || ! info.getIsPlaying())
        return;

    const double elapsed = frames / sampleRate;
    if (const auto time = info.getTimeInSeconds())
        info.setTimeInSeconds (*time + elapsed);
    // Beats move only when both position and tempo are known: 480 frames at 48000 Hz last 0.01 s,
    // which at 120 bpm is 0.02 beats.
    if (const auto ppq = info.getPpqPosition())
        if (const auto bpm = info.getBpm())
            info.setPpqPosition (*ppq + elapsed * *bpm / 60.0);
}

juce::Optional<juce::AudioPlayHead::PositionInfo> HostPlayHead::getPosition() const
{
    if (! present)
        return {};
    return info;
}

} // namespace Brasmote::Clap
