/*
 * Translates between the processor's parameters, which JUCE holds normalised from 0 to 1, and the
 * plain values a CLAP host uses. Host events go through applyValueEvent to a parameter and its
 * listeners. Changes made elsewhere arrive in the listener callbacks, pass through queue into a
 * fixed ring, and leave as events in sendQueuedChanges. applyingHostValue keeps the first path
 * from feeding the second, and changesAnnounced limits how often onChangesWaiting is called.
 */
#include "ParameterBridge.h"

#include "processor/BrasmoteAudioProcessor.h"

#include <cmath>
#include <cstring>

namespace Brasmote::Clap
{

namespace
{
    // Set while a host value is handed to the parameter's listeners, so it is not echoed back.
    thread_local bool applyingHostValue = false;

    void copyName (char* destination, size_t capacity, const juce::String& text)
    {
        // Clears the whole field, so no old bytes remain behind a short name.
        std::memset (destination, 0, capacity);
        text.copyToUTF8 (destination, capacity);
    }
} // namespace

ParameterBridge::ParameterBridge (juce::AudioProcessor& p) : processor (p)
{
    // A host rescans restored values instead of recording them as edits.
    if (auto* brasmote = dynamic_cast<BrasmoteAudioProcessor*> (&processor))
        brasmote->setRestoresAnnouncedToHost (true);

    const auto& parameters = processor.getParameters();
    // -1 marks a parameter that is not ranged and so has no entry: for ranged, other, ranged the
    // table reads 0, -1, 1.
    entryOfProcessorIndex.assign ((size_t) parameters.size(), -1);
    for (int i = 0; i < parameters.size(); ++i)
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]))
        {
            entryOfProcessorIndex[(size_t) i] = (int) entries.size();
            entries.push_back ({ idFor (ranged->getParameterID()), ranged });
        }

    // Comes last because the callbacks read both tables as soon as the bridge listens.
    processor.addListener (this);
}

ParameterBridge::~ParameterBridge()
{
    if (auto* brasmote = dynamic_cast<BrasmoteAudioProcessor*> (&processor))
        brasmote->setRestoresAnnouncedToHost (false);
    processor.removeListener (this);
}

clap_id ParameterBridge::idFor (const juce::String& parameterId) noexcept
{
    // FNV-1a of the UTF-8 id: stable across builds and independent of the parameters' order.
    uint32_t hash = 2166136261u;
    for (auto* c = parameterId.toRawUTF8(); *c != 0; ++c)
        hash = (hash ^ (uint8_t) *c) * 16777619u;
    // clapInvalidId stands for no parameter, so a hash that lands on it moves down by one.
    return hash == clapInvalidId ? hash - 1 : hash;
}

const ParameterBridge::Entry* ParameterBridge::find (clap_id id) const noexcept
{
    // The returned pointer stays valid for the bridge's life, as entries are added only in the
    // constructor.
    for (const auto& e : entries)
        if (e.id == id)
            return &e;
    return nullptr;
}

bool ParameterBridge::getInfo (uint32_t index, clap_param_info_t* info) const
{
    if (info == nullptr || index >= entries.size())
        return false;

    // The index counts the bridge's entries, not the processor's parameters; the two differ once a
    // parameter was skipped.
    const auto& e = entries[index];
    const auto& range = e.parameter->getNormalisableRange();
    *info = {};
    info->id = e.id;
    info->flags = clapParamIsAutomatable;
    info->cookie = nullptr;
    copyName (info->name, sizeof (info->name), e.parameter->getName (clapNameSize - 1));
    copyName (info->module, sizeof (info->module), {});
    info->min_value = range.start;
    info->max_value = range.end;
    // The default is normalised as well: on a linear range from 20 to 220, 0.25 is reported as 70.
    info->default_value = e.parameter->convertFrom0to1 (e.parameter->getDefaultValue());
    return true;
}

bool ParameterBridge::getValue (clap_id id, double* value) const
{
    const auto* e = find (id);
    if (e == nullptr || value == nullptr)
        return false;

    *value = e->parameter->convertFrom0to1 (e->parameter->getValue());
    return true;
}

bool ParameterBridge::valueToText (clap_id id, double value, char* buffer, uint32_t capacity) const
{
    const auto* e = find (id);
    if (e == nullptr || buffer == nullptr || capacity == 0 || ! std::isfinite (value))
        return false;

    const auto& range = e->parameter->getNormalisableRange();
    // Brought into the range before normalising: on a range from 0 to 10, 12 is shown as the text
    // for 10.
    const auto plain = juce::jlimit ((double) range.start, (double) range.end, value);
    const auto text = e->parameter->getText (e->parameter->convertTo0to1 ((float) plain), (int) juce::jmin (capacity, 1024u));
    std::memset (buffer, 0, capacity);
    text.copyToUTF8 (buffer, capacity);
    return true;
}

bool ParameterBridge::textToValue (clap_id id, const char* text, double* value) const
{
    const auto* e = find (id);
    if (e == nullptr || text == nullptr || value == nullptr)
        return false;

    // Reads at most 256 bytes, even when no terminator comes sooner.
    const auto input = juce::String::fromUTF8 (text, (int) strnlen (text, 256)).trim();
    // Text without a digit is refused rather than parsed into some number: "loud" fails, " 3 dB "
    // goes on as "3 dB".
    if (! input.containsAnyOf ("0123456789"))
        return false;

    const auto& range = e->parameter->getNormalisableRange();
    const double plain = e->parameter->convertFrom0to1 (e->parameter->getValueForText (input));
    if (! std::isfinite (plain))
        return false;

    *value = juce::jlimit ((double) range.start, (double) range.end, plain);
    return true;
}

void ParameterBridge::applyValueEvent (const clap_event_param_value_t& event)
{
    const auto* e = find (event.param_id);
    // Clamping cannot repair a NaN, so such values are turned away before it.
    if (e == nullptr || ! std::isfinite (event.value))
        return;

    const auto& range = e->parameter->getNormalisableRange();
    const auto plain = (float) juce::jlimit ((double) range.start, (double) range.end, event.value);
    const float normalised = e->parameter->convertTo0to1 (plain);

    // setValue does not tell the listeners, so they are called separately. That call comes back
    // through audioProcessorParameterChanged, where the flag makes queue drop it. The flag is per
    // thread, so an edit made on another thread at the same moment is still queued.
    e->parameter->setValue (normalised);
    applyingHostValue = true;
    e->parameter->sendValueChangedMessageToListeners (normalised);
    applyingHostValue = false;
}

void ParameterBridge::queue (int processorIndex, ChangeKind kind, float normalisedValue)
{
    if (applyingHostValue || ! juce::isPositiveAndBelow (processorIndex, (int) entryOfProcessorIndex.size()))
        return;

    const int entry = entryOfProcessorIndex[(size_t) processorIndex];
    if (entry < 0)
        return;

    {
        // The ring allows one writer and one reader at a time. The lock orders the writers; the
        // reader never takes it.
        const juce::SpinLock::ScopedLockType lock (producerLock);
        // The slot is published when scope ends, after it has been filled and before the change is
        // announced.
        const auto scope = fifo.write (1);
        if (scope.blockSize1 < 1)
            return; // full: the host has not collected for a long time

        // Converted here, so the sending side only copies a number. Gestures pass 0 and their
        // value is not read.
        const double plain = entries[(size_t) entry].parameter->convertFrom0to1 (normalisedValue);
        changes[(size_t) scope.startIndex1] = { kind, (uint32_t) entry, plain };
    }

    // Only the first change after a send finds the flag false: three moves of a knob between two
    // sends cause one call.
    if (! changesAnnounced.exchange (true) && onChangesWaiting)
        onChangesWaiting();
}

void ParameterBridge::sendQueuedChanges (const clap_output_events_t* out)
{
    // Cleared before reading, so a change queued during the loop announces itself again. Cleared
    // afterwards, it could wipe the announcement of a change the loop had not seen.
    changesAnnounced.store (false);
    if (out == nullptr || out->try_push == nullptr)
        return;

    while (fifo.getNumReady() > 0)
    {
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        // Only looks at the oldest change; it leaves the ring at finishedRead, once the host has
        // taken it.
        fifo.prepareToRead (1, start1, size1, start2, size2);
        const auto& change = changes[(size_t) start1];
        const auto id = entries[change.entry].id;

        bool pushed = false;
        if (change.kind == ChangeKind::value)
        {
            clap_event_param_value_t event {};
            event.header = { sizeof (event), 0, clapCoreEventSpace, clapEventParamValue, 0 };
            event.param_id = id;
            // In CLAP -1 matches everything, so the value is meant for the parameter as a whole
            // and not for one note.
            event.note_id = -1;
            event.port_index = -1;
            event.channel = -1;
            event.key = -1;
            event.value = change.value;
            pushed = out->try_push (out, &event.header);
        }
        else
        {
            clap_event_param_gesture_t event {};
            const auto type = change.kind == ChangeKind::gestureBegin ? clapEventParamGestureBegin : clapEventParamGestureEnd;
            event.header = { sizeof (event), 0, clapCoreEventSpace, type, 0 };
            event.param_id = id;
            pushed = out->try_push (out, &event.header);
        }

        // The refused change stays at the head and goes first next time, which keeps begin, value
        // and end in order.
        if (! pushed)
            return;
        fifo.finishedRead (1);
    }
}

void ParameterBridge::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details)
{
    // Other notices, such as a changed latency, do not count as restored values.
    if (details.parameterInfoChanged && onValuesRestored)
        onValuesRestored();
}

void ParameterBridge::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue)
{
    // The index is the processor's and the value normalised; queue translates both.
    queue (index, ChangeKind::value, newValue);
}

void ParameterBridge::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    queue (index, ChangeKind::gestureBegin, 0.0f);
}

void ParameterBridge::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    queue (index, ChangeKind::gestureEnd, 0.0f);
}

} // namespace Brasmote::Clap
