/*
 * Fetches the manifest on the worker's own thread, then either applies it silently or turns it
 * into a result for the user. Once running, it touches the service only through the link, and the
 * last linked step decides whether the pending callback is delivered or dropped. The callback must
 * be set before the thread starts, while unlink() may come when run() is still busy.
 */
#include "UpdateCheckWorker.h"

#include "UpdateService.h"

namespace xelto
{

UpdateCheckWorker::UpdateCheckWorker (UpdateService& owner, Kind checkKind)
    : juce::Thread (checkKind == Kind::user ? "XeltoUpdateCheck" : "XeltoUpdateService"),
      settings (owner.getSettings()),
      kind (checkKind),
      link (owner)
{
}

UpdateCheckWorker::~UpdateCheckWorker()
{
    // The service waits for the thread, or leaves it to a reaper that does, before deleting it.
    jassert (! isThreadRunning());
}

void UpdateCheckWorker::setCallback (std::function<void (UpdateCheckResult)> callback)
{
    pendingCallback.set (std::move (callback));
}

void UpdateCheckWorker::unlink()
{
    link.cut();
    pendingCallback.drop();
}

void UpdateCheckWorker::run()
{
    int statusCode = 0;
    const auto manifest = UpdateService::fetchJson (settings, UpdateService::getManifestPath(), statusCode, connection);
    connection.close();

    if (kind == Kind::automatic)
    {
        if (! threadShouldExit() && manifest.isObject())
            link.with ([&manifest] (UpdateService& service)
                { service.applyServerUpdateInfo (manifest); });
        return;
    }

    if (threadShouldExit())
    {
        // Stopped for a newer check or for shutting down: the answer is nobody's any more.
        pendingCallback.drop();
        // The flag is cleared through the link, so a worker already unlinked leaves it alone; by
        // then it may belong to the next check.
        link.with ([] (UpdateService& service)
            {
            service.checkInProgress.store (false);
            service.bumpChangeCounter(); });
        return;
    }

    finishUserCheck (manifest);
}

void UpdateCheckWorker::finishUserCheck (const juce::var& manifest)
{
    UpdateCheckResult result;
    const auto ok = manifest.getProperty ("ok", false);

    const bool linked = link.with ([&] (UpdateService& service)
        {
        // The answer counts only when ok is a real JSON true; 1 or "true" is reported as a failed
        // check.
        if (manifest.isObject() && ok.isBool() && (bool) ok)
        {
            service.applyServerUpdateInfo (manifest);
            result.ok = true;
            result.updateAvailable = service.isUpdateAvailable();

            // Read back from the service, so a manifest without a version reports what was known
            // before.
            const juce::ScopedLock lock (service.stateLock);
            result.latestVersion = service.latestVersion;
            result.latestBuild = service.latestBuild;
            result.releaseNotes = service.releaseNotes;
        }
        else
        {
            result.errorMessage = UpdateService::checkFailedMessage;
        }

        service.checkInProgress.store (false);
        service.bumpChangeCounter(); });

    if (linked)
        pendingCallback.deliver (result);
    else
        pendingCallback.drop();
}

} // namespace xelto
