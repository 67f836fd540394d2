#include "announcer/soundoutput.h"
#include "common/programfolder.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMediaDevices>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace zq {

// The sound now playing, read by the audio sink as it needs it. Unbuffered,
// so nothing of an old sound is left in between once a new one is set.
class ClipSource : public QIODevice
{
public:
    ClipSource() { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }

    void setSamples(const QByteArray &samples)
    {
        m_samples = samples;
        m_read = 0;
        // Wakes a sink that went idle when the last sound ended.
        if (!m_samples.isEmpty())
            emit readyRead();
    }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_samples.size() - m_read + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = std::min<qint64>(maxSize, m_samples.size() - m_read);
        std::memcpy(data, m_samples.constData() + m_read, size_t(n));
        m_read += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_samples;
    qint64 m_read = 0;
};

QtSoundOutput::QtSoundOutput(QObject *parent)
    : QObject(parent)
    , m_source(std::make_unique<ClipSource>())
{
    // Reading is light; two readers keep a wanted sound from queueing behind
    // the whole catalogue while the preload is still going.
    m_readers.setMaxThreadCount(2);
}

QtSoundOutput::~QtSoundOutput()
{
    m_readers.clear();
    m_readers.waitForDone();
    // The reads that ended are waiting as events; deleting a sink runs pending
    // events, and none of them may start a sound in a half-destroyed output.
    QCoreApplication::removePostedEvents(this);
    if (QAudioSink *sink = std::exchange(m_sink, nullptr)) {
        sink->stop();
        delete sink;
    }
}

void QtSoundOutput::play(const QString &path)
{
    // A new announcement cuts the old one even when its own file is missing.
    cut();
    const auto clip = m_clips.constFind(path);
    if (clip != m_clips.constEnd()) {
        m_requested.clear();
        start(path, *clip);
        return;
    }
    m_requested = path;
    load(path, Wanted);
}

void QtSoundOutput::preload(const QString &programFolder)
{
    // Looking up the audio device the first time starts the sound system;
    // better now than at the first ball.
    QMediaDevices::defaultAudioOutput();
    for (const QString &name : SoundCatalogue())
        load(InFolder(programFolder, name), Ahead);
}

void QtSoundOutput::load(const QString &path, Urgency urgency)
{
    if (m_clips.contains(path))
        return;
    const auto reading = m_reading.constFind(path);
    if (reading != m_reading.constEnd() && *reading >= urgency)
        return;
    // A wanted file already queued for the preload is read again ahead of the
    // queue; whichever read ends first is kept.
    m_reading.insert(path, urgency);
    m_readers.start(
        [this, path] {
            const WaveClip clip = ReadWaveFile(path);
            // The destructor waits for the readers, so this is still alive here.
            QMetaObject::invokeMethod(this, [this, path, clip] { loaded(path, clip); },
                                      Qt::QueuedConnection);
        },
        urgency);
}

void QtSoundOutput::loaded(const QString &path, const WaveClip &clip)
{
    m_reading.remove(path);
    const bool playable = clip.isPlayable();
    if (playable && !m_clips.contains(path))
        m_clips.insert(path, clip);
    if (m_requested == path) {
        m_requested.clear();
        if (playable)
            start(path, clip);
    }
    emit loadFinished(path, playable);
}

void QtSoundOutput::start(const QString &path, const WaveClip &clip)
{
    m_sounding = path;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    m_source->setSamples(clip.samples);
    if (m_sink && m_sinkFormat == clip.format && m_sinkDevice == device.id()
        && m_sink->state() != QAudio::StoppedState)
        return; // the open stream reads the new sound next
    // Another format, another device, or a stream the sound server dropped.
    // The old sink goes later: deleting it runs pending events, and play() must
    // not handle a click in the middle of a ball.
    if (m_sink) {
        m_sink->stop();
        m_sink->deleteLater();
    }
    m_sink = new QAudioSink(device, clip.format, this);
    m_sinkFormat = clip.format;
    m_sinkDevice = device.id();
    m_sink->setBufferSize(clip.format.bytesForDuration(BufferMicroseconds));
    m_sink->start(m_source.get());
}

void QtSoundOutput::cut()
{
    m_source->setSamples({});
    m_sounding.clear();
}

namespace {

// Catches the input events that reach the application while it lives and posts
// them again to their receivers when it goes.
class InputHold : public QObject
{
public:
    InputHold() { QCoreApplication::instance()->installEventFilter(this); }

    ~InputHold() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        for (Held &held : m_held) {
            if (held.receiver)
                QCoreApplication::postEvent(held.receiver, held.event.release());
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!event->isInputEvent())
            return false;
        m_held.push_back({QPointer<QObject>(watched), std::unique_ptr<QEvent>(event->clone())});
        return true;
    }

private:
    struct Held
    {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };
    std::vector<Held> m_held;
};

} // namespace

void EventLoopPause::wait(int milliseconds)
{
    if (milliseconds <= 0 || !QCoreApplication::instance())
        return;
    InputHold hold;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(milliseconds);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace zq
