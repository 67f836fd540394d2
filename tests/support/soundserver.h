#pragma once

// A private PulseAudio server with one null sink, started by the test itself,
// and a recording of everything that reaches the sink. With it the real sound
// output is heard on a machine without a sound card, as in CI.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

#include <functional>
#include <memory>

namespace zq::testing {

class SoundServer
{
public:
    // The sink's own format: the voice's format, so nothing is resampled and
    // the recording holds a file's samples exactly as the file does.
    static constexpr int Rate = 22050;

    SoundServer();
    ~SoundServer();
    // The one server of a test program. It is never destroyed: the voice's sound
    // client stays connected until the application has gone, and a server
    // ended before that can bring the program down on its way out. The
    // kernel ends the server and the recorder when the program ends.
    static SoundServer &forThisProgram();
    SoundServer(const SoundServer &) = delete;
    SoundServer &operator=(const SoundServer &) = delete;

    // Starts the server and points this process's sound clients at it; call it
    // before anything asks Qt for an audio device. On failure, why() says what
    // went wrong, with the server's own words.
    bool start(int timeoutMs = 60000);
    QString why() const { return m_why; }
    QString address() const;
    QString sinkName() const { return QStringLiteral("zq_hall"); }
    // The sink a client of this process plays to when it names none, as the
    // server itself says; empty when it cannot be asked.
    QString defaultSink() const;

    // Records the sink's monitor from now on, one 16-bit mono sample per frame
    // the sink plays, silence included, so the recording is the sink's timeline.
    bool startRecording(int timeoutMs = 60000);
    // Takes what the recorder has written so far. The event loop takes it too,
    // as it arrives, and then calls onSamples.
    void collect();
    std::function<void()> onSamples;
    const QVector<qint16> &samples() const { return m_samples; }
    qsizetype frames() const { return m_samples.size(); }

private:
    QTemporaryDir m_dir;
    QProcess m_server;
    QProcess m_recorder;
    QByteArray m_pending;
    QVector<qint16> m_samples;
    QString m_why;
};

// Where a clip (16-bit mono samples) is heard in a recording.
struct Heard
{
    qsizetype start = -1; // the frame of the clip's first sample, -1 when not found
    qsizetype end = -1;   // one past the frame of the last of its sounding samples heard
    qsizetype samples = 0; // how many of the clip's samples were heard, up to its last sounding one
    qsizetype gaps = 0;   // frames of silence the sink put in between (an underrun)
    bool found() const { return start >= 0; }
};

// Looks for the clip in the recording from frame `from` on: its opening 25 ms
// must be there sample for sample; from there the clip is
// followed for as long as the recording holds its samples in order. Stretches
// of silence the sound server inserts when the player falls behind are
// stepped over and counted, as they would be by an ear.
Heard FindClip(const QVector<qint16> &recording, const QVector<qint16> &clip, qsizetype from = 0);

// The samples of a WAV file in the sink's format (16-bit mono at Rate);
// empty when the file is missing or in another format.
QVector<qint16> SinkSamples(const QString &wavPath);

// A tone at the sink's rate rising from hertz to twice that, loud enough that
// no stretch of it is silent, and never the same twice.
QVector<qint16> Tone(double hertz, int milliseconds);
// The bytes of a WAV file holding samples at the sink's rate.
QByteArray WaveFile(const QVector<qint16> &samples);

// True when frames [from, to) of the recording are all silent.
bool SilentBetween(const QVector<qint16> &recording, qsizetype from, qsizetype to);

} // namespace zq::testing
