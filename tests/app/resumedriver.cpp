// Plays a game in the real main window on the program folder given, with
// recording seams that answer every question Yes, and ends itself with SIGKILL
// at the point it is told, as a power cut would end the program. tst_killresume
// starts it again and again on the same store.
//
//   resumedriver FOLDER TICK LINE_AT BINGO_AT KILL_AT STEPS
//
// TICK seeds the draw. The line is claimed once LINE_AT presses of the ball
// button are made, the bingo once BINGO_AT are: the Nth press draws the Nth
// ball, and the 91st tells the end of the balls. KILL_AT names an operator
// action: "jugar", "ball:N" (the press that draws the Nth ball), "end" (the
// press after the 90th ball), "line" or "bingo"; the process ends
// itself when the engine has run STEPS steps within it, or as it ends. With
// KILL_AT "none" it only takes up a game the store offers, and finishes it.
//
// It prints what it has seen through, one line each:
//   "resumed N L"   the offered game was taken up with N balls, line at L (0: none)
//   "new game"      nothing was offered, a game was set up and started
//   "nothing"       nothing was offered ("none" only)
//   "ball NRO BOLA" a ball is on the window
//   "end"           the end of the balls was told
//   "line N"        the line was confirmed with N balls out
//   "stored"        the bingo was confirmed and the game stored

#include "fakes.h"
#include "app/tf_main.h"
#include "game/board.h"
#include "ui_tf_main.h"

#include <QApplication>
#include <QSqlDriver>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <sqlite3.h>

using namespace zq;
using namespace zq::testing;

namespace {

bool armed = false;
long long stepsLeft = 0;

int CountStep(void *)
{
    if (armed && --stepsLeft <= 0)
        std::raise(SIGKILL);
    return 0;
}

void Say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

void Type(QLineEdit *field, const QString &text, QWidget *next)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    next->setFocus();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 7)
        return 2;
    // The amounts are typed as a person in that locale would.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    FakeWorld world(args.at(1));
    world.seed = args.at(2).toUInt();
    const int lineAt = args.at(3).toInt();
    const int bingoAt = args.at(4).toInt();
    const QString killAt = args.at(5);
    const long long steps = args.at(6).toLongLong();

    Tf_main window(world.seams());
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return 3;
    Ui::Tf_main &ui = *window.form();
    if (!ui.ck_db->isChecked())
        return 4;
    const QVariant handle = window.store().database().driver()->handle();
    sqlite3_progress_handler(*static_cast<sqlite3 *const *>(handle.data()), 1, CountStep, nullptr);

    // Each operator action, with the kill armed when it is the one named.
    auto act = [&](const QString &name, QAbstractButton *button) {
        if (!button->isEnabled()) {
            Say(QStringLiteral("disabled ") + name);
            std::exit(5);
        }
        if (name == killAt) {
            armed = true;
            stepsLeft = steps;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        if (armed)
            std::raise(SIGKILL);
    };
    const int balls = ui.cb->text().toInt();
    if (world.dialogs.log.join(QString()).contains(QLatin1String("Juego interrumpido"))) {
        Say(QStringLiteral("resumed %1 %2").arg(balls).arg(window.game().lineBalls()));
    } else if (killAt == QLatin1String("none")) {
        Say(QStringLiteral("nothing"));
        return 0;
    } else {
        act(QStringLiteral("nuevo"), ui.b_ini);
        Type(ui.vcar, QStringLiteral("2.50"), ui.ncar);
        Type(ui.ncar, QStringLiteral("100"), ui.vcar);
        act(QStringLiteral("jugar"), ui.b_ok);
        Say(QStringLiteral("new game"));
    }

    // A ball, the line and the bingo each take one press: a game needs no
    // more than 92 of them.
    for (int step = 0; step < 92; ++step) {
        // A game taken up with its 90 balls has yet to be told their end.
        const int presses = ui.cb->text().toInt() + (window.game().phase() == GameCore::Phase::Ended ? 1 : 0);
        if (window.game().lineBalls() == 0 && presses >= lineAt) {
            act(QStringLiteral("line"), ui.b_lin);
            Say(QStringLiteral("line %1").arg(window.game().lineBalls()));
        } else if (presses >= bingoAt) {
            act(QStringLiteral("bingo"), ui.b_bin);
            Say(QStringLiteral("stored"));
            return 0;
        } else if (presses == BallCount) {
            act(QStringLiteral("end"), ui.b_bola);
            Say(QStringLiteral("end"));
        } else {
            act(QStringLiteral("ball:%1").arg(presses + 1), ui.b_bola);
            Say(QStringLiteral("ball %1 %2").arg(ui.cb->text(), ui.bola->text()));
        }
    }
    std::fprintf(stderr, "no bingo after 92 presses, with %s balls out\n", qPrintable(ui.cb->text()));
    return 6;
}
