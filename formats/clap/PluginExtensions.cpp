// The extensions the plug-in offers, as the host's function tables; each entry finds its
// instance and refuses a plug-in pointer that is not one of ours.

#include "PluginInstance.h"

#include <cstring>

namespace Brasmote::Clap
{

namespace
{
    // Shared by the audio output and both note ports: CLAP counts audio and note ports apart and
    // lets an input and an output have the same id. Hosts may store it, so it has to stay the same
    // between builds.
    constexpr clap_id mainPortId = 0;

    // Null has two causes, a refused pointer or an instance without a bridge. The callbacks below
    // treat both alike and need one test.
    ParameterBridge* parametersOf (const clap_plugin_t* p)
    {
        auto* i = PluginInstance::from (p);
        return i != nullptr ? i->getParameters() : nullptr;
    }

    // A result that is not null does not mean an editor is open; EditorEmbedding checks that
    // itself in each call.
    EditorEmbedding* editorOf (const clap_plugin_t* p)
    {
        auto* i = PluginInstance::from (p);
        return i != nullptr ? i->getEditor() : nullptr;
    }

    void copyName (char* destination, const char* name)
    {
        std::memset (destination, 0, clapNameSize);
        // strncpy writes no terminator when the name fills the space. Copying one byte less than
        // the cleared field leaves a zero at the end.
        std::strncpy (destination, name, clapNameSize - 1);
    }

    //==============================================================================
    // No input; one stereo main output "Output"
    const clap_plugin_audio_ports_t audioPorts {
        [] (const clap_plugin_t* p, bool isInput) -> uint32_t
        { return PluginInstance::from (p) != nullptr && ! isInput ? 1u : 0u; },
        [] (const clap_plugin_t* p, uint32_t index, bool isInput, clap_audio_port_info_t* info)
        {
            // Must agree with the count above: only output index 0 exists.
            if (PluginInstance::from (p) == nullptr || isInput || index != 0 || info == nullptr)
                return false;
            *info = {};
            info->id = mainPortId;
            copyName (info->name, "Output");
            info->flags = clapAudioPortIsMain;
            // The channel count and the port type describe the same layout and have to change
            // together.
            info->channel_count = 2;
            info->port_type = clapPortStereo;
            // There is no input to share a buffer with, so no pair is named.
            info->in_place_pair = clapInvalidId;
            return true;
        },
    };

    //==============================================================================
    // One note input taking CLAP and MIDI notes; one output with the notes of each hit
    const clap_plugin_note_ports_t notePorts {
        [] (const clap_plugin_t* p, bool) -> uint32_t
        { return PluginInstance::from (p) != nullptr ? 1u : 0u; },
        [] (const clap_plugin_t* p, uint32_t index, bool isInput, clap_note_port_info_t* info)
        {
            // The direction is not tested, because each has exactly one port; it only selects the
            // name further down.
            if (PluginInstance::from (p) == nullptr || index != 0 || info == nullptr)
                return false;
            *info = {};
            info->id = mainPortId;
            info->supported_dialects = clapNoteDialectClap | clapNoteDialectMidi;
            // The preferred dialect has to be one of the supported ones.
            info->preferred_dialect = clapNoteDialectClap;
            copyName (info->name, isInput ? "Notes In" : "Notes Out");
            return true;
        },
    };

    //==============================================================================
    const clap_plugin_params_t params {
        [] (const clap_plugin_t* p) -> uint32_t
        {
            // An instance without a bridge reports no parameters, so a host has no index to ask
            // for.
            auto* b = parametersOf (p);
            return b != nullptr ? b->count() : 0u;
        },
        [] (const clap_plugin_t* p, uint32_t index, clap_param_info_t* info)
        {
            auto* b = parametersOf (p);
            // The bridge checks the index and the info pointer itself.
            return b != nullptr && b->getInfo (index, info);
        },
        [] (const clap_plugin_t* p, clap_id id, double* value)
        {
            auto* b = parametersOf (p);
            // Delivers a plain value within the parameter's range, not a normalised one.
            return b != nullptr && b->getValue (id, value);
        },
        [] (const clap_plugin_t* p, clap_id id, double value, char* text, uint32_t capacity)
        {
            auto* b = parametersOf (p);
            // The capacity counts the terminator: 8 bytes hold at most 7 bytes of text.
            return b != nullptr && b->valueToText (id, value, text, capacity);
        },
        [] (const clap_plugin_t* p, clap_id id, const char* text, double* value)
        {
            auto* b = parametersOf (p);
            return b != nullptr && b->textToValue (id, text, value);
        },
        [] (const clap_plugin_t* p, const clap_input_events_t* in, const clap_output_events_t* out)
        {
            // Passes both lists on, since a flush can bring host values in and take queued changes
            // out while no process call runs.
            if (auto* i = PluginInstance::from (p))
                i->flushParameters (in, out);
        },
    };

    //==============================================================================
    const clap_plugin_state_t state {
        [] (const clap_plugin_t* p, const clap_ostream_t* stream)
        {
            auto* i = PluginInstance::from (p);
            // False tells the host that nothing usable was saved, also when the pointer was
            // refused.
            return i != nullptr && i->saveState (stream);
        },
        [] (const clap_plugin_t* p, const clap_istream_t* stream)
        {
            auto* i = PluginInstance::from (p);
            return i != nullptr && i->loadState (stream);
        },
    };

    const clap_plugin_tail_t tail {
        [] (const clap_plugin_t* p) -> uint32_t
        {
            // The length is in samples, and a refused pointer counts as having no tail.
            auto* i = PluginInstance::from (p);
            return i != nullptr ? i->getTailSamples() : 0u;
        },
    };

    //==============================================================================
    const clap_plugin_gui_t gui {
        [] (const clap_plugin_t* p, const char* api, bool isFloating)
        { return PluginInstance::from (p) != nullptr && EditorEmbedding::isApiSupported (api, isFloating); },
        [] (const clap_plugin_t* p, const char** api, bool* isFloating)
        {
            // Both results are written or neither. The pair given is the one isApiSupported
            // accepts, so a host that follows it passes that check in create.
            if (PluginInstance::from (p) == nullptr || api == nullptr || isFloating == nullptr)
                return false;
            *api = clapWindowApiX11;
            *isFloating = false;
            return true;
        },
        [] (const clap_plugin_t* p, const char* api, bool isFloating)
        {
            // Goes to the instance and not through editorOf, so a null getEditor does not refuse
            // the call here.
            auto* i = PluginInstance::from (p);
            return i != nullptr && i->createEditor (api, isFloating);
        },
        [] (const clap_plugin_t* p)
        {
            // Calling this without an open editor does nothing, as EditorEmbedding::destroy
            // returns at once.
            if (auto* e = editorOf (p))
                e->destroy();
        },
        [] (const clap_plugin_t*, double)
        { return false; }, // JUCE reads the display's scale itself
        [] (const clap_plugin_t* p, uint32_t* width, uint32_t* height)
        {
            auto* e = editorOf (p);
            // False until create has succeeded, and then the editor's current size.
            return e != nullptr && e->getSize (width, height);
        },
        [] (const clap_plugin_t* p)
        {
            auto* e = editorOf (p);
            return e != nullptr && e->canResize();
        },
        [] (const clap_plugin_t* p, clap_gui_resize_hints_t* hints)
        {
            auto* e = editorOf (p);
            return e != nullptr && e->getResizeHints (hints);
        },
        [] (const clap_plugin_t* p, uint32_t* width, uint32_t* height)
        {
            // Only rewrites the two numbers and leaves the editor as it is: with a minimum width
            // of 400, a proposed 300 reads back as 400.
            auto* e = editorOf (p);
            return e != nullptr && e->adjustSize (width, height);
        },
        [] (const clap_plugin_t* p, uint32_t width, uint32_t height)
        {
            // A size that has been through adjust_size is accepted unchanged while the limits stay
            // the same, because both calls use limitedSize.
            auto* e = editorOf (p);
            return e != nullptr && e->setSize (width, height);
        },
        [] (const clap_plugin_t* p, const clap_window_t* window)
        {
            // Needs an open editor, so create comes before it; a second parent is refused until
            // destroy.
            auto* e = editorOf (p);
            return e != nullptr && e->setParent (window);
        },
        [] (const clap_plugin_t*, const clap_window_t*)
        { return false; }, // embedded only
        [] (const clap_plugin_t*, const char*) {},
        [] (const clap_plugin_t* p)
        {
            // Showing and hiding change only the visibility; the editor and its place in the
            // host's window are kept.
            auto* e = editorOf (p);
            return e != nullptr && e->show();
        },
        [] (const clap_plugin_t* p)
        {
            auto* e = editorOf (p);
            return e != nullptr && e->hide();
        },
    };

    //==============================================================================
    const clap_plugin_posix_fd_support_t posixFdSupport {
        [] (const clap_plugin_t* p, int fd, uint32_t)
        {
            // The event flags are not passed on: JUCE's callback is looked up by the descriptor
            // alone.
            if (auto* i = PluginInstance::from (p))
                i->onFd (fd);
        },
    };

    const clap_plugin_timer_support_t timerSupport {
        [] (const clap_plugin_t* p, clap_id timerId)
        {
            // The id goes along so that the driver can ignore a timer it did not register.
            if (auto* i = PluginInstance::from (p))
                i->onTimer (timerId);
        },
    };

    struct Extension
    {
        const char* id;
        // Untyped, because each extension has its own struct. The host casts it according to the
        // id, so the compiler cannot notice a row that pairs an id with the wrong table.
        const void* table;
    };

    // A table is offered only if it has a row here. The tables are static, so a pointer handed out
    // does not depend on any instance.
    const Extension extensions[] = {
        { clapExtAudioPorts, &audioPorts },
        { clapExtNotePorts, &notePorts },
        { clapExtParams, &params },
        { clapExtState, &state },
        { clapExtTail, &tail },
        { clapExtGui, &gui },
        { clapExtPosixFdSupport, &posixFdSupport },
        { clapExtTimerSupport, &timerSupport },
    };
} // namespace

const void* PluginInstance::getExtension (const char* id) const
{
    // The same answer before, during and after init: a host may ask from inside its own
    // callbacks while init still runs. Each entry refuses what an uninitialised instance cannot do.
    if (id == nullptr)
        return nullptr;

    // Compares the text and not the pointers, since the host passes its own copy of the id.
    for (const auto& e : extensions)
        if (std::strcmp (e.id, id) == 0)
            return e.table;
    // Null tells the host that the extension is not offered.
    return nullptr;
}

} // namespace Brasmote::Clap
