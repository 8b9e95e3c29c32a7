/*
 * Declares the binary contract between a CLAP host and this module as plain C-style structs: data
 * records plus tables of function pointers. A host starts at the entry struct, asks it for the
 * factory by id, and has the factory create a plug-in object whose own function pointers do the
 * rest. Either side reaches optional features by passing an extension id to the other's
 * get_extension and casting the returned pointer to the matching struct. Each process call carries
 * audio buffers, transport and event lists in one record. Member order and types are the contract,
 * so the layout checks included at the end run wherever this header is compiled.
 */
#pragma once

// The part of the CLAP 1.2 binary interface this module uses: the entry, the plug-in factory,
// the plug-in and host objects, processing, events, and the extensions we offer or call.
// Only what is used is declared; layouts, ids and constants follow the published ABI.

#include <cstdint>

// The names land in the global namespace, hence the clap prefix on every constant. Including the
// official CLAP headers in the same translation unit would declare the same type names twice.
extern "C"
{
    //==============================================================================
    // Versions and ids

    struct clap_version_t
    {
        uint32_t major;
        uint32_t minor;
        uint32_t revision;
    };

    // Fills major, minor and revision in that order, giving 1.2.0. The exported clap_entry carries
    // it as its first field, where a host reads it before calling anything.
    constexpr clap_version_t clapAbiVersion { 1, 2, 0 };

    typedef uint32_t clap_id;
    // The "no such id" value, 4294967295. Zero is an ordinary id, so it can't serve as the empty
    // mark.
    constexpr clap_id clapInvalidId = UINT32_MAX;

    // These sizes are part of the layout, as the arrays sit inside the structs. A larger name
    // array would push every later member along. A text has to fit with its terminating zero, so a
    // name holds at most 255 bytes.
    constexpr uint32_t clapNameSize = 256;
    constexpr uint32_t clapPathSize = 1024;

    struct clap_host_t;
    struct clap_plugin_t;

    //==============================================================================
    // Events

    struct clap_event_header_t
    {
        // A receiver gets a pointer to this header alone, so size is what tells it how many bytes
        // belong to the event. A sender sets it to the sizeof of the full event struct.
        uint32_t size; // the whole event's size in bytes, header included
        uint32_t time; // sample offset in the block
        // Type numbers mean something only within their space, so space_id has to be compared with
        // clapCoreEventSpace before type is looked at.
        uint16_t space_id;
        uint16_t type;
        uint32_t flags;
    };

    constexpr uint16_t clapCoreEventSpace = 0;

    // The numbers are fixed by the standard and the gaps belong to event types not declared here,
    // so each value is written out. The underlying type matches clap_event_header_t::type.
    enum : uint16_t
    {
        clapEventNoteOn = 0,
        clapEventNoteOff = 1,
        clapEventParamValue = 5,
        clapEventParamGestureBegin = 7,
        clapEventParamGestureEnd = 8,
        clapEventMidi = 10,
    };

    // The header is the first member here and in the other event structs, which is what allows a
    // clap_event_header_t pointer to be cast to the full event once space and type are known.
    // Note-on and note-off share this struct, told apart by header.type.
    struct clap_event_note_t
    {
        clap_event_header_t header;
        int32_t note_id; // -1 when unknown
        int16_t port_index;
        int16_t channel; // 0..15
        int16_t key; // 0..127
        double velocity; // 0..1
    };

    struct clap_event_param_value_t
    {
        clap_event_header_t header;
        clap_id param_id;
        // The pointer the plug-in gave for this parameter in clap_param_info_t, handed back to
        // spare it a lookup. It may be null, in which case param_id identifies the parameter.
        void* cookie;
        // With port, channel and key this narrows the change to certain notes; -1 in a field
        // matches anything, so four times -1 addresses the parameter as a whole.
        int32_t note_id;
        int16_t port_index;
        int16_t channel;
        int16_t key;
        double value; // plain value
    };

    // Marks the start or end of a user's drag on a control; only header.type says which. The value
    // events of the drag go between the two, so that a host can record them as one move.
    struct clap_event_param_gesture_t
    {
        clap_event_header_t header;
        clap_id param_id;
    };

    struct clap_event_midi_t
    {
        clap_event_header_t header;
        uint16_t port_index;
        // A short MIDI message, status byte first. A note-on for key 60 on the first channel at
        // velocity 100 is 0x90, 60, 100.
        uint8_t data[3];
    };

    // Fixed-point musical and clock times: value / 2^31 beats or seconds.
    typedef int64_t clap_beattime;
    typedef int64_t clap_sectime;
    // Divide by this to read a time and multiply to write one: 1.5 beats is stored as 3221225472.
    // It is a power of two, so the double holds it exactly and the scaling itself adds no
    // rounding.
    constexpr double clapFixedPointFactor = 2147483648.0;

    // Bits for clap_event_transport_t::flags. The first four say which fields are filled in, so
    // test the bit before reading the field. Flags of 19 (1 + 2 + 16) mean tempo and beat position
    // are valid and the transport is playing, while the seconds and the time signature are not to
    // be used.
    enum : uint32_t
    {
        clapTransportHasTempo = 1u << 0,
        clapTransportHasBeatsTimeline = 1u << 1,
        clapTransportHasSecondsTimeline = 1u << 2,
        clapTransportHasTimeSignature = 1u << 3,
        clapTransportIsPlaying = 1u << 4,
        clapTransportIsRecording = 1u << 5,
        clapTransportIsLoopActive = 1u << 6,
    };

    struct clap_event_transport_t
    {
        clap_event_header_t header;
        uint32_t flags;
        clap_beattime song_pos_beats;
        clap_sectime song_pos_seconds;
        double tempo;
        // Tempo change per sample, for a tempo ramp within the block; 0 when the tempo holds
        // steady.
        double tempo_inc;
        clap_beattime loop_start_beats;
        clap_beattime loop_end_beats;
        clap_sectime loop_start_seconds;
        clap_sectime loop_end_seconds;
        // In beats, as a fixed-point value like song_pos_beats, so the two subtract directly. With
        // the bar at beat 8 and the song at 9.5, the position is 1.5 beats into the bar.
        clap_beattime bar_start;
        int32_t bar_number;
        uint16_t tsig_num;
        uint16_t tsig_denom;
    };

    // The list passes itself as the first argument of its own functions, and ctx lets its owner
    // find its data again from there. Valid indexes run from 0 to size - 1.
    struct clap_input_events_t
    {
        void* ctx;
        uint32_t (*size) (const clap_input_events_t* list);
        const clap_event_header_t* (*get) (const clap_input_events_t* list, uint32_t index);
    };

    struct clap_output_events_t
    {
        void* ctx;
        // Returns false when the event could not be taken, so a sender must not assume delivery.
        // The event is passed by header pointer, and header.size covers the rest of it.
        bool (*try_push) (const clap_output_events_t* list, const clap_event_header_t* event);
    };

    //==============================================================================
    // Processing

    struct clap_audio_buffer_t
    {
        // One pointer per channel, then one run of samples per pointer. A buffer is given in
        // 32-bit or 64-bit samples, so check which of data32 and data64 is set before indexing.
        float** data32;
        double** data64;
        uint32_t channel_count;
        uint32_t latency;
        // Bit n set means channel n holds one value throughout the block: 3 marks both channels of
        // a stereo buffer. It is only a hint, and the samples must still be written in full.
        uint64_t constant_mask;
    };

    struct clap_process_t
    {
        // A running sample count, or -1 when the host has none to give.
        int64_t steady_time;
        uint32_t frames_count;
        const clap_event_transport_t* transport; // null without a transport
        const clap_audio_buffer_t* audio_inputs;
        clap_audio_buffer_t* audio_outputs;
        uint32_t audio_inputs_count;
        uint32_t audio_outputs_count;
        const clap_input_events_t* in_events;
        const clap_output_events_t* out_events;
    };

    typedef int32_t clap_process_status;

    enum : clap_process_status
    {
        clapProcessError = 0,
        clapProcessContinue = 1,
    };

    //==============================================================================
    // Host, plug-in, factory and entry

    struct clap_host_t
    {
        clap_version_t clap_version;
        void* host_data;
        const char* name;
        const char* vendor;
        const char* url;
        const char* version;
        // Gives null for an extension the host lacks; otherwise the result is to be cast to the
        // struct that belongs to the id asked for, since void carries no type to check.
        const void* (*get_extension) (const clap_host_t* host, const char* extension_id);
        void (*request_restart) (const clap_host_t* host);
        void (*request_process) (const clap_host_t* host);
        // Asks the host to call the plug-in's on_main_thread later, which is the way to move work
        // off the audio thread.
        void (*request_callback) (const clap_host_t* host);
    };

    // Holds pointers only, so the strings and the features array must stay alive as long as a host
    // may read the descriptor.
    struct clap_plugin_descriptor_t
    {
        clap_version_t clap_version;
        const char* id;
        const char* name;
        const char* vendor;
        const char* url;
        const char* manual_url;
        const char* support_url;
        const char* version;
        const char* description;
        const char* const* features; // null-terminated
    };

    struct clap_plugin_t
    {
        const clap_plugin_descriptor_t* desc;
        // The plug-in's own pointer, by which these C functions get back to the object behind
        // them.
        void* plugin_data;
        bool (*init) (const clap_plugin_t* plugin);
        void (*destroy) (const clap_plugin_t* plugin);
        // Fixes the sample rate and the range of block sizes until deactivate. Buffers sized for
        // max_frames_count belong here, before processing starts.
        bool (*activate) (const clap_plugin_t* plugin, double sample_rate, uint32_t min_frames_count, uint32_t max_frames_count);
        void (*deactivate) (const clap_plugin_t* plugin);
        bool (*start_processing) (const clap_plugin_t* plugin);
        void (*stop_processing) (const clap_plugin_t* plugin);
        void (*reset) (const clap_plugin_t* plugin);
        clap_process_status (*process) (const clap_plugin_t* plugin, const clap_process_t* process);
        const void* (*get_extension) (const clap_plugin_t* plugin, const char* id);
        void (*on_main_thread) (const clap_plugin_t* plugin);
    };

    constexpr const char* clapPluginFactoryId = "clap.plugin-factory";

    // The module fills this struct by position, so the order of its members matters there too. It
    // reports one plug-in: index 0 yields the descriptor, any other index null.
    struct clap_plugin_factory_t
    {
        uint32_t (*get_plugin_count) (const clap_plugin_factory_t* factory);
        const clap_plugin_descriptor_t* (*get_plugin_descriptor) (const clap_plugin_factory_t* factory, uint32_t index);
        const clap_plugin_t* (*create_plugin) (const clap_plugin_factory_t* factory, const clap_host_t* host, const char* plugin_id);
    };

    struct clap_plugin_entry_t
    {
        clap_version_t clap_version;
        // Calls to init and deinit pair up and may nest: the module counts them, hands out no
        // factory while the count is 0, and does its final waiting when the last deinit brings it
        // back to 0.
        bool (*init) (const char* plugin_path);
        void (*deinit)();
        const void* (*get_factory) (const char* factory_id);
    };

    //==============================================================================
    // Extensions: audio ports

    constexpr const char* clapExtAudioPorts = "clap.audio-ports";
    constexpr const char* clapPortStereo = "stereo";
    constexpr uint32_t clapAudioPortIsMain = 1u << 0;

    struct clap_audio_port_info_t
    {
        clap_id id;
        char name[clapNameSize];
        uint32_t flags;
        uint32_t channel_count;
        const char* port_type;
        // The id of the opposite-direction port that may share this port's buffers, or
        // clapInvalidId when there is none.
        clap_id in_place_pair;
    };

    struct clap_plugin_audio_ports_t
    {
        uint32_t (*count) (const clap_plugin_t* plugin, bool is_input);
        bool (*get) (const clap_plugin_t* plugin, uint32_t index, bool is_input, clap_audio_port_info_t* info);
    };

    //==============================================================================
    // Extensions: note ports

    constexpr const char* clapExtNotePorts = "clap.note-ports";

    // Bits that may be joined in supported_dialects, where 3 means both; preferred_dialect names a
    // single one.
    enum : uint32_t
    {
        clapNoteDialectClap = 1u << 0,
        clapNoteDialectMidi = 1u << 1,
    };

    struct clap_note_port_info_t
    {
        clap_id id;
        uint32_t supported_dialects;
        uint32_t preferred_dialect;
        char name[clapNameSize];
    };

    struct clap_plugin_note_ports_t
    {
        uint32_t (*count) (const clap_plugin_t* plugin, bool is_input);
        bool (*get) (const clap_plugin_t* plugin, uint32_t index, bool is_input, clap_note_port_info_t* info);
    };

    //==============================================================================
    // Extensions: parameters

    constexpr const char* clapExtParams = "clap.params";
    // This bit goes into clap_param_info_t::flags. The two rescan bits below belong to a different
    // set, passed to clap_host_params_t::rescan, so the numbers must not be mixed.
    constexpr uint32_t clapParamIsAutomatable = 1u << 5;
    constexpr uint32_t clapParamRescanValues = 1u << 0;
    constexpr uint32_t clapParamRescanText = 1u << 1;

    struct clap_param_info_t
    {
        clap_id id;
        uint32_t flags;
        void* cookie;
        char name[clapNameSize];
        char module[clapPathSize];
        double min_value;
        double max_value;
        double default_value;
    };

    struct clap_plugin_params_t
    {
        uint32_t (*count) (const clap_plugin_t* plugin);
        bool (*get_info) (const clap_plugin_t* plugin, uint32_t param_index, clap_param_info_t* param_info);
        bool (*get_value) (const clap_plugin_t* plugin, clap_id param_id, double* out_value);
        // The text with its terminating zero must fit in out_buffer_capacity bytes.
        bool (*value_to_text) (const clap_plugin_t* plugin, clap_id param_id, double value, char* out_buffer, uint32_t out_buffer_capacity);
        bool (*text_to_value) (const clap_plugin_t* plugin, clap_id param_id, const char* param_value_text, double* out_value);
        // Carries parameter events both ways when no process call is there to do it, so it has to
        // handle them just as process does.
        void (*flush) (const clap_plugin_t* plugin, const clap_input_events_t* in, const clap_output_events_t* out);
    };

    struct clap_host_params_t
    {
        void (*rescan) (const clap_host_t* host, uint32_t flags);
        void (*clear) (const clap_host_t* host, clap_id param_id, uint32_t flags);
        void (*request_flush) (const clap_host_t* host);
    };

    //==============================================================================
    // Extensions: state and tail

    constexpr const char* clapExtState = "clap.state";

    struct clap_istream_t
    {
        void* ctx;
        // May return fewer bytes than asked for, so a reader loops: a 100-byte state can arrive as
        // 60, then 40, then 0.
        int64_t (*read) (const clap_istream_t* stream, void* buffer, uint64_t size); // 0 at the end, < 0 on error
    };

    struct clap_ostream_t
    {
        void* ctx;
        // Returns the count of bytes taken, which can be less than size; the writer goes on from
        // there with the remainder.
        int64_t (*write) (const clap_ostream_t* stream, const void* buffer, uint64_t size); // < 0 on error
    };

    struct clap_plugin_state_t
    {
        bool (*save) (const clap_plugin_t* plugin, const clap_ostream_t* stream);
        bool (*load) (const clap_plugin_t* plugin, const clap_istream_t* stream);
    };

    constexpr const char* clapExtTail = "clap.tail";

    struct clap_plugin_tail_t
    {
        uint32_t (*get) (const clap_plugin_t* plugin);
    };

    //==============================================================================
    // Extensions: GUI

    constexpr const char* clapExtGui = "clap.gui";
    constexpr const char* clapWindowApiX11 = "x11";

    struct clap_window_t
    {
        // Says which union member is valid: with clapWindowApiX11 read x11, the window's id. The
        // members overlap, so reading another one reinterprets the same bytes.
        const char* api;
        union
        {
            void* cocoa;
            unsigned long x11;
            void* win32;
            void* ptr;
        };
    };

    struct clap_gui_resize_hints_t
    {
        bool can_resize_horizontally;
        bool can_resize_vertically;
        bool preserve_aspect_ratio;
        uint32_t aspect_ratio_width;
        uint32_t aspect_ratio_height;
    };

    struct clap_plugin_gui_t
    {
        bool (*is_api_supported) (const clap_plugin_t* plugin, const char* api, bool is_floating);
        bool (*get_preferred_api) (const clap_plugin_t* plugin, const char** api, bool* is_floating);
        bool (*create) (const clap_plugin_t* plugin, const char* api, bool is_floating);
        void (*destroy) (const clap_plugin_t* plugin);
        bool (*set_scale) (const clap_plugin_t* plugin, double scale);
        bool (*get_size) (const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
        bool (*can_resize) (const clap_plugin_t* plugin);
        bool (*get_resize_hints) (const clap_plugin_t* plugin, clap_gui_resize_hints_t* hints);
        // Changes a proposed size in place to the nearest one the plug-in can take; set_size then
        // applies a size.
        bool (*adjust_size) (const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
        bool (*set_size) (const clap_plugin_t* plugin, uint32_t width, uint32_t height);
        bool (*set_parent) (const clap_plugin_t* plugin, const clap_window_t* window);
        bool (*set_transient) (const clap_plugin_t* plugin, const clap_window_t* window);
        void (*suggest_title) (const clap_plugin_t* plugin, const char* title);
        bool (*show) (const clap_plugin_t* plugin);
        bool (*hide) (const clap_plugin_t* plugin);
    };

    struct clap_host_gui_t
    {
        void (*resize_hints_changed) (const clap_host_t* host);
        bool (*request_resize) (const clap_host_t* host, uint32_t width, uint32_t height);
        bool (*request_show) (const clap_host_t* host);
        bool (*request_hide) (const clap_host_t* host);
        void (*closed) (const clap_host_t* host, bool was_destroyed);
    };

    //==============================================================================
    // Extensions: the host's event loop

    constexpr const char* clapExtPosixFdSupport = "clap.posix-fd-support";

    // Bits to be joined: 5 means readable or in error. The same set is used to register interest
    // and to report to on_fd what happened.
    enum : uint32_t
    {
        clapPosixFdRead = 1u << 0,
        clapPosixFdWrite = 1u << 1,
        clapPosixFdError = 1u << 2,
    };

    struct clap_plugin_posix_fd_support_t
    {
        void (*on_fd) (const clap_plugin_t* plugin, int fd, uint32_t flags);
    };

    // The host watches the descriptor in its own event loop and answers through the plug-in's
    // on_fd. Unregister a descriptor before closing it, as the system may reuse its number.
    struct clap_host_posix_fd_support_t
    {
        bool (*register_fd) (const clap_host_t* host, int fd, uint32_t flags);
        bool (*modify_fd) (const clap_host_t* host, int fd, uint32_t flags);
        bool (*unregister_fd) (const clap_host_t* host, int fd);
    };

    constexpr const char* clapExtTimerSupport = "clap.timer-support";

    struct clap_plugin_timer_support_t
    {
        void (*on_timer) (const clap_plugin_t* plugin, clap_id timer_id);
    };

    struct clap_host_timer_support_t
    {
        // Writes the new timer's id through timer_id on success. That id comes back in on_timer
        // and is needed to unregister, so it has to be kept.
        bool (*register_timer) (const clap_host_t* host, uint32_t period_ms, clap_id* timer_id);
        bool (*unregister_timer) (const clap_host_t* host, clap_id timer_id);
    };
}

#include "ClapAbiLayout.h"
