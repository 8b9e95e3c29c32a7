#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Brasmote
{

/** A plug-in format's way of telling its host that a restore (a preset load, undo, redo) gave the
    host parameters new values, where the format's wrapper would otherwise hear of them only as the
    user's edits. The format's own code installs one for its module when the module loads; the
    processor asks it on the message thread only. */
class HostRestoreAnnouncer
{
public:
    virtual ~HostRestoreAnnouncer() = default;

    /** Whether the host of processor can be told this way now (its wrapper and the host's
        handler are there). */
    virtual bool canAnnounce (juce::AudioProcessor& processor) = 0;

    /** The parameters have taken their new values quietly: tell the host, once. */
    virtual void announce (juce::AudioProcessor& processor) = 0;

    /** The module's announcer, or nullptr where its format has none. */
    static HostRestoreAnnouncer* installed() noexcept;
    static void install (HostRestoreAnnouncer* announcer) noexcept;
};

} // namespace Brasmote
