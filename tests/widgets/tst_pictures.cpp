#include "widgets/theme.h"
#include "widgets/themerenderer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QTemporaryDir>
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

QIcon IconOf(const char *name) { return theme::Icon(QLatin1String(name)); }

QByteArray BuiltInTheme()
{
    QFile file(theme::BuiltInFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A theme file in a temporary folder, made from the built-in one.
QString WriteTheme(const QTemporaryDir &dir, const QByteArray &svg)
{
    const QString path = dir.filePath(QStringLiteral("zovev.svg"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(svg) != svg.size())
        return QString();
    return path;
}

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        // Each case starts from the program's own theme.
        theme::Load(theme::BuiltInFile());
    }

    // A picture drawn ahead on another thread is the one drawn on the spot,
    // pixel for pixel, at each size, and asked again it is the same pixmap.
    void drawnAheadIsTheSame()
    {
        std::vector<theme::Picture> ahead{{theme::element::Close, QSize(48, 48)}, {theme::element::Trophy, QSize(48, 48)}};
        for (int side : {16, 32, 64})
            ahead.push_back({theme::element::WindowIcon, QSize(side, side)});
        theme::Load(theme::BuiltInFile(), ahead);
        QList<QImage> drawnAhead;
        for (const theme::Picture &picture : ahead)
            drawnAhead << theme::Image(picture.element, picture.size);
        for (int side : {16, 32, 64}) {
            const QPixmap shown = theme::WindowIcon().pixmap(QSize(side, side));
            QCOMPARE(theme::WindowIcon().pixmap(QSize(side, side)).cacheKey(), shown.cacheKey());
        }
        // Read again without drawing ahead: the same pictures drawn on the spot.
        theme::Load(theme::BuiltInFile());
        for (qsizetype i = 0; i < qsizetype(ahead.size()); ++i)
            QCOMPARE(theme::Image(ahead[size_t(i)].element, ahead[size_t(i)].size), drawnAhead[i]);
        // The buttons' pictures drawn ahead are each its own drawing.
        QCOMPARE(drawnAhead[0].size(), QSize(48, 48));
        QVERIFY(drawnAhead[0] != drawnAhead[1]);
        QVERIFY(ShareOfHue(drawnAhead[1].convertToFormat(QImage::Format_ARGB32), 45).coloured > 0);
    }

    // The theme read again while the last one is still drawing ahead: the
    // new one is taken at once and the old drawing stops, neither waiting
    // for the other (the window of each test and each start loads it).
    void loadedAgainWhileDrawingAhead()
    {
        std::vector<theme::Picture> ahead;
        for (int side = 200; side < 260; ++side)
            ahead.push_back({theme::element::WindowIcon, QSize(side, side)});
        for (int i = 0; i < 5; ++i)
            theme::Load(theme::BuiltInFile(), ahead);
        QCOMPARE(theme::Image(theme::element::WindowIcon, QSize(259, 259)).size(), QSize(259, 259));
    }

    void buttonIcons_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : theme::ButtonIcons())
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    // Each picture of the list is a real 32 x 32 drawing with a transparent
    // background, so it sits on the button's face rather than as a square.
    void buttonIcons()
    {
        QFETCH(QString, name);
        QVERIFY(theme::HasElement(name));
        const QIcon picture = theme::Icon(name);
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
        QCOMPARE(theme::Icon(name).cacheKey(), picture.cacheKey());
    }

    // Two buttons showing the same picture would mean a name points to the
    // wrong drawing.
    void buttonIconsDiffer()
    {
        const std::vector<const char *> &names = theme::ButtonIcons();
        QCOMPARE(names.size(), size_t(17));
        QList<QImage> images;
        for (const char *name : names)
            images << At32(IconOf(name));
        for (qsizetype i = 0; i < images.size(); ++i)
            for (qsizetype j = i + 1; j < images.size(); ++j)
                QVERIFY2(images.at(i) != images.at(j),
                         qPrintable(QStringLiteral("%1 == %2").arg(names[size_t(i)], names[size_t(j)])));
    }

    void buttonColours_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("hue");
        QTest::newRow("close is red") << theme::element::Close << 0;
        QTest::newRow("Jugar! is green") << theme::element::Play << 120;
        QTest::newRow("PREMIO is gold") << theme::element::Trophy << 45;
    }
    // The buttons whose colour carries their meaning; a list shifted by one
    // would put every picture on the wrong button.
    void buttonColours()
    {
        QFETCH(QString, name);
        QFETCH(int, hue);
        const HueShare share = ShareOfHue(At32(theme::Icon(name)), hue);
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
        const QIcon icon = IconOf(theme::element::Close);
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
        QFETCH(QString, name);
        const QIcon picture = theme::Icon(name);
        const QImage normal = At32(picture);
        const QImage disabled =
            picture.pixmap(QSize(32, 32), QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(disabled.size(), normal.size());
        QVERIFY(ShareOfHue(normal, 0).coloured > 0);
        QCOMPARE(ShareOfHue(disabled, 0).coloured, 0);
        QCOMPARE(CoverageOf(disabled).transparent, CoverageOf(normal).transparent);
    }

    void missingElement_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("an icon the theme lacks") << "icon-nothing" << QSize(32, 32);
        QTest::newRow("a ball the theme lacks") << "ball-purple" << QSize(200, 130);
        QTest::newRow("a group's frame alone") << "icon-close-frame-not" << QSize(16, 16);
    }
    // A name the theme lacks gives a plain, opaque grey placeholder of the
    // size asked for, and a line in the log, once.
    void missingElement()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QVERIFY(!theme::HasElement(name));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no element " + QRegularExpression::escape(name)));
        const QImage placeholder = theme::Image(name, size).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(placeholder.size(), size);
        const Coverage c = CoverageOf(placeholder);
        QCOMPARE(c.opaque, size.width() * size.height());
        const QColor middle = placeholder.pixelColor(size.width() / 2, size.height() / 2);
        QCOMPARE(middle.hsvSaturation(), 0);
        // Logged once: the second request says nothing more.
        theme::Image(name, size * 2);
    }

    void windowIcon()
    {
        const QIcon icon = theme::WindowIcon();
        QVERIFY(!icon.isNull());
        QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
        const QImage image = At32(icon);
        QCOMPARE(image.size(), QSize(32, 32));
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(16, 16)), 255);
    }

    void ballPictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("hue");
        QTest::newRow("red") << theme::element::RedBall << 0;
        QTest::newRow("blue") << theme::element::BlueBall << 220;
        QTest::newRow("green") << theme::element::GreenBall << 130;
    }
    // The ball pictures of the theme the build lays out in the program
    // folder: at the size of the picture area, a see-through background, the
    // ball's colour, and a light place under the black number.
    void ballPictures()
    {
        QFETCH(QString, name);
        QFETCH(int, hue);
        QVERIFY2(qEnvironmentVariableIsSet("ZQ_PROGRAM_DIR"), "ZQ_PROGRAM_DIR is not set");
        const QString laidOut = qEnvironmentVariable("ZQ_PROGRAM_DIR") + QStringLiteral("/img/zovev.svg");
        QVERIFY2(QFileInfo::exists(laidOut), qPrintable(laidOut));
        theme::Load(laidOut);
        QCOMPARE(theme::CurrentFile(), laidOut);
        const QImage image = theme::Image(name, QSize(200, 130)).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(200, 130));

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

    void colours_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("the hall's background") << swatch::HallBackground << QColor(0x0B, 0x1A, 0x2E);
        QTest::newRow("a ball drawn on the hall's board") << swatch::HallLitCell << QColor(0xFF, 0xD5, 0x4F);
        QTest::newRow("a rejected claim") << swatch::HallRejected << QColor(0xFF, 0x5A, 0x4F);
        QTest::newRow("the main window's board") << swatch::MainBoard << QColor(0x23, 0x23, 0x23);
        QTest::newRow("the panel of the game's fields") << swatch::MainPanel << QColor(0xEB, 0xEB, 0xD8);
        QTest::newRow("the panels' border") << swatch::MainPanelEdge << QColor(0x00, 0x00, 0x00);
        QTest::newRow("the bote's line") << swatch::MainBote << QColor(0x8B, 0x1A, 0x1A);
        QTest::newRow("the red ball") << swatch::BallRed << QColor(0xD7, 0x26, 0x1E);
        QTest::newRow("a ball of no known colour") << swatch::BallOther << QColor(0x00, 0x00, 0x00);
        QTest::newRow("a number drawn on the claim's card") << swatch::ClaimMarked << QColor(0xFF, 0xD5, 0x4F);
        QTest::newRow("a valid card's verdict") << swatch::VerdictValid << QColor(0x1E, 0x8E, 0x3E);
        QTest::newRow("a late card's verdict") << swatch::VerdictLate << QColor(0xB2, 0x6A, 0x00);
        QTest::newRow("a refused card's verdict") << swatch::VerdictRefused << QColor(0xC6, 0x28, 0x28);
        QTest::newRow("the cash report's total label") << swatch::CajaTotalLabel << QColor(0x00, 0x00, 0x80);
        QTest::newRow("the cash report's other rows") << swatch::CajaAlternateRow << QColor(0xFB, 0xFB, 0xF7);
        QTest::newRow("a claim paid on the operator's word") << swatch::CajaOverridden << QColor(0xC0, 0x00, 0x00);
        QTest::newRow("the printed rules") << swatch::PaperRule << QColor(0x00, 0x00, 0x00);
        QTest::newRow("the printed titles' shade") << swatch::PaperShade << QColor(0xE8, 0xE8, 0xE8);
    }
    // The swatches give the colours the windows and the screens were drawn with.
    void colours()
    {
        QFETCH(QString, element);
        QFETCH(QColor, colour);
        QCOMPARE(ThemeRenderer().colour(element), colour);
        QCOMPARE(ThemeRenderer(theme::BuiltInFile()).colour(element), colour);
    }

    void designerEdits_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QColor>("colour");
        // Inkscape writes a changed fill into the style attribute.
        QTest::newRow("a fill in the style, as Inkscape writes it")
            << QByteArray("id=\"colour-main-board\"")
            << QByteArray("id=\"colour-main-board\" style=\"stroke:none;fill:#102030\"") << swatch::MainBoard
            << QColor(0x10, 0x20, 0x30);
        QTest::newRow("a fill attribute by name")
            << QByteArray("fill=\"#0b1a2e\"") << QByteArray("fill=\"navy\"") << swatch::HallBackground
            << QColor(Qt::darkBlue);
        // The swatch is an element, however its tag is written.
        QTest::newRow("the id in single quotes, the fill before it")
            << QByteArray("id=\"colour-main-bote\" x=\"328\" y=\"288\" width=\"72\" height=\"32\" fill=\"#8b1a1a\"")
            << QByteArray("fill=\"#123456\" x=\"328\" y=\"288\" width=\"72\" height=\"32\" id='colour-main-bote'")
            << swatch::MainBote << QColor(0x12, 0x34, 0x56);
        QTest::newRow("a swatch inside a group of its own")
            << QByteArray("<rect id=\"colour-verdict-late\"")
            << QByteArray("<g id=\"late\"><rect id=\"colour-verdict-late\" fill=\"#abcdef\"/></g><rect id=\"old-late\"")
            << swatch::VerdictLate << QColor(0xAB, 0xCD, 0xEF);
    }
    // A colour changed in the file is the colour the program uses, with no
    // change to the program.
    void designerEdits()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QString, element);
        QFETCH(QColor, colour);
        QByteArray svg = BuiltInTheme();
        QVERIFY2(svg.contains(from), from.constData());
        svg.replace(from, to);
        QTemporaryDir dir;
        const QString file = WriteTheme(dir, svg);
        QVERIFY(!file.isEmpty());
        const ThemeRenderer renderer(file);
        QCOMPARE(renderer.colour(element), colour);
        QCOMPARE(renderer.file(), file);
        // The renderer reads the file it is given, and no other renderer
        // changes with it.
        QCOMPARE(ThemeRenderer().colour(element), ThemeRenderer(theme::BuiltInFile()).colour(element));
        QVERIFY(ThemeRenderer().colour(element) != colour);
    }

    void missingSwatch_data()
    {
        QTest::addColumn<QByteArray>("removed");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("logged");
        // A hall's theme edited before the swatch was added to the program.
        QTest::newRow("a swatch the hall's theme lacks: the built-in one's")
            << QByteArray("id=\"colour-caja-overridden\"") << swatch::CajaOverridden << QColor(0xC0, 0x00, 0x00)
            << false;
        QTest::newRow("an element no theme has: grey, logged")
            << QByteArray() << "colour-nowhere" << QColor(0x80, 0x80, 0x80) << true;
    }
    void missingSwatch()
    {
        QFETCH(QByteArray, removed);
        QFETCH(QString, element);
        QFETCH(QColor, colour);
        QFETCH(bool, logged);
        QByteArray svg = BuiltInTheme();
        if (!removed.isEmpty()) {
            QVERIFY(svg.contains(removed));
            svg.replace(removed, "id=\"gone\"");
        }
        QTemporaryDir dir;
        const ThemeRenderer renderer(WriteTheme(dir, svg));
        if (logged)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("the theme has no element .*colour-nowhere"));
        QCOMPARE(renderer.colour(element), colour);
        // Logged once: asked again, it says nothing more.
        QCOMPARE(renderer.colour(element), colour);
    }

    void unreadableFile_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not SVG") << QByteArray("<html><body>no</body></html>");
    }
    // A theme file that is not there or not an SVG leaves the program with
    // its built-in pictures, and says so in the log.
    void unreadableFile()
    {
        QFETCH(QByteArray, contents);
        QTemporaryDir dir;
        QString file = dir.filePath(QStringLiteral("zovev.svg"));
        if (!contents.isEmpty())
            file = WriteTheme(dir, contents);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not read the theme"));
        theme::Load(file);
        QCOMPARE(theme::CurrentFile(), theme::BuiltInFile());
        QVERIFY(theme::HasElement(QLatin1String(theme::element::RedBall)));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not read the colours of the theme"));
        const ThemeRenderer renderer(file);
        QCOMPARE(renderer.file(), theme::BuiltInFile());
        QCOMPARE(renderer.colour(swatch::MainBoard), QColor(0x23, 0x23, 0x23));
    }

    // Drawn into a part of a larger picture, an element fills the rectangle
    // given and leaves the rest alone (the hall's screen draws balls so).
    void paintsIntoARectangle()
    {
        QImage canvas(100, 60, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter p(&canvas);
        theme::Paint(p, QLatin1String(theme::element::Close), QRectF(40, 10, 40, 40));
        p.end();
        const QImage alone = theme::Image(QLatin1String(theme::element::Close), QSize(40, 40));
        QCOMPARE(canvas.copy(40, 10, 40, 40).convertToFormat(QImage::Format_ARGB32),
                 alone.convertToFormat(QImage::Format_ARGB32));
        QCOMPARE(CoverageOf(canvas.copy(0, 0, 40, 60).convertToFormat(QImage::Format_ARGB32)).transparent, 40 * 60);
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
