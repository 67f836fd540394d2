// A whole 90-ball game through the real main window (offscreen), timed per
// draw, first with the hall's display closed and then with it open, beside
// the raw SQLite work of one draw (one SELECT and one INSERT on the current
// game's table) measured in the same run.

#include "announcer/announcer.h"
#include "common/dialogs.h"
#include "store/gamestore.h"
#include "hall/halldisplay.h"
#include "app/tf_main.h"
#include "ui_tf_main.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zq;

namespace {

class QuietDialogs : public Dialogs
{
public:
    void notice(const QString &) override {}
    bool confirm(const QString &, const QString &) override { return true; }
};
class NoSound : public SoundOutput
{
public:
    void play(const QString &) override {}
};
class NoPause : public Pause
{
public:
    void wait(int) override {}
};

struct Stats
{
    double median, p90, max;
};

Stats Summary(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[v.size() * 9 / 10], v.back()};
}

void Print(const char *what, const Stats &s)
{
    std::printf("%-44s median %8.3f ms   p90 %8.3f ms   max %8.3f ms\n", what, s.median, s.p90, s.max);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString programDir = qEnvironmentVariable("ZQ_PROGRAM_DIR", QStringLiteral(ZQ_PROGRAM_DIR_DEFAULT));
    const int games = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("db"));
    QDir(dir.path()).mkpath(QStringLiteral("img"));
    for (const char *name : {"b_rojo_200.png", "b_azul_200.png", "b_verde_200.png"})
        QFile::copy(programDir + QStringLiteral("/img/") + QLatin1String(name),
                    dir.path() + QStringLiteral("/img/") + QLatin1String(name));
    if (!QFile::copy(programDir + QStringLiteral("/db/zovev.db"), dir.path() + QStringLiteral("/db/zovev.db"))) {
        std::fprintf(stderr, "no store in %s: build the program first\n", qPrintable(programDir));
        return 1;
    }

    QuietDialogs dialogs;
    NoSound sound;
    NoPause pause;
    Seams seams;
    seams.dialogs = &dialogs;
    seams.sound = &sound;
    seams.pause = &pause;
    const QString exe = dir.path() + QStringLiteral("/zovev-quelva");
    seams.executablePath = [exe] { return exe; };
    std::uint32_t seed = 1;
    seams.drawSeed = [&seed] { return SeedWords{seed++}; };
    seams.today = [] { return QDate::currentDate(); };
    seams.openUrl = [](const QUrl &) {};

    Tf_main window(seams);
    window.show();
    window.FormActivate();
    Ui::Tf_main &ui = *window.form();
    ui.ck_grab->setChecked(false);

    // Whole games, each draw timed; the window paints what a draw changed
    // before the next press, as it does for the operator.
    const auto playGames = [&] {
        std::vector<double> perDraw;
        for (int g = 0; g < games; ++g) {
            window.b_iniClick();
            ui.vcar->setValue(2.5);
            ui.ncar->setValue(100);
            window.b_okClick();
            for (int k = 0; k < 90; ++k) {
                QElapsedTimer t;
                t.start();
                window.b_bolaClick();
                perDraw.push_back(double(t.nsecsElapsed()) / 1e6);
            }
            window.b_binClick();
        }
        return perDraw;
    };
    const std::vector<double> perDraw = playGames();

    // The same with the hall's display open at 1920 x 1080: it repaints with
    // every ball.
    HallDisplay &display = window.hallDisplay();
    window.hallKeyPress();
    display.resize(1920, 1080);
    QCoreApplication::processEvents();
    const std::vector<double> withDisplay = playGames();
    // The display's own share: one whole picture of a game in play.
    std::vector<double> paints;
    QImage picture(display.size(), QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < 30; ++i) {
        QElapsedTimer t;
        t.start();
        display.render(&picture);
        paints.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    window.hallKeyPress();

    // The store's share of a draw: one SELECT and one INSERT on temp.
    std::vector<double> raw;
    QSqlQuery q(window.store().database());
    for (int g = 0; g < games; ++g) {
        q.exec(QStringLiteral("DELETE FROM temp"));
        for (int ball = 1; ball <= 90; ++ball) {
            QElapsedTimer t;
            t.start();
            q.prepare(QStringLiteral("SELECT bola FROM temp WHERE bola=:B"));
            q.bindValue(QStringLiteral(":B"), ball);
            q.exec();
            q.next();
            q.prepare(QStringLiteral("INSERT INTO temp(nro,bola) VALUES(:N,:B)"));
            q.bindValue(QStringLiteral(":N"), ball);
            q.bindValue(QStringLiteral(":B"), ball);
            q.exec();
            raw.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }

    std::printf("%d games of 90 balls through the window (offscreen)\n", games);
    Print("one draw through the window", Summary(perDraw));
    Print("the same, hall's display open (1920 x 1080)", Summary(withDisplay));
    Print("one picture of the display (1920 x 1080)", Summary(paints));
    Print("raw SQLite of a draw (SELECT + INSERT)", Summary(raw));
    return 0;
}
