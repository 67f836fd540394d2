#include "realseams.h"
#include "announcer.h"
#include "soundoutput.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <ctime>

namespace zq {

namespace {
quint32 MillisecondsSinceBoot()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return quint32(quint64(now.tv_sec) * 1000u + quint64(now.tv_nsec) / 1000000u);
}
} // namespace

RealSeams::RealSeams()
    : m_sound(std::make_unique<QtSoundOutput>())
    , m_pause(std::make_unique<EventLoopPause>())
{
}

RealSeams::~RealSeams() = default;

Seams RealSeams::seams()
{
    Seams s;
    s.dialogs = &m_dialogs;
    s.sound = m_sound.get();
    s.pause = m_pause.get();
    s.executablePath = RunningExecutable();
    s.tickCount = MillisecondsSinceBoot;
    s.today = [] { return QDate::currentDate(); };
    s.openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    return s;
}

} // namespace zq
