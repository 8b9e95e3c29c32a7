/*
 * Stands in for a CLAP host so that tests can drive the built module through its C interface
 * alone. loadEntry finds the exported entry, TestHost answers the plug-in's extension queries and
 * records its requests, and Instance takes one plug-in from creation to destruction. InputEvents,
 * OutputEvents and MemoryStreams wrap plain C++ containers in CLAP's callback structs. Each of
 * these, like TestHost, passes its own address as the context pointer, so the object must stay
 * alive and in place while the plug-in can still call it.
 */
#pragma once

// A small CLAP host for the tests: it loads the built module through its exported entry and
// offers the extensions a host would, recording what the plug-in asks of it.

#include "formats/clap/ClapAbi.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ClapTests
{

/** The module, loaded once per test program and never unloaded (JUCE's threads live in it). */
inline void* loadModule (const char* path)
{
    // The first call decides the handle: a later call with another path gets the same module, and
    // a failed load stays null. RTLD_NOW makes unresolved symbols fail here instead of at their
    // first use.
    static void* handle = dlopen (path, RTLD_NOW | RTLD_LOCAL);
    return handle;
}

inline const clap_plugin_entry_t* loadEntry (const char* path)
{
    void* handle = loadModule (path);
    // A null handle must not reach dlsym, which on Linux would take it as RTLD_DEFAULT and search
    // the whole program.
    return handle != nullptr ? static_cast<const clap_plugin_entry_t*> (dlsym (handle, "clap_entry")) : nullptr;
}

//==============================================================================
class TestHost
{
public:
    // Both switches are read at each extension query, so set them before the plug-in is created.
    bool offersFds = true;
    bool offersTimers = true;

    std::set<int> fds;
    // Period of each live timer by its id; an entry goes when the plug-in unregisters it.
    std::map<clap_id, uint32_t> timers;
    int flushRequests = 0;
    int callbackRequests = 0;
    std::vector<uint32_t> rescans; // the flags of each params.rescan
    std::vector<std::pair<uint32_t, uint32_t>> resizeRequests;

    /** The plug-in being set up. As a real host does, whenever the plug-in asks this host for an
        extension or registers a descriptor or timer, the host looks at the plug-in's own
        extensions; each call that found one missing is counted. */
    const clap_plugin_t* checkedPlugin = nullptr;
    int missingPluginExtensions = 0;

    TestHost()
    {
        host.clap_version = clapAbiVersion;
        // The way back from the C callbacks to this object, used by of().
        host.host_data = this;
        host.name = "Bras Mote test host";
        host.vendor = "";
        host.url = "";
        host.version = "1";
        host.get_extension = getExtension;
        host.request_restart = [] (const clap_host_t*) {};
        host.request_process = [] (const clap_host_t*) {};
        host.request_callback = [] (const clap_host_t* h)
        { ++of (h).callbackRequests; };
    }

    // A copy's host_data would still lead to the original, so its requests would be recorded
    // there.
    TestHost (const TestHost&) = delete;
    TestHost& operator= (const TestHost&) = delete;

    const clap_host_t* get() const { return &host; }

private:
    clap_host_t host {};

    static TestHost& of (const clap_host_t* h) { return *static_cast<TestHost*> (h->host_data); }

    void checkPluginExtensions()
    {
        if (checkedPlugin == nullptr)
            return;
        // A single call can add up to five, one for each extension the plug-in does not return.
        for (const char* id : { clapExtParams, clapExtState, clapExtGui, clapExtPosixFdSupport, clapExtTimerSupport })
            if (checkedPlugin->get_extension (checkedPlugin, id) == nullptr)
                ++missingPluginExtensions;
    }

    // The tables are static because a plug-in may keep the pointers it gets here. They are shared
    // by all hosts, so every recording callback looks up its own host through of().
    static const void* getExtension (const clap_host_t* h, const char* id)
    {
        static const clap_host_params_t params {
            [] (const clap_host_t* host, uint32_t flags)
            { of (host).rescans.push_back (flags); },
            [] (const clap_host_t*, clap_id, uint32_t) {},
            [] (const clap_host_t* host)
            { ++of (host).flushRequests; },
        };
        static const clap_host_posix_fd_support_t fdSupport {
            [] (const clap_host_t* host, int fd, uint32_t)
            {
                of (host).checkPluginExtensions();
                // False for a descriptor that is already registered, as the set holds each one
                // once.
                return of (host).fds.insert (fd).second;
            },
            [] (const clap_host_t* host, int fd, uint32_t)
            { return of (host).fds.count (fd) != 0; },
            [] (const clap_host_t* host, int fd)
            { return of (host).fds.erase (fd) != 0; },
        };
        static const clap_host_timer_support_t timerSupport {
            [] (const clap_host_t* host, uint32_t period, clap_id* id)
            {
                of (host).checkPluginExtensions();
                // Shared by all hosts in the program, so no two timers get the same id, even
                // across hosts or after one is unregistered.
                static clap_id next = 1;
                *id = next++;
                of (host).timers[*id] = period;
                return true;
            },
            [] (const clap_host_t* host, clap_id id)
            { return of (host).timers.erase (id) != 0; },
        };
        static const clap_host_gui_t gui {
            [] (const clap_host_t*) {},
            [] (const clap_host_t* host, uint32_t w, uint32_t h)
            {
                // The size is only noted and accepted; nothing calls the plug-in back to apply it.
                of (host).resizeRequests.emplace_back (w, h);
                return true;
            },
            [] (const clap_host_t*)
            { return true; },
            [] (const clap_host_t*)
            { return true; },
            [] (const clap_host_t*, bool) {},
        };

        auto& self = of (h);
        // Runs ahead of the lookup, so a query for an extension this host lacks triggers the check
        // too.
        self.checkPluginExtensions();
        if (std::strcmp (id, clapExtParams) == 0)
            return &params;
        if (std::strcmp (id, clapExtPosixFdSupport) == 0 && self.offersFds)
            return &fdSupport;
        if (std::strcmp (id, clapExtTimerSupport) == 0 && self.offersTimers)
            return &timerSupport;
        if (std::strcmp (id, clapExtGui) == 0)
            return &gui;
        // Reached for unknown ids and also for descriptor or timer support that has been switched
        // off.
        return nullptr;
    }
};

//==============================================================================
/** Events handed to the plug-in, each stored as the bytes of its own struct. */
class InputEvents
{
public:
    template <typename Event>
    void add (const Event& e)
    {
        // The event is copied byte by byte, so it must be a plain struct that starts with its
        // clap_event_header_t. The caller's own object may go away afterwards.
        const auto* bytes = reinterpret_cast<const uint8_t*> (&e);
        events.emplace_back (bytes, bytes + sizeof (Event));
    }

    // Takes bytes of any length, so a test can hand over an event whose header size differs from
    // its storage or whose type is unknown.
    void addRaw (std::vector<uint8_t> bytes) { events.push_back (std::move (bytes)); }

    const clap_input_events_t* get()
    {
        list.ctx = this;
        list.size = [] (const clap_input_events_t* l)
        { return (uint32_t) static_cast<InputEvents*> (l->ctx)->events.size(); };
        list.get = [] (const clap_input_events_t* l, uint32_t i) -> const clap_event_header_t*
        {
            auto& all = static_cast<InputEvents*> (l->ctx)->events;
            return i < all.size() ? reinterpret_cast<const clap_event_header_t*> (all[i].data()) : nullptr;
        };
        return &list;
    }

private:
    std::vector<std::vector<uint8_t>> events;
    clap_input_events_t list {};
};

/** Events the plug-in sends, copied as they come. */
class OutputEvents
{
public:
    std::vector<std::vector<uint8_t>> events;

    const clap_output_events_t* get()
    {
        list.ctx = this;
        list.try_push = [] (const clap_output_events_t* l, const clap_event_header_t* e)
        {
            const auto* bytes = reinterpret_cast<const uint8_t*> (e);
            // The header's size field decides how much is copied, so the whole event is kept and
            // not just its header. The copy is needed because the plug-in may reuse its event once
            // try_push returns.
            static_cast<OutputEvents*> (l->ctx)->events.emplace_back (bytes, bytes + e->size);
            return true;
        };
        return &list;
    }

    template <typename Event>
    std::vector<Event> ofType (uint16_t type) const
    {
        std::vector<Event> found;
        for (const auto& bytes : events)
        {
            Event e;
            std::memcpy (&e, bytes.data(), std::min (bytes.size(), sizeof (Event)));
            // The length must match exactly as well, so an event of the right type but with a
            // shorter or longer struct is left out of the result.
            if (e.header.type == type && bytes.size() == sizeof (Event))
                found.push_back (e);
        }
        return found;
    }

private:
    clap_output_events_t list {};
};

//==============================================================================
/** A state stream that takes or gives at most chunk bytes per call, as hosts may. */
struct MemoryStreams
{
    std::vector<uint8_t> bytes;
    // Advanced by the read callback and set back by input().
    size_t readPosition = 0;
    size_t chunk = 7;
    bool failReads = false;
    bool endless = false;

    const clap_ostream_t* output()
    {
        out.ctx = this;
        out.write = [] (const clap_ostream_t* s, const void* data, uint64_t size) -> int64_t
        {
            auto& self = *static_cast<MemoryStreams*> (s->ctx);
            // With chunk 7, a 20-byte write is taken as 7, 7 and 6, so the plug-in has to loop on
            // the returned count.
            const auto n = std::min<uint64_t> (size, self.chunk);
            const auto* b = static_cast<const uint8_t*> (data);
            self.bytes.insert (self.bytes.end(), b, b + n);
            return (int64_t) n;
        };
        return &out;
    }

    const clap_istream_t* input()
    {
        // Each call starts again from the first byte, so one saved state can be loaded several
        // times.
        readPosition = 0;
        in.ctx = this;
        in.read = [] (const clap_istream_t* s, void* data, uint64_t size) -> int64_t
        {
            auto& self = *static_cast<MemoryStreams*> (s->ctx);
            // Tested first, so failReads wins when endless is set too.
            if (self.failReads)
                return -1;
            // Ignores chunk and never returns 0, so only a limit on the reader's side ends the
            // load.
            if (self.endless)
            {
                std::memset (data, 'x', (size_t) size);
                return (int64_t) size;
            }
            // Becomes 0 when all bytes have been read, which tells the plug-in that the stream has
            // ended.
            const auto n = std::min<uint64_t> ({ size, (uint64_t) self.chunk, (uint64_t) (self.bytes.size() - self.readPosition) });
            if (n > 0) // an empty stream's bytes have no storage to copy from
                std::memcpy (data, self.bytes.data() + self.readPosition, (size_t) n);
            self.readPosition += (size_t) n;
            return (int64_t) n;
        };
        return &in;
    }

private:
    clap_ostream_t out {};
    clap_istream_t in {};
};

//==============================================================================
/** One plug-in instance with a stereo output of its own. */
class Instance
{
public:
    // Stays null when creation or init fails. Tests must check it before calling the other
    // methods, which use it unchecked.
    const clap_plugin_t* plugin = nullptr;

    /** Creates and initialises the plug-in, then runs the main-thread callback it asked for, as
        a host's main loop would right after. */
    Instance (const clap_plugin_factory_t& factory, TestHost& host, const char* id = "com.xeltoaudio.brasmote")
    {
        plugin = factory.create_plugin (&factory, host.get(), id);
        if (plugin == nullptr)
            return;

        // Can only be set once create_plugin has returned, so the extension checks cover init and
        // the callback after it.
        host.checkedPlugin = plugin;
        // Drops requests made during creation; only those made by init lead to the callback below.
        host.callbackRequests = 0;
        if (! plugin->init (plugin))
        {
            // Cleared before destroy, so that a host call made during teardown does not query the
            // plug-in's extensions.
            host.checkedPlugin = nullptr;
            plugin->destroy (plugin);
            plugin = nullptr;
            return;
        }
        // Several requests are answered by one call, and a request made inside that call is
        // counted but not run.
        if (host.callbackRequests > 0)
            plugin->on_main_thread (plugin);
        host.checkedPlugin = nullptr;
    }

    ~Instance()
    {
        if (plugin != nullptr)
        {
            plugin->deactivate (plugin);
            plugin->destroy (plugin);
        }
    }

    Instance (const Instance&) = delete;
    Instance& operator= (const Instance&) = delete;

    template <typename Extension>
    const Extension* extension (const char* id) const
    {
        return static_cast<const Extension*> (plugin->get_extension (plugin, id));
    }

    bool activate (double rate = 48000.0, uint32_t maxFrames = 512)
    {
        // Processing is started only if activation succeeded, and a failure of either gives false.
        return plugin->activate (plugin, rate, 1, maxFrames) && plugin->start_processing (plugin);
    }

    std::vector<float> left, right;

    clap_process_status process (uint32_t frames, InputEvents* in, OutputEvents* out, const clap_event_transport_t* transport = nullptr)
    {
        // Filled with 1 and not 0, so a test can tell silence written by the plug-in from samples
        // it never touched.
        left.assign (frames, 1.0f);
        right.assign (frames, 1.0f);
        float* channels[2] = { left.data(), right.data() };
        clap_audio_buffer_t output {};
        output.data32 = channels;
        output.channel_count = 2;

        // Declared out here so that they outlive the process call; the plug-in gets valid lists
        // even when the caller passes null.
        InputEvents none;
        OutputEvents ignored;
        clap_process_t p {};
        // In CLAP, -1 says that the host has no steady sample clock.
        p.steady_time = -1;
        p.frames_count = frames;
        p.transport = transport;
        p.audio_outputs = &output;
        p.audio_outputs_count = 1;
        p.in_events = (in != nullptr ? in : &none)->get();
        p.out_events = (out != nullptr ? out : &ignored)->get();
        return plugin->process (plugin, &p);
    }
};

//==============================================================================
inline clap_event_header_t header (uint16_t type, uint32_t size, uint32_t time)
{
    // Positional order is size, time, space, type, flags; size must be that of the whole event,
    // not of the header.
    return { size, time, clapCoreEventSpace, type, 0 };
}

inline clap_event_note_t noteOn (int16_t key, uint32_t time, double velocity = 0.9, int16_t channel = 0)
{
    clap_event_note_t e {};
    e.header = header (clapEventNoteOn, sizeof (e), time);
    // No note id is given, so the note is identified by port, channel and key.
    e.note_id = -1;
    e.port_index = 0;
    e.channel = channel;
    e.key = key;
    e.velocity = velocity;
    return e;
}

inline clap_event_midi_t midiEvent (uint8_t status, uint8_t data1, uint8_t data2, uint32_t time)
{
    clap_event_midi_t e {};
    e.header = header (clapEventMidi, sizeof (e), time);
    e.port_index = 0;
    e.data[0] = status;
    e.data[1] = data1;
    e.data[2] = data2;
    return e;
}

inline clap_event_param_value_t paramValue (clap_id id, double value, uint32_t time = 0)
{
    clap_event_param_value_t e {};
    e.header = header (clapEventParamValue, sizeof (e), time);
    e.param_id = id;
    // In CLAP, -1 in these four fields is a wildcard, so the value applies to the parameter as a
    // whole and not to one note.
    e.note_id = -1;
    e.port_index = -1;
    e.channel = -1;
    e.key = -1;
    e.value = value;
    return e;
}

} // namespace ClapTests
