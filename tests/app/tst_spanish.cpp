// Qt's own words in Spanish: the standard buttons of the real boxes the
// operator answers and the file dialog of the cash report's exports, on a
// computer whose system language is English.

#include "app/application.h"
#include "report/tf_caja.h"
#include "widgets/messagedialogs.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <functional>

using namespace zq;

namespace {

// What a modal box showed: the texts of its buttons and labels, read while
// it was up, and the buttons that an access key pressed.
struct BoxSeen
{
    QStringList buttons;
    QStringList labels;
    QStringList pressed;
};

// Opens a modal box with `open` and, while it is up, reads it and presses
// Alt + `key` on it as the operator would; a box whose button the key did
// not press is closed, so that the test goes on and fails.
BoxSeen PressOn(const std::function<void()> &open, Qt::Key key)
{
    BoxSeen seen;
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        const auto *buttonBox = box->findChild<QDialogButtonBox *>();
        const QList<QAbstractButton *> buttons = buttonBox ? buttonBox->buttons() : QList<QAbstractButton *>();
        for (QAbstractButton *button : buttons)
            seen.buttons << button->text();
        for (QLabel *label : box->findChildren<QLabel *>())
            if (!label->text().isEmpty())
                seen.labels << label->text();
        // Access keys work in the active window, as the box is on a desktop.
        box->activateWindow();
        if (QTest::qWaitForWindowActive(box))
            QTest::keyClick(box, key, Qt::AltModifier);
        // An access key presses its button at once and lets it go a moment
        // later, which answers the box.
        for (QAbstractButton *button : buttons)
            if (button->isDown())
                seen.pressed << button->text();
        if (seen.pressed.isEmpty())
            box->close();
    });
    open();
    return seen;
}

} // namespace

class TestSpanish : public QObject
{
    Q_OBJECT
private slots:
    // The claim question: Alt+S is "&Sí", Alt+N is "&No".
    void claimQuestion_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<bool>("answer");
        QTest::newRow("Alt+S") << Qt::Key_S << true;
        QTest::newRow("Alt+N") << Qt::Key_N << false;
    }
    void claimQuestion()
    {
        QFETCH(Qt::Key, key);
        QFETCH(bool, answer);
        MessageDialogs dialogs;
        bool said = !answer;
        const BoxSeen seen = PressOn(
            [&] { said = dialogs.confirm(QStringLiteral("LINEA"), QStringLiteral("Se confirma el premio ?")); }, key);
        QCOMPARE(seen.buttons, (QStringList{"&Sí", "&No"}));
        QCOMPARE(seen.pressed, QStringList{answer ? "&Sí" : "&No"});
        QCOMPARE(said, answer);
    }

    // A plain notice: its one button reads "&Aceptar", and Alt+A presses it.
    void notice()
    {
        MessageDialogs dialogs;
        const BoxSeen seen =
            PressOn([&] { dialogs.notice(QStringLiteral("Presione Aceptar y el Juego del ZOVEV comienza")); },
                    Qt::Key_A);
        QCOMPARE(seen.buttons, QStringList{"&Aceptar"});
        QCOMPARE(seen.pressed, QStringList{"&Aceptar"});
    }

    // The file dialog of the exports, as Qt draws it (not the desktop's own):
    // "&Guardar", which Alt+G presses, "&Cancelar", the labels in Spanish too.
    void exportFileDialog()
    {
        QTemporaryDir dir;
        const QString suggested = dir.filePath(QStringLiteral("caja_2020-03-01_2020-03-02.csv"));
        QString chosen = QStringLiteral("not answered");
        const BoxSeen seen = PressOn(
            [&] {
                chosen = RealFileSeams().saveFileName(nullptr, QStringLiteral("Exportar CSV"), suggested,
                                                        QStringLiteral("Archivos CSV (*.csv)"));
            },
            Qt::Key_G);
        QCOMPARE(seen.buttons, (QStringList{"&Guardar", "&Cancelar"}));
        QVERIFY2(seen.labels.contains(QStringLiteral("&Nombre de fichero:")), qPrintable(seen.labels.join(" | ")));
        QCOMPARE(seen.pressed, QStringList{"&Guardar"});
        QCOMPARE(chosen, suggested);
    }

    // The translation comes from Qt's own folder; without the file the program
    // still starts, nothing is installed, and Qt speaks its own words.
    void translationFolder_data()
    {
        QTest::addColumn<bool>("missing");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("Qt's translations folder") << false << QStringList{"&Sí", "&No"};
        QTest::newRow("no translation file") << true << QStringList{"&Yes", "&No"};
    }
    void translationFolder()
    {
        QFETCH(bool, missing);
        QFETCH(QStringList, buttons);
        // Back to a bare application: the start-up's translation is the
        // application's child.
        for (QTranslator *installed : qApp->findChildren<QTranslator *>(Qt::FindDirectChildrenOnly)) {
            QCoreApplication::removeTranslator(installed);
            delete installed;
        }
        QTemporaryDir empty;
        QTranslator *spanish = missing ? InstallQtSpanish(empty.path()) : InstallQtSpanish();
        QCOMPARE(spanish == nullptr, missing);
        MessageDialogs dialogs;
        const BoxSeen seen = PressOn(
            [&] { dialogs.confirm(QStringLiteral("LINEA"), QStringLiteral("Se confirma el premio ?")); }, Qt::Key_N);
        QCOMPARE(seen.buttons, buttons);
        if (missing)
            QVERIFY(InstallQtSpanish()); // as at start-up, for the tests after this one
    }
};

int main(int argc, char *argv[])
{
    // A computer set up in English: the program speaks Spanish all the same.
    qputenv("LANGUAGE", "en_US");
    qputenv("LC_ALL", "en_US.UTF-8");
    qputenv("LANG", "en_US.UTF-8");
    Application app(argc, argv);
    TestSpanish test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_spanish.moc"
