#pragma once

#include <juce_core/juce_core.h>

namespace xelto
{

/** What a check the user asked for reports. A failed check carries only its message. */
struct UpdateCheckResult
{
    bool ok = false;
    bool updateAvailable = false;
    juce::String latestVersion;
    int latestBuild = 0;
    juce::String releaseNotes;
    juce::String errorMessage;
};

} // namespace xelto
