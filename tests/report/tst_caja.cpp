// The cash report window over a real store file: what the operator sees after
// each "Localizar", and what stays put when a search cannot run.

#include "cajatesting.h"
#include "fakes.h"
#include "themefile.h"
#include "store/gamestore.h"
#include "report/tf_caja.h"
#include "widgets/themerenderer.h"
#include "ui_tf_caja.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace zq;
using namespace zq::testing;
using zq::testing::FakeDialogs;
using zq::testing::FakeWorld;

namespace {

const QString DatesMissing = QStringLiteral("Debe llenar los datos de fechas!");

} // namespace

class TestCaja : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeWorld> world;
    std::unique_ptr<GameStore> store;

    int addGame(const char *fec, const QVariant &caja, double trec = 100, int cartones = 10)
    {
        return AddGame(store->database(), fec, caja, trec, cartones);
    }


    // One line per listed row, the cells as the grid shows them, "|" between.
    static QStringList rows(Tf_caja &w)
    {
        const QAbstractItemModel *model = w.form()->lista->model();
        QStringList out;
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->index(r, c).data().toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    static QList<int> gameNumbers(Tf_caja &w)
    {
        const QAbstractItemModel *model = w.form()->lista->model();
        QList<int> out;
        for (int r = 0; r < model->rowCount(); ++r)
            out << model->index(r, 0).data().toInt();
        return out;
    }

    // Everything a fresh window shows, whatever an earlier window did.
    static void verifyInitialState(Tf_caja &w)
    {
        Ui::Tf_caja *ui = w.form();
        QVERIFY(ui->fd->date().isNull());
        QVERIFY(ui->fh->date().isNull());
        QCOMPARE(ui->fd->text(), QString());
        QCOMPARE(ui->fh->text(), QString());
        QCOMPARE(ui->can->text(), QStringLiteral("0"));
        QCOMPARE(ui->lista->model()->rowCount(), 0);
        QVERIFY(ui->ck_cero->isChecked());
        QCOMPARE(ui->tcaja->value(), 0.0);
        QCOMPARE(ui->tcaja->text(), QStringLiteral("0.00"));
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void init()
    {
        world = std::make_unique<FakeWorld>();
        QVERIFY(world->makeStore());
        store = std::make_unique<GameStore>();
        QVERIFY(store->connect(world->folder() + QStringLiteral("db/zovev.db")));
    }

    void cleanup()
    {
        store.reset();
        world.reset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void opensInItsInitialState()
    {
        addGame("2020-10-23", 5.0);
        FakeDialogs dialogs;
        QWidget parent;
        parent.setGeometry(100, 100, 800, 600);
        parent.show();
        Tf_caja w(*store, dialogs, &parent);
        verifyInitialState(w);

        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.form()->fd));
        QCOMPARE(w.windowTitle(), QStringLiteral("CAJA - Video Zovev Quelva"));
        QCOMPARE(w.size(), QSize(513, 382));
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QVERIFY(!(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);
        // Centred on the window that opened it.
        QVERIFY((w.geometry().center() - parent.geometry().center()).manhattanLength() <= 2);
        QVERIFY(dialogs.log.isEmpty());
    }

    // Each label sits above its field, left-aligned with it, the given gap
    // above the field's top; the grid's columns have their titles and widths.
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("fd") << "fd" << QRect(16, 32, 128, 38);
        QTest::newRow("fd_label") << "fd_label" << QRect(16, 13, 128, 17);
        QTest::newRow("fh") << "fh" << QRect(184, 32, 128, 38);
        QTest::newRow("fh_label") << "fh_label" << QRect(184, 13, 128, 17);
        QTest::newRow("tcaja") << "tcaja" << QRect(336, 328, 160, 33);
        QTest::newRow("tcaja_label") << "tcaja_label" << QRect(336, 308, 160, 17);
        QTest::newRow("b_loc") << "b_loc" << QRect(352, 31, 104, 40);
        QTest::newRow("lista") << "lista" << QRect(16, 104, 480, 199);
    }
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        FakeDialogs dialogs;
        Tf_caja w(*store, dialogs);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *widget = w.findChild<QWidget *>(name);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), geometry);
        QVERIFY(widget->isVisible());
    }

    // The window's colours beyond its layout are those of the theme it is
    // given: the built-in one's as the window was drawn, and a hall's changed
    // swatch where the hall changed it.
    void coloursFromTheTheme_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("widget");
        QTest::addColumn<int>("role");
        QTest::addColumn<QColor>("builtIn");
        QTest::newRow("the first date's label")
            << swatch::CajaDateLabel << "fd_label" << int(QPalette::WindowText) << QColor(0x00, 0x00, 0x00);
        QTest::newRow("the second date's label")
            << swatch::CajaDateLabel << "fh_label" << int(QPalette::WindowText) << QColor(0x00, 0x00, 0x00);
        QTest::newRow("the total's label")
            << swatch::CajaTotalLabel << "tcaja_label" << int(QPalette::WindowText) << QColor(0x00, 0x00, 0x80);
        QTest::newRow("the rule") << swatch::CajaRule << "Shape1" << int(QPalette::WindowText)
                                  << QColor(0x00, 0x00, 0x00);
        QTest::newRow("every other row")
            << swatch::CajaAlternateRow << "lista" << int(QPalette::AlternateBase) << QColor(0xFB, 0xFB, 0xF7);
    }
    void coloursFromTheTheme()
    {
        QFETCH(QString, element);
        QFETCH(QString, widget);
        QFETCH(int, role);
        QFETCH(QColor, builtIn);
        const auto colourIn = [&](Tf_caja &w) {
            auto *shown = w.findChild<QWidget *>(widget);
            return shown ? shown->palette().color(QPalette::Active, QPalette::ColorRole(role)) : QColor();
        };
        FakeDialogs dialogs;
        Tf_caja plain(*store, dialogs);
        QCOMPARE(colourIn(plain), builtIn);

        QTemporaryDir dir;
        const QColor changed(0x12, 0x34, 0x56);
        const QString file = ThemeWithSwatches(dir, {{element, changed}});
        QVERIFY(!file.isEmpty());
        Tf_caja themed(*store, dialogs, nullptr, RealFileSeams(), ThemeRenderer(file));
        QCOMPARE(colourIn(themed), changed);
    }

    void gridColumnsAndTabOrder()
    {
        FakeDialogs dialogs;
        Tf_caja w(*store, dialogs);
        Ui::Tf_caja *ui = w.form();
        const QAbstractItemModel *model = ui->lista->model();
        const QStringList titles{"JUEGO", "FECHA", "$ CAJA", "$ RECAUD.", "CARTONES", "$ BOTE APORTE", "$ BOTE PAGO"};
        const QList<int> widths{80, 80, 100, 100, 80, 100, 100};
        QCOMPARE(model->columnCount(), titles.size());
        for (int c = 0; c < titles.size(); ++c) {
            QCOMPARE(model->headerData(c, Qt::Horizontal).toString(), titles[c]);
            QCOMPARE(ui->lista->columnWidth(c), widths[c]);
        }

        QList<QWidget *> order;
        QWidget *next = ui->fd;
        do {
            if (next->focusPolicy() & Qt::TabFocus)
                order << next;
            next = next->nextInFocusChain();
        } while (next != ui->fd);
        const QList<QWidget *> expected{ui->fd, ui->fh, ui->b_loc, ui->lista, ui->ck_cero, ui->tcaja};
        QCOMPARE(order.mid(0, expected.size()), expected);
    }

    // The bote's part of each game, from its ledger: a game that only fed
    // the bote, one whose bingo won it (after feeding it too), one where the
    // bote did not play, and an adjustment filed under a game, which is no
    // part of that game's money. The grid reaches the bote's columns, past
    // the window's width, by its scroll bar.
    void boteColumns()
    {
        const int fed = addGame("2020-10-22", 184.80, 264.0);
        const int won = addGame("2020-10-22", 30.0, 100.0);
        addGame("2020-10-22", 5.50, 55.0);
        AddBoteMovement(store->database(), fed, "APORTE", 26.40);
        AddBoteMovement(store->database(), won, "APORTE", 10.0);
        AddBoteMovement(store->database(), won, "PAGO", -46.40);
        AddBoteMovement(store->database(), fed, "AJUSTE", 1.0);
        FakeDialogs dialogs;
        Tf_caja w(*store, dialogs);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Search(w, Day("2020-10-22"), Day("2020-10-22"));
        QCOMPARE(rows(w), (QStringList{"3|22/10/2020|5.50|55.00|10|0.00|0.00",
                                       "2|22/10/2020|30.00|100.00|10|10.00|46.40",
                                       "1|22/10/2020|184.80|264.00|10|26.40|0.00"}));
        QCOMPARE(w.form()->tcaja->text(), QStringLiteral("220.30"));

        QTableView *grid = w.form()->lista;
        QVERIFY(grid->horizontalScrollBar()->isVisible());
        grid->scrollTo(grid->model()->index(0, 6));
        QVERIFY(grid->viewport()->rect().contains(grid->visualRect(grid->model()->index(0, 6))));
    }

    // Three games in range with house shares 12.50, 0.00 and 7.25, and games
    // just outside the range on both sides.
    void houseShareFilter_data()
    {
        QTest::addColumn<bool>("skipZero");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QList<double>>("shares");
        QTest::newRow("zero shares left out") << true << "2" << QList<double>{7.25, 12.50};
        QTest::newRow("zero shares counted") << false << "3" << QList<double>{7.25, 0.0, 12.50};
    }
    void houseShareFilter()
    {
        QFETCH(bool, skipZero);
        QFETCH(QString, count);
        QFETCH(QList<double>, shares);
        addGame("2020-10-19", 500.0);
        addGame("2020-10-20", 12.50);
        addGame("2020-10-21", 0.0);
        addGame("2020-10-22", 7.25);
        addGame("2020-10-23", 900.0);

        FakeDialogs dialogs;
        Tf_caja w(*store, dialogs);
        Search(w, Day("2020-10-20"), Day("2020-10-22"), skipZero);

        QCOMPARE(w.form()->can->text(), count);
        QCOMPARE(w.form()->tcaja->value(), 19.75);
        QCOMPARE(w.form()->tcaja->text(), QStringLiteral("19.75"));
        const QAbstractItemModel *model = w.form()->lista->model();
        QList<double> listed;
        for (int r = 0; r < model->rowCount(); ++r)
            listed << model->index(r, 2).data().toString().toDouble();
        QCOMPARE(listed, shares);
        // The first row is current, marked across the whole row.
        QCOMPARE(w.form()->lista->currentIndex().row(), 0);
        QCOMPARE(w.form()->lista->selectionModel()->selectedRows(), QModelIndexList{model->index(0, 0)});
        QVERIFY(dialogs.log.isEmpty());
    }

    void cellsAsTheOperatorReadsThem()
    {
        addGame("2020-10-23", 1234.5, 24690.0, 2469);
        addGame("2020-01-05", 7.0, 70.0, 7);
        FakeDialogs dialogs;
        Tf_caja w(*store, dialogs);
        Search(w, Day("2020-01-01"), Day("2020-12-31"));
        QCOMPARE(rows(w), (QStringList{"1|23/10/2020|1,234.50|24,690.00|2469|0.00|0.00",
                                       "2|05/01/2020|7.00|70.00|7|0.00|0.00"}));
        const QAbstractItemModel *model = w.form()->lista->model();
        for (int c = 0; c < model->columnCount(); ++c) {
            QCOMPARE(Qt::Alignment(model->index(0, c).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask,
                     Qt::AlignRight);
            QCOMPARE(Qt::Alignment(model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt()),
                     Qt::AlignCenter);
            QVERIFY(!(model->flags(model->index(0, c)) & Qt::ItemIsEditable));
        }
    }

    // The system's thousands and decimal separators, in the total and in the grid.
    void amountsFollowTheLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("shown");
        QTest::newRow("English, United States") << QLocale(QLocale::English, QLocale::UnitedStates) << "1,234.50";
        QTest::newRow("German, Germany") << QLocale(QLocale::German, QLocale::Germany) << "1.234,50";
        QTest::newRow("Spanish, Argentina") << QLocale(QLocale::Spanish, QLocale::Argentina) << "1.234,50";
    }
    void amountsFollowTheLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, shown);
        QLocale::setDefault(locale);
        addGame("2021-03-01", 1000.25);
        addGame("2021-03-02", 234.25);
        FakeDialogs dialogs;
        Tf_caja w(*store, dialogs);
        Search(w, Day("2021-03-01"), Day("2021-03-02"));
        QCOMPARE(w.form()->tcaja->value(), 1234.5);
        QCOMPARE(w.form()->tcaja->text(), shown);

        addGame("2021-03-03", 1234.5);
        Search(w, Day("2021-03-03"), Day("2021-03-03"));
        QCOMPARE(w.form()->lista->model()->index(0, 2).data().toString(), shown);
    }

    // A search stopped for a missing date leaves the last result alone.
    void missingDate_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::newRow("from empty") << QDate() << Day("2020-10-31");
        QTest::newRow("to empty") << Day("2020-10-01") << QDate();
        QTest::newRow("both empty") << QDate() << QDate();
    }
    void missingDate()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        addGame("2020-10-20", 12.50);
        addGame("2020-10-21", 0.0);
        addGame("2020-10-22", 7.25);
        FakeDialogs dialogs;
        Tf_caja w(*store, dialogs);
        Search(w, Day("2020-10-01"), Day("2020-10-31"));
        QCOMPARE(w.form()->lista->model()->rowCount(), 2);
        w.form()->lista->setCurrentIndex(w.form()->lista->model()->index(1, 0));
        const QStringList before = rows(w);

        // The missing date must stop the search before anything else changes:
        // with the box unticked a search would list three games.
        Search(w, from, to, false);

        QCOMPARE(dialogs.notices(), QStringList{DatesMissing});
        QCOMPARE(rows(w), before);
        QCOMPARE(w.form()->can->text(), QStringLiteral("2"));
        QCOMPARE(w.form()->tcaja->value(), 19.75);
        QCOMPARE(w.form()->lista->currentIndex().row(), 1);
    }

    // The range holds both days it names, and nothing when it runs backwards;
    // the newest games come first (games of one day in no defined order).
    void dateRange_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QList<int>>("games");
        QTest::addColumn<QString>("total");
        // Games: 1 on 22 Oct, 2 and 3 on 23 Oct, 4 on 24 Oct, 5 on 1 Nov, 6 on 30 Sep.
        QTest::newRow("same day") << Day("2020-10-23") << Day("2020-10-23")
                                  << QStringList{"23/10/2020", "23/10/2020"} << QList<int>{2, 3} << "5.00";
        QTest::newRow("from later than to") << Day("2020-10-24") << Day("2020-10-23")
                                            << QStringList{} << QList<int>{} << "0.00";
        QTest::newRow("newest first") << Day("2020-09-01") << Day("2020-11-30")
                                      << QStringList{"01/11/2020", "24/10/2020", "23/10/2020", "23/10/2020",
                                                     "22/10/2020", "30/09/2020"}
                                      << QList<int>{1, 2, 3, 4, 5, 6} << "21.00";
        QTest::newRow("across a month end") << Day("2020-09-30") << Day("2020-10-22")
                                            << QStringList{"22/10/2020", "30/09/2020"} << QList<int>{1, 6}
                                            << "7.00";
    }
    void dateRange()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, dates);
        QFETCH(QList<int>, games);
        QFETCH(QString, total);
        addGame("2020-10-22", 1.0);
        addGame("2020-10-23", 2.0);
        addGame("2020-10-23", 3.0);
        addGame("2020-10-24", 4.0);
        addGame("2020-11-01", 5.0);
        addGame("2020-09-30", 6.0);
        FakeDialogs dialogs;
        Tf_caja w(*store, dialogs);
        // A first search that finds something, so an empty result must clear it.
        Search(w, Day("2020-01-01"), Day("2020-12-31"));
        QCOMPARE(w.form()->can->text(), QStringLiteral("6"));

        Search(w, from, to);

        const QAbstractItemModel *model = w.form()->lista->model();
        QStringList listedDates;
        for (int r = 0; r < model->rowCount(); ++r)
            listedDates << model->index(r, 1).data().toString();
        QCOMPARE(listedDates, dates);
        QList<int> listed = gameNumbers(w);
        std::sort(listed.begin(), listed.end());
        QCOMPARE(listed, games);
        QCOMPARE(w.form()->can->text(), QString::number(games.size()));
        QCOMPARE(w.form()->tcaja->text(), total);
        QVERIFY(dialogs.log.isEmpty());
    }

    void newWindowStartsEmpty()
    {
        addGame("2020-10-21", 0.0);
        addGame("2020-10-22", 7.25);
        FakeDialogs dialogs;
        {
            Tf_caja first(*store, dialogs);
            Search(first, Day("2020-10-01"), Day("2020-10-31"), false);
            QCOMPARE(first.form()->can->text(), QStringLiteral("2"));
        }
        Tf_caja second(*store, dialogs);
        verifyInitialState(second);
    }

    // A search that fails in the store reaches the error report; the list is
    // empty and the count and total of the last good search stay.
    void storeErrorKeepsCountAndTotal()
    {
        addGame("2020-10-20", 12.50);
        addGame("2020-10-22", 7.25);
        FakeDialogs dialogs;
        Tf_caja w(*store, dialogs);
        Search(w, Day("2020-10-01"), Day("2020-10-31"));
        QCOMPARE(w.form()->can->text(), QStringLiteral("2"));

        QSqlQuery drop(store->database());
        QVERIFY2(drop.exec(QStringLiteral("DROP TABLE juegos")), qPrintable(drop.lastError().text()));

        w.form()->b_loc->click();
        QCOMPARE(world->errors, QStringList{"Error de la base de datos: La Base de Datos no pudo hacer lo pedido.\r(no such table: juegos)"});
        QCOMPARE(w.form()->lista->model()->rowCount(), 0);
        QCOMPARE(w.form()->can->text(), QStringLiteral("2"));
        QCOMPARE(w.form()->tcaja->value(), 19.75);
        QVERIFY(dialogs.log.isEmpty());
    }

    // A null house share (only a hand-edited store has one) cannot be added
    // up, and it is no zero share either: with the box ticked or not, the game
    // is listed and named, the count is shown, the grid stands on that game
    // and the total stays.
    void nullHouseShareIsReported_data()
    {
        QTest::addColumn<bool>("skipZero");
        QTest::newRow("zero shares left out") << true;
        QTest::newRow("zero shares counted") << false;
    }
    void nullHouseShareIsReported()
    {
        QFETCH(bool, skipZero);
        addGame("2020-10-20", 12.50);
        addGame("2020-10-22", 7.25);
        FakeDialogs dialogs;
        Tf_caja w(*store, dialogs);
        Search(w, Day("2020-10-01"), Day("2020-10-31"));
        QCOMPARE(w.form()->tcaja->value(), 19.75);

        const int game = addGame("2020-10-21", QVariant(QMetaType::fromType<double>()));
        w.form()->ck_cero->setChecked(skipZero);
        w.form()->b_loc->click();
        QCOMPARE(world->errors,
                 QStringList{QStringLiteral("Error de la base de datos: El juego %1 no tiene valor en la columna caja")
                                 .arg(game)});
        QCOMPARE(w.form()->can->text(), QStringLiteral("3"));
        QCOMPARE(w.form()->lista->model()->rowCount(), 3);
        QCOMPARE(w.form()->lista->currentIndex().row(), 1);
        QCOMPARE(w.form()->lista->model()->index(1, 1).data().toString(), QStringLiteral("21/10/2020"));
        QCOMPARE(w.form()->lista->model()->index(1, 2).data().toString(), QString());
        QCOMPARE(w.form()->tcaja->value(), 19.75);
    }

    // A store with one damaged page: the search cannot read every game it
    // finds. The error reaches the error report; the list is empty and the
    // count and total are not made from the games that could be read. The
    // games before the damage are still there for a narrower search.
    void damagedPageIsReported()
    {
        for (int i = 0; i < 300; ++i)
            addGame(qPrintable(GameStore::dateText(QDate(2020, 1, 1).addDays(i))), 12.50);
        const QString path = world->folder() + QStringLiteral("db/zovev.db");
        int pageSize = 0;
        QList<int> leaves;
        {
            QSqlQuery q(store->database());
            QVERIFY(q.exec(QStringLiteral("PRAGMA page_size")) && q.next());
            pageSize = q.value(0).toInt();
            QVERIFY2(q.exec(QStringLiteral("SELECT pageno FROM dbstat WHERE name='juegos' AND pagetype='leaf' "
                                           "ORDER BY pageno")),
                     qPrintable(q.lastError().text()));
            while (q.next())
                leaves << q.value(0).toInt();
        }
        QVERIFY(leaves.size() >= 3);
        // Damaged while the program runs (the store refuses a damaged file
        // when it opens it); the report reads the file afresh.
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek(qint64(leaves[leaves.size() / 2] - 1) * pageSize));
            QVERIFY(file.write(QByteArray(pageSize, '\xA5')) == pageSize);
        }

        FakeDialogs dialogs;
        Tf_caja w(*store, dialogs);
        Search(w, Day("2020-01-01"), Day("2020-01-08"));
        QCOMPARE(w.form()->can->text(), QStringLiteral("8"));
        QCOMPARE(w.form()->tcaja->value(), 100.0);

        w.form()->fh->setDate(Day("2020-12-31"));
        w.form()->b_loc->click();
        QCOMPARE(world->errors.size(), 1);
        QVERIFY2(world->errors.first().startsWith(
                     QStringLiteral("Error de la base de datos: No se pudieron leer todos los juegos encontrados: ")),
                 qPrintable(world->errors.first()));
        QCOMPARE(w.form()->lista->model()->rowCount(), 0);
        QCOMPARE(w.form()->can->text(), QStringLiteral("8"));
        QCOMPARE(w.form()->tcaja->value(), 100.0);
        QVERIFY(dialogs.log.isEmpty());
    }

    // Enter in a date field searches with the date just typed, taken by the
    // field first; a date the field refuses is told and searches nothing.
    void enterInADateFieldSearches()
    {
        addGame("2020-10-20", 1.0);
        addGame("2020-10-25", 2.0);
        FakeDialogs dialogs;
        Tf_caja w(*store, dialogs);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.form()->fd));
        w.form()->fh->setDate(Day("2020-10-31"));
        // Typed as a person in the test's English locale would.
        QTest::keyClicks(w.form()->fd, QStringLiteral("10/21/2020"));
        QTest::keyClick(w.form()->fd, Qt::Key_Return);
        QCOMPARE(dialogs.log, QStringList());
        QVERIFY(w.isVisible());
        QCOMPARE(w.form()->can->text(), QStringLiteral("1"));

        w.form()->fd->setFocus(Qt::OtherFocusReason);
        w.form()->fd->selectAll();
        QTest::keyClicks(w.form()->fd, QStringLiteral("13/32/2020"));
        QTest::keyClick(w.form()->fd, Qt::Key_Return);
        QCOMPARE(dialogs.log.size(), 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.form()->fd));
        QCOMPARE(w.form()->can->text(), QStringLiteral("1"));
    }

    // The indicator column marks the current row, and follows it.
    void rowIndicatorMarksTheCurrentRow()
    {
        addGame("2020-10-20", 1.0);
        addGame("2020-10-21", 2.0);
        addGame("2020-10-22", 3.0);
        FakeDialogs dialogs;
        Tf_caja w(*store, dialogs);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Search(w, Day("2020-10-01"), Day("2020-10-31"));
        QTableView *grid = w.form()->lista;
        QHeaderView *indicator = grid->verticalHeader();
        QVERIFY(indicator->isVisible());
        QVERIFY(indicator->width() > 0);

        // Dark pixels in a row's indicator cell: the section's own border and
        // shading are light, the marker is drawn in the text colour.
        const auto marked = [indicator](int row) {
            const QImage image = indicator->grab().toImage();
            const int top = indicator->sectionViewportPosition(row);
            int dark = 0;
            for (int y = top; y < top + indicator->sectionSize(row) && y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    dark += qGray(image.pixel(x, y)) < 80;
            return dark;
        };
        QVERIFY(marked(0) > 0);
        QCOMPARE(marked(1), 0);
        QCOMPARE(marked(2), 0);

        grid->setCurrentIndex(grid->model()->index(2, 3));
        QCOMPARE(marked(0), 0);
        QVERIFY(marked(2) > 0);
    }

    // The operator moves through the grid with the keys but cannot change it;
    // Tab leaves it for the next control.
    void gridIsReadOnlyAndTabLeavesIt()
    {
        addGame("2020-10-20", 12.50);
        addGame("2020-10-22", 7.25);
        FakeDialogs dialogs;
        Tf_caja w(*store, dialogs);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        Search(w, Day("2020-10-01"), Day("2020-10-31"));
        QTableView *grid = w.form()->lista;
        const QStringList before = rows(w);

        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->currentIndex().row(), 1);
        QCOMPARE(grid->selectionModel()->selectedRows().size(), 1);
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClicks(grid, QStringLiteral("99"));
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(rows(w), before);
        QVERIFY(!grid->horizontalHeader()->sectionsMovable());

        QTest::keyClick(grid, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.form()->ck_cero));
        // The row stays marked with the focus elsewhere.
        const QPalette palette = grid->palette();
        QCOMPARE(palette.color(QPalette::Inactive, QPalette::Highlight),
                 palette.color(QPalette::Active, QPalette::Highlight));
        QCOMPARE(grid->currentIndex().row(), 1);
    }
};

QTEST_MAIN(TestCaja)
#include "tst_caja.moc"
