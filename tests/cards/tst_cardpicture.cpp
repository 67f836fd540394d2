// A card drawn into boxes of any shape: every cell and number inside the box,
// every number written once.

#include "cards/cardpicture.h"

#include "paintrecorder.h"

#include <QPainter>
#include <QtTest>

using namespace zq::cards;
using zq::testing::PaintRecorder;

// Paints one fixed card into boxes of different proportions on a recording device, then inspects
// the recorded items instead of pixels. The boxes all fit within the 1000 by 800 device, and one
// has fractional coordinates.
class tst_CardPicture : public QObject
{
    Q_OBJECT
private slots:
    void insideItsBox_data();
    void insideItsBox();
};

void tst_CardPicture::insideItsBox_data()
{
    QTest::addColumn<QRectF>("box");
    QTest::newRow("wide") << QRectF(10, 20, 900, 120);
    QTest::newRow("tall") << QRectF(0, 0, 200, 700);
    QTest::newRow("card-shaped") << QRectF(33.5, 7.25, 400, 133);
    QTest::newRow("small") << QRectF(5, 5, 60, 20);
}

void tst_CardPicture::insideItsBox()
{
    QFETCH(QRectF, box);
    const QVector<int> cells{
        3, 15, 0, 31, 0, 52, 0, 77, 0,
        0, 17, 24, 0, 46, 0, 63, 0, 85,
        8, 0, 29, 38, 0, 59, 0, 79, 0,
    };
    QVector<bool> marked(cells.size(), false);
    // Indexes run row by row, nine to a row: the first five mark the whole top row, and 11 is the
    // 24 in the second row.
    for (int i : {0, 1, 3, 5, 7, 11})
        marked[i] = true;
    const CardPalette palette{Qt::white, Qt::gray, Qt::white, Qt::black, Qt::yellow, Qt::black, Qt::green};

    PaintRecorder device(QSize(1000, 800));
    QPainter p(&device);
    PaintCard(p, box, cells, marked, {0, 2}, palette);
    p.end();

    QStringList numbers;
    for (const auto &item : device.items()) {
        // Items without text are checked too; the 0.01 margin allows for floating-point rounding.
        QVERIFY2(box.adjusted(-0.01, -0.01, 0.01, 0.01).contains(item.rect),
                 qPrintable(QStringLiteral("'%1' at %2,%3 %4x%5")
                                .arg(item.text)
                                .arg(item.rect.x())
                                .arg(item.rect.y())
                                .arg(item.rect.width())
                                .arg(item.rect.height())));
        if (!item.text.isEmpty())
            numbers << item.text;
    }
    // Both lists are sorted as text, so painting order is irrelevant. Duplicates stay in the list,
    // so a number written twice, or a 0 written in a blank cell, fails the comparison.
    numbers.sort();
    QStringList expected;
    for (int number : cells)
        if (number > 0)
            expected << QString::number(number);
    expected.sort();
    QCOMPARE(numbers, expected);
}

QTEST_MAIN(tst_CardPicture)
#include "tst_cardpicture.moc"
