// The verdict on a claimed card: a fixed card against fixed draws.

#include "cards/verdict.h"

#include <QtTest>

using namespace zq::cards;

namespace {

// Rows: 3 15 31 52 77 / 17 24 46 63 85 / 8 29 38 59 79.
const CardCells Card{{
    {3, 15, 0, 31, 0, 52, 0, 77, 0},
    {0, 17, 24, 0, 46, 0, 63, 0, 85},
    {8, 0, 29, 38, 0, 59, 0, 79, 0},
}};

QVector<int> Numbers(const QString &text)
{
    QVector<int> numbers;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        numbers << word.toInt();
    return numbers;
}

} // namespace

class tst_Verdict : public QObject
{
    Q_OBJECT
private slots:
    void verdicts_data();
    void verdicts();
    void words_data();
    void words();
};

void tst_Verdict::verdicts_data()
{
    QTest::addColumn<bool>("bingo");
    QTest::addColumn<QString>("balls");
    QTest::addColumn<bool>("inSale");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("detail");

    const QString all = "3 15 31 52 77 17 24 46 63 85 8 29 38 79";
    QTest::newRow("line, top row, last ball")
        << false << "40 3 15 31 52 77" << true << "VALIDO" << "0" << true
        << "completa con la bola 77, la 6.ª, la última";
    QTest::newRow("line, middle row")
        << false << "17 24 46 63 85" << true << "VALIDO" << "1" << true
        << "completa con la bola 85, la 5.ª, la última";
    QTest::newRow("line, bottom row among other balls")
        << false << "8 1 29 38 2 59 79" << true << "VALIDO" << "2" << true
        << "completa con la bola 79, la 7.ª, la última";
    QTest::newRow("line, an earlier row and one the last ball completes")
        << false << "3 15 31 52 77 17 24 46 63 85" << true << "VALIDO" << "0 1" << true
        << "completa con la bola 85, la 10.ª, la última";
    QTest::newRow("line, a lower row earlier and the top row by the last ball")
        << false << "17 24 46 63 85 3 15 31 52 77" << true << "VALIDO" << "0 1" << true
        << "completa con la bola 77, la 10.ª, la última";
    QTest::newRow("line, complete before the last ball")
        << false << "3 15 31 52 77 40 41" << true << "TARDIO" << "0" << false
        << "completa con la bola 77, la 5.ª, antes de la última: decide la sala";
    QTest::newRow("line, last ball on the card but not in the complete row")
        << false << "3 15 31 52 77 17" << true << "TARDIO" << "0" << false
        << "completa con la bola 77, la 5.ª, antes de la última: decide la sala";
    QTest::newRow("line, nothing: one number missing")
        << false << "3 15 31 52 17 24 46 8" << true << "NO VALIDO" << "" << false << "falta 77 en la fila 1";
    QTest::newRow("line, nothing: the nearest row is the lower one")
        << false << "3 15 17 24 46 63" << true << "NO VALIDO" << "" << false << "falta 85 en la fila 2";
    QTest::newRow("line, nothing: the top row among equals")
        << false << "3 15 31 17 24 46" << true << "NO VALIDO" << "" << false << "faltan 52 y 77 en la fila 1";
    QTest::newRow("line, no ball yet")
        << false << "" << true << "NO VALIDO" << "" << false << "faltan 3, 15, 31, 52 y 77 en la fila 1";
    QTest::newRow("bingo, last ball")
        << true << all + " 90 59" << true << "VALIDO" << "0 1 2" << true
        << "completa con la bola 59, la 16.ª, la última";
    QTest::newRow("bingo, complete before the last ball")
        << true << all + " 59 90" << true << "TARDIO" << "0 1 2" << false
        << "completa con la bola 59, la 15.ª, antes de la última: decide la sala";
    QTest::newRow("bingo, two rows only")
        << true << "3 15 31 52 77 17 24 46 63 85 8 29" << true << "NO VALIDO" << "0 1" << false
        << "faltan 38, 59 y 79";
    QTest::newRow("bingo claimed on a line")
        << true << "3 15 31 52 77" << true << "NO VALIDO" << "0" << false
        << "faltan 8, 17, 24, 29, 38, 46, 59, 63, 79 y 85";
    QTest::newRow("line outside the sale")
        << false << "3 15 31 52 77" << false << "NO VENDIDO" << "0" << false
        << "el cartón no está en la venta de este juego";
    QTest::newRow("bingo outside the sale")
        << true << all + " 59" << false << "NO VENDIDO" << "0 1 2" << false
        << "el cartón no está en la venta de este juego";
}

void tst_Verdict::verdicts()
{
    QFETCH(bool, bingo);
    QFETCH(QString, balls);
    QFETCH(bool, inSale);
    QFETCH(QString, verdict);
    QFETCH(QString, rows);
    QFETCH(bool, yes);
    QFETCH(QString, detail);

    const ClaimVerdict result = CheckClaim(Card, bingo ? ClaimKind::Bingo : ClaimKind::Line, Numbers(balls), inSale);
    QCOMPARE(VerdictWord(result.verdict), verdict);
    QCOMPARE(result.completeRows, Numbers(rows));
    QCOMPARE(result.defaultYes(), yes);
    QCOMPARE(VerdictDetail(result), detail);
}

void tst_Verdict::words_data()
{
    QTest::addColumn<int>("verdict");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("bingo");
    QTest::newRow("valid") << int(Verdict::Valid) << "VALIDO" << "LÍNEA VÁLIDA" << "ZOVEV VÁLIDO";
    QTest::newRow("late") << int(Verdict::Late) << "TARDIO" << "LÍNEA TARDÍA" << "ZOVEV TARDÍO";
    QTest::newRow("not valid") << int(Verdict::NotValid) << "NO VALIDO" << "NO HAY LÍNEA" << "NO HAY ZOVEV";
    QTest::newRow("not sold") << int(Verdict::NotSold) << "NO VENDIDO" << "CARTÓN NO VENDIDO"
                              << "CARTÓN NO VENDIDO";
    QTest::newRow("unknown") << int(Verdict::Unknown) << "DESCONOCIDO" << "CARTÓN DESCONOCIDO"
                             << "CARTÓN DESCONOCIDO";
}

void tst_Verdict::words()
{
    QFETCH(int, verdict);
    QFETCH(QString, word);
    QFETCH(QString, line);
    QFETCH(QString, bingo);
    const auto v = Verdict(verdict);
    QCOMPARE(VerdictWord(v), word);
    QCOMPARE(HallVerdict(v, ClaimKind::Line), line);
    QCOMPARE(HallVerdict(v, ClaimKind::Bingo), bingo);
    // An unknown card has nothing to pay.
    ClaimVerdict unknown;
    unknown.verdict = v;
    QCOMPARE(unknown.defaultYes(), v == Verdict::Valid);
}

QTEST_GUILESS_MAIN(tst_Verdict)
#include "tst_verdict.moc"
