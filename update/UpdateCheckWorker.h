#pragma once

#include "CancellableRequest.h"
#include "PendingCallback.h"
#include "ServiceLink.h"
#include "UpdateCheckResult.h"
#include "UpdateSettings.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace xelto
{

class UpdateService;

/** Runs one update check: the user's, which hands its result to the message thread, or the
    automatic one, which only applies what the server said. It owns its settings and connection
    and reaches the service only through its link, so it can be left to end on its own. */
class UpdateCheckWorker : public juce::Thread
{
public:
    enum class Kind
    {
        user,
        automatic
    };

    UpdateCheckWorker (UpdateService& owner, Kind kind);
    ~UpdateCheckWorker() override;

    void setCallback (std::function<void (UpdateCheckResult)> callback);

    /** The service lets go: the worker touches it no more and its result goes to nobody. */
    void unlink();

    void run() override;

private:
    void finishUserCheck (const juce::var& manifest);

    const UpdateSettings settings;
    const Kind kind;
    ServiceLink link;
    CancellableRequest connection { this };
    PendingCallback<UpdateCheckResult> pendingCallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateCheckWorker)
};

} // namespace xelto
