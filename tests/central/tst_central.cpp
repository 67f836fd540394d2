// The hall's sending against a real PostgreSQL server of the test's own.

#include "central/centrallink.h"
#include "central/connection.h"
#include "central/outbox.h"
#include "central/sender.h"
#include "store/gamestore.h"

#include "pgserver.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zq;
using zq::testing::PgServer;

namespace {

const QString Central = QStringLiteral("zq");

int g_connections = 0;
QString NewConnectionName()
{
    return QStringLiteral("tst_central_%1").arg(++g_connections);
}

// A hall: its own store in a temporary folder, connected to the central
// store with its own role.
struct Hall
{
    explicit Hall(const QString &conninfo, const QString &name = QString())
        : store(std::make_unique<GameStore>(NewConnectionName()))
    {
        QVERIFY(store->Connect(dir.filePath(QStringLiteral("zovev.db"))));
        store->SetSetting(QLatin1String(CentralSettingKey), conninfo);
        if (!name.isEmpty())
            store->SetSetting(HallNameKey, name);
        link = std::make_unique<CentralLink>(*store);
    }
    // `count` games from game number `first` on, written straight into the
    // store in one transaction: game n has 20 + n % 40 balls and amounts
    // that follow from n.
    void AddGames(int count, const QDate &day = QDate(2026, 3, 14))
    {
        QSqlDatabase db = store->database();
        QVERIFY(db.transaction());
        QSqlQuery last(db);
        QVERIFY(last.exec(QStringLiteral("SELECT COALESCE(MAX(id_ju), 0) FROM juegos")) && last.next());
        const int first = last.value(0).toInt() + 1;
        last.finish();
        QSqlQuery game(db), ball(db);
        QVERIFY(game.prepare(QStringLiteral("INSERT INTO juegos(id_ju,fec,cartones,bolas,linea,zovev,caja,trec,lgana,bgana) "
                                            "VALUES(?,?,?,?,?,?,?,?,?,?)")));
        QVERIFY(ball.prepare(QStringLiteral("INSERT INTO sorteos(id_ju,nro,bola) VALUES(?,?,?)")));
        for (int n = first; n < first + count; ++n) {
            const int balls = 20 + n % 40;
            for (const QVariant &v : QVariantList{n, GameStore::DateText(day), 10 + n % 7, balls, 2.5 * (n % 9),
                                                  7.25 + n % 13, 1.25 * (n % 5), 12.5 + n % 13 + 2.5 * (n % 9) + 1.25 * (n % 5),
                                                  5 + n % 3, balls})
                game.addBindValue(v);
            QVERIFY2(game.exec(), qPrintable(game.lastError().text()));
            for (int b = 1; b <= balls; ++b) {
                ball.addBindValue(n);
                ball.addBindValue(b);
                ball.addBindValue((n + b * 7) % 90 + 1);
                QVERIFY(ball.exec());
            }
        }
        QVERIFY(db.commit());
    }
    QString LocalText(const QString &sql)
    {
        QSqlQuery query(store->database());
        if (!query.exec(sql) || !query.next())
            return QStringLiteral("error: ") + query.lastError().text();
        return query.value(0).toString();
    }
    int LocalCount(const QString &sql) { return LocalText(sql).toInt(); }
    // Sends what is pending and waits for the end of the round.
    bool Send()
    {
        QSignalSpy ended(link.get(), &CentralLink::RoundEnded);
        link->SendPending();
        return !ended.isEmpty() || ended.wait(120000);
    }
    QString State() const { return link->State().Text(); }
    QString Sala() { return HallIdentity(*store); }

    QTemporaryDir dir;
    std::unique_ptr<GameStore> store;
    std::unique_ptr<CentralLink> link;
};

} // namespace

class TestCentral : public QObject
{
    Q_OBJECT

    PgServer server;

    QStringList passwords; // every role's own

    // The rows of a query run as the superuser, as psql prints them unaligned:
    // "|" between columns, a line per row. A connection lost to a stopped
    // server is made again.
    QString Psql(const QString &sql)
    {
        for (int attempt = 0; attempt < 2; ++attempt) {
            QSqlDatabase db = QSqlDatabase::database(QStringLiteral("superuser"), false);
            if (!db.isOpen()) {
                db.setConnectOptions(server.conninfo(QStringLiteral("postgres"), Central));
                if (!db.open())
                    return QStringLiteral("error: ") + db.lastError().text();
            }
            QSqlQuery query(db);
            query.setNumericalPrecisionPolicy(QSql::HighPrecision);
            if (!query.exec(sql)) {
                const QString error = QStringLiteral("error: ") + query.lastError().text();
                query.finish();
                db.close();
                if (attempt == 0)
                    continue;
                return error;
            }
            QStringList rows;
            while (query.next()) {
                QStringList cells;
                for (int c = 0; c < query.record().count(); ++c) {
                    const QVariant v = query.value(c);
                    cells << (v.isNull()                           ? QString()
                              : v.typeId() == QMetaType::QDate       ? v.toDate().toString(Qt::ISODate)
                              : v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                                                   : v.toString());
                }
                rows << cells.join(QLatin1Char('|'));
            }
            return rows.join(QLatin1Char('\n'));
        }
        return QString();
    }
    int ServerCount(const QString &sql) { return Psql(sql).toInt(); }

private slots:
    void initTestCase()
    {
        qunsetenv(CentralEnvironmentVariable);
        QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("superuser"));
        QVERIFY2(server.start(), qPrintable(server.why()));
        QVERIFY2(server.createCentralStore(Central), qPrintable(server.why()));
        for (const QString &role : {QStringLiteral("sala_norte"), QStringLiteral("sala_sur"), QStringLiteral("sala_este")})
            QVERIFY2(server.addRole(role, QStringLiteral("zq_sala"), QStringLiteral("clave-") + role), qPrintable(server.why()));
        QVERIFY2(server.addRole(QStringLiteral("informe"), QStringLiteral("zq_informe"), QStringLiteral("clave-informe")),
                 qPrintable(server.why()));
        for (const QString &role : {QStringLiteral("sala_norte"), QStringLiteral("sala_sur"), QStringLiteral("sala_este"),
                                    QStringLiteral("informe")})
            passwords << role + QStringLiteral(":clave-") + role;
    }
    // A test that gives a role the wrong password gives it back, even when it fails.
    void cleanup() { QVERIFY(server.writePasswords(passwords)); }

    // The connection as libpq reads it: the environment wins over the
    // setting, a password is never taken, and a server that does not answer
    // is given up on.
    void connectionStringIsReadAsLibpqDoes_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("conninfo");
        QTest::addColumn<QString>("error");
        QTest::newRow("none") << "" << "" << "" << "";
        QTest::newRow("setting") << "host=central dbname=zq user=sala_norte sslmode=require" << ""
                                 << "user='sala_norte' dbname='zq' host='central' sslmode='require' connect_timeout=10" << "";
        QTest::newRow("environment wins") << "host=central dbname=zq" << "host=otra dbname=zq connect_timeout=3"
                                          << "connect_timeout='3' dbname='zq' host='otra'" << "";
        QTest::newRow("address") << "postgresql://sala_sur@central:5433/zq?sslmode=verify-full" << ""
                                 << "user='sala_sur' dbname='zq' host='central' port='5433' sslmode='verify-full' connect_timeout=10"
                                 << "";
        QTest::newRow("quotes kept") << "host=central dbname='mi sala' application_name='o\\'hara'" << ""
                                     << "dbname='mi sala' host='central' application_name='o\\'hara' connect_timeout=10" << "";
        QTest::newRow("password refused") << "host=central password=secreta" << "" << ""
                                          << "la conexión no debe llevar la contraseña";
        QTest::newRow("password in an address") << "" << "postgresql://sala:secreta@central/zq" << ""
                                                << "la conexión no debe llevar la contraseña";
        QTest::newRow("malformed") << "host=central dbname" << "" << "" << "la conexión no es válida";
        QTest::newRow("unknown keyword") << "servidor=central" << "" << "" << "la conexión no es válida";
    }
    void connectionStringIsReadAsLibpqDoes()
    {
        QFETCH(QString, setting);
        QFETCH(QString, environment);
        QFETCH(QString, conninfo);
        QFETCH(QString, error);
        qputenv(CentralEnvironmentVariable, environment.toUtf8());
        const CentralConnection connection = ChooseCentralConnection(setting);
        qunsetenv(CentralEnvironmentVariable);
        QCOMPARE(connection.conninfo, conninfo);
        QVERIFY2(error.isEmpty() ? connection.error.isEmpty() : connection.error.startsWith(error),
                 qPrintable(connection.error));
        QVERIFY(!connection.error.contains(QLatin1String("secreta")));
        QCOMPARE(connection.configured(), !setting.isEmpty() || !environment.isEmpty());
    }

    // The hall's identity is made once and kept in the store, so a copy of
    // the store carries it; a value that is not a UUID was never sent and
    // is replaced.
    void hallIdentityIsKept()
    {
        Hall hall{QString()};
        const QString id = hall.Sala();
        QVERIFY(!QUuid::fromString(id).isNull());
        QCOMPARE(hall.Sala(), id);
        const QString copy = hall.dir.filePath(QStringLiteral("copia.db"));
        hall.store->CopyInto(copy);
        GameStore again(NewConnectionName());
        QVERIFY(again.Connect(copy));
        QCOMPARE(HallIdentity(again), id);
        hall.store->SetSetting(HallIdKey, QStringLiteral("sala-1"));
        QVERIFY(hall.Sala() != QLatin1String("sala-1"));
        // Off until configured: nothing shown, nothing tried.
        QVERIFY(hall.Send());
        QCOMPARE(hall.State(), QString());
    }

    // Every game with its balls, once: the server's rows are the store's,
    // the store records what the server confirmed, and a game stored later
    // follows. Games whose confirmation was lost (the program killed between
    // the server's commit and the local record) are sent again and change nothing.
    void gamesArriveOnceWithTheirBalls()
    {
        Hall hall(server.conninfo(QStringLiteral("sala_norte"), Central), QStringLiteral("Sala Norte"));
        hall.AddGames(3);
        // One game played as the program stores it.
        for (int b = 1; b <= 16; ++b)
            hall.store->RecordBall(b, 91 - b);
        GameRecord played{QDate(2026, 3, 15), 40, 16, 20, 75, 5, 100, 6, 16};
        QCOMPARE(hall.store->SaveGameWithDraws(played), 4);
        const QString sala = hall.Sala();

        // Sent by a sender whose confirmations never reach the store.
        {
            Outbox outbox(*hall.store);
            CentralSender sender(NewConnectionName());
            QSignalSpy finished(&sender, &CentralSender::Finished);
            sender.Send({ChooseCentralConnection(hall.store->Setting(QLatin1String(CentralSettingKey))).conninfo, sala,
                         QStringLiteral("Sala Norte"), outbox.NextPending(0, 2)});
            sender.Close();
            QCOMPARE(finished.count(), 1);
            QCOMPARE(finished.at(0).at(0).toString(), QString());
        }
        QCOMPARE(ServerCount(QStringLiteral("SELECT count(*) FROM juegos")), 2);
        QCOMPARE(hall.LocalCount(QStringLiteral("SELECT count(*) FROM enviados")), 0);

        QVERIFY(hall.Send());
        QCOMPARE(hall.State(), QStringLiteral("Central: al día"));
        QCOMPARE(hall.LocalCount(QStringLiteral("SELECT count(*) FROM enviados")), 4);
        QCOMPARE(Psql(QStringLiteral("SELECT nombre, rol FROM salas WHERE sala = '%1'").arg(sala)),
                 QStringLiteral("Sala Norte|sala_norte"));
        QCOMPARE(Psql(QStringLiteral("SELECT id_ju, fec, cartones, bolas, linea, zovev, caja, trec, lgana, bgana "
                                     "FROM juegos WHERE sala = '%1' ORDER BY id_ju").arg(sala)),
                 QStringLiteral("1|2026-03-14|11|21|2.50|8.25|1.25|17.25|6|21\n"
                                "2|2026-03-14|12|22|5.00|9.25|2.50|22.00|7|22\n"
                                "3|2026-03-14|13|23|7.50|10.25|3.75|26.75|5|23\n"
                                "4|2026-03-15|40|16|20.00|75.00|5.00|100.00|6|16"));
        // The balls in draw order, under their game and its date.
        QCOMPARE(Psql(QStringLiteral("SELECT string_agg(bola::text, ',' ORDER BY nro) FROM sorteos "
                                     "WHERE sala = '%1' AND id_ju = 4").arg(sala)),
                 QStringLiteral("90,89,88,87,86,85,84,83,82,81,80,79,78,77,76,75"));
        QCOMPARE(Psql(QStringLiteral("SELECT count(*), min(nro), max(nro) FROM sorteos_2026 WHERE sala = '%1' AND id_ju = 2")
                          .arg(sala)),
                 QStringLiteral("22|1|22"));
        QCOMPARE(ServerCount(QStringLiteral("SELECT count(*) FROM sorteos")), 21 + 22 + 23 + 16);

        // A game stored later goes alone; sending again changes nothing.
        hall.AddGames(1);
        QVERIFY(hall.Send());
        QVERIFY(hall.Send());
        QCOMPARE(ServerCount(QStringLiteral("SELECT count(*) FROM juegos")), 5);
        QCOMPARE(ServerCount(QStringLiteral("SELECT count(*) FROM sorteos")), 21 + 22 + 23 + 16 + 25);
        QCOMPARE(hall.State(), QStringLiteral("Central: al día"));
    }

    // Two halls sending at the same time, each on its own thread and
    // connection: every game of each arrives under its own hall.
    void twoHallsSendAtOnce()
    {
        Hall sur(server.conninfo(QStringLiteral("sala_sur"), Central), QStringLiteral("Sala Sur"));
        Hall este(server.conninfo(QStringLiteral("sala_este"), Central), QStringLiteral("Sala Este"));
        sur.AddGames(450);
        este.AddGames(320);
        QSignalSpy surEnded(sur.link.get(), &CentralLink::RoundEnded);
        QSignalSpy esteEnded(este.link.get(), &CentralLink::RoundEnded);
        sur.link->SendPending();
        este.link->SendPending();
        QVERIFY(sur.link->IsSending() && este.link->IsSending());
        QTRY_VERIFY_WITH_TIMEOUT(!surEnded.isEmpty() && !esteEnded.isEmpty(), 180000);
        for (Hall *hall : {&sur, &este}) {
            QCOMPARE(hall->State(), QStringLiteral("Central: al día"));
            const QString sala = hall->Sala();
            QCOMPARE(Psql(QStringLiteral("SELECT count(*) || '|' || sum(trec) FROM juegos WHERE sala = '%1'").arg(sala)),
                     hall->LocalText(QStringLiteral("SELECT count(*) || '|' || printf('%.2f', sum(trec)) FROM juegos")));
            QCOMPARE(ServerCount(QStringLiteral("SELECT count(*) FROM sorteos WHERE sala = '%1'").arg(sala)),
                     hall->LocalCount(QStringLiteral("SELECT count(*) FROM sorteos")));
        }
    }

    // The server stopped in the middle of a send, as a power cut would stop
    // it: the games committed stay, the rest stay pending and go once it is
    // back; nothing lost, nothing doubled.
    void serverStoppedInTheMiddleOfASend()
    {
        Hall hall(server.conninfo(QStringLiteral("sala_norte"), Central));
        hall.AddGames(1500, QDate(2025, 12, 30));
        const int before = ServerCount(QStringLiteral("SELECT count(*) FROM juegos"));
        bool stopped = false;
        connect(hall.link.get(), &CentralLink::StateChanged, this, [&] {
            if (!stopped && hall.link->State().pending > 0 && hall.link->State().pending < 1500) {
                stopped = true;
                QVERIFY(server.stop(true));
            }
        });
        QVERIFY(hall.Send());
        QVERIFY(stopped);
        QVERIFY2(hall.State().startsWith(QStringLiteral("Central: sin conexión (")), qPrintable(hall.State()));
        const int pending = hall.link->State().pending;
        QVERIFY2(pending > 0 && pending < 1500, qPrintable(hall.State()));

        QVERIFY2(server.start(), qPrintable(server.why()));
        // What the store recorded as confirmed is on the server.
        QVERIFY(ServerCount(QStringLiteral("SELECT count(*) FROM juegos")) - before >= 1500 - pending);
        QVERIFY(hall.Send());
        QCOMPARE(hall.State(), QStringLiteral("Central: al día"));
        const QString sala = hall.Sala();
        QCOMPARE(ServerCount(QStringLiteral("SELECT count(*) FROM juegos WHERE sala = '%1' AND fec = '2025-12-30'").arg(sala)), 1500);
        QCOMPARE(ServerCount(QStringLiteral("SELECT count(*) FROM sorteos WHERE sala = '%1' AND fec = '2025-12-30'").arg(sala)),
                 hall.LocalCount(QStringLiteral("SELECT count(*) FROM sorteos s JOIN juegos j USING(id_ju) WHERE j.fec = '2025-12-30'")));
        QCOMPARE(hall.LocalCount(QStringLiteral("SELECT count(*) FROM enviados")),
                 hall.LocalCount(QStringLiteral("SELECT count(*) FROM juegos")));
    }

    // What keeps the games from the server is shown in the state, while the
    // games are stored in the hall as ever and wait.
    void stateSaysWhyNothingIsSent_data()
    {
        QTest::addColumn<QString>("conninfo");
        QTest::addColumn<QString>("passwordEntry"); // the password file's one entry, "-" for none, "" for every role's
        QTest::addColumn<QString>("words");
        QTest::newRow("wrong password") << server.conninfo(QStringLiteral("sala_sur"), Central) << "sala_sur:equivocada"
                                        << "password authentication failed for user \"sala_sur\"";
        QTest::newRow("no password") << server.conninfo(QStringLiteral("sala_sur"), Central) << "-"
                                     << "no password supplied";
        QTest::newRow("unreachable server") << QStringLiteral("host=/nonexistent-zq dbname=zq user=sala_sur") << ""
                                            << "No such file or directory";
        QTest::newRow("password in the setting")
            << server.conninfo(QStringLiteral("sala_sur"), Central) + QStringLiteral(" password=clave-sala_sur") << ""
            << "la conexión no debe llevar la contraseña";
        QTest::newRow("not a central store") << server.conninfo(QStringLiteral("sala_sur"), QStringLiteral("postgres")) << ""
                                             << "la base de datos no es una central de Zovev Quelva";
    }
    void stateSaysWhyNothingIsSent()
    {
        QFETCH(QString, conninfo);
        QFETCH(QString, passwordEntry);
        QFETCH(QString, words);
        if (!passwordEntry.isEmpty())
            QVERIFY(server.writePasswords(passwordEntry == QLatin1String("-") ? QStringList() : QStringList{passwordEntry}));
        Hall hall(conninfo);
        hall.AddGames(2);
        QVERIFY(hall.Send());
        const QString state = hall.State();
        QVERIFY2(state.startsWith(QStringLiteral("Central: sin conexión (")) && state.contains(words), qPrintable(state));
        QVERIFY(!state.contains(QLatin1String("clave-")));
        QCOMPARE(hall.link->State().pending, 2);

        // A game played meanwhile is stored as ever, and waits with the others.
        for (int b = 1; b <= 5; ++b)
            hall.store->RecordBall(b, b * 11);
        QCOMPARE(hall.store->SaveGameWithDraws({QDate(2026, 3, 16), 10, 5, 5, 17.5, 2.5, 25, 5, 5}), 3);
        QVERIFY(hall.Send());
        QCOMPARE(hall.link->State().pending, 3);
        QCOMPARE(hall.LocalCount(QStringLiteral("SELECT count(*) FROM enviados")), 0);
    }

    // A hall's role reads and writes its own rows only; it never changes a
    // game once sent. The reporting role reads every hall's rows and writes none.
    void rolesKeepEachHallToItself_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("answer"); // the first value, or "error: …" with words of the server
        // :otra is the other hall's identity (norte), :propia the role's own (sur).
        QTest::newRow("reads no other hall's games") << "sala_sur" << "SELECT count(*) FROM juegos WHERE sala = ':otra'" << "0";
        QTest::newRow("reads no other hall's balls") << "sala_sur" << "SELECT count(*) FROM sorteos WHERE sala <> ':propia'" << "0";
        QTest::newRow("sees no other hall") << "sala_sur" << "SELECT count(*) FROM salas WHERE sala = ':otra'" << "0";
        QTest::newRow("reads its own games") << "sala_sur" << "SELECT count(*) > 0 FROM juegos WHERE sala = ':propia'" << "true";
        QTest::newRow("no partition read directly") << "sala_sur" << "SELECT count(*) FROM sorteos_2026"
                                                    << "error: permission denied";
        QTest::newRow("adds no game to another hall")
            << "sala_sur" << "INSERT INTO juegos(sala, id_ju, fec) VALUES(':otra', 99999, '2026-01-01')"
            << "error: new row violates row-level security policy";
        QTest::newRow("takes no other hall's identity")
            << "sala_sur" << "INSERT INTO salas(sala, nombre) VALUES(':otra', 'Falsa')" << "error: duplicate key";
        QTest::newRow("renames no other hall") << "sala_sur" << "UPDATE salas SET nombre = 'Falsa' WHERE sala = ':otra'" << "";
        QTest::newRow("hands its hall to no other role")
            << "sala_sur" << "UPDATE salas SET rol = 'sala_norte' WHERE sala = ':propia'" << "error: permission denied";
        QTest::newRow("changes no game") << "sala_sur" << "UPDATE juegos SET caja = 0" << "error: permission denied";
        QTest::newRow("removes no game") << "sala_sur" << "DELETE FROM juegos" << "error: permission denied";
        QTest::newRow("removes no ball") << "sala_sur" << "DELETE FROM sorteos" << "error: permission denied";
        QTest::newRow("reporting reads every hall")
            << "informe" << "SELECT count(DISTINCT sala) >= 2 FROM juegos WHERE sala IN (':otra', ':propia')" << "true";
        QTest::newRow("reporting writes nothing") << "informe" << "DELETE FROM juegos" << "error: permission denied";
        QTest::newRow("reporting adds nothing")
            << "informe" << "INSERT INTO salas(sala, nombre) VALUES(gen_random_uuid(), 'Otra')" << "error: permission denied";
    }
    void rolesKeepEachHallToItself()
    {
        QFETCH(QString, role);
        QFETCH(QString, sql);
        QFETCH(QString, answer);
        const QString norte = Psql(QStringLiteral("SELECT sala FROM salas WHERE rol = 'sala_norte' LIMIT 1"));
        const QString sur = Psql(QStringLiteral("SELECT sala FROM salas WHERE rol = 'sala_sur' LIMIT 1"));
        QVERIFY2(!norte.isEmpty() && !sur.isEmpty(), "the halls have sent their games");
        const QString before = Psql(QStringLiteral("SELECT count(*), sum(caja), string_agg(nombre, ',' ORDER BY sala) "
                                                   "FROM juegos JOIN salas USING (sala)"));
        const QString name = NewConnectionName();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setConnectOptions(server.conninfo(role, Central));
            QVERIFY2(db.open(), qPrintable(db.lastError().text()));
            QSqlQuery query(db);
            QString got;
            if (!query.exec(QString(sql).replace(QLatin1String(":otra"), norte).replace(QLatin1String(":propia"), sur)))
                got = QStringLiteral("error: ") + query.lastError().databaseText().remove(QStringLiteral("ERROR:  "));
            else if (query.next())
                got = query.value(0).toString();
            QVERIFY2(answer.startsWith(QLatin1String("error: ")) ? got.startsWith(answer) : got == answer, qPrintable(got));
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        QCOMPARE(Psql(QStringLiteral("SELECT count(*), sum(caja), string_agg(nombre, ',' ORDER BY sala) "
                                     "FROM juegos JOIN salas USING (sala)")),
                 before);
    }

    // The claims and the cards sold of a game travel with it, once the
    // hall's store keeps them.
    void claimsAndSalesTravelWithTheirGame()
    {
        Hall hall(server.conninfo(QStringLiteral("sala_este"), Central));
        hall.AddGames(2);
        QSqlQuery local(hall.store->database());
        for (const char *sql :
             {"CREATE TABLE IF NOT EXISTS reclamos (id_ju INTEGER, tipo TEXT, bolas INTEGER, momento TEXT, serie INTEGER, "
              "carton INTEGER, veredicto TEXT, respuesta TEXT)",
              "CREATE TABLE IF NOT EXISTS ventas (id_ju INTEGER, serie INTEGER, primero INTEGER, ultimo INTEGER)"})
            QVERIFY2(local.exec(QLatin1String(sql)), qPrintable(local.lastError().text()));
        const int last = hall.LocalCount(QStringLiteral("SELECT max(id_ju) FROM juegos"));
        QVERIFY(local.exec(QStringLiteral("INSERT INTO reclamos(id_ju, tipo, bolas, momento, serie, carton, veredicto, respuesta) VALUES"
                                          "(%1, 'LINEA', 9, '2026-03-14 21:05:09', 7, 1234, 'TARDIO', 'NO'),"
                                          "(%1, 'LINEA', 11, '2026-03-14 21:06:00', NULL, NULL, NULL, 'SI'),"
                                          "(%1, 'ZOVEV', 30, '2026-03-14 21:09:30', 7, 88, 'VALIDO', 'SI')").arg(last)));
        QVERIFY(local.exec(QStringLiteral("INSERT INTO ventas VALUES(%1, 7, 1, 120), (%1, 8, 61, 90)").arg(last)));
        QVERIFY(hall.Send());
        QVERIFY(hall.Send());
        QCOMPARE(hall.State(), QStringLiteral("Central: al día"));
        const QString sala = hall.Sala();
        QCOMPARE(Psql(QStringLiteral("SELECT nro, tipo, bolas, momento, serie, carton, veredicto, respuesta FROM reclamos "
                                     "WHERE sala = '%1' AND id_ju = %2 ORDER BY nro").arg(sala).arg(last)),
                 QStringLiteral("1|LINEA|9|2026-03-14 21:05:09|7|1234|TARDIO|NO\n"
                                "2|LINEA|11|2026-03-14 21:06:00||||SI\n"
                                "3|ZOVEV|30|2026-03-14 21:09:30|7|88|VALIDO|SI"));
        QCOMPARE(Psql(QStringLiteral("SELECT nro, serie, primero, ultimo FROM ventas WHERE sala = '%1' ORDER BY nro").arg(sala)),
                 QStringLiteral("1|7|1|120\n2|8|61|90"));
    }

    // A game the server refuses stays pending with the reason, and the games
    // after it go on: a different game under a number already sent (a store
    // put back from an old copy) is never taken for the one sent.
    void aRefusedGameStaysPendingAlone()
    {
        Hall hall(server.conninfo(QStringLiteral("sala_este"), Central));
        hall.AddGames(3);
        QVERIFY(hall.Send());
        QSqlQuery local(hall.store->database());
        QVERIFY(local.exec(QStringLiteral("DELETE FROM enviados WHERE id_ju IN (1, 2)")));
        QVERIFY(local.exec(QStringLiteral("UPDATE juegos SET caja = 99 WHERE id_ju = 1")));
        QVERIFY(local.exec(QStringLiteral("UPDATE juegos SET fec = 'ayer' WHERE id_ju = 3")));
        QVERIFY(local.exec(QStringLiteral("DELETE FROM enviados WHERE id_ju = 3")));
        hall.AddGames(1);
        QVERIFY(hall.Send());
        QVERIFY2(hall.State().startsWith(QLatin1String("Central: 2 juegos pendientes (juego ")), qPrintable(hall.State()));
        QVERIFY2(hall.State().contains(QStringLiteral("la central ya tiene otro juego con el número 1"))
                     || hall.State().contains(QLatin1String("ayer")),
                 qPrintable(hall.State()));
        QCOMPARE(hall.LocalText(QStringLiteral("SELECT group_concat(id_ju) FROM (SELECT id_ju FROM enviados ORDER BY id_ju)")),
                 QStringLiteral("2,4"));
        QCOMPARE(Psql(QStringLiteral("SELECT string_agg(caja::text, ',' ORDER BY id_ju) FROM juegos WHERE sala = '%1'")
                          .arg(hall.Sala())),
                 QStringLiteral("1.25,2.50,3.75,5.00"));
    }

    void cleanupTestCase()
    {
        QSqlDatabase::database(QStringLiteral("superuser"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("superuser"));
        QVERIFY(server.stop());
    }
};

QTEST_GUILESS_MAIN(TestCentral)
#include "tst_central.moc"
