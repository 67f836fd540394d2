#pragma once

#include "announcer/announcer.h"
#include "announcer/voicestream.h"
#include "announcer/wavefile.h"

#include <QHash>
#include <QObject>
#include <QThreadPool>

namespace zq {

// Plays the sounds through the sound server (VoiceStream). Files are read and decoded on a
// worker thread, so neither preload() nor play() waits for the disk; a decoded
// sound is kept, and starts at once whenever it is asked for again. Without a
// sound card or sound server everything still runs, silently.
class QtSoundOutput : public QObject, public SoundOutput
{
    Q_OBJECT
public:
    explicit QtSoundOutput(QObject *parent = nullptr);
    ~QtSoundOutput() override;

    // Stops whatever sounds now and starts path, at once if it is loaded,
    // otherwise as soon as its file has been read, unless another play() came
    // first. A file that cannot be read or decoded is silence.
    void play(const QString &path) override;
    // Starts reading the sounds of the catalogue in the background.
    void preload(const QString &programFolder) override;

    bool isLoaded(const QString &path) const { return m_clips.contains(path); }
    // The file last handed to the audio device, empty once it has been cut by a
    // request still waiting for its file or by one that turned out silent.
    QString sounding() const { return m_sounding; }

signals:
    // A read of path has ended; playable tells whether it holds a sound.
    void loadFinished(const QString &path, bool playable);

private:
    enum Urgency { Ahead = 0, Wanted = 1 };

    void load(const QString &path, Urgency urgency);
    void loaded(const QString &path, const WaveClip &clip);
    void start(const QString &path, const WaveClip &clip);
    void cut();

    QThreadPool m_readers;
    QHash<QString, WaveClip> m_clips;
    QHash<QString, Urgency> m_reading;
    QString m_requested; // the latest play() while its file is still being read
    QString m_sounding;
    VoiceStream m_voice;
};

// The pause after an announcement. It runs a nested event loop, so the window
// keeps painting, while input waits: the window system holds its own input
// events, and input events that code sends or posts meanwhile are held here
// and posted again, in order, once the time is up, as clicks would wait
// behind a busy thread.
class EventLoopPause : public Pause
{
public:
    EventLoopPause() = default;
    void wait(int milliseconds) override;
};

} // namespace zq
