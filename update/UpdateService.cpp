#include "UpdateService.h"

#include "InstallerDownloadWorker.h"
#include "ManifestLimits.h"
#include "PlatformLaunch.h"
#include "UpdateCheckWorker.h"
#include "WorkerRetirement.h"
#include "io/RegularFile.h"
#include "parsing/JsonReader.h"

namespace xelto
{

namespace
{
    /** A value of a manifest or the stored state, trimmed; empty when longer than maxChars. */
    juce::String text (const juce::var& object, const char* name, int maxChars)
    {
        // A cut version, address or checksum would be a different value, so an overlong one counts
        // as missing.
        return ManifestLimits::wholeOrNothing (object.getProperty (name, {}).toString(), maxChars);
    }

    /** Release notes: trimmed and cut to their sane length. */
    juce::String notes (const juce::var& object)
    {
        return ManifestLimits::capped (object.getProperty ("release_notes", {}).toString(), ManifestLimits::maxReleaseNotesChars);
    }
} // namespace

UpdateService::UpdateService (const UpdateSettings& serviceSettings)
    : settings (serviceSettings),
      downloadUrl (serviceSettings.downloadPageAddress)
{
    loadUpdateState();
    requestAutomaticCheck();
}

UpdateService::~UpdateService()
{
    // Every worker is told first, which also cuts off its open connection, so the waits overlap
    // and all of them together end within one short bound.
    for (juce::Thread* worker : { (juce::Thread*) downloadWorker.get(), (juce::Thread*) checkWorker.get(), (juce::Thread*) automaticWorker.get() })
        if (worker != nullptr)
            worker->signalThreadShouldExit();

    // One deadline serves all three: if the download worker uses 150 of the 200 ms, the other two
    // share the remaining 50.
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) retireWaitMs;
    retireDownload (deadline);
    retire (checkWorker, deadline);
    retire (automaticWorker, deadline);
}

void UpdateService::retire (std::unique_ptr<UpdateCheckWorker>& worker, juce::uint32 deadline)
{
    if (worker == nullptr)
        return;

    if (! askToExitAndWait (*worker, deadline))
    {
        // Unlinking comes first: from here on the thread may outlive this service.
        worker->unlink();
        abandon (std::move (worker));
    }

    worker.reset();
}

void UpdateService::retireDownload (juce::uint32 deadline)
{
    if (downloadWorker == nullptr)
        return;

    // A worker that ends in time reports its own cancellation.
    if (! askToExitAndWait (*downloadWorker, deadline))
    {
        downloadWorker->unlinkAsCancelled();
        downloadInProgress.store (false);
        bumpChangeCounter();
        abandon (std::move (downloadWorker));
    }

    downloadWorker.reset();
}

//==============================================================================
void UpdateService::requestAutomaticCheck()
{
    // A refusal here leaves user checks untouched, and the automatic check never sets
    // checkInProgress, which belongs to the user's check.
    if (settings.baseAddress.isEmpty() || ! settings.automaticChecksAllowed || ! autoCheckUpdates.load())
        return;

    // The request is dropped while a check still runs.
    if (automaticWorker != nullptr && automaticWorker->isThreadRunning())
        return;

    automaticWorker = std::make_unique<UpdateCheckWorker> (*this, UpdateCheckWorker::Kind::automatic);
    automaticWorker->startThread();
}

void UpdateService::startUpdateCheck (std::function<void (UpdateCheckResult)> callback)
{
    // The old check must be stopped or unlinked before the flag is set below, or its late end
    // would clear the flag of the new one.
    retire (checkWorker, juce::Time::getMillisecondCounter() + (juce::uint32) retireWaitMs);
    checkWorker = std::make_unique<UpdateCheckWorker> (*this, UpdateCheckWorker::Kind::user);
    checkWorker->setCallback (std::move (callback));
    // Set before the thread starts: a check that fails at once would otherwise clear the flag
    // first and leave it stuck at true.
    checkInProgress.store (true);
    bumpChangeCounter();
    checkWorker->startThread();
}

void UpdateService::startInstallerDownload (std::function<void (InstallerDownloadResult)> callback)
{
    retireDownload (juce::Time::getMillisecondCounter() + (juce::uint32) retireWaitMs);
    downloadWorker = std::make_unique<InstallerDownloadWorker> (*this);
    downloadWorker->setCallback (std::move (callback));
    // Reset between the old worker's retirement and the new one's start, so that the figures of
    // two downloads are not mixed.
    bytesDownloaded.store (0);
    totalBytes.store (0);
    downloadProgress.store (0.0f);
    downloadInProgress.store (true);
    bumpChangeCounter();
    downloadWorker->startThread();
}

void UpdateService::cancelInstallerDownload()
{
    retireDownload (juce::Time::getMillisecondCounter() + (juce::uint32) retireWaitMs);
}

void UpdateService::setAutoCheckUpdates (bool on)
{
    // Stored first, since requestAutomaticCheck() reads the switch; switching off does not stop a
    // check that already runs.
    autoCheckUpdates.store (on);
    saveUpdateState();
    bumpChangeCounter();

    if (on)
        requestAutomaticCheck();
}

//==============================================================================
juce::String UpdateService::getReleaseNotes() const
{
    const juce::ScopedLock lock (stateLock);
    return releaseNotes;
}

juce::String UpdateService::getDownloadPageUrl() const
{
    const juce::ScopedLock lock (stateLock);
    return downloadUrl;
}

juce::String UpdateService::getLatestVersionLabel() const
{
    const juce::ScopedLock lock (stateLock);
    // Version 1.2.0 with build 58 gives "v1.2.0 (Build 58)"; a build of 0, as when the manifest
    // names none, gives just "v1.2.0".
    auto label = "v" + latestVersion;

    if (latestBuild >= 1)
        label << " (Build " << latestBuild << ")";

    return label;
}

juce::String UpdateService::getInstalledVersionLabel()
{
    return "v" + juce::String (installedVersion) + " (Build " + juce::String (installedBuild) + ")";
}

bool UpdateService::openDownloadPage() const
{
    return openWebAddress (getDownloadPageUrl(), settings.allowLoopbackHttp);
}

bool UpdateService::launchInstaller (const juce::String& installerPath) const
{
    // juce::File expects an absolute path, so a relative or empty one is turned away before the
    // file object is built.
    if (! juce::File::isAbsolutePath (installerPath))
        return false;

    const juce::File installer (installerPath);

    if (installer.getParentDirectory() != getUpdatesFolder())
        return false;

    return startInstallerFile (installer);
}

//==============================================================================
bool UpdateService::isVersionLower (const juce::String& a, const juce::String& b)
{
    juce::StringArray partsA, partsB;
    partsA.addTokens (a.trim(), ".", {});
    partsB.addTokens (b.trim(), ".", {});

    // Parts compare as numbers and the first difference decides: 1.9.0 is lower than 1.10.0
    // because 9 < 10. 1.2 and 1.2.0 come out equal, and a fourth part is ignored.
    for (int i = 0; i < 3; ++i)
    {
        // The leading integer of each part; 0 for a missing part or one without a number.
        const auto x = partsA[i].initialSectionContainingOnly ("0123456789").getLargeIntValue();
        const auto y = partsB[i].initialSectionContainingOnly ("0123456789").getLargeIntValue();

        if (x != y)
            return x < y;
    }

    return false;
}

bool UpdateService::updateRule (const juce::String& version, int build)
{
    // The build decides only between equal versions. With 1.0.0 build 57 installed, 1.0.0 build 58
    // and 1.1.0 build 1 are updates, while 0.9.0 build 99 is not.
    return isVersionLower (installedVersion, version)
           || (! isVersionLower (version, installedVersion) && build > installedBuild);
}

void UpdateService::loadUpdateState()
{
    // The state file holds a few kilobytes; anything far larger or deeper is not ours.
    const auto contents = Brasmote::RegularFile::read (getStateFile(), (size_t) ManifestLimits::maxStateFileBytes);
    const auto& data = contents.data;
    juce::var state;

    if (! contents.wasRead() || ! JsonReader::parse (data.getData(), data.getSize(), (size_t) ManifestLimits::maxStateFileBytes, state)
        || ! state.isObject())
        return;

    autoCheckUpdates.store (ManifestLimits::flag (state.getProperty ("auto_check_updates", true), true));

    const auto version = text (state, "latest_version", ManifestLimits::maxVersionChars);
    const int build = ManifestLimits::buildNumber (state.getProperty ("latest_build", 0));

    if (version.isEmpty())
        return;

    const bool available = updateRule (version, build);
    const auto storedDownloadUrl = text (state, "download_url", ManifestLimits::maxAddressChars);
    const auto storedInstallerUrl = text (state, "direct_installer_url", ManifestLimits::maxAddressChars);

    {
        const juce::ScopedLock lock (stateLock);
        latestVersion = version;
        latestBuild = build;
        releaseNotes = notes (state);

        if (storedDownloadUrl.isNotEmpty())
            downloadUrl = storedDownloadUrl;

        if (storedInstallerUrl.isNotEmpty())
            directInstallerUrl = storedInstallerUrl;

        directInstallerSha512 = text (state, "direct_installer_sha512", ManifestLimits::maxChecksumChars);
    }

    updateAvailable.store (available);
}

void UpdateService::saveUpdateState()
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("auto_check_updates", autoCheckUpdates.load());

    {
        // The lock covers only the copying; it is released before the disk write, so the getters
        // need not wait for the file.
        const juce::ScopedLock lock (stateLock);
        object->setProperty ("latest_version", latestVersion);
        object->setProperty ("latest_build", latestBuild);
        object->setProperty ("release_notes", releaseNotes);
        object->setProperty ("download_url", downloadUrl);
        object->setProperty ("direct_installer_url", directInstallerUrl);
        object->setProperty ("direct_installer_sha512", directInstallerSha512);
    }

    const auto text = juce::JSON::toString (juce::var (object), true, 15);

    // Several threads of this service may save at once; they take turns on the file.
    const juce::ScopedLock lock (fileLock);
    getStateFile().replaceWithText (text, false, false, "\r\n");
}

void UpdateService::applyServerUpdateInfo (const juce::var& manifest)
{
    if (! manifest.isObject())
        return;

    const auto version = text (manifest, "latest_version", ManifestLimits::maxVersionChars);
    const int build = ManifestLimits::buildNumber (manifest.getProperty ("latest_build", 0));
    const auto releaseText = notes (manifest);
    const auto installerUrl = manifest.hasProperty ("download_url_win")
                                  ? text (manifest, "download_url_win", ManifestLimits::maxAddressChars)
                                  : settings.defaultInstallerAddress.trim();
    const auto sha512 = text (manifest, "sha512_win", ManifestLimits::maxChecksumChars);

    if (version.isEmpty())
        return;

    const bool available = updateRule (version, build);

    {
        const juce::ScopedLock lock (stateLock);
        latestVersion = version;
        latestBuild = build;
        releaseNotes = releaseText;

        if (installerUrl.isNotEmpty())
        {
            downloadUrl = installerUrl;
            directInstallerUrl = installerUrl;
        }

        directInstallerSha512 = sha512;
    }

    updateAvailable.store (available);
    saveUpdateState();
    bumpChangeCounter();
}

//==============================================================================
juce::String UpdateService::getManifestPath()
{
    return "/v1/version?product=" + juce::String (productSlug);
}

juce::var UpdateService::fetchJson (const UpdateSettings& settings, const juce::String& path, int& statusCode, CancellableRequest& connection)
{
    statusCode = 0;

    // No base address: this service never touches the network.
    if (settings.baseAddress.isEmpty())
        return {};

    auto base = settings.baseAddress.trim();

    while (base.endsWithChar ('/'))
        base = base.dropLastCharacters (1);

    CancellableRequest::Options options;
    options.extraHeaders = "Accept: application/json\r\n";
    options.connectionTimeoutMs = 6000;
    options.deadlineMs = settings.checkDeadlineMs;
    options.allowLoopbackHttp = settings.allowLoopbackHttp;

    auto* stream = connection.open (base + path, options, statusCode);

    if (stream == nullptr || stream->getTotalLength() > ManifestLimits::maxBodyBytes)
        return {};

    // Read no more than a manifest can be: a huge or endless body is refused, not collected.
    juce::MemoryBlock body;
    char buffer[4096];

    while (! stream->isExhausted())
    {
        const auto n = stream->read (buffer, (int) sizeof (buffer));

        if (n <= 0)
            break;

        body.append (buffer, (size_t) n);

        if (body.getSize() > (size_t) ManifestLimits::maxBodyBytes)
            return {};
    }

    if (connection.wasCancelled() || stream->isError())
        return {};

    juce::var parsed;

    if (! JsonReader::parse (body.getData(), body.getSize(), (size_t) ManifestLimits::maxBodyBytes, parsed))
        return {};

    return parsed;
}

//==============================================================================
juce::File UpdateService::getUpdateDataFolder()
{
    auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                      .getChildFile ("Xelto")
                      .getChildFile ("Bras Mote");
    // Created on demand at each call, so the state file can be written on a first run.
    folder.createDirectory();
    return folder;
}

juce::File UpdateService::getUpdatesFolder()
{
    auto folder = getUpdateDataFolder().getChildFile ("Updates");
    folder.createDirectory();
    return folder;
}

juce::File UpdateService::getStateFile()
{
    return getUpdateDataFolder().getChildFile ("update_state_v1.json");
}

} // namespace xelto
