// The guard that every window's handler runs under: an error ends the handler
// at the failing step, the default error report says what failed, and the
// next event is handled as usual.

#include "common/storeerror.h"
#include "widgets/childnamed.h"
#include "widgets/handlerguard.h"
#include "widgets/messagedialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <stdexcept>

using namespace zq;

namespace {

// A window with one handler that fails on its first run only.
class Window : public QWidget
{
public:
    // The failure comes in as a function, so each test chooses what the handler throws.
    explicit Window(std::function<void()> fail) : m_fail(std::move(fail))
    {
        button = new QPushButton(QStringLiteral("Nuevo"), this);
        box = new QCheckBox(QStringLiteral("Desactivar"), this);
        // There is no layout, so without the move both controls would start at the window's top
        // left corner.
        box->move(0, 40);
        // The two connections cover both forms of handler: a member function here, a lambda below
        // that drops the signal's bool.
        GuardedConnect(button, &QPushButton::clicked, this, &Window::handler);
        // A signal with an argument and a handler without.
        GuardedConnect(box, &QCheckBox::toggled, this, [this] { handler(); });
    }

    void handler()
    {
        ++runs;
        // Counted before and after the point of failure: a run that throws adds one, a run that
        // completes adds two.
        ++stepsDone;
        // The count is already raised, so the first run is number 1.
        if (runs == 1)
            m_fail();
        ++stepsDone;
    }

    QPushButton *button;
    QCheckBox *box;
    int runs = 0;
    int stepsDone = 0;

private:
    std::function<void()> m_fail;
};

} // namespace

class TestHandlerGuard : public QObject
{
    Q_OBJECT
private slots:
    void errorEndsTheHandlerAndIsReported_data()
    {
        QTest::addColumn<std::function<void()>>("fail");
        QTest::addColumn<bool>("throughTheCheckBox");
        QTest::addColumn<QString>("report");
        // Shared by two rows, which differ only in the control clicked and so in the kind of
        // connection the error passes through.
        const std::function<void()> locked = [] { throw StoreError(QStringLiteral("database is locked")); };
        QTest::newRow("store") << locked << false << "Error de la base de datos: database is locked";
        QTest::newRow("store, signal with an argument") << locked << true
                                                         << "Error de la base de datos: database is locked";
        QTest::newRow("another error") << std::function<void()>([] { throw std::runtime_error("sin espacio"); })
                                       << false << "Error inesperado: sin espacio";
        // An int has no what() to quote, so the report is the general text with nothing after it.
        QTest::newRow("not an exception class") << std::function<void()>([] { throw 42; }) << false
                                                << "Error inesperado";
        QTest::newRow("a control missing from the window")
            << std::function<void()>([] {
                   QWidget form;
                   // The button has a caption but no object name, and the lookup goes by object
                   // name. It throws before click() is reached, and the report quotes the name
                   // asked for.
                   new QPushButton(QStringLiteral("Jugar!"), &form);
                   ChildNamed<QPushButton>(form, "b_okk").click();
               })
            << false << "Error inesperado: la ventana no tiene el control \"b_okk\"";
    }
    void errorEndsTheHandlerAndIsReported()
    {
        QFETCH(std::function<void()>, fail);
        QFETCH(bool, throughTheCheckBox);
        QFETCH(QString, report);
        QStringList reported;
        // The collector takes the place of the message box, which is modal and would hold up the
        // clicks below.
        const ErrorReport previous = SetErrorReport([&](const QString &text) { reported << text; });

        Window window(fail);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The cast gives both branches one pointer type, which the conditional needs.
        QAbstractButton *control = throughTheCheckBox ? static_cast<QAbstractButton *>(window.box)
                                                      : window.button;
        QTest::mouseClick(control, Qt::LeftButton);
        QCOMPARE(reported, QStringList{report});
        // Only the step before the failure was counted.
        QCOMPARE(window.stepsDone, 1);
        // The second click shows that the connection outlives the error. On the check box it
        // unticks the box, which emits toggled again.
        QTest::mouseClick(control, Qt::LeftButton);
        QCOMPARE(window.runs, 2);
        // One step from the failed run and two from the complete one.
        QCOMPARE(window.stepsDone, 3);
        // Still the one report of the first click: a run without an error adds none.
        QCOMPARE(reported.size(), 1);
        SetErrorReport(previous);
    }

    // A control looked up by name is found, or the lookup raises an error
    // that names it: never a null pointer to dereference, whatever the build.
    void childNamed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("asLabel"); // else as a button
        QTest::addColumn<bool>("found");
        QTest::newRow("the button") << "b_ok" << false << true;
        // This button's parent is a panel inside the form, so the lookup has to go deeper than the
        // form's direct children.
        QTest::newRow("inside a panel") << "b_bola" << false << true;
        QTest::newRow("misspelt") << "b_okk" << false << false;
        // The name exists but belongs to a button. Asked for as a label it must count as missing,
        // because the type has to match as well as the name.
        QTest::newRow("another kind of control") << "b_ok" << true << false;
    }
    void childNamed()
    {
        QFETCH(QString, name);
        QFETCH(bool, asLabel);
        QFETCH(bool, found);
        QWidget form;
        (new QPushButton(&form))->setObjectName(QStringLiteral("b_ok"));
        (new QPushButton(new QWidget(&form)))->setObjectName(QStringLiteral("b_bola"));
        const QByteArray key = name.toLatin1();
        QString error;
        // Stays null when the lookup throws, since the assignment is then never reached; the check
        // for a missing control relies on it.
        QObject *child = nullptr;
        try {
            // Cast to the common base, because the two lookups return references to different
            // classes.
            child = asLabel ? static_cast<QObject *>(&ChildNamed<QLabel>(form, key.constData()))
                            : &ChildNamed<QPushButton>(form, key.constData());
        } catch (const MissingChild &missing) {
            // Copied into a string that outlives the exception, which ends with this block.
            error = QString::fromUtf8(missing.what());
        }
        if (found) {
            QVERIFY(child);
            QCOMPARE(child->objectName(), name);
            QCOMPARE(error, QString());
        } else {
            QCOMPARE(child, nullptr);
            QCOMPARE(error, QStringLiteral("la ventana no tiene el control \"%1\"").arg(name));
        }
    }

    // Without a report put in its place, the error is shown in a message box
    // captioned with the application title.
    void defaultReportIsAMessageBox()
    {
        Window window([] { throw StoreError(QStringLiteral("disk I/O error")); });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Queued before the click, because click() does not return while the box is open. The
        // timer fires inside the box's own event loop, where the box is the active modal widget.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            // Closing the box lets click() return. What the checks need has been copied out by
            // then, so they do not touch the box afterwards.
            box->accept();
        });
        window.button->click();
        QCOMPARE(title, QString::fromUtf8(ApplicationTitle));
        QCOMPARE(text, QStringLiteral("Error de la base de datos: disk I/O error"));
        QCOMPARE(icon, QMessageBox::Critical);
        // Showing the box did not resume the handler: it ended at the failing step.
        QCOMPARE(window.stepsDone, 1);
    }
};

// Widgets and modal boxes need a QApplication, which this main creates before the tests run.
QTEST_MAIN(TestHandlerGuard)
#include "tst_handlerguard.moc"
