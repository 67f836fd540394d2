// The session's acta: its exact spreadsheet lines, and its PDF.

#include "cards/verdict.h"
#include "evening/acta.h"

#include <QGuiApplication>
#include <QLocale>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace zq;
using namespace zq::evening;

namespace {

// Pins every moment of the sample session to one fixed day, so the expected lines can hold the
// date as plain text and no result depends on the clock. The seconds default to 0; only the
// incidents pass them, because their lines show the time to the second.
QDateTime At(int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 12, 15), QTime(hour, minute, second));
}

// Two games: a plain one with a line shared by two cards, and a special one
// whose bingo within the balls won the bote for three cards; a game resumed,
// a rejected claim and an adjustment of the bote.
Acta SmallSession()
{
    Acta acta;
    acta.hall = QStringLiteral("Bingo La Plaza");
    acta.session = 7;
    acta.opened = At(18, 2);
    acta.closed = At(19, 31);
    acta.operatorName = QStringLiteral("Ana Ruiz");

    // Amounts are whole cents and add up by hand: 90 + 30 cards at 1.00 collect 120.00, and 24.00
    // line + 90.00 bingo + 2.40 to the bote + 3.60 house make 120.00 again. Change one of them and
    // the others, the expected lines and the totals must follow.
    ActaGame first;
    first.number = 41;
    first.name = QStringLiteral("Normal");
    first.start = At(18, 5);
    first.end = At(18, 40);
    first.price = 100;
    first.sale = {CardRange{1, 1, 90}, CardRange{2, 1, 30}};
    first.cards = 120;
    first.collected = 12000;
    // The split gave the line 24.01: two cards take 12.00 each, and the cent
    // that does not divide goes to the house, 3.59 + 0.01.
    first.linePrize = 2400;
    first.lineWinners = {{QStringLiteral("1-000012"), 1200}, {QStringLiteral("2-000007"), 1200}};
    first.bingoPrize = 9000;
    first.bingoWinners = {{QStringLiteral("1-000033"), 9000}};
    first.boteIn = 240;
    first.house = 360;
    acta.games << first;

    // 60 cards at 3.00 collect 180.00, which the 30.00 line and the 150.00 bingo use up, so the
    // house and the part for the bote keep their defaults and print as 0,00. The three bingo
    // winners are also the three bote winners, which gives each card two prize lines.
    ActaGame second;
    second.number = 42;
    second.name = QStringLiteral("Especial");
    second.start = At(18, 45);
    second.end = At(19, 30);
    second.price = 300;
    second.sale = {CardRange{2, 31, 90}};
    second.cards = 60;
    second.collected = 18000;
    second.linePrize = 3000;
    second.lineWinners = {{QStringLiteral("2-000040"), 3000}};
    second.bingoPrize = 15000;
    second.bingoWinners = {{QStringLiteral("2-000055"), 5000},
                           {QStringLiteral("2-000061"), 5000},
                           {QStringLiteral("2-000088"), 5000}};
    // What the bote pays out does not come from this game's takings, so it stays out of the sum
    // that must equal the amount collected.
    second.boteOut = 100000;
    second.boteWinners = {{QStringLiteral("2-000055"), 33333},
                          {QStringLiteral("2-000061"), 33333},
                          {QStringLiteral("2-000088"), 33333}};
    acta.games << second;

    // Each of the three incidents fills a different set of fields. The ones not set must come out
    // as empty cells, not as zeros or default words: this one has no claim, card, verdict or
    // amount.
    ActaIncident resumed;
    resumed.kind = ActaIncident::Kind::Resumed;
    resumed.momento = At(18, 21, 5);
    resumed.game = 41;
    resumed.detail = QStringLiteral("tras 23 bolas");
    ActaIncident rejected;
    rejected.kind = ActaIncident::Kind::ClaimRejected;
    rejected.momento = At(19, 2, 44);
    rejected.game = 42;
    rejected.claim = QStringLiteral("LINEA");
    rejected.card = QStringLiteral("2-000070");
    rejected.verdict = cards::VerdictWord(cards::Verdict::NotValid);
    // An adjustment belongs to no game, so its game number is not set and that cell is expected to
    // be empty. The amount is negative to show that the sign survives: -250 cents is -2,50.
    ActaIncident adjusted;
    adjusted.kind = ActaIncident::Kind::BoteAdjusted;
    adjusted.momento = At(19, 31, 10);
    adjusted.amount = -250;
    // Holds both a semicolon and a comma on purpose: whichever of the two separates the cells for
    // a locale, this cell contains it and has to be quoted.
    adjusted.detail = QStringLiteral("=Recuento; faltan 2,50");
    acta.incidents << resumed << rejected << adjusted;
    return acta;
}

// The text of the PDF at `path` as pdftotext lays it out; empty when it
// cannot be read.
QString PdfText(const QString &path)
{
    QProcess process;
    // The final "-" sends the text to standard output, so no second file has to be read or
    // removed.
    process.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
                  {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // False covers a program that never started as well as one still running after 30 seconds.
    // Both give an empty text, which then fails the caller's search for the expected words.
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// Each test builds its own sample session and may change it freely. The spreadsheet is compared
// word for word, while the PDF is printed into a temporary folder and read back with outside
// tools, so only the presence of words and the number of pages are checked there. Without those
// tools a test is skipped, not failed.
class TestActa : public QObject
{
    Q_OBJECT
private slots:
    // One row per separator, with the same session behind both. The first cell of each line names
    // its section, and each section starts with a line of headings, even where only one line of
    // data follows.
    void csvLines_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("lines");
        // The decimal mark is a comma here, so cells are separated by semicolons and the sales
        // cell, which holds a comma, needs no quotes. Thousands are not grouped: 100000 cents is
        // 1000,00, unlike the 1.000,00 expected on paper.
        QTest::newRow("comma") << QLocale(QLocale::Spanish, QLocale::Argentina) << QStringList{
            "ACTA;Sala;Sesión;Fecha;Apertura;Cierre;Operador",
            "ACTA;Bingo La Plaza;7;2026-12-15;18:02;19:31;Ana Ruiz",
            "JUEGO;Nº;Nombre;Inicio;Fin;Valor Cartón;Ventas;Cartones;Recaudado;Línea;Zovev;Aporte bote;Pago bote;Caja",
            "JUEGO;41;Normal;18:05;18:40;1,00;Serie 1: 1 a 90, Serie 2: 1 a 30;120;120,00;24,00;90,00;2,40;0,00;3,60",
            "JUEGO;42;Especial;18:45;19:30;3,00;Serie 2: 31 a 90;60;180,00;30,00;150,00;0,00;1000,00;0,00",
            "PREMIO;Juego;Premio;Cartón;Importe",
            "PREMIO;41;LINEA;1-000012;12,00",
            "PREMIO;41;LINEA;2-000007;12,00",
            "PREMIO;41;ZOVEV;1-000033;90,00",
            "PREMIO;42;LINEA;2-000040;30,00",
            "PREMIO;42;ZOVEV;2-000055;50,00",
            "PREMIO;42;ZOVEV;2-000061;50,00",
            "PREMIO;42;ZOVEV;2-000088;50,00",
            "PREMIO;42;BOTE;2-000055;333,33",
            "PREMIO;42;BOTE;2-000061;333,33",
            "PREMIO;42;BOTE;2-000088;333,33",
            "INCIDENCIA;Momento;Juego;Tipo;Premio;Cartón;Veredicto;Importe;Detalle",
            "INCIDENCIA;2026-12-15 18:21:05;41;Juego reanudado;;;;;tras 23 bolas",
            "INCIDENCIA;2026-12-15 19:02:44;42;Reclamo rechazado;LINEA;2-000070;NO VALIDO;;",
            // The reason typed begins with "=": a spreadsheet must not take it for a formula.
            "INCIDENCIA;2026-12-15 19:31:10;;Ajuste del bote;;;;-2,50;\"'=Recuento; faltan 2,50\"",
            "TOTAL;Juegos;Cartones;Recaudado;Línea;Zovev;Aporte bote;Pago bote;Caja",
            "TOTAL;2;180;300,00;54,00;240,00;2,40;1000,00;3,60",
            "FIRMA;Cargo;Nombre;Firma",
            "FIRMA;Operador;Ana Ruiz;",
            "FIRMA;Encargado de la sala;;",
        };
        // Where the decimal mark is a point, cells are separated by commas
        // and a cell holding one is quoted.
        QTest::newRow("point") << QLocale(QLocale::English, QLocale::UnitedStates) << QStringList{
            "ACTA,Sala,Sesión,Fecha,Apertura,Cierre,Operador",
            "ACTA,Bingo La Plaza,7,2026-12-15,18:02,19:31,Ana Ruiz",
            "JUEGO,Nº,Nombre,Inicio,Fin,Valor Cartón,Ventas,Cartones,Recaudado,Línea,Zovev,Aporte bote,Pago bote,Caja",
            "JUEGO,41,Normal,18:05,18:40,1.00,\"Serie 1: 1 a 90, Serie 2: 1 a 30\",120,120.00,24.00,90.00,2.40,0.00,3.60",
            "JUEGO,42,Especial,18:45,19:30,3.00,Serie 2: 31 a 90,60,180.00,30.00,150.00,0.00,1000.00,0.00",
            "PREMIO,Juego,Premio,Cartón,Importe",
            "PREMIO,41,LINEA,1-000012,12.00",
            "PREMIO,41,LINEA,2-000007,12.00",
            "PREMIO,41,ZOVEV,1-000033,90.00",
            "PREMIO,42,LINEA,2-000040,30.00",
            "PREMIO,42,ZOVEV,2-000055,50.00",
            "PREMIO,42,ZOVEV,2-000061,50.00",
            "PREMIO,42,ZOVEV,2-000088,50.00",
            "PREMIO,42,BOTE,2-000055,333.33",
            "PREMIO,42,BOTE,2-000061,333.33",
            "PREMIO,42,BOTE,2-000088,333.33",
            "INCIDENCIA,Momento,Juego,Tipo,Premio,Cartón,Veredicto,Importe,Detalle",
            "INCIDENCIA,2026-12-15 18:21:05,41,Juego reanudado,,,,,tras 23 bolas",
            "INCIDENCIA,2026-12-15 19:02:44,42,Reclamo rechazado,LINEA,2-000070,NO VALIDO,,",
            "INCIDENCIA,2026-12-15 19:31:10,,Ajuste del bote,,,,-2.50,\"'=Recuento; faltan 2,50\"",
            "TOTAL,Juegos,Cartones,Recaudado,Línea,Zovev,Aporte bote,Pago bote,Caja",
            "TOTAL,2,180,300.00,54.00,240.00,2.40,1000.00,3.60",
            "FIRMA,Cargo,Nombre,Firma",
            "FIRMA,Operador,Ana Ruiz,",
            "FIRMA,Encargado de la sala,,",
        };
    }
    void csvLines()
    {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, lines);
        const Acta acta = SmallSession();
        const QStringList made = ActaCsvLines(acta, locale);
        // Compares line by line up to the shorter list before looking at the sizes. A missing or
        // added line then shows as the first text that differs, which says more than two unequal
        // counts, and neither list is read past its end.
        for (int i = 0; i < qMin(made.size(), lines.size()); ++i)
            QCOMPARE(made[i], lines[i]);
        // Catches what the loop cannot see: lines missing or left over at the end.
        QCOMPARE(made.size(), lines.size());
        // The file: a byte order mark, each line ended by CR LF.
        QCOMPARE(ActaCsv(acta, locale), QByteArray("\xEF\xBB\xBF") + (lines.join("\r\n") + "\r\n").toUtf8());
    }

    void totals()
    {
        const ActaTotals totals = TotalsOf(SmallSession());
        QCOMPARE(totals.games, 2);
        QCOMPARE(totals.cards, 180);
        QCOMPARE(totals.collected, Cents(30000));
        // What players paid is fully accounted for: 54.00 + 240.00 + 2.40 + 3.60 = 300.00. The
        // payout of the bote is checked on its own because it is no part of this sum.
        QCOMPARE(totals.line + totals.bingo + totals.boteIn + totals.house, totals.collected);
        QCOMPARE(totals.boteOut, Cents(100000));
        // A session without games is valid and totals to zero.
        const ActaTotals none = TotalsOf(Acta{});
        QCOMPARE(none.games, 0);
        QCOMPARE(none.collected, Cents(0));
    }

    void pdf()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("acta.pdf"));
        Acta acta = SmallSession();
        {
            // The inner block destroys the writer before the file is opened below, so that the PDF
            // is finished and closed when it is read.
            QPdfWriter writer(path);
            writer.setPageSize(QPageSize(QPageSize::A4));
            QVERIFY(PrintActa(acta, writer, QLocale(QLocale::Spanish, QLocale::Argentina)));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        // Comes after the checks that need no outside tool, so a failed print or a file that is
        // not a PDF is still reported on a machine without pdftotext.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed: the PDF's text is not read");
        const QString text = PdfText(path);
        // Only the presence of each text is checked, not its place. The grouped 1.000,00 shows
        // that amounts on paper follow the locale, and the page text shows that this session fits
        // on one page.
        for (const QString &expected :
             {QStringLiteral("Bingo La Plaza"), QStringLiteral("Acta de la sesión 7"), QStringLiteral("Ana Ruiz"),
              QStringLiteral("Especial"), QStringLiteral("1.000,00"), QStringLiteral("2-000088"),
              QStringLiteral("333,33"), QStringLiteral("Reclamo rechazado"), QStringLiteral("NO VALIDO"),
              QStringLiteral("Ajuste del bote"), QStringLiteral("Encargado de la sala"),
              QStringLiteral("página 1 de 1")})
            QVERIFY2(text.contains(expected), qPrintable(expected));
    }

    // Text from outside with a control that turns what follows around (a
    // name typed with U+202E): on paper the program's words after it read
    // as they are; in the spreadsheet each cell keeps its letters, without
    // the control.
    void outsideTextCannotTurnTheActaAround()
    {
        // The right-to-left override acts on everything after it in the same paragraph until it is
        // closed. It is put below into each kind of text that comes from outside: hall, operator,
        // game name, winning card, claimed card and typed reason.
        const QString turn(QChar(0x202E));
        Acta acta = SmallSession();
        acta.hall = turn + QStringLiteral("Bingo La Plaza");
        acta.operatorName = QStringLiteral("Ana ") + turn + QStringLiteral("Ruiz");
        acta.games[0].name = turn + QStringLiteral("Normal");
        acta.games[0].lineWinners[0].card = turn + QStringLiteral("1-000012");
        acta.incidents[1].card = turn + QStringLiteral("7-1");
        // The verdict is the program's own word and comes after the claimed card, so it is one
        // that an unclosed override would turn.
        acta.incidents[1].verdict = cards::VerdictWord(cards::Verdict::Unknown);
        acta.incidents[2].detail = turn + QStringLiteral("Recuento");

        for (const QString &line : ActaCsvLines(acta, QLocale(QLocale::Spanish, QLocale::Argentina)))
            QVERIFY2(!line.contains(turn), qPrintable(line));
        const QStringList lines = ActaCsvLines(acta, QLocale(QLocale::Spanish, QLocale::Argentina));
        // Index 1 is the first line of data, below the headings. In the operator's name the
        // control stood in the middle, so this also shows that it is dropped without leaving a gap
        // or cutting the name.
        QCOMPARE(lines.at(1), QStringLiteral("ACTA;Bingo La Plaza;7;2026-12-15;18:02;19:31;Ana Ruiz"));
        QVERIFY(lines.contains(QStringLiteral("INCIDENCIA;2026-12-15 19:02:44;42;Reclamo rechazado;LINEA;7-1;DESCONOCIDO;;")));

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("acta.pdf"));
        {
            QPdfWriter writer(path);
            QVERIFY(PrintActa(acta, writer, QLocale(QLocale::Spanish, QLocale::Argentina)));
        }
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed: the PDF's text is not read");
        const QString text = PdfText(path);
        for (const QString &expected :
             {QStringLiteral("Acta de la sesión 7"), QStringLiteral("Operador:"), QStringLiteral("Firma:"),
              QStringLiteral(": DESCONOCIDO"), QStringLiteral("Encargado de la sala")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in:\n") + text));
        // The same words spelled backwards. Finding the right spelling is not enough, since a word
        // may be printed more than once and only one copy turned.
        for (const QString &turned : {QStringLiteral("ODICONOCSED"), QStringLiteral("amriF"), QStringLiteral(":rodarepO")})
            QVERIFY2(!text.contains(turned), qPrintable(turned + QStringLiteral(" in:\n") + text));
    }

    // Forty games run over several pages, each numbered.
    void longSessionPages()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("acta.pdf"));
        Acta acta = SmallSession();
        // A copy, not a reference: appending to the list may move its elements, and a reference to
        // the last one would then point at freed memory.
        const ActaGame game = acta.games.last();
        for (int i = 0; i < 40; ++i)
            acta.games << game;
        {
            QPdfWriter writer(path);
            QVERIFY(PrintActa(acta, writer));
        }
        const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        if (pdfinfo.isEmpty())
            QSKIP("pdfinfo is not installed: the pages are not counted");
        QProcess process;
        process.start(pdfinfo, {path});
        QVERIFY(process.waitForFinished(30000));
        const QString info = QString::fromUtf8(process.readAllStandardOutput());
        // Takes the count from the "Pages:" line of pdfinfo. Only more than one page is required,
        // since the exact number depends on the fonts of the machine.
        const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        QVERIFY2(pages.hasMatch(), qPrintable(info));
        QVERIFY(pages.captured(1).toInt() > 1);
    }

    void deviceThatCannotBeWritten()
    {
        QTemporaryDir folder;
        QPdfWriter writer(folder.filePath(QStringLiteral("no/such/folder/acta.pdf")));
        // Must be announced before the call that causes it. The test also fails if this exact
        // warning does not come, so the refusal has to come from the painter failing to start on a
        // path whose folder does not exist.
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
        QVERIFY(!PrintActa(SmallSession(), writer));
    }
};

// Starts a GUI application, which drawing text into a PDF needs for its fonts.
QTEST_MAIN(TestActa)
#include "tst_acta.moc"
