// The help inside the program: F1 in the main window opens the hall's guide
// from the program folder, with its pictures, its contents and a search;
// "Acerca de" names the version, the licence, the store and the program
// folder; each key of the main window is named in its control's hint.

#include "fakes.h"
#include "app/tf_main.h"
#include "common/qtspanish.h"
#include "help/guidewindow.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

#include <memory>

using namespace zq;
using zq::testing::FakeWorld;

namespace {

// Copies the build's guide (guia/ with its pictures) into `folder`.
bool CopyGuide(const QString &folder)
{
    const QString from = qEnvironmentVariable("ZQ_PROGRAM_DIR") + QStringLiteral("/guia");
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    bool any = false;
    while (files.hasNext()) {
        const QString file = files.next();
        const QString to = folder + QStringLiteral("guia/") + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(to).absolutePath());
        if (!QFile::copy(file, to))
            return false;
        any = true;
    }
    return any;
}

// The pictures the shown document holds: each image's name and whether the
// browser could load it.
QMap<QString, bool> Pictures(QTextBrowser &browser)
{
    QMap<QString, bool> pictures;
    QTextDocument *document = browser.document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            const QVariant image = document->resource(QTextDocument::ImageResource, QUrl(name));
            const QVariant loaded = image.isValid() ? image : browser.loadResource(QTextDocument::ImageResource, QUrl(name));
            pictures[name] = loaded.isValid() && !loaded.value<QImage>().isNull();
        }
    }
    return pictures;
}

} // namespace

class TestGuide : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeWorld> world;

private slots:
    void init()
    {
        world = std::make_unique<FakeWorld>();
        QVERIFY(world->makeStore());
    }
    void cleanup() { world.reset(); }

    // F1 opens the guide over the main window, with every picture it shows
    // loaded from the program folder; a second F1 raises the same window.
    void f1OpensTheGuideWithItsPictures()
    {
        QVERIFY(CopyGuide(world->folder()));
        Tf_main main(world->seams());
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTest::keyClick(&main, Qt::Key_F1);
        auto *guide = main.findChild<GuideWindow *>();
        QVERIFY(guide);
        QVERIFY(guide->isVisible());
        QVERIFY(guide->isWindow());
        QVERIFY(guide->browser()->toPlainText().contains(QStringLiteral("Una noche paso a paso")));
        const QMap<QString, bool> pictures = Pictures(*guide->browser());
        QVERIFY(pictures.size() >= 6);
        for (auto picture = pictures.cbegin(); picture != pictures.cend(); ++picture)
            QVERIFY2(picture.value(), qPrintable(picture.key() + QStringLiteral(" is not loaded")));

        QTest::keyClick(&main, Qt::Key_F1);
        QCOMPARE(main.findChildren<GuideWindow *>().size(), 1);
        QVERIFY(world->errors.isEmpty());
    }

    // The contents list the guide's sections in order; choosing one brings
    // its heading to the top.
    void contentsGoToTheirSection()
    {
        QVERIFY(CopyGuide(world->folder()));
        GuideWindow guide(world->folder(), {});
        guide.resize(900, 500);
        guide.show();
        QVERIFY(QTest::qWaitForWindowExposed(&guide));
        QStringList titles;
        for (int row = 0; row < guide.contents()->count(); ++row)
            titles << guide.contents()->item(row)->text().trimmed();
        for (const char *section : {"Instalar el programa", "Una segunda pantalla para los jugadores",
                                    "Con sonido o sin sonido", "El nombre de la sala y los ajustes",
                                    "Hacer e imprimir los cartones", "Una noche paso a paso", "Las teclas",
                                    "Los reclamos", "La caja y sus archivos", "La central para una cadena de salas",
                                    "Cuando algo sale mal", "Sin impresora"})
            QVERIFY2(titles.contains(QString::fromUtf8(section)), section);
        QVERIFY(titles.indexOf(QStringLiteral("Los reclamos")) > titles.indexOf(QStringLiteral("Las teclas")));

        const int row = int(titles.indexOf(QStringLiteral("Los reclamos")));
        guide.contents()->setCurrentRow(row);
        QVERIFY(guide.browser()->verticalScrollBar()->value() > 0);
        const QTextBlock top = guide.browser()->cursorForPosition(QPoint(5, 5)).block();
        QCOMPARE(top.text(), QStringLiteral("Los reclamos"));
    }

    // The search selects each place the text is in, going round after the
    // last; a text the guide does not hold is said and selects nothing.
    void searchFindsEachPlace()
    {
        QVERIFY(CopyGuide(world->folder()));
        GuideWindow guide(world->folder(), {});
        guide.show();
        const QString text = guide.browser()->toPlainText();
        const int places = int(text.count(QStringLiteral("tardío"), Qt::CaseInsensitive));
        QVERIFY(places >= 2);
        QList<int> found;
        for (int i = 0; i < places + 1; ++i) {
            QVERIFY(guide.find(QStringLiteral("Tardío")));
            QCOMPARE(guide.browser()->textCursor().selectedText().toLower(), QStringLiteral("tardío"));
            found << guide.browser()->textCursor().selectionStart();
        }
        QCOMPARE(found.last(), found.first()); // round again
        for (int i = 1; i < places; ++i)
            QVERIFY(found[i] > found[i - 1]);

        guide.searchField()->setText(QStringLiteral("zzzz no está"));
        QTest::keyClick(guide.searchField(), Qt::Key_Return);
        QVERIFY(guide.searchState()->text().contains(QStringLiteral("No se encontró «zzzz no está»")));
    }

    // Without its guide (a folder laid out by hand) the window says where it
    // looked instead of showing nothing.
    void missingGuideIsSaid()
    {
        GuideWindow guide(world->folder(), {});
        QVERIFY(guide.browser()->toPlainText().contains(QStringLiteral("No se encontró la guía")));
        QVERIFY(guide.browser()->toPlainText().contains(QDir::toNativeSeparators(world->folder())));
        QCOMPARE(guide.contents()->count(), 1);
    }

    void aboutNamesVersionLicenceStoreAndFolder()
    {
        const QString text = AboutText({QStringLiteral("/opt/zovev-quelva/"),
                                        QStringLiteral("/home/sala/.local/share/zovev-quelva/db/zovev.db")});
        QVERIFY(!ProgramVersion().isEmpty());
        QVERIFY(text.contains(QStringLiteral("Versión: ") + ProgramVersion()));
        QVERIFY(text.contains(QStringLiteral("Licencia: ") + ProgramLicence()));
        QVERIFY(text.contains(QStringLiteral("Base de Datos: /home/sala/.local/share/zovev-quelva/db/zovev.db")));
        QVERIFY(text.contains(QStringLiteral("Carpeta del programa: /opt/zovev-quelva/")));
        // A path is text, never markup.
        QVERIFY(AboutText({QStringLiteral("/srv/<b>sala</b>/"), QString()}).contains(QStringLiteral("&lt;b&gt;")));
    }

    // Each control of the main window that has a key names it in its hint.
    void keysInHints_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("key");
        QTest::newRow("the ball button") << "b_bola" << "Intro";
        QTest::newRow("the last ball") << "bola" << "R";
        QTest::newRow("the last ball's picture") << "bg_bola" << "R";
        QTest::newRow("LINEA!") << "b_lin" << "F5";
        QTest::newRow("PREMIO") << "b_bin" << "F6";
    }
    void keysInHints()
    {
        QFETCH(QString, control);
        QFETCH(QString, key);
        Tf_main main(world->seams());
        auto *widget = main.findChild<QWidget *>(control);
        QVERIFY(widget);
        QVERIFY2(widget->toolTip().endsWith(QStringLiteral("(tecla %1)").arg(key)), qPrintable(widget->toolTip()));
    }
};

QTEST_MAIN(TestGuide)
#include "tst_guide.moc"
