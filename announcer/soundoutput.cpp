#include "announcer/soundoutput.h"
#include "common/logging.h"
#include "common/programfolder.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <vector>

namespace zq {

QtSoundOutput::QtSoundOutput(QObject *parent)
    : QObject(parent)
{
    // Reading is light; two readers keep a wanted sound from queueing behind
    // the whole catalogue while the preload is still going.
    m_readers.setMaxThreadCount(2);
}

QtSoundOutput::~QtSoundOutput()
{
    m_readers.clear();
    m_readers.waitForDone();
    // The reads that ended are waiting as events; none of them may start a
    // sound in a half-destroyed output.
    QCoreApplication::removePostedEvents(this);
}

void QtSoundOutput::play(const QString &path)
{
    const auto clip = m_clips.constFind(path);
    if (clip != m_clips.constEnd()) {
        m_requested.clear();
        start(path, *clip); // in the old one's place, with no silence between
        return;
    }
    // A new announcement cuts the old one even when its own file is missing.
    cut();
    m_requested = path;
    load(path, Wanted);
}

void QtSoundOutput::preload(const QString &programFolder)
{
    // Reaching the sound server takes a few round trips; better now than at
    // the first ball.
    m_voice.connect();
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
        else
            qCWarning(lcSound) << "cannot play" << path << "(missing, empty or not a sound)";
    }
    emit loadFinished(path, playable);
}

void QtSoundOutput::start(const QString &path, const WaveClip &clip)
{
    qCDebug(lcSound) << "playing" << path;
    m_sounding = path;
    m_voice.play(clip);
}

void QtSoundOutput::cut()
{
    m_voice.stop();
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
