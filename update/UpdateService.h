#pragma once

#include "CancellableRequest.h"
#include "InstallerDownloadResult.h"
#include "UpdateCheckResult.h"
#include "UpdateSettings.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>

namespace xelto
{

class UpdateCheckWorker;
class InstallerDownloadWorker;

/** Knows whether a newer release exists, remembers it between runs and runs the network work
    for the user interface on workers: the automatic check, the user's check and the installer
    download. Stopping a worker never holds up the message thread for more than a moment: one that
    cannot be interrupted in time is left to end on its own, its result dropped. */
class UpdateService
{
public:
    static constexpr const char* installedVersion = JucePlugin_VersionString;
    static constexpr int installedBuild = 57;
    static constexpr const char* productSlug = "bras-mote";

    static constexpr const char* checkFailedMessage =
        "Could not reach the update service. Check your internet or host firewall settings.";

    /** For the interface to show when launchInstaller() returns false. */
    static constexpr const char* launchFailedMessage =
        "Could not start the downloaded installer.";

    explicit UpdateService (const UpdateSettings& settings = UpdateSettings::getProcessDefaults());
    ~UpdateService();

    //==============================================================================
    /** Starts one automatic check on its own worker unless one runs already. */
    void requestAutomaticCheck();

    /** Runs a check on the check worker; callback is called once on the message thread. A check
        that is stopped (by a newer one or by shutting down) calls nobody. */
    void startUpdateCheck (std::function<void (UpdateCheckResult)> callback);

    /** Downloads and verifies the installer of the newest known release; callback is called once
        on the message thread, also for a cancellation. */
    void startInstallerDownload (std::function<void (InstallerDownloadResult)> callback);
    void cancelInstallerDownload();

    void setAutoCheckUpdates (bool on);

    //==============================================================================
    juce::String getReleaseNotes() const;
    juce::String getDownloadPageUrl() const;
    juce::String getLatestVersionLabel() const;
    static juce::String getInstalledVersionLabel();

    bool isUpdateAvailable() const noexcept { return updateAvailable.load(); }
    bool getAutoCheckUpdates() const noexcept { return autoCheckUpdates.load(); }
    bool isCheckInProgress() const noexcept { return checkInProgress.load(); }
    bool isDownloadInProgress() const noexcept { return downloadInProgress.load(); }
    float getDownloadProgress() const noexcept { return downloadProgress.load(); }
    juce::int64 getBytesDownloaded() const noexcept { return bytesDownloaded.load(); }
    juce::int64 getTotalBytes() const noexcept { return totalBytes.load(); }
    juce::int64 getChangeCounter() const noexcept { return changeCounter.load(); }

    const UpdateSettings& getSettings() const noexcept { return settings; }

    //==============================================================================
    /** Opens the address getDownloadPageUrl() holds in the default browser, by an argument list
        (never a shell line). False when the address is not allowed or nothing could be started. */
    bool openDownloadPage() const;

    /** Starts an installer that a download of this service left in the "Updates" folder, by an
        argument list. False when the file is elsewhere or missing, or starting it failed:
        only a true result means the installer runs. */
    bool launchInstaller (const juce::String& installerPath) const;

    //==============================================================================
    void loadUpdateState();
    void saveUpdateState();
    void applyServerUpdateInfo (const juce::var& manifest);

    static bool isVersionLower (const juce::String& a, const juce::String& b);

    /** GETs path below the base address of settings and parses the body as JSON (void when
        nothing usable came: no answer, a body larger or deeper than a manifest can be, or the
        check's deadline passed). connection carries the request, so the thread that owns it can
        be stopped at once. */
    static juce::var fetchJson (const UpdateSettings& settings, const juce::String& path, int& statusCode, CancellableRequest& connection);

    static juce::File getUpdateDataFolder();
    static juce::File getUpdatesFolder();
    static juce::File getStateFile();

    static juce::String getManifestPath();

private:
    friend class UpdateCheckWorker;
    friend class InstallerDownloadWorker;

    static bool updateRule (const juce::String& version, int build);
    static void retire (std::unique_ptr<UpdateCheckWorker>& worker, juce::uint32 deadline);
    void retireDownload (juce::uint32 deadline);
    void bumpChangeCounter() noexcept { changeCounter.fetch_add (1); }

    const UpdateSettings settings;

    mutable juce::CriticalSection stateLock;
    juce::String latestVersion { installedVersion };
    int latestBuild = installedBuild;
    juce::String releaseNotes;
    juce::String downloadUrl;
    juce::String directInstallerUrl;
    juce::String directInstallerSha512;

    juce::CriticalSection fileLock;

    std::atomic<bool> updateAvailable { false };
    std::atomic<bool> autoCheckUpdates { true };
    std::atomic<bool> checkInProgress { false };
    std::atomic<bool> downloadInProgress { false };
    std::atomic<float> downloadProgress { 0.0f };
    std::atomic<juce::int64> bytesDownloaded { 0 };
    std::atomic<juce::int64> totalBytes { 0 };
    std::atomic<juce::int64> changeCounter { 1 };

    std::unique_ptr<UpdateCheckWorker> automaticWorker;
    std::unique_ptr<UpdateCheckWorker> checkWorker;
    std::unique_ptr<InstallerDownloadWorker> downloadWorker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateService)
};

} // namespace xelto
