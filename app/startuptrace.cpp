#include "app/startuptrace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace zq {

namespace {

bool Tracing()
{
    static const bool on = qEnvironmentVariableIsSet("ZQ_STARTUP_TRACE");
    return on;
}

// Marks "painted" when the first paint has gone to the screen. The window's
// widgets are painted and the result flushed in one go, so the first event
// after the window's own paint that is not a paint of one of its widgets
// comes after the flush (often the window's activation, in the same batch of
// the window system's events, before anything queued meanwhile).
class PaintEnd : public QObject
{
protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Paint) {
            QCoreApplication::instance()->removeEventFilter(this);
            startuptrace::Mark("painted");
            deleteLater();
        }
        return false;
    }
};

class FirstPaint : public QObject
{
public:
    // Owned by the window: gone with it if it never paints.
    FirstPaint(QWidget &window, std::function<void()> work)
        : QObject(&window)
        , m_work(std::move(work))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            if (Tracing())
                QCoreApplication::instance()->installEventFilter(new PaintEnd);
            // Queued: the paint ends and goes to the screen first.
            QTimer::singleShot(0, watched, m_work);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_work;
};

} // namespace

void AfterFirstPaint(QWidget &window, std::function<void()> work)
{
    window.installEventFilter(new FirstPaint(window, std::move(work)));
}

namespace startuptrace {

void Mark(const char *step)
{
    if (!Tracing())
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "zq-startup %s %lld\n", step,
                 static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stderr);
}

void FinishWhenSettled()
{
    if (!Tracing())
        return;
    QTimer::singleShot(0, [] {
        Mark("settled");
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : status.readAll().split('\n')) {
                if (line.startsWith("RssAnon:"))
                    std::fprintf(stderr, "zq-startup-rss-anon %s\n",
                                 line.mid(8).trimmed().split(' ').value(0).constData());
            }
        }
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (maps.open(QIODevice::ReadOnly)) {
            QList<QByteArray> libraries;
            for (const QByteArray &line : maps.readAll().split('\n')) {
                const qsizetype path = line.indexOf('/');
                if (path >= 0 && line.contains(".so"))
                    libraries << line.mid(path);
            }
            std::sort(libraries.begin(), libraries.end());
            libraries.erase(std::unique(libraries.begin(), libraries.end()), libraries.end());
            for (const QByteArray &library : libraries)
                std::fprintf(stderr, "zq-startup-library %s\n", library.constData());
        }
        std::fflush(stderr);
        QCoreApplication::quit();
    });
}

} // namespace startuptrace

} // namespace zq
