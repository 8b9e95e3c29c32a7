#include "BrasmoteAudioProcessor.h"
#include "HostRestoreAnnouncer.h"

#include <utility>

// How model changes reach the host parameters, and host changes the model when no block runs.
// A host records every notified change as the user's edit (automation, a modified project), so
// only the parameters an edit really moved are notified, each inside a gesture, and restores are
// announced as new values rather than edits where the wrapper can.

namespace Brasmote
{

namespace
{
    /** Whether parameter p would change by taking plain: it keeps values on its own grid. */
    bool wouldChange (const juce::AudioParameterFloat& p, float normalised) noexcept
    {
        return p.convertFrom0to1 (normalised) != p.get();
    }
} // namespace

void BrasmoteAudioProcessor::pushHostParameterValues (const HostParameters::Values& values, HostPush how)
{
    HostParameterMask all;
    all.fill (true);
    setHostParameters (values, all, how);
}

void BrasmoteAudioProcessor::pushMovedHostParameters (const HostParameters::Values& before, const HostParameters::Values& after, HostPush how)
{
    // A field the edit left alone keeps what the host may have set meanwhile.
    HostParameterMask moved;
    for (size_t i = 0; i < moved.size(); ++i)
        moved[i] = before[i] != after[i];
    setHostParameters (after, moved, how);
}

void BrasmoteAudioProcessor::setHostParameters (const HostParameters::Values& values, const HostParameterMask& only, HostPush how)
{
    HostRestoreAnnouncer* announcer = nullptr;
    if (how == HostPush::restore && ! restoresAnnounced)
    {
        announcer = readyRestoreAnnouncer();
        if (announcer == nullptr)
            how = HostPush::edit;
    }

    const juce::ScopedValueSetter<bool> ownPush (pushingToHost, true);
    bool anySet = false;
    for (int i = 0; i < HostParameters::count; ++i)
    {
        auto* p = hostParameters[(size_t) i];
        if (p == nullptr || ! only[(size_t) i])
            continue;

        const float normalised = p->convertTo0to1 (values[(size_t) i]);
        if (! wouldChange (*p, normalised))
            continue;

        anySet = true;
        if (how == HostPush::edit)
            pushEditedHostParameter (i, normalised);
        else
            static_cast<juce::AudioProcessorParameter*> (p)->setValue (normalised);
    }

    if (how != HostPush::restore || ! anySet)
        return;
    if (announcer != nullptr)
        announcer->announce (*this);
    else
        updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withParameterInfoChanged (true));
}

HostRestoreAnnouncer* BrasmoteAudioProcessor::readyRestoreAnnouncer()
{
    // The host's own state load is the wrapper's to announce (JUCE's VST3 controller does, when
    // the host hands it the component state), and an announcer speaks on the message thread only.
    auto* announcer = HostRestoreAnnouncer::installed();
    if (announcer == nullptr || inHostStateLoad || ! juce::MessageManager::existsAndIsCurrentThread())
        return nullptr;
    return announcer->canAnnounce (*this) ? announcer : nullptr;
}

void BrasmoteAudioProcessor::pushEditedHostParameter (int i, float normalised)
{
    auto* p = hostParameters[(size_t) i];
    const bool inDrag = editGestureDepth > 0;
    if (! inDrag || ! gestureOpen[(size_t) i])
        p->beginChangeGesture();
    if (inDrag)
        gestureOpen[(size_t) i] = true;

    p->setValueNotifyingHost (normalised);

    if (! inDrag)
        p->endChangeGesture();
}

void BrasmoteAudioProcessor::beginEditGesture()
{
    ++editGestureDepth;
}

void BrasmoteAudioProcessor::endEditGesture()
{
    if (editGestureDepth == 0 || --editGestureDepth > 0)
        return;

    for (int i = 0; i < HostParameters::count; ++i)
        if (std::exchange (gestureOpen[(size_t) i], false))
            hostParameters[(size_t) i]->endChangeGesture();
}

void BrasmoteAudioProcessor::endAllEditGestures()
{
    if (editGestureDepth == 0)
        return;
    editGestureDepth = 1;
    endEditGesture();
}

void BrasmoteAudioProcessor::hostParameterChanged (int parameterIndex)
{
    // On the audio thread the block pulls the value itself.
    if (! juce::MessageManager::existsAndIsCurrentThread() || pushingToHost)
        return;

    for (int i = 0; i < HostParameters::count; ++i)
    {
        auto* p = hostParameters[(size_t) i];
        if (p == nullptr || p->getParameterIndex() != parameterIndex)
            continue;

        const float value = p->get();
        editModel (editPlain, [i, value] (EngineState& m, Locks&)
            { HostParameters::field (m, i) = value; });
        return;
    }
}

} // namespace Brasmote
