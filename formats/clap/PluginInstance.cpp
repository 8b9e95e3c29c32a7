/*
 * Puts a JUCE processor behind the C function table of a CLAP plug-in. Free functions in that
 * table look up the instance behind the host's pointer and forward to its methods, so a pointer
 * that does not resolve ends in a refusal. Control runs create, init, activate, process,
 * deactivate, destroy, and the initialised and active flags reject calls that come out of that
 * order. An audio call is cut into pieces no longer than the processor was prepared for; each
 * piece gathers its events into one MIDI buffer, renders in place into the host's output and sends
 * the resulting notes back. Parameter changes travel through the bridge in both directions, and a
 * thread-local flag keeps its callbacks from calling the host on the audio thread.
 */
#include "PluginInstance.h"

#include "EventLoopDriver.h"
#include "JuceRuntime.h"
#include "PluginDescriptor.h"
#include "StateStreams.h"
#include "engine/dsp/SampleRateRange.h"
#include "processor/BrasmoteAudioProcessor.h"

#include <juce_audio_plugin_client/utility/juce_CreatePluginFilter.h>

#include <cmath>

namespace Brasmote::Clap
{

namespace
{
    constexpr int maxKey = 127;
    constexpr int maxChannel = 15;
    constexpr int notePort = 0;

    // Set on the audio thread for the length of a process or active flush.
    thread_local bool onAudioThread = false;

    // Clearing the flag in the destructor covers every way out of process, including the early
    // return for a block of zero frames.
    struct AudioThreadScope
    {
        AudioThreadScope() { onAudioThread = true; }
        ~AudioThreadScope() { onAudioThread = false; }
    };

    // The size the host declares is checked before the cast, because the event type alone does not
    // prove that the longer struct's fields are there. A larger event is accepted and its extra
    // bytes are ignored.
    template <typename Event>
    const Event* eventOfSize (const clap_event_header_t& header) noexcept
    {
        return header.size >= sizeof (Event) ? reinterpret_cast<const Event*> (&header) : nullptr;
    }

    bool isChannelOrRealtimeMessage (const uint8_t* data) noexcept
    {
        const auto status = data[0];
        if (status < 0x80 || (status >= 0xf0 && status < 0xf8))
            return false; // running status, sysex and system common messages are not taken
        // Only the bytes that belong to the message are checked. 0x90 0x3c 0x80 is refused for its
        // third byte, 0xc0 0x05 passes whatever the unused third byte holds, and 0xf8 has no data
        // bytes to check.
        const int length = juce::MidiMessage::getMessageLengthFromFirstByte (status);
        for (int i = 1; i < length; ++i)
            if (data[i] >= 0x80)
                return false;
        return true;
    }

    juce::uint8 noteOnVelocity (double velocity) noexcept
    {
        // A CLAP note-on of velocity 0 is still a note-on; MIDI's would be a note-off.
        const double v = std::isfinite (velocity) ? juce::jlimit (0.0, 1.0, velocity) : 0.0;
        // 0.5 gives 63.5 and rounds to 64, and 1.0 gives 127. Zero, negative and non-finite
        // velocities all end at 1, the lowest value that MIDI still reads as a note-on.
        return (juce::uint8) juce::jlimit (1, 127, (int) std::lround (v * 127.0));
    }

    //==============================================================================
    // The plug-in's own calls
    bool pluginInit (const clap_plugin_t* p)
    {
        // The lookup can give null, so each of these functions needs an answer for that case:
        // false, null, the error status or doing nothing.
        auto* i = PluginInstance::from (p);
        return i != nullptr && i->init();
    }

    void pluginDestroy (const clap_plugin_t* p)
    {
        if (auto* i = PluginInstance::from (p))
            i->destroy();
    }

    bool pluginActivate (const clap_plugin_t* p, double rate, uint32_t minFrames, uint32_t maxFrames)
    {
        auto* i = PluginInstance::from (p);
        return i != nullptr && i->activate (rate, minFrames, maxFrames);
    }

    void pluginDeactivate (const clap_plugin_t* p)
    {
        if (auto* i = PluginInstance::from (p))
            i->deactivate();
    }

    bool pluginStartProcessing (const clap_plugin_t* p)
    {
        auto* i = PluginInstance::from (p);
        return i != nullptr && i->startProcessing();
    }

    void pluginStopProcessing (const clap_plugin_t* p)
    {
        if (auto* i = PluginInstance::from (p))
            i->stopProcessing();
    }

    void pluginReset (const clap_plugin_t* p)
    {
        if (auto* i = PluginInstance::from (p))
            i->reset();
    }

    clap_process_status pluginProcess (const clap_plugin_t* p, const clap_process_t* process)
    {
        auto* i = PluginInstance::from (p);
        return i != nullptr ? i->process (process) : clapProcessError;
    }

    const void* pluginGetExtension (const clap_plugin_t* p, const char* id)
    {
        auto* i = PluginInstance::from (p);
        return i != nullptr ? i->getExtension (id) : nullptr;
    }

    void pluginOnMainThread (const clap_plugin_t* p)
    {
        if (auto* i = PluginInstance::from (p))
            i->onMainThread();
    }
} // namespace

//==============================================================================
const clap_plugin_t* PluginInstance::create (const clap_host_t* host)
{
    if (host == nullptr || host->clap_version.major < 1 || host->get_extension == nullptr)
        return nullptr;

    auto* instance = new PluginInstance (host);
    // The host gets the address of a member, not of the instance itself; plugin_data leads back.
    // Ownership goes with it and ends only in destroy, which deletes the instance.
    return &instance->plugin;
}

PluginInstance* PluginInstance::from (const clap_plugin_t* plugin) noexcept
{
    if (plugin == nullptr || plugin->plugin_data == nullptr)
        return nullptr;

    auto* instance = static_cast<PluginInstance*> (plugin->plugin_data);
    // Comparing the address as well refuses a copy of the plug-in struct: its plugin_data would
    // still lead here, but the host must use the one that create returned.
    return instance->tag == liveTag && &instance->plugin == plugin ? instance : nullptr;
}

PluginInstance::PluginInstance (const clap_host_t* h) : host (h)
{
    plugin.desc = &pluginDescriptor();
    plugin.plugin_data = this;
    plugin.init = pluginInit;
    plugin.destroy = pluginDestroy;
    plugin.activate = pluginActivate;
    plugin.deactivate = pluginDeactivate;
    plugin.start_processing = pluginStartProcessing;
    plugin.stop_processing = pluginStopProcessing;
    plugin.reset = pluginReset;
    plugin.process = pluginProcess;
    plugin.get_extension = pluginGetExtension;
    plugin.on_main_thread = pluginOnMainThread;

    // Taken here and not in init, so the release in the destructor is balanced even when the host
    // destroys an instance that it never initialised.
    JuceRuntime::acquire();
}

PluginInstance::~PluginInstance()
{
    tag = 0;
    JuceRuntime::release();
}

bool PluginInstance::init()
{
    // A second init must not replace the processor, because the bridge and the editor hold
    // references to the first one.
    if (initialised)
        return false;

    processor = juce::createPluginFilterOfType (juce::AudioProcessor::wrapperType_Undefined);
    if (processor == nullptr)
        return false;

    processor->setPlayHead (&playHead);
    processor->enableAllBuses();

    // This may be null when the host has no parameter extension; both users of the pointer check
    // for that before they call.
    hostParams = static_cast<const clap_host_params_t*> (host->get_extension (host, clapExtParams));
    parameters = std::make_unique<ParameterBridge> (*processor);
    parameters->onChangesWaiting = [this]
    { requestFlushWhenIdle(); };
    parameters->onValuesRestored = [this]
    { rescanParameterValues(); };
    editor = std::make_unique<EditorEmbedding> (*processor, host);
    initialised = true;

    // Descriptors and timers are registered after init has returned, so a host that checks our
    // extensions when they come sees a finished instance; the callback asks for that moment.
    if (host->request_callback != nullptr)
        host->request_callback (host);
    return true;
}

void PluginInstance::joinEventLoop()
{
    if (! initialised || eventLoopJoined)
        return;
    // Set before the call, so a main-thread call that comes back in while the host is registering
    // does not join a second time.
    eventLoopJoined = true;
    EventLoopDriver::add (this, HostEventLoop::query (host));
}

void PluginInstance::destroy()
{
    // The processor must release its resources while it still exists, so an active instance is
    // deactivated before anything is torn down.
    if (active.load())
        deactivate();

    // The editor goes before the processor it shows, the driver before the runtime it pumps.
    editor.reset();
    EventLoopDriver::remove (this);
    // The bridge refers to the processor and goes first. Both are reset here, not left to member
    // destruction, because members are destroyed after the destructor's body, which has by then
    // released the JUCE runtime.
    parameters.reset();
    processor.reset();
    delete this;
}

//==============================================================================
bool PluginInstance::activate (double rate, uint32_t minFrames, uint32_t maxFrames)
{
    // Joining here, as the other main-thread calls do, covers a host that offers no
    // request_callback or has not answered it yet.
    joinEventLoop();
    if (! initialised || active.load() || ! Dsp::isSupportedSampleRate (rate) || maxFrames == 0 || minFrames > maxFrames)
        return false;

    sampleRate = rate;
    // With a host maximum of 20000 frames the processor is prepared for 8192 and process splits
    // the block; with 512 it is prepared for 512. The value is at least 1, since a maximum of 0
    // was refused above.
    pieceFrames = juce::jmin (maxFrames, largestPiece);
    // This reserves 2048 times 16, or 32768 bytes. A message of up to three bytes takes 9 in
    // JUCE's buffer with its time and length, so a full piece of input events does not allocate on
    // the audio thread.
    midi.ensureSize ((size_t) maxMidiEventsPerPiece * 16);

    processor->setRateAndBufferSizeDetails (rate, (int) pieceFrames);
    processor->prepareToPlay (rate, (int) pieceFrames);
    // Stored last: process tests this flag first, so once it reads true the rate, the piece length
    // and the prepared processor are in place.
    active.store (true);
    return true;
}

void PluginInstance::deactivate()
{
    joinEventLoop();
    // The exchange makes a repeated call harmless: only the call that finds the flag set goes on
    // to release resources.
    if (! active.exchange (false))
        return;
    processing.store (false);
    processor->releaseResources();
}

bool PluginInstance::startProcessing()
{
    if (! active.load())
        return false;
    // Rendering does not depend on this flag, since process tests active. It only tells
    // requestFlushWhenIdle that a process call will deliver the queued changes.
    processing.store (true);
    return true;
}

void PluginInstance::stopProcessing()
{
    processing.store (false);
}

void PluginInstance::reset()
{
    if (! active.load())
        return;
    if (auto* brasmote = dynamic_cast<BrasmoteAudioProcessor*> (processor.get()))
        brasmote->requestDspReset();
}

//==============================================================================
void PluginInstance::handleInputEvent (const clap_event_header_t& event, int offset, int& midiEvents)
{
    // Type numbers have meaning only within their event space, so the same number from another
    // space must not reach the switch.
    if (event.space_id != clapCoreEventSpace)
        return;

    switch (event.type)
    {
        case clapEventParamValue:
            // Parameter events do not count towards the MIDI limit, so they still get through when
            // a piece is full of notes. They are applied while events are being gathered, before
            // the piece is rendered.
            if (auto* value = eventOfSize<clap_event_param_value_t> (event))
                parameters->applyValueEvent (*value);
            return;

        case clapEventNoteOn:
        case clapEventNoteOff:
        {
            const auto* note = eventOfSize<clap_event_note_t> (event);
            // Negative keys and channels, which CLAP uses as wildcards, are refused too: a MIDI
            // message needs one definite key and channel. The limit keeps the buffer within what
            // activate reserved.
            if (note == nullptr || note->port_index != notePort || note->key < 0 || note->key > maxKey
                || note->channel < 0 || note->channel > maxChannel || midiEvents >= maxMidiEventsPerPiece)
                return;

            // CLAP counts channels from 0 and JUCE from 1, so channel 0 becomes 1 and 15 becomes
            // 16. sendNotes takes the 1 off again.
            const auto message = event.type == clapEventNoteOn
                                     ? juce::MidiMessage::noteOn (note->channel + 1, note->key, noteOnVelocity (note->velocity))
                                     : juce::MidiMessage::noteOff (note->channel + 1, note->key, (juce::uint8) 0);
            midi.addEvent (message, offset);
            ++midiEvents;
            return;
        }

        case clapEventMidi:
        {
            const auto* raw = eventOfSize<clap_event_midi_t> (event);
            if (raw == nullptr || raw->port_index != notePort || ! isChannelOrRealtimeMessage (raw->data) || midiEvents >= maxMidiEventsPerPiece)
                return;

            midi.addEvent (raw->data, juce::MidiMessage::getMessageLengthFromFirstByte (raw->data[0]), offset);
            ++midiEvents;
            return;
        }

        default:
            return;
    }
}

void PluginInstance::sendNotes (const clap_output_events_t* out, uint32_t pieceStart)
{
    // After processBlock the buffer holds what the processor left in it, so these are its output
    // notes. JUCE reads a note-on of velocity 0 as a note-off, and it is sent as one.
    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();
        const bool on = message.isNoteOn();
        if (! on && ! message.isNoteOff())
            continue;

        clap_event_note_t note {};
        // Positions in the buffer count from the start of the piece, while the host expects them
        // from the start of the block: position 8 in the piece that starts at 8192 is sent as
        // 8200.
        note.header = { sizeof (note), pieceStart + (uint32_t) metadata.samplePosition, clapCoreEventSpace, on ? clapEventNoteOn : clapEventNoteOff, 0 };
        note.note_id = -1;
        note.port_index = notePort;
        note.channel = (int16_t) (message.getChannel() - 1);
        note.key = (int16_t) message.getNoteNumber();
        note.velocity = on ? message.getFloatVelocity() : 0.0;
        // A refused push means the host's queue is full. The rest of this piece's notes are
        // dropped, as the buffer is cleared for the next piece.
        if (! out->try_push (out, &note.header))
            return;
    }
}

clap_process_status PluginInstance::process (const clap_process_t* p)
{
    if (! active.load() || p == nullptr || p->audio_outputs_count < 1 || p->audio_outputs == nullptr)
        return clapProcessError;

    // Only the channels of our stereo port are touched, whatever count the host claims.
    const auto& output = p->audio_outputs[0];
    if (output.data32 == nullptr || output.channel_count < 1)
        return clapProcessError;
    const int channels = (int) juce::jmin (output.channel_count, 2u);
    for (int c = 0; c < channels; ++c)
        if (output.data32[c] == nullptr)
            return clapProcessError;

    const AudioThreadScope audioThread;
    const juce::ScopedNoDenormals noDenormals;

    const uint32_t total = p->frames_count;
    // A list that lacks one of its functions is treated as no list at all, so the code below has
    // only one null test to make.
    const auto* in = p->in_events != nullptr && p->in_events->size != nullptr && p->in_events->get != nullptr ? p->in_events : nullptr;
    const auto* out = p->out_events != nullptr && p->out_events->try_push != nullptr ? p->out_events : nullptr;
    const uint32_t numEvents = in != nullptr ? juce::jmin (in->size (in), maxInputEvents) : 0;
    uint32_t nextEvent = 0;

    // Our changes go first: everything we send must be in time order.
    if (out != nullptr)
        parameters->sendQueuedChanges (out);

    // Zero claims no channel as constant, so the host must read every sample and cannot act on a
    // stale hint.
    p->audio_outputs[0].constant_mask = 0;

    // Handled apart because total - 1 in the loop below would wrap round for zero frames. Notes
    // have no frame to land on, so only parameter values are taken.
    if (total == 0)
    {
        applyParameterEvents (in);
        return clapProcessContinue;
    }

    playHead.beginBlock (p->transport, sampleRate);
    // A block of 20000 frames with pieces of 8192 runs as 8192, 8192 and 3616. The loop ends
    // because pieceFrames is never 0 while the instance is active.
    for (uint32_t start = 0; start < total;)
    {
        const uint32_t frames = juce::jmin (total - start, pieceFrames);
        midi.clear();
        int midiEvents = 0;

        // Events past the block are clamped to its last frame; out-of-order ones to the piece start.
        for (; nextEvent < numEvents; ++nextEvent)
        {
            const auto* event = in->get (in, nextEvent);
            if (event == nullptr)
                continue;
            const uint32_t time = juce::jmin (event->time, total - 1);
            // nextEvent stays on this event, so the next piece picks it up. With pieces of 8192,
            // an event at 8200 stops the first piece and enters the second at offset 8; one at 100
            // that follows it in the list enters at offset 0.
            if (time >= start + frames)
                break;
            handleInputEvent (*event, (int) (juce::jmax (time, start) - start), midiEvents);
        }

        juce::AudioBuffer<float> buffer (output.data32, channels, (int) start, (int) frames);
        {
            // JUCE changes the suspended state under this same lock, so the answer holds until the
            // piece is finished.
            const juce::ScopedLock callbackLock (processor->getCallbackLock());
            if (processor->isSuspended())
            {
                buffer.clear();
                // Without this, sendNotes would send the host's own input notes back as output.
                midi.clear();
            }
            else
            {
                processor->processBlock (buffer, midi);
            }
        }

        if (out != nullptr)
            sendNotes (out, start);

        // Moved on after each piece, so the next processBlock does not see the position of the
        // block's start again.
        playHead.advance ((int) frames);
        start += frames;
    }

    return clapProcessContinue;
}

void PluginInstance::applyParameterEvents (const clap_input_events_t* in)
{
    // Checked again here because flushParameters passes on the host's pointer as it came.
    if (in == nullptr || in->size == nullptr || in->get == nullptr)
        return;

    const uint32_t count = juce::jmin (in->size (in), maxInputEvents);
    for (uint32_t i = 0; i < count; ++i)
    {
        const auto* event = in->get (in, i);
        if (event == nullptr || event->space_id != clapCoreEventSpace || event->type != clapEventParamValue)
            continue;
        if (auto* value = eventOfSize<clap_event_param_value_t> (*event))
            parameters->applyValueEvent (*value);
    }
}

void PluginInstance::flushParameters (const clap_input_events_t* in, const clap_output_events_t* out)
{
    if (! initialised)
        return;

    // CLAP calls flush on the audio thread while the plug-in is active and on the main thread
    // otherwise, so the active flag tells which thread this is.
    const bool fromAudioThread = active.load();
    if (fromAudioThread)
        onAudioThread = true;
    applyParameterEvents (in);
    parameters->sendQueuedChanges (out);
    if (fromAudioThread)
        onAudioThread = false;
}

void PluginInstance::requestFlushWhenIdle()
{
    // While processing, the next process call sends the changes anyway.
    if (onAudioThread || processing.load() || hostParams == nullptr || hostParams->request_flush == nullptr)
        return;
    // CLAP forbids this call on the audio thread, hence the thread-local test above.
    hostParams->request_flush (host);
}

void PluginInstance::rescanParameterValues()
{
    // Restores come from state loads and the editor, both on the main thread, which rescan needs.
    if (onAudioThread || hostParams == nullptr || hostParams->rescan == nullptr)
        return;
    // The flags say that values and their text have changed, not the list of parameters, so the
    // host need not rebuild it.
    hostParams->rescan (host, clapParamRescanValues | clapParamRescanText);
}

//==============================================================================
bool PluginInstance::saveState (const clap_ostream_t* stream)
{
    joinEventLoop();
    if (! initialised || stream == nullptr)
        return false;

    juce::MemoryBlock blob;
    processor->getStateInformation (blob);
    return StateStreams::writeAll (stream, blob);
}

bool PluginInstance::loadState (const clap_istream_t* stream)
{
    joinEventLoop();
    if (! initialised || stream == nullptr)
        return false;

    // The whole stream is read and its frame checked before the processor is involved, so a read
    // error or a cut-off state leaves the current one untouched.
    juce::MemoryBlock blob;
    if (! StateStreams::readAll (stream, blob) || ! StateStreams::isWholeXmlBlock (blob))
        return false;

    // The host is told whether the state was taken: a blob the processor refuses is a failed load.
    auto* brasmote = dynamic_cast<BrasmoteAudioProcessor*> (processor.get());
    // JUCE's own setStateInformation returns nothing; restoreState gives the answer that the host
    // is waiting for, which is why the concrete type is needed.
    return brasmote != nullptr && brasmote->restoreState (blob.getData(), (int) blob.getSize());
}

uint32_t PluginInstance::getTailSamples() const
{
    if (! initialised)
        return 0;
    const double tail = processor->getTailLengthSeconds() * sampleRate;
    // Part samples round up, so 0.441 becomes 1, and 2.5 seconds at 48000 gives 120000. An
    // infinite tail is clamped to INT32_MAX, which CLAP reads as infinite.
    return (uint32_t) juce::jlimit (0.0, (double) INT32_MAX, std::ceil (tail));
}

bool PluginInstance::createEditor (const char* api, bool isFloating)
{
    // JUCE's window needs its events run: without the host's descriptors or timer it would freeze.
    joinEventLoop();
    // Tested after joining, because the driver may only have started through this very call.
    if (! initialised || ! HostEventLoop::query (host).canDrive() || ! EventLoopDriver::isDriving())
        return false;
    return editor->create (api, isFloating);
}

void PluginInstance::onFd (int fd)
{
    // The instance goes along as the key under which joinEventLoop added it and destroy removes
    // it.
    EventLoopDriver::onFd (this, fd);
}

void PluginInstance::onTimer (clap_id timerId)
{
    EventLoopDriver::onTimer (this, timerId);
}

} // namespace Brasmote::Clap
