// Whole 90-ball games through the real main window (offscreen), timed per
// draw, beside the raw SQLite work of one draw (one SELECT and one INSERT on
// the current game's table) measured in the same run; and what the hall's
// display adds to a draw at 1920 x 1080 and at 3840 x 2160: games with it
// closed and open, alternately, and the display's own painting per ball; and
// what deriving the main window's view of the game costs.
//
//   bench_draw [games]   (default 5 per case)

#include "announcer/announcer.h"
#include "common/dialogs.h"
#include "store/gamestore.h"
#include "hall/halldisplay.h"
#include "hall/hallview.h"
#include "app/operatorview.h"
#include "app/tf_main.h"
#include "ui_tf_main.h"

#include <QApplication>
#include <QDir>
#include <QPaintEvent>
#include <QPainter>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <numeric>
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
    std::printf("%-50s median %8.3f ms   p90 %8.3f ms   max %8.3f ms\n", what, s.median, s.p90, s.max);
}

// Times each paint event of the widget it watches, the widget's own painting.
class PaintTimer : public QObject
{
public:
    std::vector<double> times;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_inside)
            return false;
        m_inside = true;
        QElapsedTimer t;
        t.start();
        static_cast<QObject *>(watched)->event(event);
        times.push_back(double(t.nsecsElapsed()) / 1e6);
        m_inside = false;
        return true;
    }

private:
    bool m_inside = false;
};

// Times every paint event of the application's widgets, by widget (a
// scroll area's viewport counts as its area): what the painting of a draw
// costs, control by control.
class PaintsByWidget : public QObject
{
public:
    std::map<QString, double> total; // ms
    int draws = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_inside || !watched->isWidgetType())
            return false;
        m_inside = true;
        QElapsedTimer t;
        t.start();
        watched->event(event);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        m_inside = false;
        QObject *named = watched;
        if (named->objectName().startsWith(QLatin1String("qt_")) && named->parent())
            named = named->parent();
        total[named->objectName().isEmpty() ? QString::fromLatin1(named->metaObject()->className())
                                            : named->objectName()] += ms;
        return true;
    }

private:
    bool m_inside = false;
};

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
    QFile::copy(programDir + QStringLiteral("/img/zovev.svg"), dir.path() + QStringLiteral("/img/zovev.svg"));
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
    const auto playGame = [&](std::vector<double> &perDraw) {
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
    };

    // The store's share of a draw: one SELECT and one INSERT on temp, a game
    // of them right after each game through the window, so that both meet
    // the same disk (its flushes vary from one minute to the next).
    std::vector<double> raw;
    QSqlQuery q(window.store().database());
    const auto rawGame = [&] {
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
        q.exec(QStringLiteral("DELETE FROM temp"));
    };

    // The hall's display repaints with every ball: games with it closed and
    // open alternate, so that both meet the same load on the machine.
    HallDisplay &display = window.hallDisplay();
    PaintTimer paintTimer;
    display.installEventFilter(&paintTimer);
    struct Case
    {
        QSize size;
        std::vector<double> closed, open, paints, whole;
    };
    std::vector<Case> cases = {{QSize(1920, 1080), {}, {}, {}, {}}, {QSize(3840, 2160), {}, {}, {}, {}}};
    for (Case &c : cases) {
        for (int g = 0; g < games; ++g) {
            playGame(c.closed);
            rawGame();
            window.hallKeyPress();
            display.resize(c.size);
            QCoreApplication::processEvents();
            paintTimer.times.clear();
            playGame(c.open);
            c.paints.insert(c.paints.end(), paintTimer.times.begin(), paintTimer.times.end());
            window.hallKeyPress();
        }
        // A whole picture of a game in play, as at opening or after a resize.
        window.b_iniClick();
        ui.vcar->setValue(2.5);
        ui.ncar->setValue(100);
        window.b_okClick();
        for (int k = 0; k < 40; ++k)
            window.b_bolaClick();
        display.resize(c.size);
        QImage picture(c.size, QImage::Format_ARGB32_Premultiplied);
        for (int i = 0; i < 20; ++i) {
            QElapsedTimer t;
            t.start();
            QPainter p(&picture);
            PaintHall(p, QSizeF(c.size), display.view(), ThemeRenderer());
            p.end();
            c.whole.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        window.b_binClick();
    }
    display.removeEventFilter(&paintTimer);

    // The main window's painting of a draw, control by control, the hall's
    // display closed.
    PaintsByWidget paints;
    qApp->installEventFilter(&paints);
    std::vector<double> breakdownDraws;
    for (int g = 0; g < games; ++g)
        playGame(breakdownDraws);
    // The window derives its view of the game twice a ball (shown, then on
    // the board): here at its dearest, with the last game's 90 balls out.
    std::vector<double> derived;
    for (int i = 0; i < 1000; ++i) {
        QElapsedTimer t;
        t.start();
        const OperatorView view = OperatorViewOf(window.game());
        derived.push_back(double(t.nsecsElapsed()) / 1e6);
        if (view.board.size() != 90)
            std::printf("the last game has %d balls on the board\n", int(view.board.size()));
    }
    qApp->removeEventFilter(&paints);
    paints.draws = int(breakdownDraws.size());
    std::vector<double> perDraw;
    for (const Case &c : cases)
        perDraw.insert(perDraw.end(), c.closed.begin(), c.closed.end());

    std::printf("%d games of 90 balls through the window (offscreen) per case\n", games);
    const Stats draw = Summary(perDraw), sql = Summary(raw);
    Print("one draw through the window, hall's display closed", draw);
    Print("raw SQLite of a draw (SELECT + INSERT)", sql);
    std::printf("draw / raw SQL, medians: %.2f\n", draw.median / sql.median);
    std::printf("\nthe window's painting per draw (every paint event, by control; %d draws)\n", paints.draws);
    double painting = 0;
    for (const auto &[name, ms] : paints.total) {
        painting += ms;
        std::printf("  %-24s %8.3f ms\n", qPrintable(name), ms / paints.draws);
    }
    std::printf("  %-24s %8.3f ms, of a draw of %.3f ms (median; mean %.3f)\n", "all", painting / paints.draws,
                Summary(breakdownDraws).median,
                std::accumulate(breakdownDraws.begin(), breakdownDraws.end(), 0.0) / double(breakdownDraws.size()));
    Print("the window's view of the game derived, 90 balls out", Summary(derived));
    for (const Case &c : cases) {
        const QByteArray size = QStringLiteral("%1 x %2").arg(c.size.width()).arg(c.size.height()).toLatin1();
        std::printf("\nhall's display at %s\n", size.constData());
        const Stats closed = Summary(c.closed), open = Summary(c.open);
        Print("  one draw, display closed", closed);
        Print("  one draw, display open", open);
        Print("  the display's painting per ball", Summary(c.paints));
        Print("  a whole picture of the display", Summary(c.whole));
        std::printf("  a ball costs %.3f ms more with the display open (medians)\n", open.median - closed.median);
    }
    return 0;
}
