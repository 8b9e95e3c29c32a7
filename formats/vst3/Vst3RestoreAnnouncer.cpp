#include "processor/HostRestoreAnnouncer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <public.sdk/source/vst/vsteditcontroller.h>

// Restores under JUCE's VST3 wrapper. Its controller keeps each parameter's normalised value and
// takes a new one only through setParamNormalized, so a parameter set quietly leaves the host
// reading the old value, and one set with notification reaches the host as an edit (performEdit),
// which it records. JUCE's own answer to a host's state load is the controller's
// setComponentState: every value through setParamNormalized (which JUCE's parameter takes without
// echo) and one restartComponent (kParamValuesChanged). A restore of ours asks for the same.

namespace
{

// JUCE gives the processor no pointer to its controller, which is one of the processor's
// listeners. The list is private: an explicit instantiation may name a private member (access
// checks do not apply there), and hands the member pointers out through a friend.
using ListenerList = juce::Array<juce::AudioProcessorListener*>;
using ListenersMember = ListenerList juce::AudioProcessor::*;
using ListenerLockMember = juce::CriticalSection juce::AudioProcessor::*;

struct ListenersTag
{
    using Member = ListenersMember;
    friend Member memberOf (ListenersTag);
};

struct ListenerLockTag
{
    using Member = ListenerLockMember;
    friend Member memberOf (ListenerLockTag);
};

template <typename Tag, typename Tag::Member member>
struct PrivateMember
{
    friend typename Tag::Member memberOf (Tag) { return member; }
};

template struct PrivateMember<ListenersTag, &juce::AudioProcessor::listeners>;
template struct PrivateMember<ListenerLockTag, &juce::AudioProcessor::listenerLock>;

/** The VST3 controller listening to processor, or nullptr (not connected yet, or terminated). */
Steinberg::Vst::EditController* findController (juce::AudioProcessor& processor)
{
    const juce::ScopedLock lock (processor.*memberOf (ListenerLockTag {}));
    for (auto* listener : processor.*memberOf (ListenersTag {}))
        if (auto* controller = dynamic_cast<Steinberg::Vst::EditController*> (listener))
            return controller;
    return nullptr;
}

class Vst3RestoreAnnouncer final : public Brasmote::HostRestoreAnnouncer
{
public:
    bool canAnnounce (juce::AudioProcessor& processor) override
    {
        // Without the host's handler there is no one to restart: the edits then keep the
        // controller's values in line, as before.
        const auto* controller = findController (processor);
        return controller != nullptr && controller->getComponentHandler() != nullptr;
    }

    void announce (juce::AudioProcessor& processor) override
    {
        // JUCE's controller reads every value from the processor's parameters, not the stream.
        if (auto* controller = findController (processor))
            controller->setComponentState (nullptr);
    }
};

Vst3RestoreAnnouncer announcer;

// Installed when the module loads, before a host can make a processor.
struct Installer
{
    Installer() { Brasmote::HostRestoreAnnouncer::install (&announcer); }
} const installer;

} // namespace
