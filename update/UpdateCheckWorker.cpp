#include "UpdateCheckWorker.h"

#include "ThreadShutdown.h"
#include "UpdateService.h"

#include <juce_events/juce_events.h>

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
    const juce::ScopedLock lock (callbackLock);
    pendingCallback = std::move (callback);
}

std::function<void (UpdateCheckResult)> UpdateCheckWorker::takeCallback()
{
    const juce::ScopedLock lock (callbackLock);
    return std::exchange (pendingCallback, {});
}

void UpdateCheckWorker::run()
{
    int statusCode = 0;
    const auto manifest = service.fetchJson (UpdateService::getManifestPath(), statusCode, connection);
    connection.close();

    if (threadShouldExit())
    {
        // Stopped for a newer check or for shutting down: the answer is nobody's any more.
        takeCallback();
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

    if (auto callback = takeCallback())
        juce::MessageManager::callAsync ([callback = std::move (callback), result] { callback (result); });
}

} // namespace xelto
