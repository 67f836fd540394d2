#include "soundserver.h"
#include "announcer/wavefile.h"
#include "../announcer/wavebytes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/prctl.h>

namespace zq::testing {

namespace {

// A helper process must not outlive the test that started it, even when the
// test crashes: the kernel ends it when its parent goes.
void EndWithParent(QProcess &process)
{
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

QString Tail(const QByteArray &log)
{
    return QString::fromLocal8Bit(log.right(2000)).trimmed();
}

} // namespace

SoundServer::SoundServer()
    : m_dir(QDir::tempPath() + QStringLiteral("/zq-sound-XXXXXX"))
{
}

SoundServer::~SoundServer()
{
    for (QProcess *p : {&m_recorder, &m_server}) {
        if (p->state() == QProcess::NotRunning)
            continue;
        p->terminate();
        if (!p->waitForFinished(10000)) {
            p->kill();
            p->waitForFinished(10000);
        }
    }
}

SoundServer &SoundServer::forThisProgram()
{
    static auto *server = new SoundServer;
    return *server;
}

QString SoundServer::address() const
{
    return QStringLiteral("unix:") + m_dir.filePath(QStringLiteral("native"));
}

bool SoundServer::start(int timeoutMs)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (program.isEmpty()) {
        m_why = QStringLiteral("pulseaudio is not installed (Debian package pulseaudio)");
        return false;
    }
    if (!m_dir.isValid()) {
        m_why = QStringLiteral("no temporary folder for the sound server: ") + m_dir.errorString();
        return false;
    }
    // Everything the server keeps goes into the private folder, so it neither
    // meets a desktop's own sound server nor leaves anything behind.
    const QString runtime = m_dir.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime + QStringLiteral("/pulse"));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir().mkpath(m_dir.filePath(QStringLiteral("home")));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), runtime + QStringLiteral("/pulse"));
    env.insert(QStringLiteral("PULSE_STATE_PATH"), m_dir.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("home/.config")));
    // Without a display the server cannot start a message bus of its own.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    m_server.setProcessEnvironment(env);
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.setStandardOutputFile(QProcess::nullDevice());
    m_server.setReadChannel(QProcess::StandardError); // where it logs
    EndWithParent(m_server);

    // Without rewinds the sink never renders a stretch twice, so its monitor
    // records exactly what was played, the first sample of a sound included.
    // As root the server warns that it is meant for a user session, then runs
    // as one all the same: that is how CI runs it. No realtime scheduling is
    // asked for; a loaded machine must not be starved by the test.
    m_server.start(program,
                   {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                    QStringLiteral("--use-pid-file=no"), QStringLiteral("--system=no"),
                    QStringLiteral("--realtime=no"), QStringLiteral("--high-priority=no"),
                    QStringLiteral("--log-target=stderr"), QStringLiteral("--log-level=info"),
                    QStringLiteral("-L"),
                    QStringLiteral("module-null-sink sink_name=%1 rate=%2 channels=1 format=s16le norewinds=1")
                        .arg(sinkName())
                        .arg(Rate),
                    QStringLiteral("-L"),
                    QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=")
                        + m_dir.filePath(QStringLiteral("native"))});
    if (!m_server.waitForStarted(timeoutMs)) {
        m_why = QStringLiteral("pulseaudio did not start: ") + m_server.errorString();
        return false;
    }

    // The server says when it is ready; a loaded machine may take its time.
    QByteArray log;
    const QDeadlineTimer deadline(timeoutMs);
    while (!log.contains("Daemon startup complete")) {
        if (m_server.state() != QProcess::Running || deadline.hasExpired()
            || !m_server.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) {
            log += m_server.readAllStandardError();
            m_why = QStringLiteral("pulseaudio did not get ready (%1): %2")
                        .arg(m_server.state() == QProcess::Running ? QStringLiteral("no answer in time")
                                                                   : QStringLiteral("it ended"),
                             Tail(log));
            return false;
        }
        log += m_server.readAllStandardError();
    }
    // From here on its log is not needed, but it must not fill the pipe.
    QObject::connect(&m_server, &QProcess::readyReadStandardError, &m_server,
                     [this] { m_server.readAllStandardError(); });

    // This process's sound clients (the voice's stream) use this server and no
    // other, and never start one of their own.
    const QString clientConf = m_dir.filePath(QStringLiteral("client.conf"));
    QFile conf(clientConf);
    if (!conf.open(QIODevice::WriteOnly) || conf.write("autospawn = no\n") < 0) {
        m_why = QStringLiteral("cannot write ") + clientConf;
        return false;
    }
    conf.close();
    qputenv("PULSE_SERVER", address().toLocal8Bit());
    qputenv("PULSE_CLIENTCONFIG", clientConf.toLocal8Bit());
    qputenv("PULSE_SINK", sinkName().toLocal8Bit());
    return true;
}

bool SoundServer::startRecording(int timeoutMs)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("parecord"));
    if (program.isEmpty()) {
        m_why = QStringLiteral("parecord is not installed (Debian package pulseaudio-utils)");
        return false;
    }
    EndWithParent(m_recorder);
    m_recorder.setProcessChannelMode(QProcess::SeparateChannels);
    // A short fragment keeps the recording close behind the sink.
    m_recorder.start(program, {QStringLiteral("--server=") + address(),
                               QStringLiteral("--device=") + sinkName() + QStringLiteral(".monitor"),
                               QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                               QStringLiteral("--rate=%1").arg(Rate), QStringLiteral("--channels=1"),
                               QStringLiteral("--latency-msec=10"), QStringLiteral("--no-remix"),
                               QStringLiteral("--no-remap")});
    if (!m_recorder.waitForStarted(timeoutMs)) {
        m_why = QStringLiteral("parecord did not start: ") + m_recorder.errorString();
        return false;
    }
    // The first samples show that the recording runs.
    const QDeadlineTimer deadline(timeoutMs);
    while (m_samples.isEmpty()) {
        if (m_recorder.state() != QProcess::Running || deadline.hasExpired()
            || !m_recorder.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) {
            m_why = QStringLiteral("parecord recorded nothing: ") + Tail(m_recorder.readAllStandardError());
            return false;
        }
        collect();
    }
    QObject::connect(&m_recorder, &QProcess::readyReadStandardOutput, &m_recorder, [this] {
        collect();
        if (onSamples)
            onSamples();
    });
    return true;
}

void SoundServer::collect()
{
    m_pending += m_recorder.readAllStandardOutput();
    const qsizetype whole = m_pending.size() / 2;
    if (whole == 0)
        return;
    const qsizetype at = m_samples.size();
    m_samples.resize(at + whole);
    for (qsizetype i = 0; i < whole; ++i) {
        const auto lo = quint8(m_pending[2 * i]);
        const auto hi = quint8(m_pending[2 * i + 1]);
        m_samples[at + i] = qint16(quint16(lo | (hi << 8)));
    }
    m_pending.remove(0, whole * 2);
}

QVector<qint16> SinkSamples(const QString &wavPath)
{
    const WaveClip clip = ReadWaveFile(wavPath);
    if (!clip.isPlayable() || clip.format.sampleFormat() != AudioFormat::Int16
        || clip.format.channelCount() != 1 || clip.format.sampleRate() != SoundServer::Rate)
        return {};
    QVector<qint16> out(clip.samples.size() / 2);
    std::memcpy(out.data(), clip.samples.constData(), size_t(out.size()) * 2);
    return out;
}

Heard FindClip(const QVector<qint16> &recording, const QVector<qint16> &clip, qsizetype from)
{
    Heard heard;
    const auto sounding = std::find_if(clip.cbegin(), clip.cend(), [](qint16 s) { return s != 0; });
    if (sounding == clip.cend() || from >= recording.size())
        return heard;
    const qsizetype lead = sounding - clip.cbegin();
    // The sound server starts a stream only once it holds some 50 ms of it, so
    // the first 25 ms are never broken by a busy machine.
    const qsizetype opening = std::min<qsizetype>(SoundServer::Rate / 40, clip.size() - lead);
    const std::boyer_moore_searcher searcher(sounding, sounding + opening);
    const auto at = std::search(recording.cbegin() + from, recording.cend(), searcher);
    if (at == recording.cend())
        return heard;

    qsizetype r = at - recording.cbegin();
    qsizetype c = lead;
    heard.start = r - lead;
    qsizetype silence = 0;
    while (c < clip.size() && r < recording.size()) {
        if (recording[r] == clip[c]) {
            if (clip[c] != 0) {
                // Silence the server put in is a gap only if the clip goes on after it.
                heard.gaps += silence;
                silence = 0;
                heard.samples = c + 1;
                heard.end = r + 1;
            }
            ++c;
        } else if (recording[r] == 0) {
            ++silence;
        } else {
            break;
        }
        ++r;
    }
    return heard;
}

QVector<qint16> Tone(double hertz, int milliseconds)
{
    // Rising from hertz to twice that: a steady tone repeats itself exactly
    // every few hundred samples, and a stretch of it would be found anywhere.
    QVector<qint16> samples(qsizetype(SoundServer::Rate) * milliseconds / 1000);
    const double length = double(samples.size()) / SoundServer::Rate;
    for (qsizetype i = 0; i < samples.size(); ++i) {
        const double t = (double(i) + 0.5) / SoundServer::Rate;
        samples[i] = qint16(std::lround(12000.0 * std::sin(2 * M_PI * hertz * (t + t * t / (2 * length)))));
    }
    return samples;
}

QByteArray WaveFile(const QVector<qint16> &samples)
{
    const QByteArray bytes(reinterpret_cast<const char *>(samples.constData()), samples.size() * 2);
    return wavebytes::Pcm16Mono(bytes, SoundServer::Rate);
}

bool SilentBetween(const QVector<qint16> &recording, qsizetype from, qsizetype to)
{
    from = std::max<qsizetype>(0, from);
    to = std::min(to, recording.size());
    return std::all_of(recording.cbegin() + std::min(from, to), recording.cbegin() + to,
                       [](qint16 s) { return s == 0; });
}

QString SoundServer::defaultSink() const
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("get-default-sink")});
    if (!pactl.waitForFinished(30000) || pactl.exitStatus() != QProcess::NormalExit || pactl.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(pactl.readAllStandardOutput()).trimmed();
}

} // namespace zq::testing
