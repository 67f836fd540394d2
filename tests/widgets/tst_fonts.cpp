/*
 * Checks that the faces named in the layout resolve to installed substitutes, and that captions
 * set in them fit the pixel boxes of their labels. The substitutes go once into the table QFont
 * keeps for the whole application, and both tests depend on that. Each test takes its rows from
 * the slot of the same name ending in _data and measures with the machine's own fonts, so its
 * result depends on what is installed there.
 */
#include "widgets/fonts.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QtTest>

using namespace zq;

class TestFonts : public QObject
{
    Q_OBJECT

private slots:
    // QtTest knows this slot by its name and runs it ahead of the tests and their tables.
    void initTestCase() { InstallFontSubstitutes(); }

    void facesOfTheLayoutAreInstalled_data();
    void facesOfTheLayoutAreInstalled();
    void captionsFitTheirLabels_data();
    void captionsFitTheirLabels();
};

void TestFonts::facesOfTheLayoutAreInstalled_data()
{
    QTest::addColumn<QString>("face");
    QTest::newRow("Segoe UI") << "Segoe UI";
    QTest::newRow("Segoe UI Semibold") << "Segoe UI Semibold";
    QTest::newRow("Tahoma") << "Tahoma";
    QTest::newRow("Franklin Gothic Medium") << "Franklin Gothic Medium";
}

void TestFonts::facesOfTheLayoutAreInstalled()
{
    QFETCH(QString, face);
    // Without a substitute the face would fall to whatever the system
    // picks; with one it is the first installed face of its list.
    const QStringList substitutes = QFont::substitutes(face);
    // A failed check leaves the test here, so first() below is not called on an empty list.
    QVERIFY(!substitutes.isEmpty());
    QFont font(face);
    font.setPixelSize(15);
    // QFontInfo gives the family really matched, not the one asked for. Lower case on both sides
    // keeps a difference in capitals from failing the row.
    QCOMPARE(QFontInfo(font).family().toLower(), substitutes.first().toLower());
}

void TestFonts::captionsFitTheirLabels_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("label");

    const QString semibold = QStringLiteral("Segoe UI Semibold");
    // Read as: 15 pixels, bold, at most 136 wide and 20 high.
    QTest::newRow("Menu de Opciones") << semibold << 15 << true << "Menu de Opciones :" << QSize(136, 20);
    QTest::newRow("Reparto del Dinero") << semibold << 15 << true << "Reparto del Dinero:" << QSize(134, 20);
    QTest::newRow("Jugando") << semibold << 15 << true << "[Jugando...]" << QSize(81, 20);
    QTest::newRow("Premio de Linea") << semibold << 15 << true << "Premio de Linea:" << QSize(114, 20);
    QTest::newRow("Premio de Zovev") << semibold << 15 << true << "Premio de Zovev:" << QSize(118, 20);
    QTest::newRow("ULTIMA BOLA") << semibold << 21 << true << "ULTIMA BOLA:" << QSize(140, 30);
    QTest::newRow("Bola N") << semibold << 21 << true << QString::fromUtf8("Bola Nº") << QSize(73, 30);
    QTest::newRow("% Linea") << semibold << 13 << true << "% Linea" << QSize(46, 17);
    QTest::newRow("% Zovev") << semibold << 13 << true << "% Zovev" << QSize(50, 17);
    QTest::newRow("% Caja") << semibold << 13 << true << "% Caja" << QSize(40, 17);
    QTest::newRow("Fecha Sorteo") << semibold << 13 << true << "Fecha Sorteo" << QSize(96, 17);
    QTest::newRow("Encontrados") << semibold << 13 << true << "Encontrados:" << QSize(79, 17);
    QTest::newRow("RESULTADO TOTAL") << semibold << 13 << true << "$ RESULTADO TOTAL" << QSize(160, 17);
    QTest::newRow("PREMIOS") << "Segoe UI" << 16 << true << "PREMIOS" << QSize(70, 21);
    QTest::newRow("two-digit ball") << "Segoe UI" << 64 << true << "88" << QSize(72, 90);
    QTest::newRow("LINEA $") << "Tahoma" << 19 << false << "LINEA $" << QSize(67, 23);
    QTest::newRow("ZOVEV $") << "Tahoma" << 19 << false << "ZOVEV $" << QSize(73, 23);
    QTest::newRow("RECAUDADO $") << "Tahoma" << 19 << false << "RECAUDADO $" << QSize(123, 23);
    QTest::newRow("board cell") << "Tahoma" << 35 << false << "88" << QSize(49, 49);
}

void TestFonts::captionsFitTheirLabels()
{
    QFETCH(QString, face);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFETCH(QString, caption);
    QFETCH(QSize, label);

    QFont font(face);
    // Pixels rather than points, so the measure can be compared with the label's size whatever the
    // screen's resolution.
    font.setPixelSize(pixels);
    font.setBold(bold);
    const QFontMetrics metrics(font);
    QVERIFY2(metrics.horizontalAdvance(caption) <= label.width(),
             qPrintable(QStringLiteral("%1 px wide in %2").arg(metrics.horizontalAdvance(caption))
                            .arg(QFontInfo(font).family())));
    // The height belongs to the font, not to the caption: rows with the same face, size and weight
    // measure the same.
    QVERIFY(metrics.height() <= label.height());
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
