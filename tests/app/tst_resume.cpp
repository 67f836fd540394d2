// A game lost with the program (the window gone without closing the game, as
// a power cut leaves it) is offered at the next start and comes back as the
// operator last saw it; with nothing to take up, the start is as always.

#include "fakes.h"
#include "fulldisk.h"
#include "app/tf_main.h"
#include "ui_tf_main.h"

#include "game/board.h"
#include "widgets/messagedialogs.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QSqlQuery>
#include <QtTest>
#include <functional>
#include <memory>
#include <set>

using namespace zq;
using namespace zq::testing;

namespace {

const QString ResumeQuestion =
    QStringLiteral("confirm: Juego interrumpido | Hay un juego sin terminar con %1 bolas. ¿Desea continuarlo?");

const QString DiskFull = QStringLiteral("El disco está lleno y la Base de Datos no puede guardar más; libere espacio "
                                        "y vuelva a intentarlo.\r(database or disk is full)");

// One program folder whose main window can be lost and started again on the
// same store, as the program is after a power cut.
struct Hall
{
    Hall()
    {
        QVERIFY(world.makeStore());
        world.copyPictures();
    }

    // A new main window, shown and activated: the store opens, and a game it
    // holds is offered.
    void start(MessageDialogs *boxes = nullptr)
    {
        window.reset(); // the old one's connection goes first: one "conex" at a time
        Seams seams = world.seams();
        if (boxes)
            seams.dialogs = boxes;
        window = std::make_unique<Tf_main>(seams);
        if (boxes)
            boxes->setParent(window.get()); // as the program has them
        window->show();
        window->activateWindow();
        // A real question box keeps the activation to itself.
        if (!boxes)
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    Ui::Tf_main &ui() { return *window->form(); }

    void click(QAbstractButton *button)
    {
        QVERIFY2(button->isEnabled(), qPrintable(button->objectName() + " is disabled"));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void type(QLineEdit *field, const QString &text, QWidget *next)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        next->setFocus();
    }

    // "Nuevo", 2.50 a card, 100 cards, "Jugar!".
    void startGame(bool houseOff = false)
    {
        click(ui().b_ini);
        type(ui().vcar, QStringLiteral("2.50"), ui().ncar);
        type(ui().ncar, QStringLiteral("100"), ui().vcar);
        if (houseOff)
            ui().ck_caj->setChecked(true);
        click(ui().b_ok);
    }

    // Presses "Bola" until `done()` holds. False, with a failure naming what
    // it waited for, when "Bola" cannot be pressed first or a press for each
    // of the 90 balls was not enough.
    [[nodiscard]] bool drawUntil(const std::function<bool()> &done, const QString &waitedFor)
    {
        for (int presses = 0; !done(); ++presses) {
            QAbstractButton *bola = ui().b_bola;
            if (!bola->isEnabled() || presses == BallCount) {
                QTest::qFail(qPrintable(QStringLiteral("waited for %1: b_bola %2 after %3 presses, with %4 balls out")
                                            .arg(waitedFor,
                                                 bola->isEnabled() ? QStringLiteral("still enabled")
                                                                   : QStringLiteral("disabled"))
                                            .arg(presses)
                                            .arg(ui().cb->text())),
                             __FILE__, __LINE__);
                return false;
            }
            QTest::mouseClick(bola, Qt::LeftButton);
        }
        return true;
    }

    // Draws until `balls` are out, confirming the line once `lineAt` are (0: never).
    [[nodiscard]] bool drawTo(int balls, int lineAt)
    {
        const auto out = [this](int count) { return [this, count] { return ui().cb->text().toInt() >= count; }; };
        if (lineAt > 0 && lineAt <= balls) {
            if (!drawUntil(out(lineAt), QStringLiteral("%1 balls out, to confirm the line").arg(lineAt)))
                return false;
            click(ui().b_lin);
            if (QTest::currentTestFailed())
                return false;
        }
        return drawUntil(out(balls), QStringLiteral("%1 balls out").arg(balls));
    }

    int count(const QString &sql) const
    {
        QSqlQuery q(window->store().database());
        if (!q.exec(sql) || !q.next())
            return -1;
        return q.value(0).toInt();
    }

    QList<int> column(const QString &sql) const
    {
        QSqlQuery q(window->store().database());
        QList<int> values;
        if (q.exec(sql))
            while (q.next())
                values << q.value(0).toInt();
        return values;
    }

    QList<int> ballsInOrder() const
    {
        return column(QStringLiteral("SELECT bola FROM temp ORDER BY nro"));
    }

    FakeWorld world;
    std::unique_ptr<Tf_main> window;
};

QString PictureKey(const QLabel *label)
{
    const QPixmap pixmap = label->pixmap();
    if (pixmap.isNull())
        return QStringLiteral("none");
    const QImage image = pixmap.toImage();
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()),
                                 QCryptographicHash::Md5)
            .toHex());
}

// What the operator and the hall see, and what the next events depend on.
QMap<QString, QString> Screen(Hall &hall)
{
    Ui::Tf_main &ui = hall.ui();
    QMap<QString, QString> screen;
    for (QLineEdit *field : {static_cast<QLineEdit *>(ui.snro), static_cast<QLineEdit *>(ui.fec),
                             static_cast<QLineEdit *>(ui.vcar), static_cast<QLineEdit *>(ui.ncar),
                             static_cast<QLineEdit *>(ui.trec), static_cast<QLineEdit *>(ui.plin),
                             static_cast<QLineEdit *>(ui.pbin), static_cast<QLineEdit *>(ui.pcaja),
                             static_cast<QLineEdit *>(ui.tlin), static_cast<QLineEdit *>(ui.tbin),
                             static_cast<QLineEdit *>(ui.tcaja), static_cast<QLineEdit *>(ui.orden)})
        screen[field->objectName()] = field->text();
    const QList<QWidget *> controls{ui.b_ini, ui.b_ok, ui.b_bola, ui.b_lin, ui.b_bin, ui.b_cgen,
                                    ui.b_vcaj, ui.ck_caj, ui.plin, ui.pbin, ui.pcaja, ui.fec,
                                    ui.vcar, ui.ncar, ui.trec};
    for (QWidget *w : controls)
        screen[w->objectName() + QStringLiteral(" enabled")] = w->isEnabled() ? "yes" : "no";
    screen["ck_caj"] = ui.ck_caj->isChecked() ? "ticked" : "unticked";
    QStringList board;
    for (int r = 0; r < ui.grilla->rowCount(); ++r)
        for (int c = 0; c < ui.grilla->columnCount(); ++c)
            board << (ui.grilla->item(r, c) ? ui.grilla->item(r, c)->text() : QString());
    screen["board"] = board.join(QLatin1Char(','));
    screen["cb"] = ui.cb->text();
    screen["bola"] = ui.bola->text();
    screen["picture"] = PictureKey(ui.bg_bola);
    screen["pl"] = ui.pl->isHidden() ? "hidden" : ui.pl->text();
    screen["pb"] = ui.pb->isHidden() ? "hidden" : ui.pb->text();
    screen["caption"] = ui.b_bola->text();
    QWidget *focus = hall.window->focusWidget();
    screen["focus"] = focus ? focus->objectName() : QString();
    const GameCore &game = hall.window->game();
    screen["next picture"] = game.img_bola();
    screen["next draw-order number"] = QString::number(game.nsal());
    screen["line ball count"] = QString::number(game.lineBalls());
    return screen;
}

QString Diff(const QMap<QString, QString> &expected, const QMap<QString, QString> &actual)
{
    QStringList out;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        if (actual.value(it.key()) != it.value())
            out << QStringLiteral("%1: expected \"%2\", got \"%3\"").arg(it.key(), it.value(), actual.value(it.key()));
    return out.join(QStringLiteral("; "));
}

} // namespace

class TestResume : public QObject
{
    Q_OBJECT
private slots:
    // The store's files may meet a full disk (FullDisk), from the first start on.
    void initTestCase() { FullDisk::install(); }
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The window lost at the last ball comes back as it was, and the game
    // goes on to a stored game holding every ball once, the old ones first.
    void gameComesBackAsItWas_data()
    {
        QTest::addColumn<int>("balls");
        QTest::addColumn<int>("lineAt");
        QTest::addColumn<bool>("houseOff");
        QTest::newRow("one ball") << 1 << 0 << false;
        QTest::newRow("line open") << 7 << 0 << false;
        QTest::newRow("line confirmed") << 12 << 6 << false;
        QTest::newRow("bingo open, line confirmed, house off") << 17 << 5 << true;
        QTest::newRow("bingo open, no line") << 16 << 0 << false;
        QTest::newRow("all 90 out") << 90 << 9 << false;
    }
    void gameComesBackAsItWas()
    {
        QFETCH(int, balls);
        QFETCH(int, lineAt);
        QFETCH(bool, houseOff);
        Hall hall;
        hall.start();
        hall.startGame(houseOff);
        QVERIFY(hall.drawTo(balls, lineAt));
        const QMap<QString, QString> before = Screen(hall);
        const QList<int> drawn = hall.ballsInOrder();
        QCOMPARE(drawn.size(), balls);

        hall.world.dialogs.log.clear();
        hall.world.seed = 999; // another start, another seed
        hall.start();
        QCOMPARE(hall.world.dialogs.log, QStringList{ResumeQuestion.arg(balls)});
        const QString diff = Diff(before, Screen(hall));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));

        // On to the bingo: the line first when it is still open, and a ball
        // more when any is left, to see the draw go on among the free ones.
        Ui::Tf_main &ui = hall.ui();
        if (lineAt == 0) {
            QVERIFY(hall.drawUntil([&] { return ui.b_lin->isEnabled(); }, QStringLiteral("b_lin to be enabled")));
            hall.click(ui.b_lin);
        }
        QVERIFY(hall.drawUntil([&] { return ui.b_bin->isEnabled(); }, QStringLiteral("b_bin to be enabled")));
        if (balls < 90)
            hall.click(ui.b_bola);
        const int total = ui.cb->text().toInt();
        const int lineBalls = hall.window->game().lineBalls();
        hall.click(ui.b_bin);

        QCOMPARE(hall.count("SELECT COUNT(*) FROM juegos"), 1);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM temp"), 0);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM partida"), 0);
        QSqlQuery game(hall.window->store().database());
        QVERIFY(game.exec("SELECT id_ju, fec, cartones, bolas, linea, zovev, caja, trec, lgana, bgana FROM juegos"));
        QVERIFY(game.next());
        const QVariantList stored{game.value(0).toInt(), game.value(1).toString(), game.value(2).toInt(),
                                  game.value(3).toInt(), game.value(4).toDouble(), game.value(5).toDouble(),
                                  game.value(6).toDouble(), game.value(7).toDouble(), game.value(8).toInt(),
                                  game.value(9).toInt()};
        const QVariantList expected{1, QString("2020-10-23"), 100, total, 50.0, 187.5, 12.5, 250.0,
                                    lineAt ? lineAt : lineBalls, total};
        QCOMPARE(stored, expected);
        QVERIFY(lineBalls >= 5);

        const QList<int> filed = hall.column("SELECT bola FROM sorteos WHERE id_ju=1 ORDER BY nro");
        QCOMPARE(hall.column("SELECT nro FROM sorteos ORDER BY nro").size(), total);
        QCOMPARE(filed.mid(0, balls), drawn);
        QCOMPARE(int(std::set<int>(filed.cbegin(), filed.cend()).size()), total);
        QList<int> order;
        for (int nro = 1; nro <= total; ++nro)
            order << nro;
        QCOMPARE(hall.column("SELECT nro FROM sorteos ORDER BY nro"), order);
    }

    // A game taken up again on a disk that takes no more: the operator is
    // told that its "Juego reanudado" waits for the acta, and no ball can be
    // drawn (the store's own sentence for a full disk). Once the disk takes
    // writes again the next ball is drawn, and the incident written with
    // the moment the game was taken up.
    void resumedOnAFullDisk()
    {
        Hall hall;
        hall.start();
        hall.startGame();
        QVERIFY(hall.drawTo(6, 0));
        hall.world.dialogs.log.clear();
        const QDateTime resumedAt = hall.world.now = hall.world.now.addSecs(600);
        {
            FullDisk full;
            hall.start();
            QCOMPARE(hall.world.dialogs.log,
                     (QStringList{ResumeQuestion.arg(6),
                                  QStringLiteral("notice: El juego 1 sigue, pero la Base de Datos no pudo anotar para el "
                                                 "acta \"Juego reanudado\":\r") +
                                      DiskFull + QStringLiteral("\rSe anotará con la próxima bola que se guarde.")}));
            hall.click(hall.ui().b_bola);
            QCOMPARE(hall.world.errors, QStringList{QStringLiteral("Error de la base de datos: ") + DiskFull});
            QCOMPARE(hall.ui().cb->text(), QStringLiteral("6"));
            QCOMPARE(hall.count("SELECT COUNT(*) FROM temp"), 6);
        }
        hall.world.now = hall.world.now.addSecs(60);
        hall.click(hall.ui().b_bola);
        QCOMPARE(hall.ui().cb->text(), QStringLiteral("7"));
        QSqlQuery incident(hall.window->store().database());
        QVERIFY(incident.exec("SELECT momento, sesion, id_ju, detalle FROM incidencias WHERE tipo = 'REANUDADO'"));
        QVERIFY(incident.next());
        QCOMPARE(incident.value(0).toString(), resumedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        QCOMPARE(incident.value(1).toInt(), 1);
        QCOMPARE(incident.value(2).toInt(), 1);
        QCOMPARE(incident.value(3).toString(), QStringLiteral("Juego 1 retomado con 6 bolas"));
        QVERIFY(!incident.next());
    }

    // The program stopped between a session's close and its acta's files (an
    // earlier program closed first and wrote after): the next start writes
    // both and the acta tells it; a start that finds them says nothing, and
    // a file gone again is written again without a second incident.
    void actaMissingAfterAStop()
    {
        Hall hall;
        hall.start();
        hall.startGame();
        QVERIFY(hall.drawTo(5, 5));
        while (!hall.ui().b_bin->isEnabled())
            hall.click(hall.ui().b_bola);
        hall.click(hall.ui().b_bin);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM juegos WHERE sesion = 1"), 1);
        const QDateTime closed = hall.world.now.addSecs(3600);
        hall.window->store().sessions().close(1, closed);
        const QString csv = hall.world.folder() + QStringLiteral("actas/acta-2020-10-23-sesion-1.csv");
        const QString pdf = hall.world.folder() + QStringLiteral("actas/acta-2020-10-23-sesion-1.pdf");
        const QString told = QStringLiteral("notice: La sesión 1 se cerró sin su acta: el programa se detuvo antes de "
                                            "escribirla. Su acta quedó en:\r%1\r%2")
                                 .arg(QDir::toNativeSeparators(pdf), QDir::toNativeSeparators(csv));

        hall.world.now = closed.addSecs(600);
        hall.world.dialogs.log.clear();
        hall.start();
        QCOMPARE(hall.world.dialogs.log, QStringList{told});
        QVERIFY(QFile::exists(pdf));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString lines = QString::fromUtf8(file.readAll());
        QVERIFY2(lines.contains(QStringLiteral("\r\nACTA,Zovev Quelva,1,2020-10-23,21:30,22:30,\r\n")), qPrintable(lines));
        QVERIFY2(lines.contains(QStringLiteral("\r\nINCIDENCIA,2020-10-23 22:40:00,,Acta escrita al arrancar,,,,,La sesión "
                                               "se cerró el 23/10/2020 22:30 sin que se escribiera su acta; se escribió "
                                               "al abrir el programa.\r\n")),
                 qPrintable(lines));
        QVERIFY(lines.contains(QStringLiteral("\r\nJUEGO,1,,")));

        hall.world.dialogs.log.clear();
        hall.start();
        QCOMPARE(hall.world.dialogs.log, QStringList());

        QVERIFY(QFile::remove(pdf));
        hall.start();
        QCOMPARE(hall.world.dialogs.log, QStringList{told});
        QVERIFY(QFile::exists(pdf));
        QCOMPARE(hall.count("SELECT COUNT(*) FROM incidencias WHERE tipo = 'ACTA' AND sesion = 1"), 1);
    }

    // The real question box: Enter takes the game up.
    void enterAnswersYes()
    {
        Hall hall;
        hall.start();
        hall.startGame();
        QVERIFY(hall.drawTo(6, 0));

        MessageDialogs boxes;
        QString asked;
        bool yesIsDefault = false;
        int tries = 0;
        std::function<void()> answer = [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                if (++tries < 10000)
                    QTimer::singleShot(0, answer);
                return;
            }
            asked = box->windowTitle() + " | " + box->text();
            yesIsDefault = box->defaultButton() == box->button(QMessageBox::Yes);
            QTest::keyClick(box, Qt::Key_Return);
        };
        QTimer::singleShot(0, answer);
        hall.start(&boxes);
        QVERIFY(QTest::qWaitFor([&] { return hall.ui().b_bola->isEnabled(); }));
        QCOMPARE(asked, QString("Juego interrumpido | Hay un juego sin terminar con 6 bolas. ¿Desea continuarlo?"));
        QVERIFY(yesIsDefault);
        QCOMPARE(hall.ui().cb->text(), QString("6"));
        QVERIFY(hall.ui().b_bola->isEnabled());
    }

    // No: the window starts as always and the balls wait for "Nuevo".
    void answeredNoLeavesTheGameToNuevo()
    {
        Hall hall;
        hall.start();
        const QMap<QString, QString> atStart = Screen(hall);
        hall.startGame();
        QVERIFY(hall.drawTo(7, 0));

        hall.world.dialogs.answers = {false};
        hall.world.dialogs.log.clear();
        hall.start();
        QCOMPARE(hall.world.dialogs.log, QStringList{ResumeQuestion.arg(7)});
        const QString diff = Diff(atStart, Screen(hall));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        QCOMPARE(hall.count("SELECT COUNT(*) FROM temp"), 7);

        hall.click(hall.ui().b_ini);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM temp"), 0);
        hall.start();
        QCOMPARE(hall.world.dialogs.log.size(), 1);
    }

    // The 90 balls out and the end told, the line confirmed after it, and
    // the window lost: the game is offered with its 90 balls and its line,
    // and its bingo stores it once with both claims under its number. Until
    // then the session cannot be closed under it.
    void endOfTheBallsComesBack()
    {
        Hall hall;
        hall.start();
        hall.startGame();
        QVERIFY(hall.drawTo(90, 0));
        Ui::Tf_main &ui = hall.ui();
        hall.click(ui.b_bola);
        QCOMPARE(hall.world.dialogs.notices(), QStringList{"Se han tirado las 90 Bolas!\rJuego Finalizado."});
        QTest::keyClick(hall.window.get(), Qt::Key_F4);
        QCOMPARE(hall.world.dialogs.notices().last(), QString("Termine el juego 1 antes de cerrar la sesión."));
        hall.click(ui.b_lin);
        QCOMPARE(ui.pl->text(), QString("[Confirmado]"));

        hall.world.dialogs.log.clear();
        hall.start();
        QCOMPARE(hall.world.dialogs.log, QStringList{ResumeQuestion.arg(90)});
        QCOMPARE(hall.ui().cb->text(), QString("90"));
        QCOMPARE(hall.ui().pl->text(), QString("[Confirmado]"));
        QVERIFY(!hall.ui().b_lin->isEnabled());
        hall.click(hall.ui().b_bin);
        QVERIFY(!hall.ui().b_bin->isEnabled());

        QCOMPARE(hall.count("SELECT COUNT(*) FROM juegos"), 1);
        QCOMPARE(hall.count("SELECT bolas FROM juegos"), 90);
        QCOMPARE(hall.count("SELECT lgana FROM juegos"), 90);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM sorteos WHERE id_ju=1"), 90);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM temp"), 0);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM partida"), 0);
        const QString claims = "SELECT COUNT(*) FROM reclamos WHERE id_ju=1 AND pagado='SI' AND tipo IN ('LINEA', 'ZOVEV')";
        QCOMPARE(hall.count(claims), 2);
        hall.click(hall.ui().b_ini);
        QCOMPARE(hall.count(claims), 2);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM reclamos"), 2);
    }

    // Nothing lost, nothing asked: the window starts as it always has.
    void nothingToOffer_data()
    {
        QTest::addColumn<QString>("game");
        QTest::newRow("new store") << "";
        QTest::newRow("set-up only") << "Jugar!";
        QTest::newRow("Nuevo only") << "Nuevo";
        QTest::newRow("bingo stored") << "bingo";
        QTest::newRow("bingo not stored") << "bingo, not stored";
        QTest::newRow("all 90 out, given up at Nuevo") << "91, Nuevo";
    }
    void nothingToOffer()
    {
        QFETCH(QString, game);
        Hall hall;
        hall.start();
        const QMap<QString, QString> atStart = Screen(hall);
        Ui::Tf_main &ui = hall.ui();
        if (game == "Nuevo")
            hall.click(ui.b_ini);
        else if (!game.isEmpty())
            hall.startGame();
        if (game.startsWith("bingo")) {
            ui.ck_grab->setChecked(!game.endsWith("not stored"));
            QVERIFY(hall.drawTo(15, 0));
            hall.click(ui.b_bin);
        } else if (game.startsWith("91")) {
            QVERIFY(hall.drawTo(90, 0));
            hall.click(ui.b_bola);
            hall.click(ui.b_ini);
        }
        const bool saved = game == "bingo";
        QCOMPARE(hall.count("SELECT COUNT(*) FROM juegos"), saved ? 1 : 0);

        hall.world.dialogs.log.clear();
        hall.start();
        QCOMPARE(hall.world.dialogs.log, QStringList());
        const QString diff = Diff(atStart, Screen(hall));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }
};

QTEST_MAIN(TestResume)
#include "tst_resume.moc"
