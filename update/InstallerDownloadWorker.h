#pragma once

#include "CancellableRequest.h"
#include "InstallerDownloadResult.h"
#include "PendingCallback.h"
#include "ServiceLink.h"
#include "UpdateSettings.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace xelto
{

class UpdateService;

/** Downloads the newest release's installer into the "Updates" folder, verifies the file on disk
    against the manifest's SHA-512 and hands the outcome to the message thread. It owns its
    settings and connection and reaches the service only through its link, so it can be left to
    end on its own. */
class InstallerDownloadWorker : public juce::Thread
{
public:
    static constexpr const char* connectFailedMessage = "Could not download installer from the download server (check connection or firewall).";
    static constexpr const char* openFailedMessage = "Unable to write temporary update file to disk.";
    static constexpr const char* writeFailedMessage = "Disk write error while saving update.";
    static constexpr const char* cancelledMessage = "Download cancelled.";
    static constexpr const char* interruptedMessage = "Download interrupted before completion. Please try again.";
    static constexpr const char* checksumFailedMessage = "Installer checksum verification failed. Please retry in a moment.";
    static constexpr const char* finalizeFailedMessage = "Could not finalize downloaded installer file.";
    static constexpr const char* tooLargeMessage = "The installer is larger than the allowed download size.";

    static constexpr int readSize = 65536;
    static constexpr int minimumInstallerBytes = 65536;

    explicit InstallerDownloadWorker (UpdateService& owner);
    ~InstallerDownloadWorker() override;

    void setCallback (std::function<void (InstallerDownloadResult)> callback);

    /** The service lets go of a worker that has not ended: it touches the service no more, its
        own result is dropped and a waiting callback hears of a cancellation at once. */
    void unlinkAsCancelled();

    void run() override;

    /** Receives the body of an open stream into partialFile, then verifies and renames it. */
    InstallerDownloadResult downloadInstaller (juce::InputStream& stream,
        const juce::File& targetFile,
        const juce::File& partialFile,
        const juce::String& expectedSha512);

    /** "Xelto-bras-mote-Update-v1.2.0-b60.exe" for version 1.2.0, build 60 and extension ".exe". */
    static juce::String installerFileName (const juce::String& version, int build, const juce::String& extension);

    /** ".exe", ".dmg" or ".pkg", or empty for an address of another kind. */
    static juce::String installerExtension (const juce::String& address);

private:
    InstallerDownloadResult runDownload();
    void postDownloadResult (const InstallerDownloadResult& result);

    static InstallerDownloadResult failure (const juce::String& message);
    static InstallerDownloadResult cancellation();

    const UpdateSettings settings;
    ServiceLink link;
    CancellableRequest connection { this };
    PendingCallback<InstallerDownloadResult> pendingCallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstallerDownloadWorker)
};

} // namespace xelto
