#pragma once

#include <pulse/pulseaudio.h>

namespace zq {

// The sound server's client library, loaded the first time the voice is
// wanted rather than with the program: it brings a dozen decoders the
// program never uses, and the window comes up sooner without them.
#define ZQ_PULSE_FUNCTIONS(X) \
    X(pa_context_connect) \
    X(pa_context_disconnect) \
    X(pa_context_get_state) \
    X(pa_context_new) \
    X(pa_context_set_state_callback) \
    X(pa_context_unref) \
    X(pa_frame_size) \
    X(pa_operation_unref) \
    X(pa_sample_spec_valid) \
    X(pa_stream_connect_playback) \
    X(pa_stream_disconnect) \
    X(pa_stream_flush) \
    X(pa_stream_get_sample_spec) \
    X(pa_stream_get_state) \
    X(pa_stream_new) \
    X(pa_stream_set_state_callback) \
    X(pa_stream_set_write_callback) \
    X(pa_stream_unref) \
    X(pa_stream_writable_size) \
    X(pa_stream_write) \
    X(pa_threaded_mainloop_free) \
    X(pa_threaded_mainloop_get_api) \
    X(pa_threaded_mainloop_lock) \
    X(pa_threaded_mainloop_new) \
    X(pa_threaded_mainloop_signal) \
    X(pa_threaded_mainloop_start) \
    X(pa_threaded_mainloop_stop) \
    X(pa_threaded_mainloop_unlock) \
    X(pa_threaded_mainloop_wait) \
    X(pa_usec_to_bytes)

struct PulseLibrary
{
#define ZQ_PULSE_POINTER(name) decltype(&::name) name = nullptr;
    ZQ_PULSE_FUNCTIONS(ZQ_PULSE_POINTER)
#undef ZQ_PULSE_POINTER
};

// Null when the library is not installed or lacks one of the functions: the
// voice is then silent, as without a sound server.
const PulseLibrary *LoadedPulse();

} // namespace zq
