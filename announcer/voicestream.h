#pragma once

#include "announcer/wavefile.h"

#include "announcer/audioformat.h"

#include <memory>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace zq {

struct PulseLibrary;

// One playback stream on the sound server, kept open while the sounds share a
// format, that changes what it plays. A sound is handed to the server whole,
// so a busy program never starves it; a new one first drops what the server
// still holds of the old, so the old stops where the new one starts, with no
// gap and no overlap, as soon as a sound just asked for from an idle voice.
//
// Without a sound server (or its client library) everything is silent; a
// server that appears or comes back later is found again at the next sound.
class VoiceStream
{
public:
    VoiceStream();
    ~VoiceStream();
    VoiceStream(const VoiceStream &) = delete;
    VoiceStream &operator=(const VoiceStream &) = delete;

    // Starts connecting to the sound server, without waiting for it.
    void connect();
    // Stops what sounds now and plays clip; a clip that is not playable is
    // silence.
    void play(const WaveClip &clip);
    // Stops what sounds now.
    void stop();

private:
    struct Rest;

    // These run with the main loop locked.
    void startContext();
    bool contextReady();
    bool streamReady(const AudioFormat &format);
    void writeRest();
    void dropStream();
    void dropContext();

    const PulseLibrary *m_pulse = nullptr; // set with the main loop
    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
    AudioFormat m_format;
    std::unique_ptr<Rest> m_rest;
};

} // namespace zq
