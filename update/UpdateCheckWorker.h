#pragma once

#include "CancellableRequest.h"
#include "PendingCallback.h"
#include "UpdateCheckResult.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace xelto
{

class UpdateService;

/** Runs one update check the user asked for and hands its result to the message thread. */
class UpdateCheckWorker : public juce::Thread
{
public:
    explicit UpdateCheckWorker (UpdateService& owner);
    ~UpdateCheckWorker() override;

    void setCallback (std::function<void (UpdateCheckResult)> callback);

    void run() override;

private:
    UpdateService& service;
    CancellableRequest connection { this };
    PendingCallback<UpdateCheckResult> pendingCallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateCheckWorker)
};

} // namespace xelto
