// "Ajustes": the hall's name kept in the store, opened from the main window
// with F2; a name that is not one, a cancel and a store that refuses the
// write leave the stored name as it was.

#include "fakes.h"
#include "app/tf_ajustes.h"
#include "app/tf_main.h"
#include "central/connection.h"
#include "evening/acta.h"
#include "session/sessionacta.h"
#include "store/gamestore.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace zq;
using zq::testing::FakeWorld;

class TestAjustes : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeWorld> world;
    std::unique_ptr<GameStore> store;

    QString storedName() { return store->settings().value(HallNameKey, QStringLiteral("(ninguno)")); }

private slots:
    void init()
    {
        world = std::make_unique<FakeWorld>();
        QVERIFY(world->makeStore());
        store = std::make_unique<GameStore>(QStringLiteral("tst_ajustes"));
        QVERIFY(store->connect(world->folder() + QStringLiteral("db/zovev.db")));
    }
    void cleanup()
    {
        store.reset();
        world.reset();
    }

    // What "Aceptar" does with what was typed, and what "Cancelar" does.
    void accept_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<int>("result");
        const int open = -1;
        QTest::newRow("a name, its blanks tidied") << "  Bingo   Ñandú " << "ok" << "Bingo Ñandú" << QStringList()
                                                  << int(QDialog::Accepted);
        QTest::newRow("quotes and a semicolon") << "Sala 'El Sol'; 2" << "ok" << "Sala 'El Sol'; 2" << QStringList()
                                               << int(QDialog::Accepted);
        QTest::newRow("only blanks") << "   " << "ok" << "(ninguno)"
                                     << QStringList{"Debe escribir el nombre de la sala."} << open;
        QTest::newRow("empty") << "" << "ok" << "(ninguno)" << QStringList{"Debe escribir el nombre de la sala."}
                               << open;
        QTest::newRow("cancelled") << "Otra Sala" << "cancel" << "(ninguno)" << QStringList()
                                   << int(QDialog::Rejected);
    }
    void accept()
    {
        QFETCH(QString, typed);
        QFETCH(QString, press);
        QFETCH(QString, stored);
        QFETCH(QStringList, notices);
        QFETCH(int, result);
        Tf_ajustes w(*store, world->dialogs);
        w.show();
        int finished = -1;
        connect(&w, &QDialog::finished, &w, [&](int r) { finished = r; });
        QCOMPARE(w.nsala()->text(), QStringLiteral("Zovev Quelva"));
        w.nsala()->setText(typed);
        w.buttons()->button(press == "ok" ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        QCOMPARE(world->dialogs.notices(), notices);
        QCOMPARE(finished, result);
        QCOMPARE(w.isVisible(), result == -1);
        QCOMPARE(storedName(), stored);
        QVERIFY(world->errors.isEmpty());
    }

    // "Reclamos tardíos": not paid until the hall says so; the choice is kept
    // and shown again, and Cancel keeps the old one.
    void lateClaims()
    {
        {
            Tf_ajustes w(*store, world->dialogs);
            QCOMPARE(w.tardios()->currentText(), QStringLiteral("no se pagan"));
            w.tardios()->setCurrentIndex(w.tardios()->findText(QStringLiteral("se pagan")));
            w.buttons()->button(QDialogButtonBox::Ok)->click();
        }
        QCOMPARE(store->settings().value(LateClaimsKey), QStringLiteral("SI"));
        {
            Tf_ajustes w(*store, world->dialogs);
            QCOMPARE(w.tardios()->currentText(), QStringLiteral("se pagan"));
            w.tardios()->setCurrentIndex(w.tardios()->findText(QStringLiteral("no se pagan")));
            w.buttons()->button(QDialogButtonBox::Cancel)->click();
        }
        QCOMPARE(store->settings().value(LateClaimsKey), QStringLiteral("SI"));
        QVERIFY(world->dialogs.log.isEmpty());
    }

    // The evening's settings: the operator, whether cards are sold again and
    // the bote. A value out of its range is refused with its setting named,
    // the field keeps the focus, and nothing at all is written, the hall's
    // name included.
    void eveningSettings_data()
    {
        QTest::addColumn<QStringList>("typed"); // operator, percentage, balls, cap
        QTest::addColumn<bool>("reusable");
        QTest::addColumn<QString>("notice");    // part of it; empty: accepted
        QTest::addColumn<QStringList>("stored"); // operator, reusable, percentage, balls, cap
        QTest::newRow("a bote of 10 % within 40 balls, capped")
            << QStringList{"  Ana   Ruiz ", "10", "40", "1.500,5"} << true << ""
            << QStringList{"Ana Ruiz", "SI", "10", "40", "1500.50"};
        QTest::newRow("no bote, no cap") << QStringList{"", "0", "90", "0"} << false << ""
                                         << QStringList{"", "NO", "0", "90", "0.00"};
        QTest::newRow("a percentage above 100") << QStringList{"Ana", "101", "40", "0"} << false << "bote.porcentaje"
                                                << QStringList{"", "", "", "", ""};
        QTest::newRow("a percentage with decimals") << QStringList{"Ana", "2,5", "40", "0"} << false
                                                    << "bote.porcentaje" << QStringList{"", "", "", "", ""};
        QTest::newRow("balls under 15") << QStringList{"Ana", "5", "14", "0"} << false << "bote.bolas"
                                        << QStringList{"", "", "", "", ""};
        QTest::newRow("a negative cap") << QStringList{"Ana", "5", "40", "-1"} << false << "bote.tope"
                                        << QStringList{"", "", "", "", ""};
        QTest::newRow("a cap that is no amount") << QStringList{"Ana", "5", "40", "mil"} << false << "bote.tope"
                                                 << QStringList{"", "", "", "", ""};
    }
    void eveningSettings()
    {
        QFETCH(QStringList, typed);
        QFETCH(bool, reusable);
        QFETCH(QString, notice);
        QFETCH(QStringList, stored);
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
        Tf_ajustes w(*store, world->dialogs);
        w.show();
        QCOMPARE(w.botePorcentaje()->text(), QStringLiteral("0"));
        QCOMPARE(w.boteBolas()->text(), QStringLiteral("40"));
        w.nsala()->setText(QStringLiteral("Sala Oeste"));
        w.operador()->setText(typed[0]);
        w.botePorcentaje()->setText(typed[1]);
        w.boteBolas()->setText(typed[2]);
        w.boteTope()->setText(typed[3]);
        w.reutilizables()->setCurrentIndex(reusable ? 1 : 0);
        w.buttons()->button(QDialogButtonBox::Ok)->click();
        const QStringList kept{store->settings().value(OperatorKey), store->settings().value(ReusableCardsKey),
                               store->settings().value(BotePercentKey), store->settings().value(BoteBallsKey),
                               store->settings().value(BoteCapKey)};
        QCOMPARE(kept, stored);
        if (notice.isEmpty()) {
            QVERIFY(world->dialogs.log.isEmpty());
            QCOMPARE(storedName(), QStringLiteral("Sala Oeste"));
            QCOMPARE(w.result(), int(QDialog::Accepted));
        } else {
            QCOMPARE(world->dialogs.notices().size(), 1);
            QVERIFY2(world->dialogs.notices().first().contains(notice), qPrintable(world->dialogs.notices().first()));
            QCOMPARE(storedName(), QStringLiteral("(ninguno)"));
            QVERIFY(w.isVisible());
        }
    }

    // The central store's connection: libpq's words are kept as typed, an
    // empty field means no central store, and a text holding a password (or
    // the password of the key, sslpassword) is
    // refused whole, with the name and the old connection left as they were.
    void centralConnection_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("notice");
        QTest::newRow("keywords") << "  host=central.ejemplo dbname=zq user=sala_norte sslmode=require "
                                  << "host=central.ejemplo dbname=zq user=sala_norte sslmode=require" << "";
        QTest::newRow("an address") << "postgresql://sala_norte@central.ejemplo/zq"
                                    << "postgresql://sala_norte@central.ejemplo/zq" << "";
        QTest::newRow("none") << "" << "" << "";
        QTest::newRow("a password") << "host=central.ejemplo dbname=zq user=sala_norte password=secreto"
                                    << "host=antes dbname=zq" << "contraseña";
        QTest::newRow("a password in an address") << "postgresql://sala_norte:secreto@central.ejemplo/zq"
                                                  << "host=antes dbname=zq" << "contraseña";
        QTest::newRow("a key's password") << "host=central.ejemplo dbname=zq user=sala_norte sslkey=/k sslpassword=secreto"
                                          << "host=antes dbname=zq" << "contraseña";
        QTest::newRow("a key's password in an address") << "postgresql://sala_norte@central.ejemplo/zq?sslpassword=secreto"
                                                        << "host=antes dbname=zq" << "contraseña";
        QTest::newRow("not a connection") << "host='sin cerrar" << "host=antes dbname=zq" << "no es válida";
    }
    void centralConnection()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, notice);
        store->settings().setValue(QLatin1String(CentralSettingKey), QStringLiteral("host=antes dbname=zq"));
        Tf_ajustes w(*store, world->dialogs);
        w.show();
        QCOMPARE(w.ccentral()->text(), QStringLiteral("host=antes dbname=zq"));
        w.nsala()->setText(QStringLiteral("Sala Norte"));
        w.ccentral()->setText(typed);
        w.buttons()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(store->settings().value(QLatin1String(CentralSettingKey)), stored);
        if (notice.isEmpty()) {
            QVERIFY(world->dialogs.log.isEmpty());
            QVERIFY(!w.isVisible());
            QCOMPARE(storedName(), QStringLiteral("Sala Norte"));
        } else {
            const QStringList told = world->dialogs.notices();
            QCOMPARE(told.size(), 1);
            QVERIFY2(told.first().startsWith("No se guardó la conexión a la central: ") && told.first().contains(notice),
                     qPrintable(told.first()));
            QVERIFY(!told.first().contains("secreto"));
            QVERIFY(w.isVisible());
            QCOMPARE(storedName(), QStringLiteral("(ninguno)"));
        }
    }

    // While a session is open, each setting "Aceptar" changes is an incident
    // of its acta, written with the settings: its key, old and new value and
    // when; the central store's connection, which may hold a password, only
    // as changed. Nothing for a setting left as it was, a window cancelled,
    // or a change made with no session open.
    void settingsChangedInASession()
    {
        const QDateTime opened(QDate(2026, 12, 15), QTime(19, 30));
        QDateTime clock = opened;
        const auto accepted = [&](const std::function<void(Tf_ajustes &)> &change,
                                  QDialogButtonBox::StandardButton press = QDialogButtonBox::Ok) {
            Tf_ajustes w(*store, world->dialogs, [&clock] { return clock; });
            w.show();
            change(w);
            w.buttons()->button(press)->click();
        };
        accepted([](Tf_ajustes &w) {
            w.operador()->setText(QStringLiteral("Ana Ruiz"));
            w.boteBolas()->setText(QStringLiteral("45"));
        });
        QCOMPARE(store->settings().value(BoteBallsKey), QStringLiteral("45"));
        // A connection kept with a password by an older program.
        store->settings().setValue(QLatin1String(CentralSettingKey), QStringLiteral("host=antes password=secreto"));
        const int session = store->sessions().open(QStringLiteral("Ana Ruiz"), opened);

        clock = opened.addSecs(40 * 60);
        accepted([](Tf_ajustes &w) {
            w.boteBolas()->setText(QStringLiteral("90"));
            w.ccentral()->setText(QStringLiteral("host=central.ejemplo dbname=zq"));
            w.tardios()->setCurrentIndex(1);
        });
        clock = opened.addSecs(50 * 60);
        accepted([](Tf_ajustes &) {});
        accepted([](Tf_ajustes &w) { w.nsala()->setText(QStringLiteral("Otra Sala")); }, QDialogButtonBox::Cancel);
        accepted([](Tf_ajustes &w) { w.operador()->setText(QStringLiteral("  Luis  Gil ")); });
        store->sessions().close(session, opened.addSecs(60 * 60));
        clock = opened.addSecs(70 * 60);
        accepted([](Tf_ajustes &w) { w.boteBolas()->setText(QStringLiteral("50")); });
        QVERIFY(world->dialogs.log.isEmpty());
        QCOMPARE(store->settings().value(BoteBallsKey), QStringLiteral("50"));

        const QStringList lines =
            evening::ActaCsvLines(SessionActa(*store, session), QLocale(QLocale::Spanish, QLocale::Spain))
                .filter(QRegularExpression(QStringLiteral("^INCIDENCIA;")));
        QCOMPARE(lines, (QStringList{
                            "INCIDENCIA;Momento;Juego;Tipo;Premio;Cartón;Veredicto;Importe;Detalle",
                            "INCIDENCIA;2026-12-15 20:10:00;;Ajustes cambiados;;;;;"
                            "central.conexion: cambiada (sus valores no se anotan)",
                            "INCIDENCIA;2026-12-15 20:10:00;;Ajustes cambiados;;;;;reclamos.tardios: de «NO» a «SI»",
                            "INCIDENCIA;2026-12-15 20:10:00;;Ajustes cambiados;;;;;bote.bolas: de «45» a «90»",
                            "INCIDENCIA;2026-12-15 20:20:00;;Ajustes cambiados;;;;;"
                            "sesion.operador: de «Ana Ruiz» a «Luis Gil»",
                        }));
        QSqlQuery all(store->database());
        QVERIFY(all.exec(QStringLiteral("SELECT sesion, tipo, detalle FROM incidencias")));
        int rows = 0;
        while (all.next()) {
            ++rows;
            QCOMPARE(all.value(0).toInt(), session);
            QCOMPARE(all.value(1).toString(), QStringLiteral("AJUSTES"));
            QVERIFY2(!all.value(2).toString().contains(QStringLiteral("secreto")), qPrintable(all.value(2).toString()));
        }
        QCOMPARE(rows, 4);
    }

    // It opens with the name kept; a store that refuses the write says so
    // through the error report, keeps the old name and leaves the window
    // open with what was typed.
    void refusedWrite()
    {
        store->settings().setValue(HallNameKey, QStringLiteral("Sala Norte"));
        Tf_ajustes w(*store, world->dialogs);
        w.show();
        QCOMPARE(w.nsala()->text(), QStringLiteral("Sala Norte"));
        QSqlQuery(store->database()).exec(QStringLiteral("PRAGMA query_only = 1"));
        w.nsala()->setText(QStringLiteral("Sala Sur"));
        w.buttons()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(world->errors.size(), 1);
        QVERIFY2(world->errors.first().startsWith(QStringLiteral("Error de la base de datos: ")),
                 qPrintable(world->errors.first()));
        QVERIFY(w.isVisible());
        QCOMPARE(w.nsala()->text(), QStringLiteral("Sala Sur"));
        QCOMPARE(storedName(), QStringLiteral("Sala Norte"));
    }

    // F2 in the main window opens it, modal, on the main window's store.
    void openedWithF2()
    {
        store.reset();
        Tf_main main(world->seams());
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        bool modal = false;
        QString shown;
        QTimer::singleShot(0, &main, [&] {
            auto *ajustes = qobject_cast<Tf_ajustes *>(QApplication::activeModalWidget());
            if (!ajustes)
                return;
            modal = ajustes->isModal();
            shown = ajustes->nsala()->text();
            ajustes->nsala()->setText(QStringLiteral("Bingo del Puerto"));
            ajustes->buttons()->button(QDialogButtonBox::Ok)->click();
        });
        QTest::keyClick(&main, Qt::Key_F2);
        QVERIFY(modal);
        QCOMPARE(shown, QStringLiteral("Zovev Quelva"));
        QCOMPARE(main.store().settings().value(HallNameKey, QString()), QStringLiteral("Bingo del Puerto"));
        QVERIFY(world->dialogs.log.isEmpty());
        QVERIFY(world->errors.isEmpty());
    }

    // The store unreadable at start-up and put right before F2: the settings
    // are written there, though the central link, made when the store first
    // opens, is not there yet to be told.
    void acceptedBeforeTheStoreFirstOpened()
    {
        store.reset();
        const QString path = world->folder() + QStringLiteral("db/zovev.db");
        const QString good = path + QStringLiteral(".buena");
        QVERIFY(QFile::rename(path, good));
        {
            QFile damaged(path);
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write(QByteArray(4096, 'x'));
        }
        Tf_main main(world->seams());
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QVERIFY(!main.store().isConnected());
        QVERIFY(!main.central());
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(good, path));

        QTimer::singleShot(0, &main, [&] {
            if (auto *ajustes = qobject_cast<Tf_ajustes *>(QApplication::activeModalWidget())) {
                ajustes->nsala()->setText(QStringLiteral("Bingo del Puerto"));
                ajustes->buttons()->button(QDialogButtonBox::Ok)->click();
            }
        });
        QTest::keyClick(&main, Qt::Key_F2);
        QCOMPARE(main.store().settings().value(HallNameKey, QString()), QStringLiteral("Bingo del Puerto"));
    }
};

QTEST_MAIN(TestAjustes)
#include "tst_ajustes.moc"
