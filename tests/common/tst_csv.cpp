// The cells of every CSV the program and its tools write: nothing a
// spreadsheet would run as a formula, nothing that turns the text around,
// numbers the program wrote kept numbers.

#include "common/csv.h"
#include "report/cashreport.h"

#include <QTest>

using namespace zq;

class TestCsv : public QObject
{
    Q_OBJECT

private slots:
    void cellsThatWouldStartAFormula_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number"); // written by the program as a number
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("field");
        QTest::newRow("equals") << "=1+1" << false << "," << "'=1+1";
        QTest::newRow("plus") << "+1+1" << false << "," << "'+1+1";
        QTest::newRow("minus") << "-1+1" << false << "," << "'-1+1";
        QTest::newRow("at") << "@SUM(1+1)" << false << "," << "'@SUM(1+1)";
        QTest::newRow("tab") << "\tTab" << false << "," << "'\tTab";
        QTest::newRow("carriage return, quoted") << "\rCR" << false << "," << "\"'\rCR\"";
        QTest::newRow("quotes and separator") << "=HYPERLINK(\"http://x\",\"y\")" << false << ","
                                              << "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"";
        QTest::newRow("semicolon separator") << "=A1;B1" << false << ";" << "\"'=A1;B1\"";
        QTest::newRow("plain text") << "Sala Norte" << false << "," << "Sala Norte";
        QTest::newRow("a formula sign further in") << "Sala =1+1" << false << "," << "Sala =1+1";
        QTest::newRow("empty") << "" << false << "," << "";
        QTest::newRow("a negative amount") << "-2.50" << true << "," << "-2.50";
        QTest::newRow("a negative amount, decimal comma") << "-2,50" << true << ";" << "-2,50";
        QTest::newRow("a count") << "4938" << true << ";" << "4938";
        QTest::newRow("a negative amount as text") << "-2.50" << false << "," << "'-2.50";
        QTest::newRow("text where a number goes") << "-1+1" << true << "," << "'-1+1";
        QTest::newRow("a formula where a number goes") << "=1+1" << true << "," << "'=1+1";
        // A cell keeps its letters, without what would turn its neighbours
        // around in an editor, or hide a formula's sign from the check.
        QTest::newRow("a right-to-left override") << QString::fromUtf8("Sala \u202ENorte") << false << ","
                                                  << "Sala Norte";
        QTest::newRow("a mark before a formula") << QString::fromUtf8("\u200F\u2066=1+1\u2069") << false << ","
                                                 << "'=1+1";
        QTest::newRow("right-to-left letters") << QString::fromUtf8("Sala \u05E9\u05DC\u05D5\u05DD") << false << ","
                                               << QString::fromUtf8("Sala \u05E9\u05DC\u05D5\u05DD");
    }
    void cellsThatWouldStartAFormula()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QFETCH(QString, separator);
        QFETCH(QString, field);
        QCOMPARE(CsvField(number ? CsvCell::fromNumber(text) : CsvCell(text), separator.at(0)), field);
        QString row;
        AppendCsvRow(row, QList<CsvCell>{number ? CsvCell::fromNumber(text) : CsvCell(text), CsvCell(QStringLiteral("b"))},
                     separator.at(0));
        QCOMPARE(row, field + separator + QStringLiteral("b\r\n"));
    }

    // The claims' file: what the store holds as text is made safe, the
    // game's number and the balls stay numbers; a row that paid nothing has
    // no share.
    void claimsFileHoldsNoFormula()
    {
        ClaimRecord claim;
        claim.game = 7;
        claim.tipo = QStringLiteral("=HYPERLINK(\"http://x\")");
        claim.bolas = 12;
        claim.momento = QDateTime(QDate(2026, 3, 14), QTime(21, 5, 9));
        claim.tecleado = QStringLiteral("+1+1");
        claim.veredicto = QStringLiteral("@SUM(1+1)");
        claim.answered = true;
        claim.respuesta = true;
        claim.pagadoKnown = true;
        const QByteArray bytes = ClaimsCsv({claim}, QLocale(QLocale::Spanish, QLocale::Mexico));
        QCOMPARE(QString::fromUtf8(bytes.mid(3)).section(QStringLiteral("\r\n"), 1, 1),
                 QStringLiteral("7,2026-03-14 21:05:09,\"'=HYPERLINK(\"\"http://x\"\")\",12,'+1+1,,'@SUM(1+1),SI,NO,"));
    }
};

QTEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
