#pragma once

#include "ClapAbi.h"
#include "EditorEmbedding.h"
#include "HostPlayHead.h"
#include "ParameterBridge.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

namespace Brasmote::Clap
{

/** One CLAP plug-in instance around the processor. The host is an untrusted caller: every entry
    checks its pointers and the instance's state and refuses or ignores what does not fit. */
class PluginInstance
{
public:
    /** A new instance for host, or null; the host owns it through the returned plug-in. */
    static const clap_plugin_t* create (const clap_host_t* host);
    /** The instance behind a plug-in pointer the host passes back, or null. */
    static PluginInstance* from (const clap_plugin_t* plugin) noexcept;

    //==============================================================================
    // Plug-in calls
    bool init();
    void destroy();
    bool activate (double sampleRate, uint32_t minFrames, uint32_t maxFrames);
    void deactivate();
    bool startProcessing();
    void stopProcessing();
    void reset();
    clap_process_status process (const clap_process_t* process);
    const void* getExtension (const char* id) const;
    void onMainThread() { joinEventLoop(); }

    //==============================================================================
    // Extension calls
    ParameterBridge* getParameters() noexcept { return parameters.get(); }
    void flushParameters (const clap_input_events_t* in, const clap_output_events_t* out);
    bool saveState (const clap_ostream_t* stream);
    bool loadState (const clap_istream_t* stream);
    uint32_t getTailSamples() const;
    EditorEmbedding* getEditor() noexcept { return editor.get(); }
    bool createEditor (const char* api, bool isFloating);
    void onFd (int fd);
    void onTimer (clap_id timerId);

private:
    explicit PluginInstance (const clap_host_t* host);
    ~PluginInstance();

    static constexpr uint32_t liveTag = 0x42724d43; // marks a live instance behind plugin_data
    // A piece of a process call is at most this long, whatever the host prepared.
    static constexpr uint32_t largestPiece = 8192;
    static constexpr int maxMidiEventsPerPiece = 2048;
    // A host claiming more events than this in one call has the rest ignored.
    static constexpr uint32_t maxInputEvents = 1u << 16;

    uint32_t tag = liveTag;
    clap_plugin_t plugin {};
    const clap_host_t* host;
    const clap_host_params_t* hostParams = nullptr;

    std::unique_ptr<juce::AudioProcessor> processor;
    std::unique_ptr<ParameterBridge> parameters;
    std::unique_ptr<EditorEmbedding> editor;
    HostPlayHead playHead;
    juce::MidiBuffer midi;

    bool initialised = false;
    bool eventLoopJoined = false;
    std::atomic<bool> active { false };
    std::atomic<bool> processing { false };
    double sampleRate = 48000.0;
    uint32_t pieceFrames = 0;

    void handleInputEvent (const clap_event_header_t& event, int offset, int& midiEvents);
    void applyParameterEvents (const clap_input_events_t* in);
    void sendNotes (const clap_output_events_t* out, uint32_t pieceStart);
    void requestFlushWhenIdle();
    /** Hands JUCE's descriptors or timer to the host, once, on a main-thread call after init. */
    void joinEventLoop();
    void rescanParameterValues();
};

} // namespace Brasmote::Clap
