#include "announcer/voicestream.h"
#include "common/logging.h"

#include "announcer/pulselibrary.h"

#include <algorithm>

namespace zq {

namespace {

// How far ahead of the sink the server may mix. Small, so that a new sound is
// heard at once; the stream still holds each sound whole, so this is not what
// keeps the voice from breaking when the program is busy.
constexpr qint64 LatencyMicroseconds = 40000;
// What one write hands the server at most; a longer sound follows as the
// server asks for it, from the server's own thread.
constexpr qsizetype WriteAtOnce = 1 << 20;

bool ToSampleFormat(const PulseLibrary &pulse, const AudioFormat &format, pa_sample_spec &sampleFormat)
{
    switch (format.sampleFormat()) {
    case AudioFormat::UInt8: sampleFormat.format = PA_SAMPLE_U8; break;
    case AudioFormat::Int16: sampleFormat.format = PA_SAMPLE_S16NE; break;
    case AudioFormat::Int32: sampleFormat.format = PA_SAMPLE_S32NE; break;
    case AudioFormat::Float: sampleFormat.format = PA_SAMPLE_FLOAT32NE; break;
    default: return false;
    }
    sampleFormat.rate = uint32_t(format.sampleRate());
    sampleFormat.channels = uint8_t(format.channelCount());
    return format.channelCount() > 0 && pulse.pa_sample_spec_valid(&sampleFormat);
}

bool Connecting(pa_context_state_t state)
{
    return state == PA_CONTEXT_UNCONNECTED || state == PA_CONTEXT_CONNECTING || state == PA_CONTEXT_AUTHORIZING
           || state == PA_CONTEXT_SETTING_NAME;
}

} // namespace

// What is left to hand over of the sound now playing; only touched with the
// main loop locked.
struct VoiceStream::Rest
{
    QByteArray samples;
    qsizetype written = 0;
};

VoiceStream::VoiceStream()
    : m_rest(std::make_unique<Rest>())
{
}

VoiceStream::~VoiceStream()
{
    if (!m_loop)
        return;
    m_pulse->pa_threaded_mainloop_lock(m_loop);
    dropContext();
    m_pulse->pa_threaded_mainloop_unlock(m_loop);
    m_pulse->pa_threaded_mainloop_stop(m_loop);
    m_pulse->pa_threaded_mainloop_free(m_loop);
}

void VoiceStream::connect()
{
    if (!m_loop) {
        m_pulse = LoadedPulse();
        if (!m_pulse)
            return;
        m_loop = m_pulse->pa_threaded_mainloop_new();
        if (!m_loop)
            return;
        if (m_pulse->pa_threaded_mainloop_start(m_loop) < 0) {
            m_pulse->pa_threaded_mainloop_free(m_loop);
            m_loop = nullptr;
            return;
        }
    }
    m_pulse->pa_threaded_mainloop_lock(m_loop);
    startContext();
    m_pulse->pa_threaded_mainloop_unlock(m_loop);
}

void VoiceStream::startContext()
{
    if (m_context) {
        const pa_context_state_t state = m_pulse->pa_context_get_state(m_context);
        if (state == PA_CONTEXT_READY || Connecting(state))
            return;
        dropContext(); // the server went away: try it afresh
    }
    m_context = m_pulse->pa_context_new(m_pulse->pa_threaded_mainloop_get_api(m_loop), "Zovev Quelva");
    if (!m_context)
        return;
    m_pulse->pa_context_set_state_callback(
        m_context, [](pa_context *, void *loop) { LoadedPulse()->pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop *>(loop), 0); },
        m_loop);
    // Never starts a server of its own: no server, no sound.
    if (m_pulse->pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        dropContext();
}

bool VoiceStream::contextReady()
{
    startContext();
    while (m_context && Connecting(m_pulse->pa_context_get_state(m_context)))
        m_pulse->pa_threaded_mainloop_wait(m_loop);
    return m_context && m_pulse->pa_context_get_state(m_context) == PA_CONTEXT_READY;
}

bool VoiceStream::streamReady(const AudioFormat &format)
{
    if (m_stream && (m_format != format || m_pulse->pa_stream_get_state(m_stream) != PA_STREAM_READY))
        dropStream();
    if (m_stream)
        return true;
    pa_sample_spec sampleFormat;
    if (!ToSampleFormat(*m_pulse, format, sampleFormat))
        return false;
    m_stream = m_pulse->pa_stream_new(m_context, "Voz", &sampleFormat, nullptr);
    if (!m_stream)
        return false;
    m_format = format;
    m_pulse->pa_stream_set_state_callback(
        m_stream, [](pa_stream *, void *loop) { LoadedPulse()->pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop *>(loop), 0); },
        m_loop);
    m_pulse->pa_stream_set_write_callback(
        m_stream, [](pa_stream *, size_t, void *self) { static_cast<VoiceStream *>(self)->writeRest(); }, this);

    pa_buffer_attr attr;
    attr.maxlength = uint32_t(-1);
    attr.tlength = uint32_t(m_pulse->pa_usec_to_bytes(LatencyMicroseconds, &sampleFormat));
    // Plays as soon as anything is there: a sound is written whole, and one
    // shorter than the usual prebuffer would otherwise never start.
    attr.prebuf = uint32_t(m_pulse->pa_frame_size(&sampleFormat));
    attr.minreq = uint32_t(-1);
    attr.fragsize = uint32_t(-1);
    if (m_pulse->pa_stream_connect_playback(m_stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0) {
        dropStream();
        return false;
    }
    while (m_pulse->pa_stream_get_state(m_stream) == PA_STREAM_CREATING || m_pulse->pa_stream_get_state(m_stream) == PA_STREAM_UNCONNECTED)
        m_pulse->pa_threaded_mainloop_wait(m_loop);
    if (m_pulse->pa_stream_get_state(m_stream) != PA_STREAM_READY) {
        qCWarning(lcSound) << "the sound server did not take the voice's stream";
        dropStream();
        return false;
    }
    qCDebug(lcSound) << "the voice's stream is ready," << format.sampleRate() << "Hz";
    return true;
}

void VoiceStream::play(const WaveClip &clip)
{
    if (!clip.isPlayable()) {
        stop();
        return;
    }
    connect();
    if (!m_loop)
        return;
    m_pulse->pa_threaded_mainloop_lock(m_loop);
    if (contextReady() && streamReady(clip.format)) {
        // What the server still holds of the old sound goes; the new one is
        // written in its place, ahead of the next block the sink mixes.
        if (pa_operation *flushed = m_pulse->pa_stream_flush(m_stream, nullptr, nullptr))
            m_pulse->pa_operation_unref(flushed);
        m_rest->samples = clip.samples;
        m_rest->written = 0;
        writeRest();
    }
    m_pulse->pa_threaded_mainloop_unlock(m_loop);
}

void VoiceStream::stop()
{
    if (!m_loop)
        return;
    m_pulse->pa_threaded_mainloop_lock(m_loop);
    m_rest->samples.clear();
    m_rest->written = 0;
    if (m_stream && m_pulse->pa_stream_get_state(m_stream) == PA_STREAM_READY) {
        if (pa_operation *flushed = m_pulse->pa_stream_flush(m_stream, nullptr, nullptr))
            m_pulse->pa_operation_unref(flushed);
    }
    m_pulse->pa_threaded_mainloop_unlock(m_loop);
}

void VoiceStream::writeRest()
{
    Rest &rest = *m_rest;
    while (m_stream && rest.written < rest.samples.size()) {
        const size_t frame = m_pulse->pa_frame_size(m_pulse->pa_stream_get_sample_spec(m_stream));
        const size_t writable = m_pulse->pa_stream_writable_size(m_stream);
        // The first write hands over as much as it can; later ones what is asked.
        const qsizetype limit = rest.written == 0 ? WriteAtOnce : qsizetype(writable);
        qsizetype n = std::min(rest.samples.size() - rest.written, limit);
        n -= n % qsizetype(frame);
        if (n <= 0)
            return;
        if (m_pulse->pa_stream_write(m_stream, rest.samples.constData() + rest.written, size_t(n), nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return;
        rest.written += n;
    }
    if (rest.written >= rest.samples.size()) {
        rest.samples.clear();
        rest.written = 0;
    }
}

void VoiceStream::dropStream()
{
    if (!m_stream)
        return;
    m_pulse->pa_stream_set_state_callback(m_stream, nullptr, nullptr);
    m_pulse->pa_stream_set_write_callback(m_stream, nullptr, nullptr);
    m_pulse->pa_stream_disconnect(m_stream);
    m_pulse->pa_stream_unref(m_stream);
    m_stream = nullptr;
    m_rest->samples.clear();
    m_rest->written = 0;
}

void VoiceStream::dropContext()
{
    dropStream();
    if (!m_context)
        return;
    m_pulse->pa_context_set_state_callback(m_context, nullptr, nullptr);
    m_pulse->pa_context_disconnect(m_context);
    m_pulse->pa_context_unref(m_context);
    m_context = nullptr;
}

} // namespace zq
