// "Ver Caja" from the main window: each opening is a fresh modal cash report,
// and closing it runs the main window's activation again.

#include "fakes.h"
#include "report/tf_caja.h"
#include "app/tf_main.h"
#include "ui_tf_caja.h"
#include "ui_tf_main.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QPixmapCache>
#include <QSet>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace zq;
using zq::testing::FakeWorld;

// Qt's table of hooks, as tools that follow every QObject use it: entry 3 is
// called as each QObject is made, entry 4 as each one is destroyed.
extern Q_CORE_EXPORT quintptr qtHookData[];

namespace {

// The QObjects alive among those made while it is installed.
class LiveObjects
{
public:
    LiveObjects()
    {
        s_current = this;
        m_add = std::exchange(qtHookData[3], reinterpret_cast<quintptr>(&added));
        m_remove = std::exchange(qtHookData[4], reinterpret_cast<quintptr>(&removed));
    }
    ~LiveObjects()
    {
        qtHookData[3] = m_add;
        qtHookData[4] = m_remove;
        s_current = nullptr;
    }
    QStringList classes() const
    {
        QStringList names;
        for (QObject *object : m_live)
            names << QString::fromLatin1(object->metaObject()->className());
        names.sort();
        return names;
    }

private:
    static void added(QObject *object)
    {
        if (s_current)
            s_current->m_live.insert(object);
    }
    static void removed(QObject *object)
    {
        if (s_current)
            s_current->m_live.remove(object);
    }
    static inline LiveObjects *s_current = nullptr;
    QSet<QObject *> m_live;
    quintptr m_add = 0, m_remove = 0;
};

} // namespace

class TestVerCaja : public QObject
{
    Q_OBJECT

private:
    // What one opening of the cash report looked like while it was open.
    struct Seen
    {
        bool opened = false;
        bool modal = false;
        bool mainInert = false;
        QDate fd, fh;
        QString can;
        int rows = -1;
        bool ticked = false;
        QString total;
        QWidget *focus = nullptr;
        QWidget *fdWidget = nullptr;
        QString afterSearch; // count shown after the search run in the window
    };

    // Presses "Ver Caja"; while the window is up, notes what it shows, lets
    // `use` work in it, and closes it.
    static Seen openCashReport(Tf_main &main, const std::function<void(Tf_caja &)> &use = {})
    {
        Seen seen;
        QTimer::singleShot(0, &main, [&] {
            auto *caja = qobject_cast<Tf_caja *>(QApplication::activeModalWidget());
            if (!caja)
                return;
            seen.opened = true;
            seen.modal = caja->isModal();
            seen.mainInert = QApplication::activeModalWidget() != &main;
            Ui::Tf_caja *ui = caja->form();
            seen.fd = ui->fd->date();
            seen.fh = ui->fh->date();
            seen.can = ui->can->text();
            seen.rows = ui->lista->model()->rowCount();
            seen.ticked = ui->ck_cero->isChecked();
            seen.total = ui->tcaja->text();
            seen.focus = caja->focusWidget();
            seen.fdWidget = ui->fd;
            if (use) {
                use(*caja);
                seen.afterSearch = ui->can->text();
            }
            caja->close();
        });
        QTest::mouseClick(main.form()->b_vcaj, Qt::LeftButton);
        return seen;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void opensFreshAndActivatesTheMainWindowOnClose()
    {
        FakeWorld world;
        QVERIFY(world.makeStore());
        Tf_main main(world.seams());
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QVERIFY(main.form()->ck_db->isChecked());
        {
            QSqlQuery insert(main.store().database());
            QVERIFY2(insert.exec(QStringLiteral("INSERT INTO juegos(fec,cartones,bolas,linea,zovev,caja,trec,lgana,bgana) "
                                                "VALUES('2020-10-23',10,40,20,70,0,100,9,40)")),
                     qPrintable(insert.lastError().text()));
        }

        // The activation must run again on the way back: undo what it did.
        main.form()->ck_db->setChecked(false);
        main.form()->ck_voz->setFocus();

        const Seen first = openCashReport(main, [](Tf_caja &caja) {
            Ui::Tf_caja *ui = caja.form();
            ui->fd->setDate(QDate(2020, 10, 1));
            ui->fh->setDate(QDate(2020, 10, 31));
            ui->ck_cero->setChecked(false);
            ui->b_loc->click();
        });
        QVERIFY(first.opened);
        QVERIFY(first.modal);
        QVERIFY(first.mainInert);
        QVERIFY(first.fd.isNull());
        QVERIFY(first.fh.isNull());
        QCOMPARE(first.can, QStringLiteral("0"));
        QCOMPARE(first.rows, 0);
        QVERIFY(first.ticked);
        QCOMPARE(first.total, QStringLiteral("0.00"));
        QCOMPARE(first.focus, first.fdWidget);
        QCOMPARE(first.afterSearch, QStringLiteral("1"));

        QVERIFY(main.form()->ck_db->isChecked());
        QVERIFY(main.store().isConnected());
        // The focus the main window gives "Nuevo" is the one it takes back
        // when the window system makes it active again.
        QCOMPARE(main.focusWidget(), static_cast<QWidget *>(main.form()->b_ini));

        // Nothing found or changed in the first opening carries over.
        const Seen second = openCashReport(main);
        QVERIFY(second.opened);
        QVERIFY(second.fd.isNull());
        QVERIFY(second.fh.isNull());
        QCOMPARE(second.can, QStringLiteral("0"));
        QCOMPARE(second.rows, 0);
        QVERIFY(second.ticked);
        QCOMPARE(second.total, QStringLiteral("0.00"));
        QCOMPARE(main.focusWidget(), static_cast<QWidget *>(main.form()->b_ini));
        QVERIFY(world.dialogs.log.isEmpty());
    }

    // Each opening's window gives back what it took when it closes, with or
    // without a search: a hall opens the report all evening. Its objects go
    // (what Qt keeps of its own stays the same however many times it opens),
    // and so do the pictures the style drew for it into Qt's pixmap cache,
    // made anew for each window's colours.
    void closingReleasesTheWindow()
    {
        FakeWorld world;
        QVERIFY(world.makeStore());
        Tf_main main(world.seams());
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        const std::function<void(Tf_caja &)> search = [](Tf_caja &caja) {
            caja.form()->fd->setDate(QDate(2020, 10, 1));
            caja.form()->fh->setDate(QDate(2020, 10, 31));
            caja.form()->b_loc->click();
            QVERIFY(QPixmapCache::insert(QStringLiteral("tst_vercaja"), QPixmap(8, 8)));
        };
        // The first openings fill what Qt keeps once for all (fonts, styles).
        QVERIFY(openCashReport(main).opened);
        QVERIFY(openCashReport(main, search).opened);

        LiveObjects live;
        const auto open = [&](int times) {
            for (int i = 0; i < times; ++i)
                QVERIFY(openCashReport(main, i % 2 ? search : std::function<void(Tf_caja &)>()).opened);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        open(10);
        const QStringList afterTen = live.classes();
        open(30);
        QCOMPARE(live.classes(), afterTen);
        for (const char *window : {"zq::Tf_caja", "QTableView", "QHeaderView", "zq::DateEdit", "QAction"})
            QVERIFY2(!afterTen.contains(QLatin1String(window)), qPrintable(afterTen.join(", ")));
        QPixmap drawn;
        QVERIFY(!QPixmapCache::find(QStringLiteral("tst_vercaja"), &drawn));
    }
};

QTEST_MAIN(TestVerCaja)
#include "tst_vercaja.moc"
