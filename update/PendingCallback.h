#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <utility>

namespace xelto
{

/** The callback a worker thread owes its result to: set on the message thread, taken once by the
    worker, so a stopped worker can drop it and a finished one delivers it on the message thread. */
template <typename Result>
class PendingCallback
{
public:
    using Callback = std::function<void (Result)>;

    void set (Callback callback)
    {
        const juce::ScopedLock lock (callbackLock);
        pending = std::move (callback);
    }

    /** Forgets the callback: the result is nobody's any more. */
    void drop() { take(); }

    /** Hands the result to the callback on the message thread, if one is still waiting. */
    void deliver (const Result& result)
    {
        if (auto callback = take())
            juce::MessageManager::callAsync ([callback = std::move (callback), result]
                { callback (result); });
    }

private:
    Callback take()
    {
        const juce::ScopedLock lock (callbackLock);
        return std::exchange (pending, {});
    }

    juce::CriticalSection callbackLock;
    Callback pending;
};

} // namespace xelto
