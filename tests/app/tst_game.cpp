// A game played through the real main window, with recording seams: the
// control states, the prize split, the draw and the claims.

#include "tools/fairness/fairness.h"
#include "fakes.h"
#include "fulldisk.h"
#include "statetable.h"
#include "support/programmegames.h"
#include "widgets/messagedialogs.h"
#include "app/realseams.h"
#include "app/tf_main.h"
#include "store/gamestore.h"
#include "report/tf_caja.h"
#include <QTemporaryDir>
#include <QTableWidget>
#include "game/money.h"
#include "hall/halldisplay.h"
#include "ui_tf_caja.h"
#include "cards/series.h"
#include "ui_tf_main.h"

#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include "widgets/claimquestion.h"
#include <QTimer>
#include <QSqlQuery>
#include <QSqlDatabase>
#include <QSqlError>
#include <QtTest>
#include <set>

#include "hall/ballpicture.h"
#include "widgets/theme.h"

#include <QRegularExpression>
#include <functional>

using namespace zq;
using namespace zq::testing;

namespace {

// One main window on a temporary program folder with a fresh store.
struct Hall
{
    // `dialogs`: the notices and questions, the recording ones when null;
    // `prepare` changes the program folder before the window starts on it.
    explicit Hall(Dialogs *dialogs = nullptr, const std::function<void(const QString &folder)> &prepare = {})
    {
        QVERIFY(world.makeStore());
        world.copyPictures();
        if (prepare)
            prepare(world.folder());
        Seams seams = world.seams();
        if (dialogs)
            seams.dialogs = dialogs;
        window = std::make_unique<Tf_main>(seams);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    Ui::Tf_main &ui() { return *window->form(); }

    void click(QAbstractButton *button)
    {
        QVERIFY2(button->isEnabled(), qPrintable(button->objectName() + " is disabled"));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Types into a field and leaves it for `next`, as the operator would.
    void type(QLineEdit *field, const QString &text, QWidget *next)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        next->setFocus();
    }

    void setUpGame(const QString &price, const QString &cards)
    {
        click(ui().b_ini);
        type(ui().vcar, price, ui().ncar);
        type(ui().ncar, cards, ui().vcar);
    }

    void startGame(const QString &price = "2.50", const QString &cards = "100")
    {
        setUpGame(price, cards);
        click(ui().b_ok);
    }

    // Presses "Bola" `balls` times, or up to the first press that fails.
    void draw(int balls)
    {
        for (int i = 0; i < balls && !QTest::currentTestFailed(); ++i)
            click(ui().b_bola);
    }

    QString played(qsizetype from = 0) const
    {
        return world.timeline.events.mid(from).join(QLatin1Char('\n'));
    }

    QString path(const QString &relative) const { return world.folder() + relative; }

    QSqlDatabase db() const { return window->store().database(); }

    int count(const QString &sql) const
    {
        QSqlQuery q(db());
        if (!q.exec(sql) || !q.next())
            return -1;
        return q.value(0).toInt();
    }

    FakeWorld world;
    std::unique_ptr<Tf_main> window;
};

// The states that a game changes, one word each: "+" enabled, "-" disabled;
// the status labels as hidden or their text; the ball button's caption; the
// control holding the focus.
QMap<QString, QString> States(Hall &hall)
{
    Ui::Tf_main &ui = hall.ui();
    QMap<QString, QString> states;
    const QList<QWidget *> controls{ui.b_ini, ui.b_ok, ui.b_bola, ui.b_lin, ui.b_bin, ui.b_cgen,
                                    ui.b_vcaj, ui.ck_caj, ui.plin, ui.pbin, ui.pcaja, ui.fec,
                                    ui.vcar, ui.ncar, ui.trec};
    for (QWidget *w : controls)
        states[w->objectName()] = w->isEnabled() ? "+" : "-";
    states["pl"] = ui.pl->isHidden() ? "hidden" : ui.pl->text();
    states["pb"] = ui.pb->isHidden() ? "hidden" : ui.pb->text();
    states["caption"] = ui.b_bola->text();
    QWidget *focus = QApplication::focusWidget();
    states["focus"] = focus == hall.window.get() ? QStringLiteral("window") : focus ? focus->objectName() : QString();
    return states;
}

// Notices recorded; questions and claims asked with the real boxes.
class RealQuestions : public Dialogs
{
public:
    void notice(const QString &text) override { notices.notice(text); }
    bool confirm(const QString &title, const QString &text) override { return boxes.confirm(title, text); }
    ClaimAnswer askClaim(const QString &title, const QString &text, const CardCheck &check) override
    {
        return boxes.askClaim(title, text, check);
    }
    FakeDialogs notices;
    MessageDialogs boxes;
};

// Answers the next modal box of kind `Box` once it is open, as the operator would.
template <typename Box>
void WhenABoxOpens(const std::function<void(Box *)> &answer)
{
    QTimer::singleShot(0, [answer] {
        if (auto *box = qobject_cast<Box *>(QApplication::activeModalWidget()))
            answer(box);
        else
            WhenABoxOpens<Box>(answer);
    });
}

// The ball picture on show, to compare with the theme's picture of a ball.
QImage Shown(const QLabel *picture)
{
    return picture->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage BallPicture(const QString &name)
{
    return theme::Image(BallElement(name), ballpicture::Size).convertToFormat(QImage::Format_ARGB32);
}

// The balls a game seeded with `words` draws in the fairness report's
// simulation, which plays the draw's own choice over an in-memory record.
QList<int> Replay(const SeedWords &words, int balls)
{
    BallGenerator generator;
    generator.seed(words);
    const fairness::PlayedGame game = fairness::PlayGame(generator);
    return QList<int>(game.order.begin(), game.order.begin() + balls);
}

QList<int> DrawOrder(Hall &hall, int balls)
{
    QList<int> order;
    for (int k = 0; k < balls && !QTest::currentTestFailed(); ++k) {
        hall.click(hall.ui().b_bola);
        order << hall.window->game().nbola();
    }
    return order;
}

} // namespace

class TestGame : public QObject
{
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The life of two games of one run, event by event, against the table of
    // control states.
    void controlStatesThroughTwoGames()
    {
        Hall hall;
        Ui::Tf_main &ui = hall.ui();
        QMap<QString, QString> expected;
        Apply(expected, "b_ini=+ b_ok=- b_bola=- b_lin=- b_bin=- b_cgen=- b_vcaj=+ ck_caj=- plin=- pbin=- "
                        "pcaja=- fec=- vcar=- ncar=- trec=+ pl=hidden pb=hidden caption=1ra~Bola! focus=b_ini");

        struct Step
        {
            const char *event;
            std::function<void()> act;
            const char *changes;
        };
        const std::vector<Step> steps{
            {"Nuevo", [&] { hall.click(ui.b_ini); },
             "b_ini=- b_ok=+ b_cgen=+ b_vcaj=- ck_caj=+ plin=+ pbin=+ pcaja=+ fec=+ vcar=+ ncar=+ focus=vcar"},
            {"Jugar! refused",
             [&] {
                 ui.pcaja->setValue(6);
                 hall.click(ui.b_ok);
             },
             "focus=plin"},
            {"Jugar! accepted",
             [&] {
                 ui.pcaja->setValue(5);
                 hall.click(ui.b_ok);
             },
             "b_ok=- b_bola=+ b_cgen=- plin=- pbin=- pcaja=- fec=- vcar=- ncar=- trec=- "
             "pl=[Jugando] pb=[Jugando] focus=b_bola"},
            {"4 balls", [&] { hall.draw(4); }, "caption=Siguiente"},
            {"5th ball", [&] { hall.draw(1); }, "b_lin=+"},
            {"15th ball", [&] { hall.draw(10); }, "b_bin=+"},
            {"line confirmed", [&] { hall.click(ui.b_lin); }, "b_lin=- pl=[Confirmado] focus=b_bola"},
            {"bingo confirmed", [&] { hall.click(ui.b_bin); }, "b_ini=+ b_bola=- b_bin=- b_vcaj=+ pb=[Confirmado] focus=window"},
            {"second Nuevo", [&] { hall.click(ui.b_ini); },
             "b_ini=- b_ok=+ b_cgen=+ b_vcaj=- plin=+ pbin=+ pcaja=+ fec=+ vcar=+ ncar=+ "
             "pl=hidden pb=hidden focus=vcar"},
            {"second Jugar!", [&] { hall.click(ui.b_ok); },
             "b_ok=- b_bola=+ b_cgen=- plin=- pbin=- pcaja=- fec=- vcar=- ncar=- "
             "pl=[Jugando] pb=[Jugando] focus=b_bola"},
            // A bingo confirmed without a line closes the game for the line too.
            {"2nd game: 15 balls", [&] { hall.draw(15); }, "b_lin=+ b_bin=+"},
            {"2nd game: bingo without line", [&] { hall.click(ui.b_bin); },
             "b_ini=+ b_bola=- b_lin=- b_bin=- b_vcaj=+ pb=[Confirmado] focus=window"},
            {"third Nuevo", [&] { hall.click(ui.b_ini); },
             "b_ini=- b_ok=+ b_cgen=+ b_vcaj=- plin=+ pbin=+ pcaja=+ fec=+ vcar=+ ncar=+ "
             "pl=hidden pb=hidden focus=vcar"},
        };
        for (const Step &step : steps) {
            step.act();
            Apply(expected, QString::fromLatin1(step.changes));
            const QString diff = Diff(expected, States(hall));
            QVERIFY2(diff.isEmpty(), qPrintable(QString::fromLatin1(step.event) + ": " + diff));
        }
        // The voice is on, so the only notice was the refused "Jugar!".
        QCOMPARE(hall.world.dialogs.notices().count(), 1);
    }

    void prizeSplitThroughTheWindow_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("cards");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("bingo");
        QTest::addColumn<int>("house");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("collected");
        QTest::addColumn<QString>("linePrize");
        QTest::addColumn<QString>("bingoPrize");
        QTest::addColumn<QString>("houseShare");
        QTest::newRow("100 at 2.50") << "2.50" << "100" << 20 << 75 << 5 << true << "250.00" << "50.00" << "187.50" << "12.50";
        QTest::newRow("6 at 0.45") << "0.45" << "6" << 20 << 75 << 5 << true << "2.70" << "0.54" << "2.03" << "0.13";
        QTest::newRow("1 at 0.50") << "0.50" << "1" << 25 << 75 << 0 << true << "0.50" << "0.12" << "0.38" << "0.00";
        QTest::newRow("sum 101") << "2.50" << "100" << 20 << 75 << 6 << false << "250.00" << "0.00" << "0.00" << "0.00";
        QTest::newRow("sum 95") << "2.50" << "100" << 20 << 70 << 5 << true << "250.00" << "50.00" << "175.00" << "25.00";
    }
    void prizeSplitThroughTheWindow()
    {
        QFETCH(QString, price);
        QFETCH(QString, cards);
        QFETCH(int, line);
        QFETCH(int, bingo);
        QFETCH(int, house);
        QFETCH(bool, accepted);
        QFETCH(QString, collected);
        QFETCH(QString, linePrize);
        QFETCH(QString, bingoPrize);
        QFETCH(QString, houseShare);
        Hall hall;
        Ui::Tf_main &ui = hall.ui();
        hall.setUpGame(price, cards);
        hall.type(ui.plin, QString::number(line), ui.pbin);
        hall.type(ui.pbin, QString::number(bingo), ui.pcaja);
        hall.type(ui.pcaja, QString::number(house), ui.vcar);
        hall.click(ui.b_ok);
        QCOMPARE(ui.trec->text(), collected);
        QCOMPARE(ui.tlin->text(), linePrize);
        QCOMPARE(ui.tbin->text(), bingoPrize);
        QCOMPARE(ui.tcaja->text(), houseShare);
        QCOMPARE(ui.b_bola->isEnabled(), accepted);
        const QStringList refusal{"La suma de los 3 porcentajes es superior a 100,\rRevise los datos e Intente nuevamente!"};
        QCOMPARE(hall.world.dialogs.notices(), accepted ? QStringList() : refusal);
    }

    // Ticking "Desactivar Recaudación Caja" only sets the house percentage to
    // 0: with 20 and 75 kept, the house still gets what the prizes leave.
    void houseSwitchKeepsPrizes()
    {
        Hall hall;
        Ui::Tf_main &ui = hall.ui();
        hall.setUpGame("2.50", "100");
        ui.ck_caj->setChecked(true);
        QCOMPARE(ui.pcaja->value(), 0);
        QVERIFY(!ui.pcaja->isEnabled());
        QCOMPARE(hall.window->focusWidget(), ui.plin);
        QCOMPARE(hall.world.dialogs.notices(), QStringList{"Redetermine los Porcentajes de Linea/Zovev"});
        hall.click(ui.b_ok);
        QCOMPARE(ui.tcaja->text(), QString("12.50"));
        // During play the box stays usable; its focus moves skip disabled fields.
        QVERIFY(ui.ck_caj->isEnabled());
        ui.ck_caj->setChecked(false);
        QVERIFY(ui.pcaja->isEnabled());
        ui.ck_caj->setChecked(true);
        QCOMPARE(hall.world.dialogs.notices().count(), 3);
    }

    // The collected amount is worked out when the focus leaves the cards
    // field, with the price accepted by then.
    void collectedAmountFollowsTheCardsField()
    {
        Hall hall;
        Ui::Tf_main &ui = hall.ui();
        hall.setUpGame("2.50", "100");
        QCOMPARE(ui.trec->text(), QString("250.00"));
        // A new price alone does not change what was collected...
        hall.type(ui.vcar, "3", ui.fec);
        QCOMPARE(ui.trec->text(), QString("250.00"));
        // ...until the cards field is left again; "Jugar!" clicked straight
        // from it takes the number just typed.
        ui.ncar->setFocus();
        ui.ncar->selectAll();
        QTest::keyClicks(ui.ncar, "10");
        hall.click(ui.b_ok);
        QCOMPARE(ui.trec->text(), QString("30.00"));
        QCOMPARE(ui.tbin->text(), QString("22.50"));
    }

    void minusCannotBeTypedIntoMoneyFields()
    {
        Hall hall;
        Ui::Tf_main &ui = hall.ui();
        hall.setUpGame("-2.50", "-100");
        QCOMPARE(ui.vcar->value(), 2.5);
        QCOMPARE(ui.ncar->value(), 100);
        hall.type(ui.plin, "-20", ui.pbin);
        QCOMPARE(ui.plin->value(), 20);
    }

    // Money no hall takes is refused however it gets into the window, with the
    // reason in Spanish: the field keeps its value and no prize goes negative
    // or absurd.
    void moneyRefusedAsItIsPutIn_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("pasted"); // else typed key by key
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<QString>("collected"); // after "Jugar!"
        QTest::addColumn<bool>("started");

        const QString huge = QStringLiteral("1") + QString(305, QLatin1Char('9'));
        const QString sum = "La suma de los 3 porcentajes es superior a 100,\rRevise los datos e Intente nuevamente!";
        QTest::newRow("negative cards pasted") << "ncar" << true << "-100"
            << QStringList{"\"-100\": este campo no admite números negativos."} << "25.00" << true;
        QTest::newRow("negative cards typed") << "ncar" << false << "-100"
            << QStringList{"\"-\": este campo no admite números negativos."} << "250.00" << true;
        QTest::newRow("cards beyond the limit typed") << "ncar" << false << "100000"
            << QStringList{"\"100000\": el máximo de este campo es 99999."} << "25,000.00" << true;
        QTest::newRow("price of 306 digits pasted") << "vcar" << true << huge
            << QStringList{"\"" + huge.left(24) + "...\": el máximo de este campo es 99,999.99."} << "25.00" << true;
        QTest::newRow("negative price pasted") << "vcar" << true << "-2.50"
            << QStringList{"\"-2.50\": este campo no admite números negativos."} << "25.00" << true;
        QTest::newRow("percentage of four digits pasted") << "plin" << true << "1984"
            << QStringList{"\"1984\": el máximo de este campo es 999."} << "25.00" << true;
        QTest::newRow("percentage of four digits typed") << "plin" << false << "1984"
            << QStringList{"\"1984\": el máximo de este campo es 999.", sum} << "25.00" << false;
        QTest::newRow("negative percentage pasted") << "pcaja" << true << "-5"
            << QStringList{"\"-5\": este campo no admite números negativos."} << "25.00" << true;
    }
    void moneyRefusedAsItIsPutIn()
    {
        QFETCH(QString, field);
        QFETCH(bool, pasted);
        QFETCH(QString, input);
        QFETCH(QStringList, notices);
        QFETCH(QString, collected);
        QFETCH(bool, started);
        Hall hall;
        Ui::Tf_main &ui = hall.ui();
        hall.setUpGame("2.50", "10");
        auto *target = hall.window->findChild<QLineEdit *>(field);
        target->setFocus(Qt::TabFocusReason);
        target->selectAll();
        if (pasted) {
            QApplication::clipboard()->setText(input);
            QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClick(target, Qt::Key_Backspace);
            QTest::keyClicks(target, input);
        }
        QTest::mouseClick(ui.b_ok, Qt::LeftButton);

        QCOMPARE(hall.world.dialogs.notices(), notices);
        QCOMPARE(ui.trec->text(), collected);
        QCOMPARE(ui.b_bola->isEnabled(), started);
        for (AmountEdit *amount : {ui.vcar, ui.trec, ui.tlin, ui.tbin, ui.tcaja})
            QVERIFY2(amount->value() >= 0, qPrintable(amount->objectName()));
        for (IntegerEdit *whole : {ui.ncar, ui.plin, ui.pbin, ui.pcaja})
            QVERIFY2(whole->value() >= 0 && whole->value() <= 99999, qPrintable(whole->objectName()));
        if (started)
            QCOMPARE(ui.tlin->value() + ui.tbin->value() + ui.tcaja->value(), ui.trec->value());
    }

    // Cards times price beyond what the amount fields show whole: the cards
    // keep their last value, the operator is told why, "Jugar!" does nothing.
    void collectedAmountAboveTheLimit()
    {
        Hall hall;
        Ui::Tf_main &ui = hall.ui();
        hall.click(ui.b_ini);
        hall.type(ui.vcar, "99999.99", ui.ncar);
        ui.ncar->setFocus();
        ui.ncar->selectAll();
        QTest::keyClicks(ui.ncar, "101");
        QTest::mouseClick(ui.b_ok, Qt::LeftButton);
        QCOMPARE(hall.world.dialogs.notices(),
                 QStringList{"El monto recaudado (10,099,998.99) supera el máximo de 9,999,999.99.\r"
                             "Revise el Valor del Cartón y el Nº de Cartones."});
        QCOMPARE(ui.ncar->value(), 0);
        QCOMPARE(ui.ncar->text(), QString("0"));
        QCOMPARE(ui.trec->value(), 0.0);
        QCOMPARE(hall.window->focusWidget(), ui.ncar);
        QVERIFY(ui.b_ok->isEnabled());
        QVERIFY(!ui.b_bola->isEnabled());

        QTest::keyClicks(ui.ncar, "100");
        hall.click(ui.b_ok);
        QCOMPARE(ui.trec->text(), QString("9,999,999.00"));
        QVERIFY(ui.b_bola->isEnabled());
    }

    // "Jugar!" without a date: the game could never be filed.
    void gameNeedsADate()
    {
        Hall hall;
        Ui::Tf_main &ui = hall.ui();
        hall.setUpGame("2.50", "100");
        ui.fec->setFocus();
        ui.fec->selectAll();
        QTest::keyClick(ui.fec, Qt::Key_Backspace);
        const QMap<QString, QString> before = States(hall);
        QTest::mouseClick(ui.b_ok, Qt::LeftButton);
        QCOMPARE(hall.world.dialogs.notices(), QStringList{"Debe ingresar la Fecha del Sorteo!"});
        QVERIFY(ui.fec->date().isNull());
        QMap<QString, QString> expected = before;
        Apply(expected, "focus=fec");
        QCOMPARE(States(hall), expected);
        QCOMPARE(ui.tlin->value(), 0.0);

        QTest::keyClicks(ui.fec, "5");
        hall.click(ui.b_ok);
        QVERIFY(ui.b_bola->isEnabled());
        QCOMPARE(ui.fec->date(), QDate(2020, 10, 5));
    }

    // A game once closed takes no claim: neither a line nor a second bingo
    // after a confirmed bingo, nor a claim of the old game in the next set-up.
    void closedGameTakesNoClaim()
    {
        Hall hall;
        Ui::Tf_main &ui = hall.ui();
        ui.ck_voz->setChecked(false);
        hall.startGame();
        hall.draw(15);
        hall.click(ui.b_bin); // a bingo without a line
        QCOMPARE(hall.count("SELECT COUNT(*) FROM juegos"), 1);
        QVERIFY(!ui.b_lin->isEnabled());
        QVERIFY(!ui.b_bin->isEnabled());

        // Balls run out without a bingo: "PREMIO" stays for that game only.
        hall.startGame();
        hall.draw(91);
        QVERIFY(ui.b_bin->isEnabled());
        hall.click(ui.b_ini);
        QVERIFY(!ui.b_lin->isEnabled());
        QVERIFY(!ui.b_bin->isEnabled());
        QCOMPARE(hall.count("SELECT COUNT(*) FROM juegos"), 1);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM sorteos"), 15);
    }

    // During set-up the store holds no statement open: a backup tool or a
    // second program can write to the file.
    void outsideWriterDuringSetUp()
    {
        Hall hall;
        hall.click(hall.ui().b_ini);
        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "outside");
            other.setDatabaseName(hall.path("db/zovev.db"));
            other.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
            QVERIFY(other.open());
            QSqlQuery write(other);
            QVERIFY2(write.exec("INSERT INTO sorteos(id_ju,nro,bola) VALUES(99,1,1)"),
                     qPrintable(write.lastError().text()));
        }
        QSqlDatabase::removeDatabase("outside");
        QCOMPARE(hall.count("SELECT COUNT(*) FROM sorteos"), 1);
    }

    // While a field holds text its kind refuses, a click on a button shows the
    // field's notice and the button does nothing.
    void refusedFieldHoldsTheButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Jugar!") << "b_ok";
        QTest::newRow("Generar") << "b_cgen";
        QTest::newRow("close") << "b_close";
        QTest::newRow("ball in play") << "b_bola";
    }
    void refusedFieldHoldsTheButtons()
    {
        QFETCH(QString, button);
        Hall hall;
        Ui::Tf_main &ui = hall.ui();
        ui.ck_voz->setChecked(false);
        IntegerEdit *field = ui.ncar;
        if (button == "b_bola") {
            hall.startGame();
            hall.draw(3);
            // Unticking the house switch opens its percentage during play.
            ui.ck_caj->setChecked(true);
            ui.ck_caj->setChecked(false);
            field = ui.pcaja;
        } else {
            hall.setUpGame("2.50", "10");
        }
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        hall.world.dialogs.log.clear();
        const QMap<QString, QString> before = States(hall);
        const QString order = ui.orden->text();
        const int drawn = hall.count("SELECT COUNT(*) FROM temp");

        QTest::mouseClick(hall.window->findChild<QAbstractButton *>(button), Qt::LeftButton);
        QCOMPARE(hall.world.dialogs.notices(), QStringList{" is not a valid number"});
        QVERIFY(hall.window->isVisible());
        QCOMPARE(States(hall), before);
        QCOMPARE(ui.orden->text(), order);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM temp"), drawn);
        QVERIFY(hall.world.opened.isEmpty());
    }

    void nuevoAfterAFinishedGame()
    {
        Hall hall;
        Ui::Tf_main &ui = hall.ui();
        hall.world.dialogs.answers = {true};
        hall.startGame();
        hall.draw(16);
        hall.click(ui.b_bin);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM juegos"), 1);
        hall.world.today = QDate(2021, 3, 4);
        ui.plin->setValue(30);
        ui.pbin->setValue(60);
        hall.click(ui.b_ini);

        QCOMPARE(hall.count("SELECT COUNT(*) FROM temp"), 0);
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 10; ++c)
                QVERIFY(!ui.grilla->item(r, c) || ui.grilla->item(r, c)->text().isEmpty());
        QCOMPARE(ui.orden->text(), QString());
        QCOMPARE(ui.cb->text(), QString("0"));
        for (AmountEdit *field : {ui.tlin, ui.tbin, ui.trec, ui.vcar})
            QCOMPARE(field->value(), 0.0);
        QCOMPARE(ui.ncar->value(), 0);
        QCOMPARE(ui.tcaja->text(), QString("12.50"));
        QCOMPARE(ui.plin->value(), 30);
        QCOMPARE(ui.pbin->value(), 60);
        QCOMPARE(ui.snro->value(), 2);
        QCOMPARE(ui.fec->date(), QDate(2021, 3, 4));
        QCOMPARE(hall.window->focusWidget(), ui.vcar);
        // The last ball stays on show until the new game's first draw.
        QVERIFY(ui.bola->text() != "0");
        // The last game's 16 balls would make the next one blue: every game
        // starts red.
        hall.click(ui.b_ok);
        hall.draw(1);
        QCOMPARE(Shown(ui.bg_bola), BallPicture("b_rojo_200.png"));
    }

    // A whole game of 90 balls with a fixed seed.
    void wholeGame()
    {
        Hall hall;
        Ui::Tf_main &ui = hall.ui();
        hall.world.seed = 4242;
        hall.startGame();
        QStringList order;
        std::set<int> seen;
        const QStringList colours{"b_rojo_200.png", "b_azul_200.png", "b_verde_200.png"};
        for (int k = 1; k <= 90; ++k) {
            const QString picture = hall.window->game().img_bola();
            QCOMPARE(picture, colours[(k - 1) % 3]);
            hall.click(ui.b_bola);
            const int ball = hall.window->game().nbola();
            QVERIFY(seen.insert(ball).second);
            order << QStringLiteral("(%1) ").arg(ball, 2, 10, QLatin1Char('0'));
            QCOMPARE(ui.bola->text(), QString::number(ball));
            QCOMPARE(ui.cb->text(), QString::number(k));
            QCOMPARE(ui.grilla->item((ball - 1) / 10, (ball - 1) % 10)->text(),
                     QStringLiteral("%1").arg(ball, 2, 10, QLatin1Char('0')));
            if (k <= 4)
                QCOMPARE(Shown(ui.bg_bola), BallPicture(picture));
            QCOMPARE(ui.b_lin->isEnabled(), k >= 5);
            QCOMPARE(ui.b_bin->isEnabled(), k >= 15);
        }
        QCOMPARE(ui.orden->text(), order.join(QString()));
        QCOMPARE(ui.orden->cursorPosition(), ui.orden->text().size());

        // temp holds the 90 balls numbered 1..90 in draw order.
        QSqlQuery q(hall.db());
        QVERIFY(q.exec("SELECT nro, bola FROM temp ORDER BY nro"));
        QStringList stored;
        int expectedNro = 1;
        while (q.next()) {
            QCOMPARE(q.value(0).toInt(), expectedNro++);
            stored << QStringLiteral("(%1) ").arg(q.value(1).toInt(), 2, 10, QLatin1Char('0'));
        }
        QCOMPARE(stored, order);

        // The press after the 90th ball closes the game and changes nothing else.
        const QString boardBefore = ui.orden->text();
        hall.click(ui.b_bola);
        QCOMPARE(hall.world.dialogs.notices(), QStringList{"Se han tirado las 90 Bolas!\rJuego Finalizado."});
        QCOMPARE(ui.cb->text(), QString("90"));
        QCOMPARE(ui.orden->text(), boardBefore);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM temp"), 90);
        QVERIFY(!ui.b_bola->isEnabled());
        QVERIFY(ui.b_ini->isEnabled());
        QCOMPARE(hall.window->focusWidget(), ui.b_ini);
        QVERIFY(!ui.b_vcaj->isEnabled());
        QVERIFY(ui.b_bin->isEnabled());
    }

    // A fixed seed gives the same game in every window, and the same game as
    // the fairness report plays from that seed.
    void fixedSeedRepeatsTheGame()
    {
        QList<QList<int>> games;
        for (const std::uint32_t seed : {4242u, 4242u, 4243u}) {
            Hall hall;
            hall.world.seed = seed;
            hall.startGame();
            games << DrawOrder(hall, 30);
            QCOMPARE(games.last(), Replay({seed}, 30));
        }
        QCOMPARE(games[0], games[1]);
        QVERIFY(games[0] != games[2]);
    }

    // With the program's own seed source each "Nuevo" takes fresh words from
    // the system, a whole generator state of them, and those words alone
    // decide the game's balls.
    void nuevoSeedsFromTheSystem()
    {
        Hall hall;
        std::vector<SeedWords> seeded;
        RealSeams real;
        hall.world.seedSource = [&seeded, source = real.seams().drawSeed] {
            seeded.push_back(source());
            return seeded.back();
        };
        hall.world.dialogs.answers = {true};
        hall.startGame();
        const QList<int> first = DrawOrder(hall, 16);
        hall.click(hall.ui().b_bin);
        hall.startGame();
        const QList<int> second = DrawOrder(hall, 16);

        QCOMPARE(seeded.size(), std::size_t(2));
        QCOMPARE(seeded[0].size(), std::size_t(624));
        QVERIFY(seeded[0] != seeded[1]);
        QCOMPARE(first, Replay(seeded[0], 16));
        QCOMPARE(second, Replay(seeded[1], 16));
        QVERIFY(first != second);
    }

    void firstPressOfTheRun_data()
    {
        QTest::addColumn<bool>("voice");
        QTest::newRow("voice on") << true;
        QTest::newRow("voice off") << false;
    }
    void firstPressOfTheRun()
    {
        QFETCH(bool, voice);
        Hall hall;
        Ui::Tf_main &ui = hall.ui();
        ui.ck_voz->setChecked(voice);
        hall.startGame();
        // What the hall sees while the start notice waits: no ball yet.
        QStringList atNotice;
        hall.world.dialogs.onNotice = [&](const QString &) {
            atNotice << ui.cb->text() << ui.orden->text()
                     << QString::number(hall.count("SELECT COUNT(*) FROM temp"));
        };
        hall.click(ui.b_bola);
        hall.world.dialogs.onNotice = nullptr;
        const QString number = hall.path("son/%1.wav").arg(hall.window->game().nbola());
        if (voice) {
            QCOMPARE(hall.world.timeline.events,
                     QStringList({"play " + hall.path("son/comenzamos.wav"), "pause 4000", "play " + number}));
            QVERIFY(hall.world.dialogs.notices().isEmpty());
        } else {
            QVERIFY(hall.world.timeline.events.isEmpty());
            QCOMPARE(hall.world.dialogs.notices(),
                     QStringList{"Presione Aceptar y el Juego del ZOVEV comienza,\rEsperando..."});
            QCOMPARE(atNotice, QStringList({"0", "", "0"}));
        }
        // In the next game of the run the first press draws at once.
        hall.world.dialogs.answers = {true};
        hall.draw(14);
        hall.click(ui.b_bin);
        hall.click(ui.b_ini);
        hall.click(ui.b_ok);
        hall.world.timeline.events.clear();
        hall.world.dialogs.log.clear();
        hall.click(ui.b_bola);
        QCOMPARE(ui.cb->text(), QString("1"));
        QVERIFY(hall.world.dialogs.notices().isEmpty());
        if (voice)
            QCOMPARE(hall.world.timeline.events,
                     QStringList{"play " + hall.path("son/%1.wav").arg(hall.window->game().nbola())});
    }

    // The number is heard once the ball is shown and counted, before it is on
    // the board.
    void numberIsAnnouncedBeforeTheBoard()
    {
        Hall hall;
        Ui::Tf_main &ui = hall.ui();
        hall.startGame();
        hall.draw(1);
        QStringList atPlay;
        hall.world.sound.onPlay = [&](const QString &path) {
            const int ball = hall.window->game().nbola();
            QTableWidgetItem *cell = ui.grilla->item((ball - 1) / 10, (ball - 1) % 10);
            atPlay << QFileInfo(path).fileName() << ui.bola->text() << ui.cb->text()
                   << (cell ? cell->text() : QString());
        };
        hall.draw(1);
        const QString ball = QString::number(hall.window->game().nbola());
        QCOMPARE(atPlay, QStringList({ball + ".wav", ball, "2", ""}));
    }

    void voiceRule()
    {
        Hall hall;
        Ui::Tf_main &ui = hall.ui();
        hall.startGame();
        hall.draw(5);
        ui.ck_voz->setChecked(false);
        const qsizetype before = hall.world.timeline.events.size();
        hall.draw(3);
        hall.world.dialogs.answers = {false, true};
        hall.click(ui.b_lin); // rejected
        hall.click(ui.b_lin); // confirmed: no sound, no pause
        QCOMPARE(hall.played(before), QString());
        ui.ck_voz->setChecked(true);
        hall.draw(1);
        // Only the next number: nothing missed is repeated.
        QCOMPARE(hall.played(before),
                 "play " + hall.path("son/%1.wav").arg(hall.window->game().nbola()));
    }

    // A call the room did not hear, asked for again by a click on the last-ball
    // picture or the key R.
    void lastCallRepeated_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("click on the picture") << "bg_bola";
        QTest::newRow("click on the number") << "bola";
        QTest::newRow("key R") << "R";
    }
    void lastCallRepeated()
    {
        QFETCH(QString, gesture);
        Hall hall;
        Ui::Tf_main &ui = hall.ui();
        const auto repeat = [&] {
            if (gesture == "R") {
                QTest::keyClick(hall.window.get(), Qt::Key_R);
            } else {
                QLabel *target = gesture == "bola" ? ui.bola : ui.bg_bola;
                // Away from the number on the picture; on the number itself.
                const QPoint at = gesture == "bola" ? target->rect().center() : QPoint(8, 8);
                QVERIFY(target->childAt(at) == nullptr);
                QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
            }
        };
        // Everything a call again must leave as it is.
        const auto snapshot = [&] {
            QStringList cells;
            for (int row = 0; row < 9; ++row)
                for (int column = 0; column < 10; ++column)
                    if (QTableWidgetItem *cell = ui.grilla->item(row, column))
                        cells << cell->text();
            const GameCore &vars = hall.window->game();
            return QStringList{Diff(States(hall), {}), ui.orden->text(), ui.bola->text(), ui.cb->text(),
                               cells.join(","), vars.wav(), QString::number(vars.nbola()), QString::number(vars.nsal()),
                               QString::number(hall.count("SELECT COUNT(*) FROM temp"))};
        };

        repeat(); // no game yet
        hall.startGame();
        repeat(); // no ball yet
        QCOMPARE(hall.played(), QString());

        hall.draw(3);
        const QStringList before = snapshot();
        const QStringList told = hall.world.dialogs.log;
        const qsizetype played = hall.world.timeline.events.size();
        repeat();
        QCOMPARE(hall.played(played), "play " + hall.path("son/%1.wav").arg(ui.bola->text()));
        QCOMPARE(snapshot(), before);
        QCOMPARE(hall.world.dialogs.log, told);

        // The voice box is read at the call: off, nothing; on again, the call.
        ui.ck_voz->setChecked(false);
        repeat();
        QCOMPARE(hall.world.timeline.events.size(), played + 1);
        ui.ck_voz->setChecked(true);
        repeat();
        QCOMPARE(hall.played(played + 1), "play " + hall.path("son/%1.wav").arg(ui.bola->text()));

        // The next game: the picture still shows the last game's ball, which is
        // not called again.
        hall.draw(12);
        hall.click(ui.b_bin);
        hall.click(ui.b_ini);
        hall.click(ui.b_ok);
        QVERIFY(ui.bola->text() != "0");
        const qsizetype newGame = hall.world.timeline.events.size();
        repeat();
        QCOMPARE(hall.played(newGame), QString());
        hall.draw(1);
        repeat();
        QCOMPARE(hall.played(newGame + 1), "play " + hall.path("son/%1.wav").arg(ui.bola->text()));
    }

    void lineConfirmedAfterTwelve()
    {
        Hall hall;
        Ui::Tf_main &ui = hall.ui();
        hall.startGame();
        hall.draw(12);
        const qsizetype before = hall.world.timeline.events.size();
        hall.world.dialogs.answers = {true};
        hall.click(ui.b_lin);
        QCOMPARE(hall.window->game().lineBalls(), 12);
        QCOMPARE(ui.pl->text(), QString("[Confirmado]"));
        QVERIFY(!ui.b_lin->isEnabled());
        QVERIFY(ui.b_bin->isEnabled());
        QCOMPARE(hall.window->focusWidget(), ui.b_bola);
        QCOMPARE(hall.world.dialogs.log.last(), QString("confirm: Se ha cantado LINEA! | Se confirma el premio ?"));
        QCOMPARE(hall.played(before), QStringList({"play " + hall.path("son/hay_linea.wav"),
                                                   "play " + hall.path("son/confirma_linea.wav"), "pause 2000",
                                                   "play " + hall.path("son/sigue_zovev.wav")})
                                          .join('\n'));
    }

    // A claim answered No, asked with its button or its key (F5, F6): the
    // focus goes back to the ball button, and the next Enter draws a ball
    // instead of asking the claim again.
    void claimRejected_data()
    {
        QTest::addColumn<bool>("line");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QString>("title");
        QTest::newRow("line") << true << false << "Se ha cantado LINEA!";
        QTest::newRow("bingo") << false << false << "Se ha cantado ZOVEV!";
        QTest::newRow("line, F5") << true << true << "Se ha cantado LINEA!";
        QTest::newRow("bingo, F6") << false << true << "Se ha cantado ZOVEV!";
    }
    void claimRejected()
    {
        QFETCH(bool, line);
        QFETCH(bool, byKey);
        QFETCH(QString, title);
        Hall hall;
        Ui::Tf_main &ui = hall.ui();
        hall.startGame();
        hall.draw(15);
        const auto before = States(hall);
        const qsizetype played = hall.world.timeline.events.size();
        hall.world.dialogs.answers = {false};
        if (byKey)
            QTest::keyClick(hall.window.get(), line ? Qt::Key_F5 : Qt::Key_F6);
        else
            hall.click(line ? ui.b_lin : ui.b_bin);
        QCOMPARE(hall.world.dialogs.log, QStringList{"confirm: " + title + " | Se confirma el premio ?"});
        QCOMPARE(hall.played(played), "play " + hall.path(line ? "son/hay_linea.wav" : "son/hay_zovev.wav") +
                                          "\nplay " + hall.path("son/no_gana.wav"));
        auto after = States(hall);
        after["focus"] = before["focus"];
        QCOMPARE(after, before);
        QCOMPARE(hall.window->game().lineBalls(), 0);
        QCOMPARE(hall.window->game().bingoBalls(), 0);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM juegos"), 0);

        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ui.b_bola));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(ui.cb->text(), QStringLiteral("16"));
        QCOMPARE(hall.world.dialogs.log.size(), 1);
    }

    // The stored game: its balls, the ball counts of its line and its bingo,
    // its amounts, and its balls filed under its number.
    void bingoSaved_data()
    {
        QTest::addColumn<int>("lineAt");         // 0: no line confirmed
        QTest::addColumn<int>("balls");          // drawn before the bingo
        QTest::addColumn<bool>("pastTheLast");   // the press after the 90th ball first
        QTest::addColumn<bool>("lineGameBefore"); // a game with a line was stored before
        QTest::newRow("no line, 40 balls") << 0 << 40 << false << false;
        QTest::newRow("line at 12, bingo at 20") << 12 << 20 << false << false;
        QTest::newRow("no line after a game with one") << 0 << 16 << false << true;
        QTest::newRow("bingo after the 90th press") << 30 << 90 << true << false;
    }
    void bingoSaved()
    {
        QFETCH(int, lineAt);
        QFETCH(int, balls);
        QFETCH(bool, pastTheLast);
        QFETCH(bool, lineGameBefore);
        Hall hall;
        Ui::Tf_main &ui = hall.ui();
        // Games 1..7 already stored: this one is 8 (or 9 after another).
        QSqlQuery q(hall.db());
        for (int i = 1; i <= 7; ++i)
            QVERIFY(q.exec("INSERT INTO juegos(fec,cartones,bolas,linea,zovev,caja,trec,lgana,bgana) "
                           "VALUES('2020-01-01',1,1,1,1,1,1,1,1)"));
        if (lineGameBefore) {
            hall.startGame("1.00", "10");
            hall.draw(7);
            hall.click(ui.b_lin);
            hall.draw(9);
            hall.click(ui.b_bin);
            QCOMPARE(hall.count("SELECT lgana FROM juegos WHERE id_ju = 8"), 7);
        }
        const int game = lineGameBefore ? 9 : 8;
        hall.startGame("2.50", "100");
        QCOMPARE(ui.snro->value(), game);
        if (lineAt > 0) {
            hall.draw(lineAt);
            hall.click(ui.b_lin);
        }
        hall.draw(balls - lineAt);
        if (pastTheLast)
            hall.click(ui.b_bola);
        const qsizetype played = hall.world.timeline.events.size();
        hall.world.dialogs.log.clear();
        hall.click(ui.b_bin);
        QCOMPARE(hall.world.dialogs.log, QStringList{"confirm: Se ha cantado ZOVEV! | Se confirma el premio ?"});
        QCOMPARE(hall.played(played), QStringList({"play " + hall.path("son/hay_zovev.wav"),
                                                   "play " + hall.path("son/confirma_zovev.wav"), "pause 2000",
                                                   "play " + hall.path("son/finalizado.wav")})
                                          .join('\n'));
        QVERIFY(q.exec(QStringLiteral("SELECT id_ju, fec, typeof(fec), cartones, bolas, linea, zovev, caja, trec, "
                                      "lgana, bgana FROM juegos WHERE id_ju = %1").arg(game)));
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toString(), QString("2020-10-23"));
        QCOMPARE(q.value(2).toString(), QString("text"));
        QCOMPARE(q.value(3).toInt(), 100);
        QCOMPARE(q.value(4).toInt(), balls);
        QCOMPARE(q.value(5).toDouble(), 50.0);
        QCOMPARE(q.value(6).toDouble(), 187.5);
        QCOMPARE(q.value(7).toDouble(), 12.5);
        QCOMPARE(q.value(8).toDouble(), 250.0);
        QCOMPARE(q.value(9).toInt(), lineAt);
        QCOMPARE(q.value(10).toInt(), balls);
        QVERIFY(q.exec(QStringLiteral("SELECT nro FROM sorteos WHERE id_ju = %1 ORDER BY nro").arg(game)));
        int nro = 0;
        while (q.next())
            QCOMPARE(q.value(0).toInt(), ++nro);
        QCOMPARE(nro, balls);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM temp"), 0);
        QCOMPARE(ui.pb->text(), QString("[Confirmado]"));
    }

    // An evening of three programmed games: "Nuevo" fills each set-up from
    // the programme, the bote grows and pays within its balls, F4 closes the
    // session and its acta lists it all.
    void eveningThroughTheWindow()
    {
        Hall hall;
        Ui::Tf_main &ui = hall.ui();
        GameStore &store = hall.window->store();
        store.settings().setValue(OperatorKey, QStringLiteral("Ana Ruiz"));
        store.settings().setValue(BotePercentKey, QStringLiteral("5"));
        store.settings().setValue(BoteBallsKey, QStringLiteral("40"));
        evening::ProgrammeGame special = evening::SplitGame(QStringLiteral("Especial"), 5, 0, 0, 0, true);
        special.prizes = evening::ProgrammeGame::Prizes::Fixed;
        special.lineFixed = 100;
        special.bingoFixed = 300;
        QVERIFY(store.programme()
                    .save({evening::SplitGame(QStringLiteral("Primera"), 1, 20, 75, 5),
                           evening::SplitGame(QStringLiteral("Segunda"), 2, 20, 70, 10, true), special})
                    .ok());

        const auto play = [&](double price, int line, int bingo) {
            hall.click(ui.b_ini);
            QCOMPARE(ui.vcar->value(), price);
            hall.type(ui.ncar, "100", ui.vcar);
            hall.click(ui.b_ok);
            QVERIFY2(ui.b_bola->isEnabled(), qPrintable(hall.world.dialogs.log.join('\n') + hall.world.errors.join('\n')));
            hall.draw(line);
            hall.click(ui.b_lin);
            hall.draw(bingo - line);
            hall.click(ui.b_bin);
            hall.world.now = hall.world.now.addSecs(20 * 60);
        };
        play(1, 10, 20); // no bote
        play(2, 8, 30);  // gives 10,00 to the bote and wins it within 40 balls
        play(5, 12, 45); // fixed prizes; gives 25,00, won by nobody
        QCOMPARE(hall.world.dialogs.notices(), QStringList());
        QCOMPARE(hall.count("SELECT COUNT(*) FROM juegos WHERE sesion = 1"), 3);
        QVERIFY(!hall.window->findChild<QLabel *>("l_bote")->isHidden());
        QCOMPARE(hall.window->findChild<QLabel *>("l_bote")->text(), QStringLiteral("BOTE 25.00 — ZOVEV EN 40 BOLAS"));

        QTest::keyClick(hall.window.get(), Qt::Key_F4);
        QCOMPARE(hall.world.dialogs.log.filter("Cerrar sesión").size(), 1);
        QFile csv(hall.path("actas/acta-2020-10-23-sesion-1.csv"));
        QVERIFY2(csv.open(QIODevice::ReadOnly), qPrintable(hall.world.dialogs.log.join('\n')));
        QVERIFY(QFile::exists(hall.path("actas/acta-2020-10-23-sesion-1.pdf")));
        const QStringList lines = QString::fromUtf8(csv.readAll()).remove(QChar(0xFEFF)).split("\r\n", Qt::SkipEmptyParts);
        // Game 2 gave 10,00 (5 % of 200,00) and won them at its 30th ball;
        // game 3 gave 25,00 from what its fixed prizes left the house.
        QCOMPARE(lines, (QStringList{
                            "ACTA,Sala,Sesión,Fecha,Apertura,Cierre,Operador",
                            "ACTA,Zovev Quelva,1,2020-10-23,21:30,22:30,Ana Ruiz",
                            "JUEGO,Nº,Nombre,Inicio,Fin,Valor Cartón,Ventas,Cartones,Recaudado,Línea,Zovev,Aporte bote,"
                            "Pago bote,Caja",
                            "JUEGO,1,Primera,21:30,21:30,1.00,,100,100.00,20.00,75.00,0.00,0.00,5.00",
                            "JUEGO,2,Segunda,21:50,21:50,2.00,,100,200.00,40.00,140.00,10.00,10.00,10.00",
                            "JUEGO,3,Especial,22:10,22:10,5.00,,100,500.00,100.00,300.00,25.00,0.00,75.00",
                            "PREMIO,Juego,Premio,Cartón,Importe",
                            "PREMIO,1,LINEA,,20.00",
                            "PREMIO,1,ZOVEV,,75.00",
                            "PREMIO,2,LINEA,,40.00",
                            "PREMIO,2,ZOVEV,,140.00",
                            "PREMIO,2,BOTE,,10.00",
                            "PREMIO,3,LINEA,,100.00",
                            "PREMIO,3,ZOVEV,,300.00",
                            "INCIDENCIA,Momento,Juego,Tipo,Premio,Cartón,Veredicto,Importe,Detalle",
                            // Every prize was confirmed with no card typed.
                            "INCIDENCIA,2020-10-23 21:30:00,1,Premio sin cartón,LINEA,,,20.00,Confirmado por Ana Ruiz",
                            "INCIDENCIA,2020-10-23 21:30:00,1,Premio sin cartón,ZOVEV,,,75.00,Confirmado por Ana Ruiz",
                            "INCIDENCIA,2020-10-23 21:50:00,2,Premio sin cartón,LINEA,,,40.00,Confirmado por Ana Ruiz",
                            "INCIDENCIA,2020-10-23 21:50:00,2,Premio sin cartón,ZOVEV,,,140.00,Confirmado por Ana Ruiz",
                            "INCIDENCIA,2020-10-23 22:10:00,3,Premio sin cartón,LINEA,,,100.00,Confirmado por Ana Ruiz",
                            "INCIDENCIA,2020-10-23 22:10:00,3,Premio sin cartón,ZOVEV,,,300.00,Confirmado por Ana Ruiz",
                            "TOTAL,Juegos,Cartones,Recaudado,Línea,Zovev,Aporte bote,Pago bote,Caja",
                            "TOTAL,3,300,800.00,160.00,515.00,35.00,10.00,90.00",
                            "FIRMA,Cargo,Nombre,Firma",
                            "FIRMA,Operador,Ana Ruiz,",
                            "FIRMA,Encargado de la sala,,",
                        }));
        QCOMPARE(hall.count("SELECT COUNT(*) FROM sesiones WHERE cerrada IS NOT NULL"), 1);
    }

    // The evening's money tells one story: from a bote carried from an
    // earlier session, a game whose line three or more cards share and whose bingo
    // comes after the bote's balls (it only feeds the bote), then a game whose
    // bingo wins it. For each game the main window, the hall's screen, the
    // store, "Ver Caja" (its grid, its total and its file) and "Ver reclamos"
    // give the same figures to the cent, and each adds up: collected = line +
    // bingo + house + bote contribution.
    void eveningMoneyAgreesEverywhere()
    {
        Hall hall;
        Ui::Tf_main &ui = hall.ui();
        GameStore &store = hall.window->store();
        store.settings().setValue(LateClaimsKey, QStringLiteral("SI"));
        store.settings().setValue(BotePercentKey, QStringLiteral("10"));
        store.settings().setValue(BoteBallsKey, QStringLiteral("15"));
        CardSeries series;
        series.created = hall.world.now;
        series.name = QStringLiteral("Sala");
        series.strips = 20;
        series.key = cards::NewSeriesKey();
        series.number = store.series().add(series);
        // The bote the last session left: 50,00.
        const QDateTime yesterday = hall.world.now.addDays(-1);
        const int earlier = store.sessions().open(QStringLiteral("Ana"), yesterday);
        store.bote().adjust(5000, QStringLiteral("Bote de la noche anterior"), yesterday);
        store.sessions().close(earlier, yesterday.addSecs(3 * 3600));

        // The cards of the series with every number of a row drawn (a line)
        // or every number drawn (a bingo), as the operator types them.
        const auto winners = [&](bool bingo) {
            const QVector<int> &drawn = hall.window->game().balls();
            QStringList found;
            for (int n = 1; n <= series.cards(); ++n) {
                const cards::Card card = cards::CardOf(series, n);
                int rowsDone = 0;
                for (const auto &row : card.cells) {
                    bool done = true;
                    for (int number : row)
                        done = done && (number == 0 || drawn.contains(number));
                    rowsDone += done ? 1 : 0;
                }
                if (bingo ? rowsDone == 3 : rowsDone > 0)
                    found << cards::FormatCardId(series, n);
            }
            return found;
        };
        const auto drawUntil = [&](bool bingo, int least) {
            while (winners(bingo).size() < least && ui.b_bola->isEnabled() && !QTest::currentTestFailed())
                hall.click(ui.b_bola);
            return winners(bingo);
        };
        const auto claim = [&](QAbstractButton *button, const QStringList &cards) {
            hall.world.dialogs.cardsTyped = {cards};
            hall.world.dialogs.answers = {true};
            hall.click(button);
        };
        const auto cents = [](double amount) { return evening::ToCents(amount); };
        const auto shown = [](const QString &amount) { return QString(amount).remove(QLatin1Char(',')); };

        struct Played
        {
            int number;
            Cents collected, line, bingo, house, aporte, pago;
            QStringList lineCards, bingoCards;
        };
        QVector<Played> played;
        const auto play = [&](const QString &price, const QString &cardsSold, int lineWinners) {
            hall.setUpGame(price, cardsSold);
            hall.type(ui.plin, "20", ui.pbin);
            hall.type(ui.pbin, "60", ui.pcaja);
            hall.type(ui.pcaja, "20", ui.vcar);
            hall.click(ui.b_ok);
            QVERIFY2(ui.b_bola->isEnabled(), qPrintable(hall.world.dialogs.log.join('\n')));
            const int number = hall.window->game().number();
            const Cents collected = cents(ui.trec->value());
            // While the game is played the house is shown without the bote's part.
            QCOMPARE(cents(ui.tcaja->value()) + cents(ui.tlin->value()) + cents(ui.tbin->value()) +
                         collected / 10,
                     collected);
            const QLabel *aporte = hall.window->findChild<QLabel *>(QStringLiteral("l_aporte"));
            QVERIFY(!aporte->isHidden());
            QCOMPARE(aporte->text(), QStringLiteral("Aporte bote %1").arg(FormatAmount(evening::ToAmount(collected / 10))));
            // Whole on screen, over "$ Total Caja" and clear of "% Zovev".
            QVERIFY(aporte->fontMetrics().horizontalAdvance(aporte->text()) <= aporte->width());
            QVERIFY(aporte->geometry().left() > ui.pbin_label->geometry().right());
            QVERIFY(aporte->geometry().bottom() < ui.tcaja_label->geometry().top());

            hall.draw(GameCore::LineOpensAt);
            const QStringList lineCards = drawUntil(false, lineWinners);
            claim(ui.b_lin, lineCards);
            const QStringList bingoCards = drawUntil(true, 1);
            claim(ui.b_bin, bingoCards);
            QCOMPARE(hall.count(QStringLiteral("SELECT COUNT(*) FROM juegos WHERE id_ju = %1").arg(number)), 1);

            // The store's figures, and the main window's and the hall's the same.
            QSqlQuery q(hall.db());
            QVERIFY(q.exec(QStringLiteral("SELECT trec, linea, zovev, caja, sesion, "
                                          "(SELECT ifnull(sum(importe), 0) FROM bote_movimientos b WHERE b.id_ju = j.id_ju AND tipo = 'APORTE'), "
                                          "(SELECT ifnull(-sum(importe), 0) FROM bote_movimientos b WHERE b.id_ju = j.id_ju AND tipo = 'PAGO') "
                                          "FROM juegos j WHERE id_ju = %1").arg(number)));
            QVERIFY(q.next());
            Played game{number, cents(q.value(0).toDouble()), cents(q.value(1).toDouble()), cents(q.value(2).toDouble()),
                        cents(q.value(3).toDouble()), cents(q.value(5).toDouble()), cents(q.value(6).toDouble()),
                        lineCards, bingoCards};
            QCOMPARE(q.value(4).toInt(), earlier + 1);
            QCOMPARE(game.collected, collected);
            QCOMPARE(game.aporte, collected / 10);
            QCOMPARE(game.line + game.bingo + game.house + game.aporte, game.collected);
            QCOMPARE((QVector<Cents>{cents(ui.tlin->value()), cents(ui.tbin->value()), cents(ui.tcaja->value())}),
                     (QVector<Cents>{game.line, game.bingo, game.house}));
            QCOMPARE(aporte->text(), QStringLiteral("Aporte bote %1").arg(FormatAmount(evening::ToAmount(game.aporte))));
            const HallView view = hall.window->hallDisplay().view();
            QCOMPARE((QStringList{view.linePrize, view.bingoPrize}),
                     (QStringList{FormatAmount(evening::ToAmount(game.line)), FormatAmount(evening::ToAmount(game.bingo))}));
            // The bote's line on both screens: what the ledger holds now.
            const QString boteLine = evening::BoteScreenText(store.bote().balance(), store.settings().value(BoteBallsKey).toInt());
            QCOMPARE(hall.window->findChild<QLabel *>(QStringLiteral("l_bote"))->text(), boteLine);
            played << game;
        };

        play(QStringLiteral("2.00"), QStringLiteral("100"), 3);
        QCOMPARE(played[0].lineCards.size() >= 3, true);
        QCOMPARE(played[0].pago, Cents(0)); // the bingo came after the bote's 15 balls
        store.settings().setValue(BoteBallsKey, QStringLiteral("90"));
        play(QStringLiteral("1.50"), QStringLiteral("100"), 1);
        // The second game's bingo won the bote as it stood: 50,00 and both contributions.
        QCOMPARE(played[1].pago, 5000 + played[0].aporte + played[1].aporte);
        QCOMPARE(store.bote().balance(), Cents(0));
        if (QTest::currentTestFailed())
            return;

        // "Ver Caja": each row as the store has it, the house total, and its
        // file, whose every row and column adds up.
        QTemporaryDir files;
        FileSeams seams;
        const QString csvPath = files.filePath(QStringLiteral("caja.csv"));
        seams.saveFileName = [&](QWidget *, const QString &, const QString &, const QString &) { return csvPath; };
        seams.now = [&] { return hall.world.now; };
        Tf_caja caja(store, hall.world.dialogs, nullptr, seams);
        caja.form()->fd->setDate(yesterday.date());
        caja.form()->fh->setDate(hall.world.now.date());
        caja.form()->ck_cero->setChecked(false);
        caja.form()->b_loc->click();
        const QAbstractItemModel *grid = caja.form()->lista->model();
        QCOMPARE(grid->rowCount(), 2);
        Cents houseTotal = 0;
        // The game listed in each row, as the grid orders them.
        const auto playedAt = [&](int row) -> const Played & {
            return grid->index(row, 0).data().toInt() == played[0].number ? played[0] : played[1];
        };
        for (int r = 0; r < 2; ++r) {
            const Played &game = playedAt(r);
            QStringList cells;
            for (int c = 0; c < grid->columnCount(); ++c)
                cells << grid->index(r, c).data().toString();
            QCOMPARE(cells.first().toInt(), game.number);
            QCOMPARE((QVector<Cents>{cents(shown(cells[2]).toDouble()), cents(shown(cells[3]).toDouble()),
                                     cents(shown(cells[5]).toDouble()), cents(shown(cells[6]).toDouble())}),
                     (QVector<Cents>{game.house, game.collected, game.aporte, game.pago}));
            houseTotal += game.house;
        }
        QCOMPARE(cents(caja.form()->tcaja->value()), houseTotal);
        caja.a_csvExecute();
        QFile csv(csvPath);
        QVERIFY2(csv.open(QIODevice::ReadOnly), qPrintable(hall.world.dialogs.log.join('\n')));
        const QStringList lines = QString::fromUtf8(csv.readAll()).remove(QChar(0xFEFF)).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        const QChar separator = lines.first().contains(QLatin1Char(';')) ? QLatin1Char(';') : QLatin1Char(',');
        const auto csvCents = [&](const QString &cell) { return cents(QString(cell).replace(',', '.').toDouble()); };
        for (int r = 0; r < 2; ++r) {
            const QStringList cells = lines[r + 1].split(separator);
            const Played &game = playedAt(r);
            QCOMPARE(cells.first().toInt(), game.number);
            // JUEGO, FECHA, $ CAJA, $ RECAUD., CARTONES, $ LINEA, $ ZOVEV, $ BOTE APORTE, $ BOTE PAGO
            QCOMPARE((QVector<Cents>{csvCents(cells[2]), csvCents(cells[3]), csvCents(cells[5]), csvCents(cells[6]),
                                     csvCents(cells[7]), csvCents(cells[8])}),
                     (QVector<Cents>{game.house, game.collected, game.line, game.bingo, game.aporte, game.pago}));
            QCOMPARE(csvCents(cells[5]) + csvCents(cells[6]) + csvCents(cells[2]) + csvCents(cells[7]), csvCents(cells[3]));
        }

        // "Ver reclamos": each paid card's share, which add up to the prize stored.
        for (int r = 0; r < 2; ++r) {
            caja.form()->lista->setCurrentIndex(grid->index(r, 0));
            caja.a_recExecute();
            auto *window = caja.findChild<QDialog *>(QStringLiteral("reclamos"));
            QVERIFY(window);
            auto *table = window->findChild<QTableWidget *>();
            Cents line = 0, bingo = 0;
            QStringList lineCards, bingoCards;
            for (int row = 0; row < table->rowCount(); ++row) {
                if (table->item(row, 8)->text() != QLatin1String("SI"))
                    continue;
                const Cents share = cents(shown(table->item(row, 9)->text()).toDouble());
                QVERIFY(share > 0);
                const bool isLine = table->item(row, 2)->text() == QLatin1String("LINEA");
                (isLine ? line : bingo) += share;
                (isLine ? lineCards : bingoCards) << table->item(row, 5)->text();
            }
            window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // The cards as the window names them, "1-000007", without their code.
            const auto named = [](QStringList ids) {
                for (QString &id : ids)
                    id = id.section(QLatin1Char('-'), 0, 1);
                return ids;
            };
            QCOMPARE(lineCards, named(playedAt(r).lineCards));
            QCOMPARE(bingoCards, named(playedAt(r).bingoCards));
            QCOMPARE((QVector<Cents>{line, bingo}), (QVector<Cents>{playedAt(r).line, playedAt(r).bingo}));
        }
    }

    // F4 writes the acta before it closes the session: on a disk that takes
    // no more, or takes the CSV but not the PDF, the operator reads which
    // file could not be written (never as the store's failure), no file is
    // left half made, and the session stays open. With room again, the next
    // F4 closes it with both files.
    void actaOnAFullDisk_data()
    {
        QTest::addColumn<int>("room");
        QTest::addColumn<QString>("failed");
        QTest::addColumn<bool>("csvWritten");
        QTest::newRow("disk full") << 0 << "csv" << false;
        QTest::newRow("room for part of the CSV") << 200 << "csv" << false;
        QTest::newRow("room for the CSV only") << 8192 << "pdf" << true;
    }
    void actaOnAFullDisk()
    {
        QFETCH(int, room);
        QFETCH(QString, failed);
        QFETCH(bool, csvWritten);
        Hall hall;
        hall.startGame("1.00", "10");
        hall.draw(20);
        hall.click(hall.ui().b_bin);
        const QString csv = hall.path("actas/acta-2020-10-23-sesion-1.csv");
        const QString pdf = hall.path("actas/acta-2020-10-23-sesion-1.pdf");
        const QString failedPath = failed == QLatin1String("csv") ? csv : pdf;
        {
            FileSizeLimit disk(room);
            QTest::keyClick(hall.window.get(), Qt::Key_F4);
        }
        QCOMPARE(hall.world.errors.size(), 1);
        const QString error = hall.world.errors.first();
        QVERIFY2(error.startsWith(QStringLiteral("No se pudo escribir %1 (").arg(QDir::toNativeSeparators(failedPath))),
                 qPrintable(error));
        QVERIFY2(error.endsWith(QStringLiteral(").\rLa sesión 1 sigue abierta: libere espacio o revise la carpeta y "
                                               "vuelva a cerrarla.")),
                 qPrintable(error));
        QVERIFY(!QFile::exists(failedPath));
        QCOMPARE(QFile::exists(csv), csvWritten);
        QCOMPARE(QDir(hall.path("actas")).entryList(QDir::Files | QDir::Hidden).size(), csvWritten ? 1 : 0);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM sesiones WHERE cerrada IS NULL"), 1);

        hall.world.errors.clear();
        hall.world.dialogs.log.clear();
        QTest::keyClick(hall.window.get(), Qt::Key_F4);
        QCOMPARE(hall.world.errors, QStringList());
        QCOMPARE(hall.world.dialogs.notices(),
                 QStringList{QStringLiteral("Sesión 1 cerrada. Su acta quedó en:\r%1\r%2")
                                 .arg(QDir::toNativeSeparators(pdf), QDir::toNativeSeparators(csv))});
        QVERIFY(QFile(pdf).size() > 0 && QFile(csv).size() > 0);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM sesiones WHERE cerrada IS NULL"), 0);
    }

    // A long session closed at "Nuevo" whose acta cannot be written (a file
    // where its folder goes): the notice names it, and the new game goes on
    // in the session, which stays open.
    void longSessionWithoutRoomForItsActa()
    {
        Hall hall;
        Ui::Tf_main &ui = hall.ui();
        hall.startGame("1.00", "10");
        hall.draw(20);
        hall.click(ui.b_bin);
        {
            QFile blocker(hall.path("actas"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        hall.world.dialogs.log.clear();
        hall.world.now = hall.world.now.addSecs(13 * 3600);
        hall.click(ui.b_ini);
        QCOMPARE(hall.world.dialogs.notices(),
                 QStringList{QStringLiteral("No se pudo escribir %1 (no se pudo crear la carpeta).\rLa sesión 1 sigue "
                                            "abierta: libere espacio o revise la carpeta y vuelva a cerrarla.")
                                 .arg(QDir::toNativeSeparators(hall.path("actas/")))});
        QCOMPARE(hall.world.errors, QStringList());
        QCOMPARE(hall.count("SELECT COUNT(*) FROM sesiones WHERE cerrada IS NULL"), 1);
        hall.type(ui.vcar, "1.00", ui.ncar);
        hall.type(ui.ncar, "10", ui.vcar);
        hall.click(ui.b_ok);
        hall.draw(20);
        hall.click(ui.b_bin);
        QCOMPARE(hall.count("SELECT sesion FROM juegos WHERE id_ju = 2"), 1);
    }

    // The session opens when "Jugar!" accepts the evening's first game, and
    // F4 is refused from "Nuevo" to the game's end. A session open for more
    // than 12 hours is offered to be closed at "Nuevo", No by default: Yes
    // closes it with its acta and the next "Jugar!" opens the next; No goes
    // on in it.
    void longSessionAtNuevo_data()
    {
        QTest::addColumn<bool>("close");
        QTest::newRow("closed and a new one opened") << true;
        QTest::newRow("kept open") << false;
    }
    void longSessionAtNuevo()
    {
        QFETCH(bool, close);
        Hall hall;
        Ui::Tf_main &ui = hall.ui();
        const auto refusedF4 = [&](const QString &reason) {
            hall.world.dialogs.log.clear();
            QTest::keyClick(hall.window.get(), Qt::Key_F4);
            QCOMPARE(hall.world.dialogs.log, QStringList{"notice: " + reason});
        };
        hall.click(ui.b_ini);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM sesiones"), 0);
        refusedF4("El juego 1 se está preparando: júguelo hasta el final antes de cerrar la sesión.");
        hall.type(ui.vcar, "1.00", ui.ncar);
        hall.type(ui.ncar, "10", ui.vcar);
        hall.click(ui.b_ok);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM sesiones WHERE cerrada IS NULL"), 1);
        refusedF4("Termine el juego 1 antes de cerrar la sesión.");
        hall.draw(90);
        hall.click(ui.b_bola); // the balls are out: the game waits for its bingo
        refusedF4("Termine el juego 1 antes de cerrar la sesión.");
        hall.click(ui.b_bin);
        hall.world.dialogs.log.clear();
        hall.world.now = hall.world.now.addSecs(13 * 3600);
        hall.world.dialogs.answers = {close};
        hall.click(ui.b_ini);
        QCOMPARE(hall.world.dialogs.log.first(),
                 QStringLiteral("confirm: Sesión abierta | La sesión 1 está abierta desde el 23/10/2020 21:30. "
                                "¿Cerrarla y abrir una nueva?"));
        QCOMPARE(hall.world.dialogs.noByDefault, QStringList{"Sesión abierta"});
        QCOMPARE(QFile::exists(hall.path("actas/acta-2020-10-23-sesion-1.csv")), close);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM sesiones"), 1);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM sesiones WHERE cerrada IS NULL"), close ? 0 : 1);
        hall.type(ui.vcar, "1.00", ui.ncar);
        hall.type(ui.ncar, "10", ui.vcar);
        hall.click(ui.b_ok);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM sesiones WHERE cerrada IS NULL"), 1);
        hall.draw(20);
        hall.click(ui.b_bin);
        QCOMPARE(hall.count("SELECT sesion FROM juegos WHERE id_ju = 2"), close ? 2 : 1);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM juegos WHERE sesion IS NULL"), 0);
    }

    // After F4 closed the session, "Ver Caja" closed with Escape puts the
    // focus back on "Nuevo": Enter there only clears the set-up, and opens no
    // session; the next one opens with the next "Jugar!", which the game
    // played then is stored in.
    void enterAfterTheCashReportOpensNoSession()
    {
        Hall hall;
        Ui::Tf_main &ui = hall.ui();
        hall.startGame("1.00", "10");
        hall.draw(20);
        hall.click(ui.b_bin);
        QTest::keyClick(hall.window.get(), Qt::Key_F4);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM sesiones WHERE cerrada IS NULL"), 0);
        WhenABoxOpens<Tf_caja>([](Tf_caja *box) { QTest::keyClick(box->windowHandle(), Qt::Key_Escape); });
        hall.click(ui.b_vcaj);
        QCOMPARE(hall.window->focusWidget(), static_cast<QWidget *>(ui.b_ini));
        hall.world.dialogs.log.clear();
        QTest::keyClick(hall.window->focusWidget(), Qt::Key_Return);
        QCOMPARE(hall.window->game().phase(), GameCore::Phase::SetUp);
        QCOMPARE(hall.world.dialogs.log, QStringList());
        QCOMPARE(hall.count("SELECT COUNT(*) FROM sesiones"), 1);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM sesiones WHERE cerrada IS NULL"), 0);
        hall.type(ui.vcar, "1.00", ui.ncar);
        hall.type(ui.ncar, "10", ui.vcar);
        hall.click(ui.b_ok);
        hall.draw(20);
        hall.click(ui.b_bin);
        QCOMPARE(hall.count("SELECT sesion FROM juegos WHERE id_ju = 2"), 2);
    }

    void bingoWithSavingOff()
    {
        Hall hall;
        Ui::Tf_main &ui = hall.ui();
        ui.ck_grab->setChecked(false);
        ui.ck_voz->setChecked(false);
        hall.startGame();
        hall.draw(20);
        hall.world.timeline.events.clear();
        hall.world.dialogs.answers = {true};
        hall.click(ui.b_bin);
        QCOMPARE(hall.world.timeline.events, QStringList()); // no sound and no pause
        QCOMPARE(hall.count("SELECT COUNT(*) FROM juegos"), 0);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM temp"), 20);
        QVERIFY(ui.b_ini->isEnabled());
        QVERIFY(!ui.b_bola->isEnabled());
        QVERIFY(ui.b_vcaj->isEnabled());
        // The next game offers the same number again.
        hall.click(ui.b_ini);
        QCOMPARE(ui.snro->value(), 1);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM temp"), 0);
    }

    // A bingo whose save fails (here the store locked by another program) is
    // never shown as confirmed: the label reads "[Sin guardar]", the notice
    // says why and what to do, both tables stay as they were and only PREMIO
    // stays on. Pressed again once the cause is gone, it stores the game
    // once, with every ball, without asking again.
    void failedSaveIsNeverShownConfirmed()
    {
        Hall hall;
        Ui::Tf_main &ui = hall.ui();
        ui.ck_voz->setChecked(false);
        hall.window->store().setLockPatience(50);
        hall.startGame();
        hall.draw(20);

        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(hall.path("db/zovev.db"));
        QVERIFY(other.open());
        auto lock = std::make_unique<QSqlQuery>(other);
        QVERIFY(lock->exec("BEGIN IMMEDIATE"));

        hall.world.dialogs.log.clear();
        hall.world.dialogs.answers = {true};
        hall.click(ui.b_bin);
        QCOMPARE(hall.world.errors, QStringList());
        QCOMPARE(hall.world.dialogs.notices(),
                 QStringList{"El juego 1 no se guardó:\rOtro programa tiene bloqueada la Base de Datos; ciérrelo o "
                             "espere a que termine y vuelva a intentarlo.\r(database is locked)"
                             "\r\rCuando se resuelva la causa, presione PREMIO para guardarlo."});
        QCOMPARE(ui.pb->text(), QString("[Sin guardar]"));
        QVERIFY(ui.b_bin->isEnabled());
        QVERIFY(!ui.b_bola->isEnabled());
        QVERIFY(!ui.b_lin->isEnabled());
        QVERIFY(!ui.b_ini->isEnabled());
        QVERIFY(!ui.b_vcaj->isEnabled());

        QVERIFY(lock->exec("ROLLBACK"));
        lock.reset();
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("other");
        QCOMPARE(hall.count("SELECT COUNT(*) FROM juegos"), 0);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM sorteos"), 0);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM temp"), 20);

        hall.world.dialogs.log.clear();
        hall.click(ui.b_bin);
        QCOMPARE(hall.world.dialogs.log, QStringList()); // not asked again
        QCOMPARE(hall.world.errors, QStringList());
        QCOMPARE(ui.pb->text(), QString("[Confirmado]"));
        QCOMPARE(hall.count("SELECT COUNT(*) FROM juegos"), 1);
        QCOMPARE(hall.count("SELECT bolas FROM juegos WHERE id_ju = 1"), 20);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM sorteos WHERE id_ju = 1"), 20);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM temp"), 0);
        QVERIFY(!ui.b_bin->isEnabled());
        QVERIFY(ui.b_ini->isEnabled());
        QVERIFY(QFile::exists(hall.path("db/copias/zovev-2020-10-23.db")));
    }

    // A ball whose picture the theme lacks is still drawn whole: recorded,
    // counted, shown as a number over a plain placeholder and placed. The
    // missing element is logged once; the operator is not interrupted.
    void missingPicture()
    {
        Hall hall(nullptr, [](const QString &folder) {
            QFile file(folder + "img/zovev.svg");
            QVERIFY(file.open(QIODevice::ReadOnly));
            QByteArray svg = file.readAll();
            file.close();
            QVERIFY(svg.contains("id=\"ball-blue\""));
            svg.replace("id=\"ball-blue\"", "id=\"renamed\"");
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(svg);
        });
        Ui::Tf_main &ui = hall.ui();
        hall.startGame();
        hall.draw(1);
        const QImage red = Shown(ui.bg_bola);
        QCOMPARE(red, BallPicture("b_rojo_200.png"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no element ball-blue"));
        hall.draw(1);
        const QImage placeholder = Shown(ui.bg_bola);
        QCOMPARE(placeholder.size(), red.size());
        QVERIFY(placeholder != red);
        QCOMPARE(placeholder.pixelColor(100, 65).hsvSaturation(), 0);
        QCOMPARE(placeholder.pixelColor(100, 65).alpha(), 255);
        hall.draw(88);
        QVERIFY(hall.world.dialogs.notices().isEmpty());
        QCOMPARE(ui.cb->text(), QString("90"));
        QSqlQuery q(hall.db());
        QVERIFY(q.exec("SELECT COUNT(*), COUNT(DISTINCT bola), MIN(nro), MAX(nro) FROM temp"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 90);
        QCOMPARE(q.value(1).toInt(), 90);
        QCOMPARE(q.value(2).toInt(), 1);
        QCOMPARE(q.value(3).toInt(), 90);
        int filled = 0;
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 10; ++c)
                filled += ui.grilla->item(r, c) && !ui.grilla->item(r, c)->text().isEmpty();
        QCOMPARE(filled, 90);
    }

    // With the store gone the draw fails before anything is shown or counted.
    void failedRecordLeavesNoTrace()
    {
        Hall hall;
        Ui::Tf_main &ui = hall.ui();
        hall.startGame();
        hall.draw(3);
        const QString order = ui.orden->text();
        QSqlQuery q(hall.db());
        QVERIFY(q.exec("CREATE TRIGGER no_more BEFORE INSERT ON temp BEGIN SELECT RAISE(ABORT, 'lleno'); END"));
        hall.click(ui.b_bola);
        QCOMPARE(hall.world.errors, QStringList{"Error de la base de datos: La Base de Datos no pudo hacer lo pedido.\r(lleno)"});
        QCOMPARE(ui.orden->text(), order);
        QCOMPARE(ui.cb->text(), QString("3"));
        QCOMPARE(hall.window->game().nsal(), 4);
        QVERIFY(q.exec("DROP TRIGGER no_more"));
        hall.draw(1);
        QCOMPARE(ui.cb->text(), QString("4"));
        QCOMPARE(hall.count("SELECT MAX(nro) FROM temp"), 4);
    }

    // After a confirmed bingo no control holds the focus, so a stray Space or
    // Enter presses nothing: the program stays open and nothing changes.
    void strayKeysAfterTheBingo_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("PREMIO clicked") << 0;
        QTest::newRow("PREMIO pressed with Space") << int(Qt::Key_Space);
        QTest::newRow("PREMIO pressed with Enter") << int(Qt::Key_Return);
    }
    void strayKeysAfterTheBingo()
    {
        QFETCH(int, key);
        Hall hall;
        Ui::Tf_main &ui = hall.ui();
        hall.startGame();
        hall.draw(15);
        if (key) {
            ui.b_bin->setFocus(Qt::TabFocusReason);
            QTest::keyClick(hall.window->windowHandle(), Qt::Key(key));
        } else {
            hall.click(ui.b_bin);
        }
        QCOMPARE(hall.count("SELECT COUNT(*) FROM juegos"), 1);
        const auto before = States(hall);
        QCOMPARE(before["focus"], QString("window"));
        const QStringList asked = hall.world.dialogs.log;
        const QStringList played = hall.world.timeline.events;
        for (Qt::Key stray : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
            QTest::keyClick(hall.window->windowHandle(), stray);
        QVERIFY(hall.window->isVisible());
        QCOMPARE(States(hall), before);
        QCOMPARE(hall.world.dialogs.log, asked);
        QCOMPARE(hall.world.timeline.events, played);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM juegos"), 1);
    }

    // Enter and the keypad's Enter press the focused button as Space does:
    // "Jugar!" accepts the set-up, and the ball button draws, once a press.
    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::NoModifier) << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::KeypadModifier) << int(Qt::Key_Enter);
    }
    void enterPressesTheFocusedButton()
    {
        QFETCH(int, modifiers);
        QFETCH(int, key);
        Hall hall;
        Ui::Tf_main &ui = hall.ui();
        ui.ck_voz->setChecked(false);
        hall.setUpGame("2.50", "100");
        const auto press = [&] {
            QTest::keyClick(hall.window->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        };
        ui.b_ok->setFocus(Qt::TabFocusReason);
        press();
        QVERIFY(!ui.b_ok->isEnabled());
        QVERIFY(ui.pl->isVisible());
        QCOMPARE(hall.window->focusWidget(), static_cast<QWidget *>(ui.b_bola));
        press();
        QCOMPARE(ui.cb->text(), QString("1"));
        press();
        QCOMPARE(ui.cb->text(), QString("2"));
        QCOMPARE(hall.count("SELECT COUNT(*) FROM temp"), 2);
        // A key held down presses once.
        QKeyEvent held(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(), true);
        QApplication::sendEvent(ui.b_bola, &held);
        QCOMPARE(ui.cb->text(), QString("2"));
    }

    // The claim question is the platform's question box: Yes is its default,
    // so Enter confirms; Escape or closing it is No.
    void claimQuestionThroughTheRealBox_data()
    {
        QTest::addColumn<bool>("line");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("bingo, Enter") << false << "Enter" << true;
        QTest::newRow("bingo, Escape") << false << "Escape" << false;
        QTest::newRow("bingo, box closed") << false << "close" << false;
        QTest::newRow("line, Enter") << true << "Enter" << true;
        QTest::newRow("line, Escape") << true << "Escape" << false;
    }
    // The claim question is a question box with a field for the card's
    // number, which has the focus: with the field empty, Enter confirms;
    // Escape or closing the box is No. The claim is logged either way.
    void claimQuestionThroughTheRealBox()
    {
        QFETCH(bool, line);
        QFETCH(QString, answer);
        QFETCH(bool, confirmed);
        RealQuestions dialogs;
        Hall hall(&dialogs);
        dialogs.boxes.setParent(hall.window.get());
        Ui::Tf_main &ui = hall.ui();
        hall.startGame();
        hall.draw(15);

        QString title, text;
        bool questionIcon = false;
        bool yesIsDefault = false;
        WhenABoxOpens<ClaimQuestion>([&](ClaimQuestion *box) {
            title = box->windowTitle();
            text = box->text();
            const auto *icon = box->findChild<QLabel *>(QStringLiteral("icono"));
            questionIcon = icon && !icon->pixmap().isNull();
            yesIsDefault = box->yesButton()->isDefault() && box->focusWidget() == box->cardField();
            if (answer == "close")
                box->close();
            else
                QTest::keyClick(box->windowHandle(), answer == "Enter" ? Qt::Key_Return : Qt::Key_Escape);
        });
        const qsizetype played = hall.world.timeline.events.size();
        hall.click(line ? ui.b_lin : ui.b_bin);

        QCOMPARE(title, QString(line ? "Se ha cantado LINEA!" : "Se ha cantado ZOVEV!"));
        QCOMPARE(text, QString("Se confirma el premio ?"));
        QVERIFY(questionIcon);
        QVERIFY(yesIsDefault);
        const QString claimSound = hall.path(line ? "son/hay_linea.wav" : "son/hay_zovev.wav");
        if (!confirmed) {
            QCOMPARE(hall.played(played), "play " + claimSound + "\nplay " + hall.path("son/no_gana.wav"));
            QCOMPARE(ui.b_bola->isEnabled(), true);
            QCOMPARE((line ? ui.b_lin : ui.b_bin)->isEnabled(), true);
        }
        QCOMPARE((line ? ui.pl : ui.pb)->text(), QString(confirmed ? "[Confirmado]" : "[Jugando]"));
        QCOMPARE(hall.window->game().lineBalls(), line && confirmed ? 15 : 0);
        QCOMPARE(hall.count("SELECT COUNT(*) FROM juegos"), !line && confirmed ? 1 : 0);
        QCOMPARE(hall.count(QStringLiteral("SELECT COUNT(*) FROM reclamos WHERE tipo='%1' AND bolas=15 AND "
                                           "momento='2020-10-23 21:30:00' AND serie IS NULL AND carton IS NULL AND "
                                           "veredicto IS NULL AND respuesta='%2'")
                                .arg(line ? "LINEA" : "ZOVEV", confirmed ? "SI" : "NO")),
                 1);
        QCOMPARE(dialogs.notices.log, QStringList());
    }

    // A click into the price selects it: a new price typed replaces the old
    // one rather than joining it ("3" into "2.50" is no 32.50).
    void clickIntoThePriceReplacesIt()
    {
        Hall hall;
        Ui::Tf_main &ui = hall.ui();
        hall.setUpGame("2.50", "100");
        ui.ncar->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(ui.vcar, Qt::LeftButton, {}, QPoint(ui.vcar->width() / 2, ui.vcar->height() / 2));
        QCOMPARE(ui.vcar->selectedText(), ui.vcar->text());
        QTest::keyClicks(ui.vcar, "3");
        QTest::keyClick(hall.window->windowHandle(), Qt::Key_Tab);
        QCOMPARE(ui.vcar->value(), 3.0);
    }

    void activation()
    {
        Hall hall;
        QVERIFY(hall.ui().ck_db->isChecked());
        QCOMPARE(hall.window->focusWidget(), hall.ui().b_ini);
        // Closing a notice does not run the activation again.
        hall.window->b_cgenClick();
        QCOMPARE(hall.world.opened.size(), 1);
        hall.window->b_cgenClick();
        QCOMPARE(hall.world.opened.size(), 2);
        QCOMPARE(hall.world.opened.first().scheme(), QString("https"));
        QVERIFY(hall.world.opened.first().path().endsWith("/cartones-zovev/"));
        QCOMPARE(hall.world.dialogs.notices(), QStringList({"Por el momento se va abrir un enlace externo.",
                                                            "Por el momento se va abrir un enlace externo."}));
    }

    void activationWithoutStoreFolder()
    {
        FakeWorld world;
        Tf_main window(world.seams());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(!window.form()->ck_db->isChecked());
        QCOMPARE(world.dialogs.notices(), QStringList{"Error! No se pudo conectar con la Base de Datos!"});
        // Nuevo then fails at its first step and changes nothing.
        QTest::mouseClick(window.form()->b_ini, Qt::LeftButton);
        QCOMPARE(world.errors.size(), 1);
        QVERIFY2(world.errors.first().startsWith("Error de la base de datos: "), qPrintable(world.errors.first()));
        QVERIFY(window.form()->b_ini->isEnabled());
        QVERIFY(!window.form()->b_ok->isEnabled());
    }
};

QTEST_MAIN(TestGame)
#include "tst_game.moc"
