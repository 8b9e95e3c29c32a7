/*
 * Compares the compiler's own sizeof and offsetof results with fixed numbers, one group per
 * struct: first the size, then each member's offset in declaration order. It works at compile time
 * alone, so it adds no code or data, and a mismatch stops the build at the line naming the member.
 * The offsets catch swapped members that leave the size alone, while the size catches changes at
 * the tail. The struct names must already be declared when it is read. On other platforms the
 * guard leaves only the include of cstddef.
 */
#pragma once

// The layout of every struct ClapAbi.h declares, in the numbers the published CLAP 1.2 headers
// give on x86-64 Linux. The module and the test host both compile ClapAbi.h, so a slip in it
// would agree with itself in every test; these numbers come from outside and catch it at build.
// Included at the end of ClapAbi.h, after the declarations it measures.

#include <cstddef>

#if defined(__linux__) && defined(__x86_64__)

// Three 4-byte numbers without gaps. Swapping major and minor would keep the size at 12, and only
// the offsets would show it.
static_assert (sizeof (clap_version_t) == 12);
static_assert (offsetof (clap_version_t, major) == 0);
static_assert (offsetof (clap_version_t, minor) == 4);
static_assert (offsetof (clap_version_t, revision) == 8);

// 4 + 4 + 2 + 2 + 4 bytes, with no padding. Every event struct starts with these 16 bytes, so a
// slip here would also move the members that follow in all of them.
static_assert (sizeof (clap_event_header_t) == 16);
static_assert (offsetof (clap_event_header_t, size) == 0);
static_assert (offsetof (clap_event_header_t, time) == 4);
static_assert (offsetof (clap_event_header_t, space_id) == 8);
static_assert (offsetof (clap_event_header_t, type) == 10);
static_assert (offsetof (clap_event_header_t, flags) == 12);

// key ends at 26, but a double needs an address divisible by 8, so 6 bytes of padding put velocity
// at 32.
static_assert (sizeof (clap_event_note_t) == 40);
static_assert (offsetof (clap_event_note_t, header) == 0);
static_assert (offsetof (clap_event_note_t, note_id) == 16);
static_assert (offsetof (clap_event_note_t, port_index) == 20);
static_assert (offsetof (clap_event_note_t, channel) == 22);
static_assert (offsetof (clap_event_note_t, key) == 24);
static_assert (offsetof (clap_event_note_t, velocity) == 32);

// Padding occurs twice: 4 bytes after param_id, to align the 8-byte cookie at 24, and 6 bytes
// after key, which ends at 42, to align value at 48.
static_assert (sizeof (clap_event_param_value_t) == 56);
static_assert (offsetof (clap_event_param_value_t, header) == 0);
static_assert (offsetof (clap_event_param_value_t, param_id) == 16);
static_assert (offsetof (clap_event_param_value_t, cookie) == 24);
static_assert (offsetof (clap_event_param_value_t, note_id) == 32);
static_assert (offsetof (clap_event_param_value_t, port_index) == 36);
static_assert (offsetof (clap_event_param_value_t, channel) == 38);
static_assert (offsetof (clap_event_param_value_t, key) == 40);
static_assert (offsetof (clap_event_param_value_t, value) == 48);

// 16 bytes of header plus a 4-byte id. Nothing in it needs more than 4-byte alignment, so the size
// stays at 20 rather than being rounded up to 24.
static_assert (sizeof (clap_event_param_gesture_t) == 20);
static_assert (offsetof (clap_event_param_gesture_t, header) == 0);
static_assert (offsetof (clap_event_param_gesture_t, param_id) == 16);

// The three data bytes end at 21 and the size is rounded up to 24, because the header's 4-byte
// members set the struct's alignment. An event's header.size therefore counts 3 bytes of tail
// padding.
static_assert (sizeof (clap_event_midi_t) == 24);
static_assert (offsetof (clap_event_midi_t, header) == 0);
static_assert (offsetof (clap_event_midi_t, port_index) == 16);
static_assert (offsetof (clap_event_midi_t, data) == 18);

// flags ends at 20, and 4 bytes of padding bring the first 8-byte time to 24. Nine 8-byte members
// then run to 96, and the last three fill 4 + 2 + 2 bytes to end at 104 exactly.
static_assert (sizeof (clap_event_transport_t) == 104);
static_assert (offsetof (clap_event_transport_t, header) == 0);
static_assert (offsetof (clap_event_transport_t, flags) == 16);
static_assert (offsetof (clap_event_transport_t, song_pos_beats) == 24);
static_assert (offsetof (clap_event_transport_t, song_pos_seconds) == 32);
static_assert (offsetof (clap_event_transport_t, tempo) == 40);
static_assert (offsetof (clap_event_transport_t, tempo_inc) == 48);
static_assert (offsetof (clap_event_transport_t, loop_start_beats) == 56);
static_assert (offsetof (clap_event_transport_t, loop_end_beats) == 64);
static_assert (offsetof (clap_event_transport_t, loop_start_seconds) == 72);
// The beat, second and tempo members are all 8 bytes wide, so exchanging two of them changes no
// size. The offset tied to each name is what reveals it.
static_assert (offsetof (clap_event_transport_t, loop_end_seconds) == 80);
static_assert (offsetof (clap_event_transport_t, bar_start) == 88);
static_assert (offsetof (clap_event_transport_t, bar_number) == 96);
static_assert (offsetof (clap_event_transport_t, tsig_num) == 100);
static_assert (offsetof (clap_event_transport_t, tsig_denom) == 102);

// Three 8-byte pointers. A function pointer is as wide as a data pointer on this platform, which
// gives the steps of 8 seen in all the function tables below.
static_assert (sizeof (clap_input_events_t) == 24);
static_assert (offsetof (clap_input_events_t, ctx) == 0);
static_assert (offsetof (clap_input_events_t, size) == 8);
static_assert (offsetof (clap_input_events_t, get) == 16);

// The same pattern with one function fewer: ctx, then try_push.
static_assert (sizeof (clap_output_events_t) == 16);
static_assert (offsetof (clap_output_events_t, ctx) == 0);
static_assert (offsetof (clap_output_events_t, try_push) == 8);

// The two 4-byte counts share one 8-byte slot at 16, so constant_mask falls on 24 without padding.
static_assert (sizeof (clap_audio_buffer_t) == 32);
static_assert (offsetof (clap_audio_buffer_t, data32) == 0);
static_assert (offsetof (clap_audio_buffer_t, data64) == 8);
static_assert (offsetof (clap_audio_buffer_t, channel_count) == 16);
static_assert (offsetof (clap_audio_buffer_t, latency) == 20);
static_assert (offsetof (clap_audio_buffer_t, constant_mask) == 24);

// frames_count ends at 12 and the pointer after it needs 16, hence a gap of 4 bytes. The two bus
// counts at 40 and 44 pair up and leave none.
static_assert (sizeof (clap_process_t) == 64);
static_assert (offsetof (clap_process_t, steady_time) == 0);
static_assert (offsetof (clap_process_t, frames_count) == 8);
static_assert (offsetof (clap_process_t, transport) == 16);
static_assert (offsetof (clap_process_t, audio_inputs) == 24);
static_assert (offsetof (clap_process_t, audio_outputs) == 32);
static_assert (offsetof (clap_process_t, audio_inputs_count) == 40);
static_assert (offsetof (clap_process_t, audio_outputs_count) == 44);
static_assert (offsetof (clap_process_t, in_events) == 48);
static_assert (offsetof (clap_process_t, out_events) == 56);

// The 12-byte version is followed by 4 bytes of padding, so the first pointer is at 16. Nine
// pointers follow: 16 + 9 * 8 = 88.
static_assert (sizeof (clap_host_t) == 88);
static_assert (offsetof (clap_host_t, clap_version) == 0);
static_assert (offsetof (clap_host_t, host_data) == 16);
static_assert (offsetof (clap_host_t, name) == 24);
static_assert (offsetof (clap_host_t, vendor) == 32);
static_assert (offsetof (clap_host_t, url) == 40);
static_assert (offsetof (clap_host_t, version) == 48);
static_assert (offsetof (clap_host_t, get_extension) == 56);
static_assert (offsetof (clap_host_t, request_restart) == 64);
static_assert (offsetof (clap_host_t, request_process) == 72);
static_assert (offsetof (clap_host_t, request_callback) == 80);

// Also 88 bytes, from the same padded version and nine pointers. Size alone could not tell it from
// clap_host_t, or show two strings trading places.
static_assert (sizeof (clap_plugin_descriptor_t) == 88);
static_assert (offsetof (clap_plugin_descriptor_t, clap_version) == 0);
static_assert (offsetof (clap_plugin_descriptor_t, id) == 16);
static_assert (offsetof (clap_plugin_descriptor_t, name) == 24);
static_assert (offsetof (clap_plugin_descriptor_t, vendor) == 32);
static_assert (offsetof (clap_plugin_descriptor_t, url) == 40);
static_assert (offsetof (clap_plugin_descriptor_t, manual_url) == 48);
static_assert (offsetof (clap_plugin_descriptor_t, support_url) == 56);
static_assert (offsetof (clap_plugin_descriptor_t, version) == 64);
static_assert (offsetof (clap_plugin_descriptor_t, description) == 72);
static_assert (offsetof (clap_plugin_descriptor_t, features) == 80);

// Two data pointers and ten function pointers, 12 * 8 = 96. A host calls through these offsets, so
// a function inserted in the middle would make it call the wrong one for every slot after it.
static_assert (sizeof (clap_plugin_t) == 96);
static_assert (offsetof (clap_plugin_t, desc) == 0);
static_assert (offsetof (clap_plugin_t, plugin_data) == 8);
static_assert (offsetof (clap_plugin_t, init) == 16);
static_assert (offsetof (clap_plugin_t, destroy) == 24);
static_assert (offsetof (clap_plugin_t, activate) == 32);
static_assert (offsetof (clap_plugin_t, deactivate) == 40);
static_assert (offsetof (clap_plugin_t, start_processing) == 48);
static_assert (offsetof (clap_plugin_t, stop_processing) == 56);
static_assert (offsetof (clap_plugin_t, reset) == 64);
static_assert (offsetof (clap_plugin_t, process) == 72);
static_assert (offsetof (clap_plugin_t, get_extension) == 80);
// The last slot: 88 + 8 gives the size of 96, so a member added after it would fail the size
// check.
static_assert (offsetof (clap_plugin_t, on_main_thread) == 88);

// Three function pointers with no data member before them, so the first sits at 0.
static_assert (sizeof (clap_plugin_factory_t) == 24);
static_assert (offsetof (clap_plugin_factory_t, get_plugin_count) == 0);
static_assert (offsetof (clap_plugin_factory_t, get_plugin_descriptor) == 8);
static_assert (offsetof (clap_plugin_factory_t, create_plugin) == 16);

// The layout of the exported clap_entry itself: 12 bytes of version, 4 of padding, then three
// function pointers up to 40.
static_assert (sizeof (clap_plugin_entry_t) == 40);
static_assert (offsetof (clap_plugin_entry_t, clap_version) == 0);
static_assert (offsetof (clap_plugin_entry_t, init) == 16);
static_assert (offsetof (clap_plugin_entry_t, deinit) == 24);
static_assert (offsetof (clap_plugin_entry_t, get_factory) == 32);

// name takes 256 bytes from 4 to 260, which ties this check to clapNameSize. channel_count ends at
// 268, so 4 bytes of padding precede port_type; in_place_pair ends at 284 and the tail is padded
// to 288 for the pointer's alignment.
static_assert (sizeof (clap_audio_port_info_t) == 288);
static_assert (offsetof (clap_audio_port_info_t, id) == 0);
static_assert (offsetof (clap_audio_port_info_t, name) == 4);
static_assert (offsetof (clap_audio_port_info_t, flags) == 260);
static_assert (offsetof (clap_audio_port_info_t, channel_count) == 264);
static_assert (offsetof (clap_audio_port_info_t, port_type) == 272);
static_assert (offsetof (clap_audio_port_info_t, in_place_pair) == 280);

static_assert (sizeof (clap_plugin_audio_ports_t) == 16);
static_assert (offsetof (clap_plugin_audio_ports_t, count) == 0);
static_assert (offsetof (clap_plugin_audio_ports_t, get) == 8);

// Three 4-byte members and the 256-byte name make 268. There is no pointer here, so neither gaps
// nor tail padding arise, unlike in the audio port struct.
static_assert (sizeof (clap_note_port_info_t) == 268);
static_assert (offsetof (clap_note_port_info_t, id) == 0);
static_assert (offsetof (clap_note_port_info_t, supported_dialects) == 4);
static_assert (offsetof (clap_note_port_info_t, preferred_dialect) == 8);
static_assert (offsetof (clap_note_port_info_t, name) == 12);

static_assert (sizeof (clap_plugin_note_ports_t) == 16);
static_assert (offsetof (clap_plugin_note_ports_t, count) == 0);
static_assert (offsetof (clap_plugin_note_ports_t, get) == 8);

// Both array sizes show up here: name runs from 16 to 272 and module from 272 to 1296, that is 256
// and 1024 bytes. 1296 is divisible by 8, so the three doubles follow directly and end at 1320.
static_assert (sizeof (clap_param_info_t) == 1320);
static_assert (offsetof (clap_param_info_t, id) == 0);
static_assert (offsetof (clap_param_info_t, flags) == 4);
static_assert (offsetof (clap_param_info_t, cookie) == 8);
static_assert (offsetof (clap_param_info_t, name) == 16);
static_assert (offsetof (clap_param_info_t, module) == 272);
static_assert (offsetof (clap_param_info_t, min_value) == 1296);
static_assert (offsetof (clap_param_info_t, max_value) == 1304);
static_assert (offsetof (clap_param_info_t, default_value) == 1312);

// Six function pointers. Only their positions are measured: sizeof and offsetof don't see
// parameter lists, so a changed signature has to be compared with the standard by eye.
static_assert (sizeof (clap_plugin_params_t) == 48);
static_assert (offsetof (clap_plugin_params_t, count) == 0);
static_assert (offsetof (clap_plugin_params_t, get_info) == 8);
static_assert (offsetof (clap_plugin_params_t, get_value) == 16);
static_assert (offsetof (clap_plugin_params_t, value_to_text) == 24);
static_assert (offsetof (clap_plugin_params_t, text_to_value) == 32);
static_assert (offsetof (clap_plugin_params_t, flush) == 40);

// The host's side of the parameter extension, three pointers and thus half the size of the
// plug-in's table.
static_assert (sizeof (clap_host_params_t) == 24);
static_assert (offsetof (clap_host_params_t, rescan) == 0);
static_assert (offsetof (clap_host_params_t, clear) == 8);
static_assert (offsetof (clap_host_params_t, request_flush) == 16);

// The two stream structs have the same shape, and the member names read and write are what tie
// each group to its own struct.
static_assert (sizeof (clap_istream_t) == 16);
static_assert (offsetof (clap_istream_t, ctx) == 0);
static_assert (offsetof (clap_istream_t, read) == 8);

static_assert (sizeof (clap_ostream_t) == 16);
static_assert (offsetof (clap_ostream_t, ctx) == 0);
static_assert (offsetof (clap_ostream_t, write) == 8);

// save comes before load; the two differ only in the stream type they take, so the order has to be
// held by offset.
static_assert (sizeof (clap_plugin_state_t) == 16);
static_assert (offsetof (clap_plugin_state_t, save) == 0);
static_assert (offsetof (clap_plugin_state_t, load) == 8);

static_assert (sizeof (clap_plugin_tail_t) == 8);
static_assert (offsetof (clap_plugin_tail_t, get) == 0);

// All four union members start at 8, just after api, and the size stays at 16 because they share
// the same 8 bytes. unsigned long is 8 bytes on 64-bit Linux, as wide as the pointers beside it.
static_assert (sizeof (clap_window_t) == 16);
static_assert (offsetof (clap_window_t, api) == 0);
static_assert (offsetof (clap_window_t, cocoa) == 8);
static_assert (offsetof (clap_window_t, x11) == 8);
static_assert (offsetof (clap_window_t, win32) == 8);
static_assert (offsetof (clap_window_t, ptr) == 8);

// Three one-byte bools fill 0 to 2, and one byte of padding aligns the first 4-byte number at 4.
static_assert (sizeof (clap_gui_resize_hints_t) == 12);
static_assert (offsetof (clap_gui_resize_hints_t, can_resize_horizontally) == 0);
static_assert (offsetof (clap_gui_resize_hints_t, can_resize_vertically) == 1);
static_assert (offsetof (clap_gui_resize_hints_t, preserve_aspect_ratio) == 2);
static_assert (offsetof (clap_gui_resize_hints_t, aspect_ratio_width) == 4);
static_assert (offsetof (clap_gui_resize_hints_t, aspect_ratio_height) == 8);

// Fifteen function pointers, 15 * 8 = 120. Several neighbours, such as show and hide, have
// identical signatures, so the compiler would accept them in either order without these offsets.
static_assert (sizeof (clap_plugin_gui_t) == 120);
static_assert (offsetof (clap_plugin_gui_t, is_api_supported) == 0);
static_assert (offsetof (clap_plugin_gui_t, get_preferred_api) == 8);
static_assert (offsetof (clap_plugin_gui_t, create) == 16);
static_assert (offsetof (clap_plugin_gui_t, destroy) == 24);
static_assert (offsetof (clap_plugin_gui_t, set_scale) == 32);
static_assert (offsetof (clap_plugin_gui_t, get_size) == 40);
static_assert (offsetof (clap_plugin_gui_t, can_resize) == 48);
static_assert (offsetof (clap_plugin_gui_t, get_resize_hints) == 56);
static_assert (offsetof (clap_plugin_gui_t, adjust_size) == 64);
static_assert (offsetof (clap_plugin_gui_t, set_size) == 72);
static_assert (offsetof (clap_plugin_gui_t, set_parent) == 80);
static_assert (offsetof (clap_plugin_gui_t, set_transient) == 88);
static_assert (offsetof (clap_plugin_gui_t, suggest_title) == 96);
static_assert (offsetof (clap_plugin_gui_t, show) == 104);
static_assert (offsetof (clap_plugin_gui_t, hide) == 112);

// Five pointers, 40 bytes. request_show and request_hide share a signature and are told apart by
// position alone, at 16 and 24.
static_assert (sizeof (clap_host_gui_t) == 40);
static_assert (offsetof (clap_host_gui_t, resize_hints_changed) == 0);
static_assert (offsetof (clap_host_gui_t, request_resize) == 8);
static_assert (offsetof (clap_host_gui_t, request_show) == 16);
static_assert (offsetof (clap_host_gui_t, request_hide) == 24);
static_assert (offsetof (clap_host_gui_t, closed) == 32);

// A table of one function, so size and offset are all there is to fix; a second member would raise
// the size to 16.
static_assert (sizeof (clap_plugin_posix_fd_support_t) == 8);
static_assert (offsetof (clap_plugin_posix_fd_support_t, on_fd) == 0);

// register_fd and modify_fd take the same arguments, so a swap would compile and yet change what a
// call does; offsets 0 and 8 rule it out.
static_assert (sizeof (clap_host_posix_fd_support_t) == 24);
static_assert (offsetof (clap_host_posix_fd_support_t, register_fd) == 0);
static_assert (offsetof (clap_host_posix_fd_support_t, modify_fd) == 8);
static_assert (offsetof (clap_host_posix_fd_support_t, unregister_fd) == 16);

// As with the descriptor callback, a single pointer at 0.
static_assert (sizeof (clap_plugin_timer_support_t) == 8);
static_assert (offsetof (clap_plugin_timer_support_t, on_timer) == 0);

// Two pointers, registration first. A struct added to ClapAbi.h needs a group of its own above the
// closing endif, as nothing here finds new structs or members by itself.
static_assert (sizeof (clap_host_timer_support_t) == 16);
static_assert (offsetof (clap_host_timer_support_t, register_timer) == 0);
static_assert (offsetof (clap_host_timer_support_t, unregister_timer) == 8);

#endif
