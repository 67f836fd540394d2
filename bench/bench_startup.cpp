// How soon the program is up: from the start of its process to its main
// window visible and painted, against two floors started the same way: a
// bare Qt window (bench_barewindow), and the main window's form alone, with
// its look and no logic (bench_formalone); the three take turns, N times
// each, on a private Xvfb.
// Each run of the program starts from a fresh copy of the program folder.
// Prints the medians and quartiles, their ratio, the share of each start-up
// step in the program's time, and the private memory (RssAnon) of both once
// started, beside the size of the voice that a game preloads.
//
// The X server keeps running between the starts (-noreset), as a desktop's
// does: left to reset whenever its last client leaves, it would redo its own
// start-up (the keyboard map among it) while the next start is under way, and
// add to both sides some 40 ms that vary from one start to the next.
//
//   bench_startup [runs]   (default 12 of each)
//
// The program and the bare window write their steps when ZQ_STARTUP_TRACE is
// set (app/startuptrace.h) and end by themselves once painted.

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

qint64 Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The value below which the share q of the values lie (the nearest one).
double Quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

double Median(std::vector<double> v) { return Quantile(std::move(v), 0.5); }

bool CopyFolder(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(file, target))
            return false;
        QFile::setPermissions(target, QFileInfo(file).permissions());
    }
    return true;
}

// One start: the time of each step from the process's start, in ms, and
// the private memory once started, in kB.
struct Start
{
    QMap<QString, double> steps;
    std::vector<QString> order;
    double rssAnonKb = 0;
    QStringList libraries; // mapped once started
    bool painted() const { return steps.contains(QStringLiteral("painted")); }
};

Start Run(const QString &program, const QString &display)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("ZQ_STARTUP_TRACE"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    const qint64 started = Now();
    process.start(program, {});
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
    }
    Start start;
    for (const QByteArray &line : process.readAllStandardError().split('\n')) {
        if (line.startsWith("zq-startup-rss-anon ")) {
            start.rssAnonKb = line.mid(20).toDouble();
        } else if (line.startsWith("zq-startup-library ")) {
            start.libraries << QString::fromUtf8(line.mid(19));
        } else if (line.startsWith("zq-startup ")) {
            const qsizetype space = line.lastIndexOf(' ');
            const QString step = QString::fromUtf8(line.mid(11, space - 11));
            start.steps.insert(step, double(line.mid(space + 1).toLongLong() - started) / 1e6);
            start.order.push_back(step);
        }
    }
    return start;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 12;
    const QString programDir = qEnvironmentVariable("ZQ_PROGRAM_DIR", QStringLiteral(ZQ_PROGRAM_DIR_DEFAULT));
    const QString bare = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_barewindow");
    const QString form = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_formalone");
    if (!QFileInfo(programDir + QStringLiteral("/zovev-quelva")).isExecutable() || !QFileInfo(bare).isExecutable()
        || !QFileInfo(form).isExecutable()) {
        std::fprintf(stderr, "bench_startup: build zovev-quelva, bench_barewindow and bench_formalone first\n");
        return 1;
    }

    // A private X server on a display nobody uses.
    QProcess xvfb;
    QString display;
    for (int attempt = 0; attempt < 20 && display.isEmpty(); ++attempt) {
        const int n = 100 + int(QRandomGenerator::global()->bounded(100));
        if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            continue;
        xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                                            QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                            QStringLiteral("-noreset")});
        if (!xvfb.waitForStarted())
            break;
        for (int wait = 0; wait < 500 && !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)); ++wait)
            QThread::msleep(20);
        if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            display = QStringLiteral(":%1").arg(n);
    }
    if (display.isEmpty()) {
        std::fprintf(stderr, "bench_startup: Xvfb did not start\n");
        return 1;
    }

    std::vector<Start> programs, bares, forms;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir folder;
        if (!CopyFolder(programDir, folder.path())) {
            std::fprintf(stderr, "bench_startup: cannot copy %s\n", qPrintable(programDir));
            return 1;
        }
        // Each first in turn, so that none always meets another's wake.
        for (int k = 0; k < 3; ++k) {
            switch ((i + k) % 3) {
            case 0:
                programs.push_back(Run(folder.filePath(QStringLiteral("zovev-quelva")), display));
                break;
            case 1:
                bares.push_back(Run(bare, display));
                break;
            default:
                forms.push_back(Run(form, display));
                break;
            }
        }
    }
    xvfb.terminate();
    xvfb.waitForFinished();

    const auto painted = [](const std::vector<Start> &starts) {
        std::vector<double> v;
        for (const Start &s : starts)
            if (s.painted())
                v.push_back(s.steps.value(QStringLiteral("painted")));
        return v;
    };
    const auto rss = [](const std::vector<Start> &starts) {
        std::vector<double> v;
        for (const Start &s : starts)
            if (s.rssAnonKb > 0)
                v.push_back(s.rssAnonKb / 1024);
        return v;
    };
    const std::vector<double> programPainted = painted(programs), barePainted = painted(bares),
                              formPainted = painted(forms);
    if (programPainted.empty() || barePainted.empty() || formPainted.empty()) {
        std::fprintf(stderr, "bench_startup: no start was painted\n");
        return 1;
    }
    qint64 voice = 0;
    for (QDirIterator it(programDir + QStringLiteral("/son"), {QStringLiteral("*.wav")}, QDir::Files); it.hasNext();)
        voice += QFileInfo(it.next()).size();

    std::printf("Xvfb %s, %d starts of each, taking turns; medians\n\n", qPrintable(display), runs);
    std::printf("%-44s %8.1f ms  (%zu painted; quartiles %.1f to %.1f)\n", "program: process start to window painted",
                Median(programPainted), programPainted.size(), Quantile(programPainted, 0.25),
                Quantile(programPainted, 0.75));
    std::printf("%-44s %8.1f ms  (%zu painted; quartiles %.1f to %.1f)\n", "bare Qt window: the same", Median(barePainted),
                barePainted.size(), Quantile(barePainted, 0.25), Quantile(barePainted, 0.75));
    std::printf("%-44s %8.1f ms  (%zu painted; quartiles %.1f to %.1f)\n", "the form alone: the same", Median(formPainted),
                formPainted.size(), Quantile(formPainted, 0.25), Quantile(formPainted, 0.75));
    std::printf("%-44s %8.2f   (target 1.25)\n", "program / bare window", Median(programPainted) / Median(barePainted));
    std::printf("%-44s %8.2f   (target 1.10)\n\n", "program / form alone", Median(programPainted) / Median(formPainted));

    // Each step, as the time from the step before.
    const auto steps = [](const char *title, const std::vector<Start> &starts, double total) {
        std::printf("%s (share of the time to the painted window):\n", title);
        std::vector<QString> order = {QStringLiteral("process start")};
        for (const QString &step : starts.front().order)
            order.push_back(step);
        const double paintedAt = starts.front().steps.value(QStringLiteral("painted"));
        for (size_t i = 1; i < order.size(); ++i) {
            std::vector<double> lengths;
            for (const Start &s : starts) {
                if (!s.steps.contains(order[i]))
                    continue;
                const double before = i == 1 ? 0.0 : s.steps.value(order[i - 1]);
                lengths.push_back(s.steps.value(order[i]) - before);
            }
            const QString share = starts.front().steps.value(order[i]) > paintedAt
                                      ? QStringLiteral("after the paint")
                                      : QStringLiteral("%1 %").arg(100 * Median(lengths) / total, 0, 'f', 0);
            std::printf("  %-16s -> %-16s %8.1f ms  %s\n", qPrintable(order[i - 1]), qPrintable(order[i]),
                        Median(lengths), qPrintable(share));
        }
    };
    steps("the program's steps", programs, Median(programPainted));
    steps("the form alone's steps", forms, Median(formPainted));
    steps("the bare window's steps", bares, Median(barePainted));

    const double programRss = Median(rss(programs)), bareRss = Median(rss(bares));
    std::printf("\nprivate memory once started (RssAnon)\n");
    std::printf("%-44s %8.1f MiB\n", "program", programRss);
    std::printf("%-44s %8.1f MiB\n", "bare Qt window", bareRss);
    std::printf("%-44s %8.1f MiB\n", "the voice a game preloads (son/*.wav)", double(voice) / 1048576.0);
    std::printf("%-44s %8.2f\n", "program / (bare window + voice)", programRss / (bareRss + double(voice) / 1048576.0));

    // What the program maps once started beyond the bare window: a library
    // here that the first picture does not need is a start-up cost to find.
    const auto libraries = [](const std::vector<Start> &starts) {
        for (const Start &s : starts)
            if (!s.libraries.isEmpty())
                return s.libraries;
        return QStringList();
    };
    const QStringList programLibraries = libraries(programs), bareLibraries = libraries(bares);
    std::printf("\nshared libraries mapped once started: program %lld, the form alone %lld, bare window %lld\n",
                static_cast<long long>(programLibraries.size()), static_cast<long long>(libraries(forms).size()),
                static_cast<long long>(bareLibraries.size()));
    for (const QString &library : programLibraries)
        if (!bareLibraries.contains(library))
            std::printf("  the program's own: %s\n", qPrintable(library));
    return 0;
}
