// The "Cartones" window: a series made from it lands in the store, a range of
// strips goes to a PDF or a printer with its progress shown, and the sale of
// the game in set-up is entered range by range, refusing what cannot be sold.

#include "app/tf_cartones.h"
#include "app/tf_main.h"
#include "ui_tf_main.h"
#include "cards/series.h"
#include "fakes.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

using namespace zq;
using namespace zq::testing;

namespace {

const QDateTime Now(QDate(2026, 12, 15), QTime(11, 5, 42, 700));

struct Window
{
    Window()
    {
        QVERIFY2(store.connect(dir.filePath(QStringLiteral("zovev.db"))), "store");
    }

    FileSeams seams()
    {
        FileSeams s;
        s.saveFileName = [this](QWidget *, const QString &, const QString &suggested, const QString &) {
            asked << QFileInfo(suggested).fileName();
            return fileAnswer;
        };
        s.choosePrinter = [this](QWidget *, QPrinter &printer) {
            asked << QStringLiteral("printer");
            printer.setOutputFileName(dir.filePath(QStringLiteral("impreso.pdf")));
            return true;
        };
        s.now = [] { return Now; };
        return s;
    }

    std::unique_ptr<Tf_cartones> open(const CardSale &sale = {})
    {
        return std::make_unique<Tf_cartones>(store, dialogs, sale, nullptr, seams());
    }

    int makeSeries(Tf_cartones &w, int strips, const QString &name = QString())
    {
        w.e_tiras->setValue(strips);
        w.e_nombre->setText(name);
        dialogs.answers = {true};
        const int before = int(dialogs.log.size());
        w.b_crear->click();
        // The question asked first is the operator's; the tests look at what follows.
        if (dialogs.log.size() > before && dialogs.log.at(before).startsWith(QStringLiteral("confirm: Crear serie")))
            dialogs.log.removeAt(before);
        return store.series().list().last().number;
    }

    QTemporaryDir dir;
    GameStore store{QStringLiteral("cartones-window")};
    FakeDialogs dialogs;
    QStringList asked;
    QString fileAnswer;
};

void Click(QAbstractButton *button)
{
    QVERIFY2(button->isEnabled(), qPrintable(button->objectName() + " is disabled"));
    QTest::mouseClick(button, Qt::LeftButton);
}

std::unique_ptr<Tf_main> OpenMainWindow(FakeWorld &world)
{
    auto window = std::make_unique<Tf_main>(world.seams());
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        return nullptr;
    return window;
}

QString PdfText(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestCartonesWindow : public QObject
{
    Q_OBJECT
private slots:
    // A new series is stored with the window's clock, listed and chosen for
    // printing and for the sale.
    void makeSeries()
    {
        Window world;
        auto w = world.open();
        QVERIFY(!w->b_pdf->isEnabled());
        QCOMPARE(world.makeSeries(*w, 50, QStringLiteral("  Navidad ")), 1);
        QCOMPARE(world.makeSeries(*w, 3), 2);
        const QList<CardSeries> all = world.store.series().list();
        QCOMPARE(all.size(), 2);
        QCOMPARE(all.first().name, QStringLiteral("Navidad"));
        QCOMPARE(all.first().created, QDateTime(Now.date(), QTime(11, 5, 42)));
        QCOMPARE(all.first().strips, 50);
        QCOMPARE(all.first().key.size(), 32);
        QVERIFY(all.first().key != all.last().key);
        QCOMPARE(w->t_series->rowCount(), 2);
        QCOMPARE(w->t_series->item(0, 1)->text(), QStringLiteral("15/12/2026 11:05"));
        QCOMPARE(w->t_series->item(0, 3)->text(), QStringLiteral("300"));
        QCOMPARE(w->c_serie->currentData().toInt(), 2);
        QCOMPARE(w->e_hasta->maximum(), 3);
        QCOMPARE(w->e_vultimo->maximum(), 18);
        QVERIFY(w->b_pdf->isEnabled());
        QCOMPARE(world.dialogs.log, QStringList());
    }

    // The strips chosen go to the file chosen, whole, with the bar full at
    // the end; the printer gets the same pages.
    void printRange()
    {
        Window world;
        auto w = world.open();
        world.makeSeries(*w, 20);
        const CardSeries series = *world.store.series().find(1);
        w->e_desde->setValue(4);
        w->e_hasta->setValue(6);
        world.fileAnswer = world.dir.filePath(QStringLiteral("tiras.pdf"));
        w->b_pdf->click();
        QCOMPARE(world.asked, QStringList{QStringLiteral("serie-1-tiras-4-6.pdf")});
        QCOMPARE(world.dialogs.log, QStringList());
        QCOMPARE(w->pb_progreso->value(), 3);
        QCOMPARE(w->pb_progreso->maximum(), 3);
        const QString text = PdfText(world.fileAnswer);
        for (int card = 19; card <= 36; ++card)
            QVERIFY2(text.contains(cards::FormatCardId(series, card)), qPrintable(QString::number(card)));
        QVERIFY(!text.contains(cards::FormatCardId(series, 18)));
        QVERIFY(text.contains(zq::DefaultHallName));

        w->b_imprimir->click();
        QCOMPARE(world.asked.last(), QStringLiteral("printer"));
        QCOMPARE(PdfText(world.dir.filePath(QStringLiteral("impreso.pdf"))).count(QLatin1Char('\f')), 2);

        // A file that cannot be written: a notice, and nothing left behind.
        world.fileAnswer = world.dir.filePath(QStringLiteral("no-hay/tiras.pdf"));
        w->b_pdf->click();
        QCOMPARE(world.dialogs.notices().size(), 1);
        QVERIFY(world.dialogs.notices().first().startsWith(QStringLiteral("No se pudo escribir")));
        QVERIFY(!QFile::exists(world.fileAnswer));
    }

    // Ranges are added while they fit the series and overlap none sold;
    // the total is the count of their cards; a range can be taken out.
    void enterSale()
    {
        Window world;
        auto w = world.open();
        world.makeSeries(*w, 10); // cards 1-60
        world.makeSeries(*w, 2);  // cards 1-12
        QCOMPARE(w->l_vtotal->text(), QStringLiteral("Sin venta: el número de cartones se escribe a mano."));

        const auto add = [&](int series, int first, int last) {
            w->c_vserie->setCurrentIndex(w->c_vserie->findData(series));
            w->e_vprimero->setValue(first);
            w->e_vultimo->setValue(last);
            w->b_vanadir->click();
        };
        add(1, 1, 30);
        add(2, 5, 12);
        add(1, 31, 31);
        QCOMPARE(world.dialogs.log, QStringList());
        add(1, 20, 40); // overlaps 1-30
        add(2, 9, 5);   // backwards
        QCOMPARE(world.dialogs.notices(),
                 QStringList({QStringLiteral("Los cartones 20 a 40 de la serie 1 ya están en la venta (1 a 30)."),
                              QStringLiteral("Los cartones 9 a 5 no están en la serie 2, que tiene los cartones 1 a 12.")}));
        QCOMPARE(w->sale(), (CardSale{{1, 1, 30}, {2, 5, 12}, {1, 31, 31}}));
        QCOMPARE(w->l_vtotal->text(), QStringLiteral("Total vendido: 39 cartones"));
        QCOMPARE(w->t_venta->rowCount(), 3);

        w->t_venta->setCurrentCell(1, 0);
        w->b_vquitar->click();
        QCOMPARE(w->sale(), (CardSale{{1, 1, 30}, {1, 31, 31}}));
        QCOMPARE(w->l_vtotal->text(), QStringLiteral("Total vendido: 31 cartones"));

        // Opened again with that sale, it shows it.
        auto again = world.open(w->sale());
        QCOMPARE(again->t_venta->rowCount(), 2);
        QCOMPARE(again->t_venta->item(1, 1)->text(), QStringLiteral("31"));
    }

    // After earlier games the sale follows on: the first card shown is the
    // one after the last sold, the last card sold typed or read by the
    // scanner adds the range, and cards sold in a stored game are refused
    // with the game named, unless the hall's cards are sold again.
    void saleFollowsOn_data()
    {
        QTest::addColumn<bool>("reusable");
        QTest::newRow("cards sold once") << false;
        QTest::newRow("cards sold again") << true;
    }
    void saleFollowsOn()
    {
        QFETCH(bool, reusable);
        Window world;
        world.store.settings().setValue(ReusableCardsKey, reusable ? QStringLiteral("SI") : QStringLiteral("NO"));
        {
            auto w = world.open();
            world.makeSeries(*w, 15); // cards 1-90
            world.makeSeries(*w, 2);  // cards 1-12
        }
        const auto storeGame = [&](const CardSale &sale) {
            GameSetUp setUp;
            setUp.fe = Now.date();
            setUp.sale = sale;
            world.store.keepGameInProgress(setUp);
            world.store.recordBall(1, 7);
            GameRecord game;
            game.fe = Now.date();
            game.bo = 1;
            return world.store.saveGameWithDraws(game);
        };
        QCOMPARE(storeGame({{1, 1, 90}}), 1);
        QCOMPARE(storeGame({{2, 1, 4}}), 2);

        auto w = world.open();
        w->c_vserie->setCurrentIndex(w->c_vserie->findData(2));
        QCOMPARE(w->e_vprimero->value(), 5);
        // The scanner types the card's identifier and Enter.
        const QString card9 = cards::FormatCardId(*world.store.series().find(2), 9);
        QTest::keyClicks(w->e_vleido, card9);
        QTest::keyClick(w->e_vleido, Qt::Key_Return);
        QCOMPARE(w->sale(), (CardSale{{2, 5, 9}}));
        QCOMPARE(w->e_vleido->text(), QString());
        QCOMPARE(w->e_vprimero->value(), 10);
        // A number is a card of the series chosen; one it does not have is refused.
        QTest::keyClicks(w->e_vleido, QStringLiteral("13"));
        QTest::keyClick(w->e_vleido, Qt::Key_Return);
        QCOMPARE(world.dialogs.notices(),
                 QStringList{QStringLiteral("\"13\" no es un cartón de la serie 2, que tiene los cartones 1 a 12.")});
        QCOMPARE(w->sale(), (CardSale{{2, 5, 9}}));
        world.dialogs.log.clear();

        // Series 1 was sold out by game 1.
        w->c_vserie->setCurrentIndex(w->c_vserie->findData(1));
        QCOMPARE(w->e_vprimero->value(), 1);
        w->e_vleido->setText(QStringLiteral("10"));
        QTest::keyClick(w->e_vleido, Qt::Key_Return);
        if (reusable) {
            QCOMPARE(world.dialogs.log, QStringList());
            QCOMPARE(w->sale(), (CardSale{{2, 5, 9}, {1, 1, 10}}));
        } else {
            QCOMPARE(world.dialogs.notices(),
                     QStringList{QStringLiteral("Los cartones 1 a 10 de la serie 1 se vendieron en el juego 1")});
            QCOMPARE(w->sale(), (CardSale{{2, 5, 9}}));
            QCOMPARE(w->e_vleido->text(), QStringLiteral("10"));
        }
    }

    // Enter in any field presses no button: no series is made behind the
    // operator's back. "Crear serie" asks first, and No makes nothing.
    void noSeriesWithoutAQuestion()
    {
        Window world;
        auto w = world.open();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        for (QWidget *field : std::initializer_list<QWidget *>{w->e_vultimo, w->e_vprimero, w->e_nombre, w->e_tiras}) {
            field->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(field, Qt::Key_Return);
        }
        QVERIFY(world.store.series().list().isEmpty());
        QVERIFY(w->isVisible());
        QCOMPARE(world.dialogs.log, QStringList());

        w->e_tiras->setValue(100);
        world.dialogs.answers = {false};
        w->b_crear->click();
        QCOMPARE(world.dialogs.log, QStringList{"confirm: Crear serie | ¿Crear la serie 1 con 100 tiras?"});
        QVERIFY(world.store.series().list().isEmpty());
    }

    // A series none of whose cards was sold goes after a question; one sold in
    // a stored game, or in the sale being entered, stays, with the reason.
    void removeSeries()
    {
        Window world;
        auto w = world.open();
        world.makeSeries(*w, 2);
        world.makeSeries(*w, 3);
        world.makeSeries(*w, 4);
        GameSetUp setUp;
        setUp.number = 1;
        setUp.fe = QDate(2026, 12, 15);
        setUp.sale = {{1, 1, 6}};
        world.store.keepGameInProgress(setUp);
        world.store.recordBall(1, 7);
        GameRecord game;
        game.fe = setUp.fe;
        game.bo = 1;
        QCOMPARE(world.store.saveGameWithDraws(game), 1);

        const auto remove = [&](int series, bool yes) {
            w->c_serie->setCurrentIndex(w->c_serie->findData(series));
            world.dialogs.answers = {yes};
            w->b_squitar->click();
        };
        remove(1, true);
        remove(3, false);
        auto withSale = world.open({{2, 1, 3}});
        withSale->c_serie->setCurrentIndex(withSale->c_serie->findData(2));
        world.dialogs.answers = {true};
        withSale->b_squitar->click();
        QCOMPARE(world.dialogs.notices(),
                 (QStringList{"La serie 1 no se puede quitar: se vendieron cartones suyos en el juego 1.",
                              "La serie 2 no se puede quitar: tiene cartones en la venta de esta partida."}));
        QCOMPARE(world.store.series().list().size(), 3);

        remove(3, true);
        QList<int> left;
        for (const CardSeries &series : world.store.series().list())
            left << series.number;
        QCOMPARE(left, (QList<int>{1, 2}));
        QCOMPARE(w->t_series->rowCount(), 2);
    }

    // In the default build "Generar" opens the window. The sale entered there
    // makes "Nº Cartones" and the money collected; it is kept with the game in
    // progress when the program is gone, comes back with it, and is stored
    // with the game. The next "Nuevo" starts without a sale.
    void saleThroughTheGame()
    {
        FakeWorld world;
        QVERIFY(world.makeStore());
        world.copyPictures();
        world.cardGeneratorUrl.clear();
        {
            GameStore store(QStringLiteral("series-first"));
            QVERIFY(store.connect(world.folder() + QStringLiteral("db/zovev.db")));
            CardSeries series;
            series.strips = 10;
            series.created = Now;
            series.key = cards::NewSeriesKey();
            QCOMPARE(store.series().add(series), 1);
        }
        const CardSale sold{{1, 1, 24}, {1, 31, 36}};
        world.workCards = [](Tf_cartones &cards) {
            for (const auto &[first, last] : {std::pair{1, 24}, std::pair{31, 36}}) {
                cards.e_vprimero->setValue(first);
                cards.e_vultimo->setValue(last);
                cards.b_vanadir->click();
            }
        };
        auto window = OpenMainWindow(world);
        QVERIFY(window);
        Ui::Tf_main *ui = window->form();
        Click(ui->b_ini);
        ui->vcar->setFocus();
        QTest::keyClicks(ui->vcar, QStringLiteral("2.50"));
        ui->ncar->setFocus();
        Click(ui->b_cgen);
        QCOMPARE(world.opened, QList<QUrl>());
        QCOMPARE(ui->ncar->value(), 30);
        QVERIFY(ui->ncar->isReadOnly());
        QCOMPARE(ui->trec->value(), 75.0);
        Click(ui->b_ok);
        for (int ball = 0; ball < 4 && !QTest::currentTestFailed(); ++ball)
            Click(ui->b_bola);
        window.reset(); // the program is gone, the game unfinished

        window = OpenMainWindow(world);
        QVERIFY(window);
        ui = window->form();
        QVERIFY2(ui->b_bola->isEnabled(), qPrintable(world.dialogs.log.join(QLatin1Char('\n'))));
        QCOMPARE(ui->ncar->value(), 30);
        ui->ck_grab->setChecked(true);
        for (int ball = 4; ball < 15 && !QTest::currentTestFailed(); ++ball)
            Click(ui->b_bola);
        Click(ui->b_bin);
        QCOMPARE(window->store().archive().saleOfGame(1), sold);

        world.workCards = nullptr;
        Click(ui->b_ini);
        QVERIFY(!ui->ncar->isReadOnly());
        Click(ui->b_cgen);
        QCOMPARE(ui->ncar->value(), 0);
        QVERIFY(!ui->ncar->isReadOnly());
        QCOMPARE(world.errors, QStringList());
    }
};

QTEST_MAIN(TestCartonesWindow)
#include "tst_cartoneswindow.moc"
