#pragma once

#include <juce_core/juce_core.h>

namespace xelto
{

/** How an installer download ended: a verified file, a cancellation or a failure with its message. */
struct InstallerDownloadResult
{
    bool success = false;
    bool cancelled = false;
    juce::String installerFile;
    /** The SHA-512 the file had on disk when it was verified, so a starter can check it is unchanged. */
    juce::String verifiedSha512;
    juce::String errorMessage;
};

} // namespace xelto
