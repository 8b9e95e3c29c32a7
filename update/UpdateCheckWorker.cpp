#include "UpdateCheckWorker.h"

#include "ThreadShutdown.h"
#include "UpdateService.h"

namespace xelto
{

UpdateCheckWorker::UpdateCheckWorker (UpdateService& owner)
    : juce::Thread ("XeltoUpdateCheck"),
      service (owner)
{
}

UpdateCheckWorker::~UpdateCheckWorker()
{
    stopAndWait (*this);
}

void UpdateCheckWorker::setCallback (std::function<void (UpdateCheckResult)> callback)
{
    pendingCallback.set (std::move (callback));
}

void UpdateCheckWorker::run()
{
    int statusCode = 0;
    const auto manifest = service.fetchJson (UpdateService::getManifestPath(), statusCode, connection);
    connection.close();

    if (threadShouldExit())
    {
        // Stopped for a newer check or for shutting down: the answer is nobody's any more.
        pendingCallback.drop();
        service.checkInProgress.store (false);
        service.bumpChangeCounter();
        return;
    }

    UpdateCheckResult result;
    const auto ok = manifest.getProperty ("ok", false);

    if (manifest.isObject() && ok.isBool() && (bool) ok)
    {
        service.applyServerUpdateInfo (manifest);
        result.ok = true;
        result.updateAvailable = service.isUpdateAvailable();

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
    service.bumpChangeCounter();

    pendingCallback.deliver (result);
}

} // namespace xelto
