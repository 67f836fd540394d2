#include "widgets/icons.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QtTest>

using namespace zq;

namespace {

struct Coverage
{
    int transparent = 0;
    int opaque = 0;
    int visible = 0; // more than half covered
};

Coverage CoverageOf(const QImage &image)
{
    Coverage c;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            c.transparent += alpha == 0;
            c.opaque += alpha == 255;
            c.visible += alpha > 127;
        }
    return c;
}

QImage At32(const QIcon &icon)
{
    return icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Shortest distance between two hues on the colour wheel, in degrees.
int HueDistance(int a, int b)
{
    const int d = qAbs(a - b) % 360;
    return qMin(d, 360 - d);
}

struct HueShare
{
    int coloured = 0; // opaque, strongly coloured pixels
    int ofHue = 0;    // of those, within 30 degrees of the hue asked for
};

HueShare ShareOfHue(const QImage &image, int hue)
{
    HueShare share;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            if (c.alpha() < 255 || c.hsvSaturation() < 100 || c.value() < 50)
                continue;
            ++share.coloured;
            share.ofHue += HueDistance(c.hsvHue(), hue) <= 30;
        }
    return share;
}

const std::pair<const char *, Icon> AllIcons[] = {
    {"database", Icon::Database},   {"new", Icon::New},           {"save", Icon::Save},
    {"cash", Icon::Cash},           {"calendar", Icon::Calendar}, {"close", Icon::Close},
    {"play", Icon::Play},           {"trophy", Icon::Trophy},     {"line", Icon::Line},
    {"speaker", Icon::Speaker},     {"check", Icon::Check},       {"info", Icon::Info},
    {"board", Icon::Board},         {"ball", Icon::Ball},         {"printer", Icon::Printer},
    {"magnifier", Icon::Magnifier}, {"globe", Icon::Globe},
};

QString ImgFolder()
{
    return qEnvironmentVariable("ZQ_PROGRAM_DIR") + QStringLiteral("/img/");
}

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT
private slots:
    // First, before any other case draws the window's icon: a picture drawn
    // ahead on another thread is the one drawn on the spot, pixel for pixel,
    // at each size, and asked again it is the same pixmap.
    void drawnAheadIsTheSame()
    {
        DrawAhead({Icon::Close, Icon::Trophy}, 48);
        for (int side : {16, 32, 64}) {
            const QPixmap ahead = WindowIcon().pixmap(QSize(side, side));
            QCOMPARE(ahead.toImage().convertToFormat(QImage::Format_ARGB32),
                     WindowIconImage(side).convertToFormat(QImage::Format_ARGB32));
            QCOMPARE(WindowIcon().pixmap(QSize(side, side)).cacheKey(), ahead.cacheKey());
        }
        // The buttons' pictures drawn ahead are each its own drawing.
        const QImage close = ButtonIcon(Icon::Close).pixmap(QSize(48, 48)).toImage();
        const QImage trophy = ButtonIcon(Icon::Trophy).pixmap(QSize(48, 48)).toImage();
        QCOMPARE(close.size(), QSize(48, 48));
        QCOMPARE(trophy.size(), QSize(48, 48));
        QVERIFY(close != trophy);
        QVERIFY(ShareOfHue(trophy, 0).coloured > 0);
    }

    void buttonIcons_data()
    {
        QTest::addColumn<int>("icon");
        for (const auto &[name, icon] : AllIcons)
            QTest::newRow(name) << int(icon);
    }
    // Each picture of the list is a real 32 x 32 drawing with a transparent
    // background, so it sits on the button's face rather than as a square.
    void buttonIcons()
    {
        QFETCH(int, icon);
        const QIcon picture = ButtonIcon(Icon(icon));
        QVERIFY(!picture.isNull());
        QVERIFY(picture.availableSizes().contains(QSize(32, 32)));

        const QImage image = At32(picture);
        QCOMPARE(image.size(), QSize(32, 32));
        const Coverage c = CoverageOf(image);
        QVERIFY2(c.transparent > 0, "no transparent pixel");
        QVERIFY2(c.opaque > 0, "no opaque pixel");
        // A faint speck would not read on a button at the back of a hall.
        QVERIFY2(c.visible >= 32 * 32 / 5, qPrintable(QString::number(c.visible)));

        // Drawn once: a second request hands out the same picture.
        QCOMPARE(ButtonIcon(Icon(icon)).cacheKey(), picture.cacheKey());
    }

    // Two buttons showing the same picture would mean a name points to the
    // wrong drawing.
    void buttonIconsDiffer()
    {
        QList<QImage> images;
        for (const auto &entry : AllIcons)
            images << At32(ButtonIcon(entry.second));
        for (qsizetype i = 0; i < images.size(); ++i)
            for (qsizetype j = i + 1; j < images.size(); ++j)
                QVERIFY2(images.at(i) != images.at(j),
                         qPrintable(QStringLiteral("%1 == %2").arg(AllIcons[i].first, AllIcons[j].first)));
    }

    void buttonColours_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("hue");
        QTest::newRow("close is red") << int(Icon::Close) << 0;
        QTest::newRow("Jugar! is green") << int(Icon::Play) << 120;
        QTest::newRow("PREMIO is gold") << int(Icon::Trophy) << 45;
    }
    // The buttons whose colour carries their meaning; a list shifted by one
    // would put every picture on the wrong button.
    void buttonColours()
    {
        QFETCH(int, icon);
        QFETCH(int, hue);
        const HueShare share = ShareOfHue(At32(ButtonIcon(Icon(icon))), hue);
        QVERIFY(share.coloured > 0);
        QVERIFY2(share.ofHue >= share.coloured * 3 / 4,
                 qPrintable(QStringLiteral("%1 of %2").arg(share.ofHue).arg(share.coloured)));
    }

    void drawnAtTheSizeAsked_data()
    {
        QTest::addColumn<int>("side");
        QTest::newRow("a small button") << 16;
        QTest::newRow("a screen scaled by 1.25") << 40;
        QTest::newRow("a screen scaled by 2") << 64;
        QTest::newRow("a screen scaled by 4") << 128;
    }
    // A denser screen gets the picture drawn at its own size, sharp edges
    // and all, not a 32-pixel one blown up; asked again, it is the same one.
    void drawnAtTheSizeAsked()
    {
        QFETCH(int, side);
        const QIcon icon = ButtonIcon(Icon::Close);
        const QPixmap picture = icon.pixmap(QSize(side, side));
        QCOMPARE(picture.size(), QSize(side, side));
        const Coverage c = CoverageOf(picture.toImage().convertToFormat(QImage::Format_ARGB32));
        QVERIFY2(c.visible >= side * side / 5, qPrintable(QString::number(c.visible)));
        // A blown-up picture has a blurred rim: few pixels fully opaque.
        QVERIFY2(c.opaque >= c.visible * 3 / 4, qPrintable(QStringLiteral("%1 of %2").arg(c.opaque).arg(c.visible)));
        QCOMPARE(icon.pixmap(QSize(side, side)).cacheKey(), picture.cacheKey());
    }

    void disabledIsGrey_data() { buttonColours_data(); }
    // A disabled button shows its picture greyed, in the same shape.
    void disabledIsGrey()
    {
        QFETCH(int, icon);
        const QIcon picture = ButtonIcon(Icon(icon));
        const QImage normal = At32(picture);
        const QImage disabled =
            picture.pixmap(QSize(32, 32), QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(disabled.size(), normal.size());
        QVERIFY(ShareOfHue(normal, 0).coloured > 0);
        QCOMPARE(ShareOfHue(disabled, 0).coloured, 0);
        QCOMPARE(CoverageOf(disabled).transparent, CoverageOf(normal).transparent);
    }

    void outOfRange_data()
    {
        QTest::addColumn<int>("icon");
        QTest::newRow("one past the end") << int(Icon::Globe) + 1;
        QTest::newRow("negative") << -1;
        QTest::newRow("far away") << 1000;
    }
    // A value that names no picture gives none.
    void outOfRange()
    {
        QFETCH(int, icon);
        QVERIFY(ButtonIcon(Icon(icon)).isNull());
    }

    void windowIcon()
    {
        const QIcon icon = WindowIcon();
        QVERIFY(!icon.isNull());
        QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
        const QImage image = At32(icon);
        QCOMPARE(image.size(), QSize(32, 32));
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(16, 16)), 255);
    }

    void ballPictures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("hue");
        QTest::newRow("red") << "b_rojo_200.png" << 0;
        QTest::newRow("blue") << "b_azul_200.png" << 220;
        QTest::newRow("green") << "b_verde_200.png" << 130;
    }
    // The pictures the build lays out in the program folder: the size of the
    // picture area, a see-through background, the ball's colour, and a light
    // place under the black number.
    void ballPictures()
    {
        QFETCH(QString, file);
        QFETCH(int, hue);
        QVERIFY2(qEnvironmentVariableIsSet("ZQ_PROGRAM_DIR"), "ZQ_PROGRAM_DIR is not set");
        const QString path = ImgFolder() + file;
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        QImage image;
        QVERIFY2(image.load(path), qPrintable(path));
        QCOMPARE(image.size(), QSize(200, 130));
        image = image.convertToFormat(QImage::Format_ARGB32);

        for (const QPoint corner : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 129), QPoint(199, 129)})
            QCOMPARE(qAlpha(image.pixel(corner)), 0);

        // Of the strongly coloured pixels, nearly all are of the ball's hue.
        const HueShare share = ShareOfHue(image, hue);
        QVERIFY2(share.coloured > 200 * 130 / 10, qPrintable(QString::number(share.coloured)));
        QVERIFY2(share.ofHue >= share.coloured * 9 / 10,
                 qPrintable(QStringLiteral("%1 of %2").arg(share.ofHue).arg(share.coloured)));

        // Where the digits of the number fall: every pixel opaque and light.
        const QRect digits(66, 32, 63, 45);
        for (int y = digits.top(); y <= digits.bottom(); ++y)
            for (int x = digits.left(); x <= digits.right(); ++x) {
                const QColor c = QColor::fromRgba(image.pixel(x, y));
                QVERIFY2(c.alpha() == 255 && c.lightness() >= 200,
                         qPrintable(QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(c.name(QColor::HexArgb))));
            }
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
