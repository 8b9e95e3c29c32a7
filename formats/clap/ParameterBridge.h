#pragma once

#include "ClapAbi.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <vector>

namespace Brasmote::Clap
{

/** The processor's parameters as CLAP parameters: stable ids hashed from the parameter ids,
    plain ranges and defaults, texts through the parameter. Host values are applied to the
    parameters; the editor's notifying changes and gestures are queued without locks on the
    consumer side and sent as events from process or flush. The processor's restores are set
    quietly and announced with updateHostDisplay, which becomes onValuesRestored. */
class ParameterBridge : private juce::AudioProcessorListener
{
public:
    explicit ParameterBridge (juce::AudioProcessor& processor);
    ~ParameterBridge() override;

    /** The stable CLAP id of a parameter id. */
    static clap_id idFor (const juce::String& parameterId) noexcept;

    uint32_t count() const noexcept { return (uint32_t) entries.size(); }
    bool getInfo (uint32_t index, clap_param_info_t* info) const;
    bool getValue (clap_id id, double* value) const;
    bool valueToText (clap_id id, double value, char* buffer, uint32_t capacity) const;
    bool textToValue (clap_id id, const char* text, double* value) const;

    /** Applies a host value event: unknown ids and non-finite values are ignored, others clamped. */
    void applyValueEvent (const clap_event_param_value_t& event);
    /** Sends the queued changes as events at time 0, in the order they happened; what the host
        refuses stays queued. */
    void sendQueuedChanges (const clap_output_events_t* out);

    /** Called on the thread that queued a change, outside the audio thread, once per batch. */
    std::function<void()> onChangesWaiting;
    /** Called when the processor announces new values that are no edit (a state or preset
        load, undo, redo): the host is to read them again. On the thread of the announcement. */
    std::function<void()> onValuesRestored;

private:
    struct Entry
    {
        clap_id id;
        juce::RangedAudioParameter* parameter;
    };

    enum class ChangeKind : uint16_t
    {
        value,
        gestureBegin,
        gestureEnd
    };

    struct Change
    {
        ChangeKind kind;
        uint32_t entry;
        double value;
    };

    static constexpr int queueCapacity = 2048;

    juce::AudioProcessor& processor;
    std::vector<Entry> entries;
    std::vector<int> entryOfProcessorIndex;

    juce::AbstractFifo fifo { queueCapacity };
    std::array<Change, (size_t) queueCapacity> changes {};
    juce::SpinLock producerLock; // editors and state loads may queue from several threads
    std::atomic<bool> changesAnnounced { false };

    const Entry* find (clap_id id) const noexcept;
    void queue (int processorIndex, ChangeKind kind, float normalisedValue);

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;
};

} // namespace Brasmote::Clap
