// The cash report's exports over a real store file: the spreadsheet file and
// the PDF read back as an accountant's program would read them, printing
// through a printer that writes a file, and what happens when there is
// nothing to export or the file cannot be written.

#include "cajatesting.h"
#include "fakes.h"
#include "store/gamestore.h"
#include "report/tf_caja.h"
#include "ui_tf_caja.h"

#include <QAction>
#include <QLocale>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace zq;
using namespace zq::testing;
using zq::testing::FakeDialogs;
using zq::testing::FakeWorld;

namespace {

const QDateTime Made(QDate(2026, 12, 15), QTime(7, 30));

// Runs one of poppler's tools on a file; its standard output.
QString Poppler(const QString &tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        qFatal("%s is missing: it comes with poppler-utils (scripts/setup.sh installs it)", qPrintable(tool));
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(tool), process.readAllStandardError().constData());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The PDF's text, each run of blanks made one blank.
QString PdfText(const QString &path, int page = 0)
{
    QStringList arguments{QStringLiteral("-layout")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    arguments << path << QStringLiteral("-");
    return Poppler(QStringLiteral("pdftotext"), arguments).simplified();
}

QString PdfInfo(const QString &path, const char *field)
{
    const QStringList lines = Poppler(QStringLiteral("pdfinfo"), {path}).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String(field) + QLatin1Char(':')))
            return line.mid(int(qstrlen(field)) + 1).simplified();
    }
    return QString();
}

} // namespace

class TestCajaExport : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeWorld> world;
    std::unique_ptr<GameStore> store;
    FakeDialogs dialogs;
    // What the window asked of its seams, and what they answer.
    QStringList asked;
    QString fileAnswer;
    QString printTo;

    int addGame(const char *fec, const QVariant &caja, double trec = 100, int cartones = 10, double linea = 20,
                double zovev = 70)
    {
        return AddGame(store->database(), fec, caja, trec, cartones, linea, zovev);
    }

    // Three games in range, each on a day of its own, with house shares
    // 12.50, 0.00 and 7.25 (one of them collected more than a thousand), and
    // games just outside it.
    void addTheThreeGames()
    {
        addGame("2020-10-19", 500.0);
        addGame("2020-10-20", 12.50, 1234.5, 4938, 185.18, 1036.82);
        addGame("2020-10-21", 0.0, 55.0, 22, 11.0, 44.0);
        addGame("2020-10-22", 7.25, 100.0, 40, 20.0, 72.75);
        addGame("2020-10-23", 900.0);
    }

    FileSeams seams()
    {
        FileSeams s;
        s.saveFileName = [this](QWidget *, const QString &caption, const QString &suggested, const QString &filter) {
            asked << QStringLiteral("file: %1 | %2 | %3").arg(caption, QFileInfo(suggested).fileName(), filter);
            return fileAnswer;
        };
        s.choosePrinter = [this](QWidget *, QPrinter &printer) {
            const QPageLayout page = printer.pageLayout();
            asked << QStringLiteral("printer: %1 %2")
                         .arg(page.pageSize().name(),
                              page.orientation() == QPageLayout::Portrait ? QStringLiteral("portrait")
                                                                          : QStringLiteral("landscape"));
            if (printTo.isEmpty())
                return false;
            printer.setOutputFileName(printTo);
            return true;
        };
        s.now = [] { return Made; };
        return s;
    }


    QString path(const QString &name) const { return world->folder() + name; }

    static QList<QAction *> exports(Tf_caja &w)
    {
        return {w.a_csv(), w.a_pdf(), w.a_imp(), w.a_rec(), w.a_rcsv(), w.a_acta()};
    }

    // Claims of games 4 and 2 (found from the 20th to the 22nd) and of game 3
    // (a zero house share, left out of that search). Game 4's line of 10.00
    // is shared by three of its four cards (3.34, 3.33, 3.33); game 2 has a
    // card checked and never answered.
    void addClaims()
    {
        const auto claim = [](int game, const char *tipo, int bolas, int serie, int carton, const char *veredicto,
                              bool respuesta, bool pagado, double importe = -1) {
            ClaimRecord record;
            record.game = game;
            record.tipo = QLatin1String(tipo);
            record.bolas = bolas;
            record.momento = QDateTime(QDate(2020, 10, 23), QTime(21, 5, 9));
            if (serie != 0)
                record.tecleado = QStringLiteral("%1-%2").arg(serie).arg(carton);
            record.serie = serie;
            record.carton = carton;
            record.veredicto = QLatin1String(veredicto);
            record.answered = true;
            record.respuesta = respuesta;
            record.pagado = pagado;
            record.pagadoKnown = true;
            record.importeKnown = importe >= 0;
            record.importe = record.importeKnown ? evening::ToCents(importe) : 0;
            return record;
        };
        store->recordClaims({claim(4, "LINEA", 7, 0, 0, "", false, false)});
        store->recordClaims({claim(2, "ZOVEV", 40, 12, 3, "TARDIO", false, false)});
        store->recordClaims({claim(4, "LINEA", 9, 7, 1234, "VALIDO", true, true, 3.34),
                             claim(4, "LINEA", 9, 7, 88, "NO VALIDO", true, false),
                             claim(4, "LINEA", 9, 7, 1235, "VALIDO", true, true, 3.33),
                             claim(4, "LINEA", 9, 7, 1236, "VALIDO", true, true, 3.33)});
        store->recordClaims({claim(3, "LINEA", 5, 0, 0, "", true, true)});
        ClaimRecord unanswered = claim(2, "ZOVEV", 41, 12, 4, "VALIDO", false, false);
        unanswered.answered = false;
        store->logCheckedCard(unanswered);
    }

    // The claims window's rows, one line each, cells between "|".
    static QStringList claimsShown(Tf_caja &w, const QString &title)
    {
        auto *window = w.findChild<QDialog *>(QStringLiteral("reclamos"));
        if (!window || !window->isVisible() || window->windowTitle() != title)
            return {QStringLiteral("no window titled ") + title};
        auto *table = window->findChild<QTableWidget *>();
        QStringList rows;
        for (int r = 0; r < table->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->columnCount(); ++c)
                cells << table->item(r, c)->text();
            rows << cells.join(QLatin1Char('|'));
        }
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return rows;
    }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        world = std::make_unique<FakeWorld>();
        QVERIFY(world->makeStore());
        store = std::make_unique<GameStore>();
        QVERIFY(store->connect(world->folder() + QStringLiteral("db/zovev.db")));
        dialogs.log.clear();
        asked.clear();
        fileAnswer.clear();
        printTo.clear();
    }

    void cleanup()
    {
        store.reset();
        world.reset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // On the grid's context menu, in this order, with their keys.
    void contextMenuAndKeys()
    {
        Tf_caja w(*store, dialogs, nullptr, seams());
        QCOMPARE(w.form()->lista->contextMenuPolicy(), Qt::ActionsContextMenu);
        QCOMPARE(w.form()->lista->actions(), exports(w));
        QCOMPARE(w.a_csv()->text(), QStringLiteral("Exportar CSV\u2026"));
        QCOMPARE(w.a_pdf()->text(), QStringLiteral("Exportar PDF\u2026"));
        QCOMPARE(w.a_imp()->text(), QStringLiteral("Imprimir\u2026"));
        QCOMPARE(w.a_rec()->text(), QStringLiteral("Ver reclamos\u2026"));
        QCOMPARE(w.a_rcsv()->text(), QStringLiteral("Exportar reclamos CSV\u2026"));
        QCOMPARE(w.a_acta()->text(), QStringLiteral("Acta de la sesión\u2026"));
        QCOMPARE(w.a_csv()->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        QCOMPARE(w.a_imp()->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    }

    // The keys work from anywhere in the window, the date fields included.
    void keysFromADateField()
    {
        addTheThreeGames();
        Tf_caja w(*store, dialogs, nullptr, seams());
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        Search(w, Day("2020-10-20"), Day("2020-10-22"));
        w.form()->fd->setFocus();
        QTest::keyClick(w.form()->fd, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(w.form()->fd, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(asked, (QStringList{"file: Exportar CSV | caja_2020-10-20_2020-10-22.csv | Archivos CSV (*.csv)",
                                     "printer: A4 portrait"}));
        QVERIFY(dialogs.log.isEmpty());
    }

    // The exports act on a whole result only.
    void enabledOnlyWithAWholeResult_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("before a search") << "" << false;
        QTest::newRow("games found") << "found" << true;
        QTest::newRow("nothing found") << "found,nothing" << false;
        QTest::newRow("a search refused for a missing date keeps the result") << "found,no date" << true;
        QTest::newRow("a search that failed") << "found,failed" << false;
        QTest::newRow("a house share that is not a number") << "found,null share" << false;
    }
    void enabledOnlyWithAWholeResult()
    {
        QFETCH(QString, before);
        QFETCH(bool, enabled);
        addTheThreeGames();
        fileAnswer = path(QStringLiteral("caja.csv"));
        Tf_caja w(*store, dialogs, nullptr, seams());
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        for (const QString &step : before.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (step == QLatin1String("found")) {
                Search(w, Day("2020-10-20"), Day("2020-10-22"));
            } else if (step == QLatin1String("nothing")) {
                Search(w, Day("2021-01-01"), Day("2021-01-31"));
            } else if (step == QLatin1String("no date")) {
                w.form()->fd->setDate(QDate());
                w.b_locClick();
            } else if (step == QLatin1String("failed")) {
                QSqlQuery drop(store->database());
                QVERIFY(drop.exec(QStringLiteral("ALTER TABLE juegos RENAME TO juegos_viejos")));
                w.form()->b_loc->click();
                QCOMPARE(world->errors.size(), 1);
            } else if (step == QLatin1String("null share")) {
                addGame("2020-10-21", QVariant(QMetaType::fromType<double>()));
                w.form()->b_loc->click();
                QCOMPARE(world->errors.size(), 1);
            }
        }
        for (QAction *action : exports(w))
            QCOMPARE(action->isEnabled(), enabled);

        // Neither the keys nor a direct call export what is not there.
        QTest::keyClick(w.form()->lista, Qt::Key_S, Qt::ControlModifier);
        w.a_pdfExecute();
        w.a_impExecute();
        QCOMPARE(asked.size(), enabled ? 3 : 0);
    }

    // The claims of the game the grid stands on, in the order they were
    // made, from the context menu or a double click on its row.
    void claimsOfAGame()
    {
        addTheThreeGames();
        addClaims();
        Tf_caja w(*store, dialogs, nullptr, seams());
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        Search(w, Day("2020-10-20"), Day("2020-10-22"), false);
        QTableView *grid = w.form()->lista;

        w.a_rec()->trigger();
        QCOMPARE(claimsShown(w, "Reclamos del juego 4"),
                 (QStringList{"4|23/10/2020 21:05:09|LINEA|7||||NO|NO|",
                              "4|23/10/2020 21:05:09|LINEA|9|7-1234|7-001234|VALIDO|SI|SI|3.34",
                              "4|23/10/2020 21:05:09|LINEA|9|7-88|7-000088|NO VALIDO|SI|NO|",
                              "4|23/10/2020 21:05:09|LINEA|9|7-1235|7-001235|VALIDO|SI|SI|3.33",
                              "4|23/10/2020 21:05:09|LINEA|9|7-1236|7-001236|VALIDO|SI|SI|3.33"}));

        const QPoint row = grid->visualRect(grid->model()->index(2, 1)).center();
        QTest::mouseDClick(w.windowHandle(), Qt::LeftButton, {}, grid->viewport()->mapTo(&w, row));
        QCOMPARE(claimsShown(w, "Reclamos del juego 2"),
                 (QStringList{"2|23/10/2020 21:05:09|ZOVEV|40|12-3|12-000003|TARDIO|NO|NO|",
                              "2|23/10/2020 21:05:09|ZOVEV|41|12-4|12-000004|VALIDO|sin respuesta||"}));
        QVERIFY(dialogs.log.isEmpty());

        // A game without claims says so.
        addGame("2020-10-21", 3.0);
        w.form()->b_loc->click();
        const QModelIndexList six = grid->model()->match(grid->model()->index(0, 0), Qt::DisplayRole, "6");
        QCOMPARE(six.size(), 1);
        grid->setCurrentIndex(six.first());
        w.a_rec()->trigger();
        QCOMPARE(dialogs.notices(), QStringList{"El juego 6 no tiene reclamos registrados."});
        QVERIFY(!w.findChild<QDialog *>(QStringLiteral("reclamos")));
    }

    // The claims of the games found, with the games' file conventions.
    void claimsCsvFile_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("decimal comma")
            << QLocale(QLocale::Spanish, QLocale::Argentina)
            << QStringList{"JUEGO;MOMENTO;TIPO;BOLAS;TECLEADO;CARTÓN;VEREDICTO;RESPUESTA;PAGADO;IMPORTE",
                           "4;2020-10-23 21:05:09;LINEA;7;;;;NO;NO;",
                           "4;2020-10-23 21:05:09;LINEA;9;7-1234;7-001234;VALIDO;SI;SI;3,34",
                           "4;2020-10-23 21:05:09;LINEA;9;7-88;7-000088;NO VALIDO;SI;NO;",
                           "4;2020-10-23 21:05:09;LINEA;9;7-1235;7-001235;VALIDO;SI;SI;3,33",
                           "4;2020-10-23 21:05:09;LINEA;9;7-1236;7-001236;VALIDO;SI;SI;3,33",
                           "2;2020-10-23 21:05:09;ZOVEV;40;12-3;12-000003;TARDIO;NO;NO;",
                           "2;2020-10-23 21:05:09;ZOVEV;41;12-4;12-000004;VALIDO;sin respuesta;;"};
        QTest::newRow("decimal point")
            << QLocale(QLocale::Spanish, QLocale::Mexico)
            << QStringList{"JUEGO,MOMENTO,TIPO,BOLAS,TECLEADO,CARTÓN,VEREDICTO,RESPUESTA,PAGADO,IMPORTE",
                           "4,2020-10-23 21:05:09,LINEA,7,,,,NO,NO,",
                           "4,2020-10-23 21:05:09,LINEA,9,7-1234,7-001234,VALIDO,SI,SI,3.34",
                           "4,2020-10-23 21:05:09,LINEA,9,7-88,7-000088,NO VALIDO,SI,NO,",
                           "4,2020-10-23 21:05:09,LINEA,9,7-1235,7-001235,VALIDO,SI,SI,3.33",
                           "4,2020-10-23 21:05:09,LINEA,9,7-1236,7-001236,VALIDO,SI,SI,3.33",
                           "2,2020-10-23 21:05:09,ZOVEV,40,12-3,12-000003,TARDIO,NO,NO,",
                           "2,2020-10-23 21:05:09,ZOVEV,41,12-4,12-000004,VALIDO,sin respuesta,,"};
    }
    void claimsCsvFile()
    {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, lines);
        QLocale::setDefault(locale);
        addTheThreeGames();
        addClaims();
        Tf_caja w(*store, dialogs, nullptr, seams());
        Search(w, Day("2020-10-20"), Day("2020-10-22"));
        fileAnswer = path(QStringLiteral("reclamos.csv"));
        w.a_rcsv()->trigger();
        QVERIFY(dialogs.log.isEmpty());
        QCOMPARE(asked, QStringList{"file: Exportar reclamos CSV | reclamos_2020-10-20_2020-10-22.csv | "
                                    "Archivos CSV (*.csv)"});
        QFile file(fileAnswer);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(QString::fromUtf8(bytes.mid(3)), lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }

    // The acta of the session of the game the grid stands on, for any past
    // session: its PDF where the operator says and its CSV beside it; a game
    // played outside any session has none.
    void sessionActa()
    {
        addTheThreeGames();
        const int session = store->sessions().open(QStringLiteral("Ana Ruiz"), QDateTime(Day("2020-10-22"), QTime(20, 0)));
        store->sessions().close(session, QDateTime(Day("2020-10-22"), QTime(23, 0)));
        QSqlQuery(store->database()).exec(QStringLiteral("UPDATE juegos SET sesion = %1 WHERE fec = '2020-10-22'").arg(session));
        Tf_caja w(*store, dialogs, nullptr, seams());
        Search(w, Day("2020-10-20"), Day("2020-10-22"));
        fileAnswer = path(QStringLiteral("acta.pdf"));
        w.form()->lista->setCurrentIndex(w.form()->lista->model()->index(0, 0)); // the 22nd's game
        w.a_acta()->trigger();
        QCOMPARE(dialogs.log, QStringList());
        QCOMPARE(asked, QStringList{"file: Acta de la sesión | acta-sesion-1_2020-10-20_2020-10-22.pdf | "
                                    "Archivos PDF (*.pdf)"});
        QCOMPARE(PdfInfo(fileAnswer, "Title"), QStringLiteral("Acta de la sesión 1"));
        QFile csv(path(QStringLiteral("acta.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(csv.readAll().mid(3)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.at(1), QStringLiteral("ACTA,Zovev Quelva,1,2020-10-22,20:00,23:00,Ana Ruiz"));
        QCOMPARE(lines.filter(QStringLiteral("JUEGO,4,")).size(), 1);

        asked.clear();
        w.form()->lista->setCurrentIndex(w.form()->lista->model()->index(1, 0)); // the 20th's game
        w.a_acta()->trigger();
        QCOMPARE(asked, QStringList());
        QCOMPARE(dialogs.notices(), QStringList{"El juego 2 no se jugó en ninguna sesión: no tiene acta."});
    }

    // The file a spreadsheet opens and sums: a title row and one row per
    // game, ISO dates, the prizes in columns of their own and no totals row;
    // the three games case, with the box ticked and unticked, where the
    // decimal mark is a comma and where it is a point; texts a hand edit put
    // in the store reach the spreadsheet whole.
    void csvFile_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("skipZero");
        QTest::addColumn<QStringList>("lines");
        // Texts a hand edit of the store put in game 4's count and line
        // prize; none where the cells are as the program wrote them.
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("linePrize");
        const QLocale comma(QLocale::Spanish, QLocale::Argentina);
        const QLocale point(QLocale::Spanish, QLocale::Mexico);
        QTest::newRow("decimal comma, zero shares left out")
            << comma << true
            << QStringList{"JUEGO;FECHA;$ CAJA;$ RECAUD.;CARTONES;$ LINEA;$ ZOVEV;$ BOTE APORTE;$ BOTE PAGO",
                           "4;2020-10-22;7,25;100,00;40;20,00;72,75;0,00;0,00",
                           "2;2020-10-20;12,50;1234,50;4938;185,18;1036,82;0,00;0,00"}
            << QString() << QString();
        QTest::newRow("decimal comma, zero shares counted")
            << comma << false
            << QStringList{"JUEGO;FECHA;$ CAJA;$ RECAUD.;CARTONES;$ LINEA;$ ZOVEV;$ BOTE APORTE;$ BOTE PAGO",
                           "4;2020-10-22;7,25;100,00;40;20,00;72,75;0,00;0,00", "3;2020-10-21;0,00;55,00;22;11,00;44,00;0,00;0,00",
                           "2;2020-10-20;12,50;1234,50;4938;185,18;1036,82;0,00;0,00"}
            << QString() << QString();
        QTest::newRow("decimal point, zero shares left out")
            << point << true
            << QStringList{"JUEGO,FECHA,$ CAJA,$ RECAUD.,CARTONES,$ LINEA,$ ZOVEV,$ BOTE APORTE,$ BOTE PAGO",
                           "4,2020-10-22,7.25,100.00,40,20.00,72.75,0.00,0.00",
                           "2,2020-10-20,12.50,1234.50,4938,185.18,1036.82,0.00,0.00"}
            << QString() << QString();
        QTest::newRow("decimal point, zero shares counted")
            << point << false
            << QStringList{"JUEGO,FECHA,$ CAJA,$ RECAUD.,CARTONES,$ LINEA,$ ZOVEV,$ BOTE APORTE,$ BOTE PAGO",
                           "4,2020-10-22,7.25,100.00,40,20.00,72.75,0.00,0.00", "3,2020-10-21,0.00,55.00,22,11.00,44.00,0.00,0.00",
                           "2,2020-10-20,12.50,1234.50,4938,185.18,1036.82,0.00,0.00"}
            << QString() << QString();
        // A cell with the separator in it is quoted, and a quote in it is
        // doubled inside the quotes.
        QTest::newRow("decimal comma, texts typed in the store")
            << comma << true
            << QStringList{"JUEGO;FECHA;$ CAJA;$ RECAUD.;CARTONES;$ LINEA;$ ZOVEV;$ BOTE APORTE;$ BOTE PAGO",
                           "4;2020-10-22;7,25;100,00;\"40; cuarenta\";\"20; \"\"a mano\"\"\";72,75;0,00;0,00",
                           "2;2020-10-20;12,50;1234,50;4938;185,18;1036,82;0,00;0,00"}
            << "40; cuarenta" << "20; \"a mano\"";
        QTest::newRow("decimal point, texts typed in the store")
            << point << true
            << QStringList{"JUEGO,FECHA,$ CAJA,$ RECAUD.,CARTONES,$ LINEA,$ ZOVEV,$ BOTE APORTE,$ BOTE PAGO",
                           "4,2020-10-22,7.25,100.00,\"40, cuarenta\",\"20, \"\"a mano\"\"\",72.75,0.00,0.00",
                           "2,2020-10-20,12.50,1234.50,4938,185.18,1036.82,0.00,0.00"}
            << "40, cuarenta" << "20, \"a mano\"";
    }

    void csvFile()
    {
        QFETCH(QLocale, locale);
        QFETCH(bool, skipZero);
        QFETCH(QStringList, lines);
        QFETCH(QString, count);
        QFETCH(QString, linePrize);
        QLocale::setDefault(locale);
        addTheThreeGames();
        if (!count.isNull()) {
            QSqlQuery edit(store->database());
            edit.prepare(QStringLiteral("UPDATE juegos SET cartones = :CA, linea = :LI WHERE id_ju = 4"));
            edit.bindValue(QStringLiteral(":CA"), count);
            edit.bindValue(QStringLiteral(":LI"), linePrize);
            QVERIFY2(edit.exec(), qPrintable(edit.lastError().text()));
        }
        Tf_caja w(*store, dialogs, nullptr, seams());
        Search(w, Day("2020-10-20"), Day("2020-10-22"), skipZero);
        fileAnswer = path(QStringLiteral("caja.csv"));
        w.a_csv()->trigger();
        QVERIFY(dialogs.log.isEmpty());

        QFile file(fileAnswer);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QString text = QString::fromUtf8(bytes.mid(3));
        QVERIFY(text.endsWith(QLatin1String("\r\n")));
        QCOMPARE(text.chopped(2).split(QStringLiteral("\r\n")), lines);

        // Summed as a spreadsheet sums a column: every row below the titles
        // is a game, and the house shares add up to the window's total.
        const QChar separator = lines.first().at(5);
        double sum = 0;
        const QStringList games = text.chopped(2).split(QStringLiteral("\r\n")).mid(1);
        for (const QString &line : games) {
            bool ok = false;
            sum += locale.toDouble(line.split(separator).at(2), &ok);
            QVERIFY(ok);
        }
        QCOMPARE(sum, w.form()->tcaja->value());
        QCOMPARE(QString::number(games.size()), w.form()->can->text());
    }

    // A search finding more games than the grid reads at once: the count and
    // the total are of every game, the grid reads on as it is scrolled, and
    // the file holds every game, newest first, scrolled or not.
    void longSearchFillsTheGridAsItScrolls()
    {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
        const int games = 1500;
        {
            QSqlQuery begin(store->database());
            QVERIFY(begin.exec(QStringLiteral("BEGIN")));
            for (int i = 0; i < games; ++i)
                addGame(qPrintable(GameStore::dateText(QDate(2020, 1, 1).addDays(i / 7))), 1.25 + i % 3);
            QVERIFY(begin.exec(QStringLiteral("COMMIT")));
        }
        Tf_caja w(*store, dialogs, nullptr, seams());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Search(w, Day("2020-01-01"), Day("2020-12-31"));
        QCOMPARE(w.form()->can->text(), QString::number(games));
        QCOMPARE(w.form()->tcaja->value(), 500 * (1.25 + 2.25 + 3.25));
        QTableView *grid = w.form()->lista;
        QAbstractItemModel *model = grid->model();
        QVERIFY(model->rowCount() > 0);
        QVERIFY(model->rowCount() < games);

        fileAnswer = path(QStringLiteral("caja.csv"));
        w.a_csv()->trigger();
        QVERIFY(dialogs.log.isEmpty());
        QFile file(fileAnswer);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll().mid(3)).chopped(2).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), games + 1);
        QStringList numbers, expected;
        for (const QString &line : lines.mid(1))
            numbers << line.section(QLatin1Char(','), 0, 0);
        // Filed in date order, so newest first is the last filed first.
        for (int id = games; id >= 1; --id)
            expected << QString::number(id);
        QCOMPARE(numbers, expected);

        // The grid, read to its end by scrolling, shows the same games.
        Search(w, Day("2020-01-01"), Day("2020-12-31"));
        for (int i = 0; i < games && model->canFetchMore(QModelIndex()); ++i) {
            grid->scrollToBottom();
            QCoreApplication::processEvents();
        }
        QCOMPARE(model->rowCount(), games);
        QStringList shown;
        for (int r = 0; r < model->rowCount(); ++r)
            shown << model->index(r, 0).data().toString();
        QCOMPARE(shown, expected);
        QCOMPARE(w.form()->can->text(), QString::number(games));
    }

    // The PDF of a search over several days with a zero house share: the
    // hall as its setting names it, the title, the dates searched, the option
    // as it was, each game with its prizes, a subtotal per day, the totals,
    // the count and the house share as the window shows them, when it was
    // made and the signature line, on an A4 page.
    void pdfFile_data()
    {
        QTest::addColumn<bool>("skipZero");
        QTest::addColumn<QString>("hall");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("count");
        QTest::newRow("zero shares left out, the hall's name not set")
            << true << QString() << "Sí"
            << QStringList{"4 22/10/2020 7.25 100.00 40 20.00 72.75 0.00 0.00",
                           "Subtotal 22/10/2020 7.25 100.00 40 20.00 72.75 0.00 0.00",
                           "2 20/10/2020 12.50 1,234.50 4938 185.18 1,036.82 0.00 0.00",
                           "Subtotal 20/10/2020 12.50 1,234.50 4938 185.18 1,036.82 0.00 0.00",
                           "TOTAL 19.75 1,334.50 4978 205.18 1,109.57 0.00 0.00"}
            << "2";
        QTest::newRow("zero shares counted, a hall with a name of its own")
            << false << "Bingo Ñandú" << "No"
            << QStringList{"4 22/10/2020 7.25 100.00 40 20.00 72.75 0.00 0.00",
                           "Subtotal 22/10/2020 7.25 100.00 40 20.00 72.75 0.00 0.00",
                           "3 21/10/2020 0.00 55.00 22 11.00 44.00 0.00 0.00",
                           "Subtotal 21/10/2020 0.00 55.00 22 11.00 44.00 0.00 0.00",
                           "2 20/10/2020 12.50 1,234.50 4938 185.18 1,036.82 0.00 0.00",
                           "Subtotal 20/10/2020 12.50 1,234.50 4938 185.18 1,036.82 0.00 0.00",
                           "TOTAL 19.75 1,389.50 5000 216.18 1,153.57 0.00 0.00"}
            << "3";
    }
    void pdfFile()
    {
        QFETCH(bool, skipZero);
        QFETCH(QString, hall);
        QFETCH(QString, option);
        QFETCH(QStringList, rows);
        QFETCH(QString, count);
        addTheThreeGames();
        if (!hall.isNull())
            store->settings().setValue(QStringLiteral("sala.nombre"), hall);
        Tf_caja w(*store, dialogs, nullptr, seams());
        Search(w, Day("2020-10-20"), Day("2020-10-22"), skipZero);
        // The fields changed after the search: the paper says what was searched.
        w.form()->fd->setDate(Day("2019-01-01"));
        w.form()->ck_cero->setChecked(!skipZero);
        fileAnswer = path(QStringLiteral("caja.pdf"));
        w.a_pdf()->trigger();
        QVERIFY(dialogs.log.isEmpty());
        QCOMPARE(asked, QStringList{"file: Exportar PDF | caja_2020-10-20_2020-10-22.pdf | Archivos PDF (*.pdf)"});

        const QString text = PdfText(fileAnswer);
        const QString line(32, QLatin1Char('_'));
        const QString expected = QStringLiteral("%1 Caja - Zovev Quelva Fecha Desde: 20/10/2020 Fecha Hasta: 22/10/2020 "
                                                "No contar las Cajas en valor 0 (cero): %2 "
                                                "JUEGO FECHA $ CAJA $ RECAUD. CARTONES $ LINEA $ ZOVEV $ BOTE $ BOTE APORTE PAGO %3 "
                                                "Encontrados: %4 $ RESULTADO TOTAL: 19.75 "
                                                "Emitido el 15/12/2026 a las 07:30 "
                                                "Firma: %5 Aclaración: %5 Página 1 de 1")
                                     .arg(hall.isNull() ? QStringLiteral("Zovev Quelva") : hall, option,
                                          rows.join(QLatin1Char(' ')), count, line);
        QCOMPARE(text, expected);
        QVERIFY(PdfInfo(fileAnswer, "Page size").endsWith(QLatin1String("(A4)")));
        QCOMPARE(PdfInfo(fileAnswer, "Pages"), QStringLiteral("1"));
        QCOMPARE(PdfInfo(fileAnswer, "Title"), QStringLiteral("Caja - Zovev Quelva"));
    }

    // Games where the bote played, over two days: one that fed it (26.40 of
    // 264.00 collected, the case a hall once could not add up), one whose
    // bingo won it after feeding it too, and one without the bote, with
    // amounts not exact in binary. Every row of the file, and every row,
    // subtotal and total of the paper, reads collected = line + bingo +
    // house share + bote contribution, to the cent; the file and the paper
    // carry the same figures.
    void boteGamesAddUp()
    {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        const QSqlDatabase db = store->database();
        const int fed = addGame("2020-10-22", 184.80, 264.0, 110, 13.20, 39.60);
        addGame("2020-10-21", 0.29, 4.35, 3, 1.15, 2.91);
        const int won = addGame("2020-10-22", 4.50, 45.0, 18, 6.75, 29.25);
        AddBoteMovement(db, fed, "APORTE", 26.40);
        AddBoteMovement(db, won, "APORTE", 4.50);
        AddBoteMovement(db, won, "PAGO", -30.90);
        Tf_caja w(*store, dialogs, nullptr, seams());
        Search(w, Day("2020-10-21"), Day("2020-10-22"));
        QCOMPARE(w.form()->tcaja->text(), QStringLiteral("189,59"));

        fileAnswer = path(QStringLiteral("caja.csv"));
        w.a_csv()->trigger();
        QFile file(fileAnswer);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll().mid(3)).chopped(2).split(QStringLiteral("\r\n"));
        QCOMPARE(lines, (QStringList{"JUEGO;FECHA;$ CAJA;$ RECAUD.;CARTONES;$ LINEA;$ ZOVEV;$ BOTE APORTE;$ BOTE PAGO",
                                     "3;2020-10-22;4,50;45,00;18;6,75;29,25;4,50;30,90",
                                     "1;2020-10-22;184,80;264,00;110;13,20;39,60;26,40;0,00",
                                     "2;2020-10-21;0,29;4,35;3;1,15;2,91;0,00;0,00"}));
        // Read back as whole cents, as a spreadsheet's sum of the column.
        const auto cents = [](const QString &cell) { return QString(cell).remove(QLatin1Char(',')).toLongLong(); };
        qint64 sums[9] = {};
        for (const QString &line : lines.mid(1)) {
            const QStringList cells = line.split(QLatin1Char(';'));
            QCOMPARE(cents(cells[3]), cents(cells[5]) + cents(cells[6]) + cents(cells[2]) + cents(cells[7]));
            for (int c = 2; c < 9; ++c)
                sums[c] += cents(cells[c]);
        }
        QCOMPARE(sums[3], sums[5] + sums[6] + sums[2] + sums[7]);
        QCOMPARE(sums[2], 18959); // the window's total

        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        fileAnswer = path(QStringLiteral("caja.pdf"));
        w.a_pdf()->trigger();
        QVERIFY(dialogs.log.isEmpty());
        const QString text = PdfText(fileAnswer);
        const QString table = QStringLiteral("3 22/10/2020 4.50 45.00 18 6.75 29.25 4.50 30.90 "
                                             "1 22/10/2020 184.80 264.00 110 13.20 39.60 26.40 0.00 "
                                             "Subtotal 22/10/2020 189.30 309.00 128 19.95 68.85 30.90 30.90 "
                                             "2 21/10/2020 0.29 4.35 3 1.15 2.91 0.00 0.00 "
                                             "Subtotal 21/10/2020 0.29 4.35 3 1.15 2.91 0.00 0.00 "
                                             "TOTAL 189.59 313.35 131 21.10 71.76 30.90 30.90 "
                                             "Encontrados: 3 $ RESULTADO TOTAL: 189.59");
        QVERIFY2(text.contains(table), qPrintable(text));
    }

    // House shares that a hand edit left short of the cent (0.125 shows as
    // 0.12): the window's total is the sum of the shares as the rows show
    // them, the same as the paper's TOTAL row, not the rounded sum (0.25).
    void sharesNotToTheCentAddUpAsShown()
    {
        addGame("2020-10-22", 0.125, 1.0, 1, 0.25, 0.625);
        addGame("2020-10-22", 0.125, 1.0, 1, 0.25, 0.625);
        Tf_caja w(*store, dialogs, nullptr, seams());
        Search(w, Day("2020-10-22"), Day("2020-10-22"));
        QCOMPARE(w.form()->lista->model()->index(0, 2).data().toString(), QStringLiteral("0.12"));
        QCOMPARE(w.form()->tcaja->text(), QStringLiteral("0.24"));
        fileAnswer = path(QStringLiteral("caja.pdf"));
        w.a_pdf()->trigger();
        const QString text = PdfText(fileAnswer);
        QVERIFY2(text.contains(QLatin1String("TOTAL 0.24 2.00 2 0.50 1.24 0.00 0.00 "
                                             "Encontrados: 2 $ RESULTADO TOTAL: 0.24")),
                 qPrintable(text));
    }

    // A day's games share one subtotal under the last of them; a list of one
    // day has none, its total says it all. Values a hand-edited store may
    // hold (a null prize, a text) are shown as they are and add nothing.
    void paperSubtotals_data()
    {
        QTest::addColumn<int>("games");
        QTest::addColumn<QString>("table");
        QTest::newRow("one day") << 2
                                 << "7 02/03/2020 5.00 50.00 20 10.00 35.00 0.00 0.00 "
                                    "6 02/03/2020 0.00 30.00 12 6.00 24.00 0.00 0.00 "
                                    "TOTAL 5.00 80.00 32 16.00 59.00 0.00 0.00";
        QTest::newRow("two days, two games on the first") << 3
                                 << "7 02/03/2020 5.00 50.00 20 10.00 35.00 0.00 0.00 "
                                    "6 02/03/2020 0.00 30.00 12 6.00 24.00 0.00 0.00 "
                                    "Subtotal 02/03/2020 5.00 80.00 32 16.00 59.00 0.00 0.00 "
                                    "5 01/03/2020 2.50 25.00 10 5.00 17.50 0.00 0.00 "
                                    "Subtotal 01/03/2020 2.50 25.00 10 5.00 17.50 0.00 0.00 "
                                    "TOTAL 7.50 105.00 42 21.00 76.50 0.00 0.00";
        QTest::newRow("a prize missing and a count that is a text") << 4
                                 << "7 02/03/2020 5.00 50.00 20 10.00 35.00 0.00 0.00 "
                                    "6 02/03/2020 0.00 30.00 12 6.00 24.00 0.00 0.00 "
                                    "Subtotal 02/03/2020 5.00 80.00 32 16.00 59.00 0.00 0.00 "
                                    "5 01/03/2020 2.50 25.00 10 5.00 17.50 0.00 0.00 "
                                    "4 01/03/2020 1.00 10.00 diez 9.00 0.00 0.00 "
                                    "Subtotal 01/03/2020 3.50 35.00 10 5.00 26.50 0.00 0.00 "
                                    "TOTAL 8.50 115.00 42 21.00 85.50 0.00 0.00";
        // Amounts that are not exact in binary (0.29 is 0.28999...): the sums
        // are of rounded cents, not of cents cut short.
        QTest::newRow("amounts not exact in binary") << 6
                                 << "7 02/03/2020 5.00 50.00 20 10.00 35.00 0.00 0.00 "
                                    "6 02/03/2020 0.00 30.00 12 6.00 24.00 0.00 0.00 "
                                    "Subtotal 02/03/2020 5.00 80.00 32 16.00 59.00 0.00 0.00 "
                                    "5 01/03/2020 2.50 25.00 10 5.00 17.50 0.00 0.00 "
                                    "4 01/03/2020 1.00 10.00 diez 9.00 0.00 0.00 "
                                    "Subtotal 01/03/2020 3.50 35.00 10 5.00 26.50 0.00 0.00 "
                                    "3 29/02/2020 0.29 4.35 3 1.15 2.91 0.00 0.00 "
                                    "2 29/02/2020 19.99 37.05 39 0.57 16.49 0.00 0.00 "
                                    "Subtotal 29/02/2020 20.28 41.40 42 1.72 19.40 0.00 0.00 "
                                    "TOTAL 28.78 156.40 84 22.72 104.90 0.00 0.00";
    }
    void paperSubtotals()
    {
        QFETCH(int, games);
        QFETCH(QString, table);
        const FoundGames all{
            {7, QDate(2020, 3, 2), 5.0, 50.0, 20, 10.0, 35.0},
            {6, QDate(2020, 3, 2), 0.0, 30.0, 12, 6.0, 24.0},
            {5, QDate(2020, 3, 1), 2.5, 25.0, 10, 5.0, 17.5},
            {4, QDate(2020, 3, 1), 1.0, 10.0, QStringLiteral("diez"), QVariant(), 9.0},
            {3, QDate(2020, 2, 29), 0.29, 4.35, 3, 1.15, 2.91},
            {2, QDate(2020, 2, 29), 19.99, 37.05, 39, 0.57, 16.49},
        };
        const FoundGames found = all.mid(0, games);
        CashReport report;
        report.hall = QStringLiteral("Sala");
        report.from = QDate(2020, 3, 1);
        report.to = QDate(2020, 3, 2);
        report.games = &found;
        report.count = games;
        const QString file = path(QStringLiteral("caja.pdf"));
        {
            QPdfWriter writer(file);
            writer.setPageSize(QPageSize(QPageSize::A4));
            QVERIFY(PrintCashReport(report, Made, writer));
        }
        const QString text = PdfText(file);
        // The bote's two titles take two lines each: the text reads both
        // first lines, then both second lines.
        const QString titles = QStringLiteral("JUEGO FECHA $ CAJA $ RECAUD. CARTONES $ LINEA $ ZOVEV $ BOTE $ BOTE APORTE PAGO ");
        const int start = int(text.indexOf(titles)) + int(titles.size());
        const int end = int(text.indexOf(QLatin1String(" Encontrados:")));
        QVERIFY2(start >= int(titles.size()) && end > start, qPrintable(text));
        QCOMPARE(text.mid(start, end - start), table);
    }

    // A long list goes over several pages, each with the table's titles.
    void pdfTitlesOnEveryPage()
    {
        for (int i = 0; i < 150; ++i)
            addGame(qPrintable(GameStore::dateText(QDate(2020, 1, 1).addDays(i))), 1.0);
        Tf_caja w(*store, dialogs, nullptr, seams());
        Search(w, Day("2020-01-01"), Day("2020-12-31"));
        fileAnswer = path(QStringLiteral("caja.pdf"));
        w.a_pdf()->trigger();

        const int pages = PdfInfo(fileAnswer, "Pages").toInt();
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        QStringList games;
        for (int page = 1; page <= pages; ++page) {
            const QString text = PdfText(fileAnswer, page);
            QVERIFY2(text.contains(QLatin1String("JUEGO FECHA $ CAJA $ RECAUD. CARTONES")), qPrintable(text));
            QVERIFY(text.endsWith(QStringLiteral("Página %1 de %2").arg(page).arg(pages)));
            const QRegularExpression row(QStringLiteral("(\\d+) \\d\\d/\\d\\d/2020 1.00 100.00 10"));
            for (auto match = row.globalMatch(text); match.hasNext();)
                games << match.next().captured(1);
        }
        // Every game once, newest first, none lost between pages.
        QCOMPARE(games.size(), 150);
        for (int i = 0; i < 150; ++i)
            QCOMPARE(games[i], QString::number(150 - i));
        QVERIFY(PdfText(fileAnswer, pages).contains(QLatin1String("Encontrados: 150 $ RESULTADO TOTAL: 150.00")));
    }

    // Printing goes through the print dialog with an A4 portrait page; a
    // printer that writes a file stands in for a real one here.
    void print()
    {
        addTheThreeGames();
        Tf_caja w(*store, dialogs, nullptr, seams());
        Search(w, Day("2020-10-20"), Day("2020-10-22"));

        w.a_imp()->trigger(); // cancelled in the dialog: nothing printed
        QCOMPARE(asked, QStringList{"printer: A4 portrait"});

        printTo = path(QStringLiteral("impreso.pdf"));
        w.a_imp()->trigger();
        QVERIFY(dialogs.log.isEmpty());
        const QString text = PdfText(printTo);
        QVERIFY2(text.contains(QLatin1String("TOTAL 19.75 1,334.50 4978 205.18 1,109.57 0.00 0.00 "
                                             "Encontrados: 2 $ RESULTADO TOTAL: 19.75")),
                 qPrintable(text));
        QVERIFY(PdfInfo(printTo, "Page size").endsWith(QLatin1String("(A4)")));
    }

    // A file that cannot be written: a clear notice, and nothing else changes
    // (no file, the list, count, total and the entries as they were).
    void unwritablePath_data()
    {
        QTest::addColumn<int>("entry");
        QTest::newRow("CSV") << 0;
        QTest::newRow("PDF") << 1;
    }
    void unwritablePath()
    {
        QFETCH(int, entry);
        addTheThreeGames();
        Tf_caja w(*store, dialogs, nullptr, seams());
        Search(w, Day("2020-10-20"), Day("2020-10-22"));
        fileAnswer = path(QStringLiteral("no-such-folder/caja.") + (entry == 0 ? "csv" : "pdf"));
        exports(w)[entry]->trigger();

        const QStringList notices = dialogs.notices();
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices.first().startsWith(QStringLiteral("No se pudo guardar el archivo\r") + fileAnswer + "\r"),
                 qPrintable(notices.first()));
        QVERIFY(!QFileInfo::exists(fileAnswer));
        QVERIFY(QDir(world->folder()).entryList({"caja*"}, QDir::Files).isEmpty());
        QCOMPARE(w.form()->lista->model()->rowCount(), 2);
        QCOMPARE(w.form()->can->text(), QStringLiteral("2"));
        QCOMPARE(w.form()->tcaja->value(), 19.75);
        for (QAction *action : exports(w))
            QVERIFY(action->isEnabled());

        // Cancelled in the file dialog: nothing at all.
        dialogs.log.clear();
        fileAnswer.clear();
        exports(w)[entry]->trigger();
        QVERIFY(dialogs.log.isEmpty());
    }
};

QTEST_MAIN(TestCajaExport)
#include "tst_cajaexport.moc"
