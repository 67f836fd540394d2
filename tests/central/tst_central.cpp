// The hall's sending against a real PostgreSQL server of the test's own.

#include "central/centrallink.h"
#include "central/connection.h"
#include "store/outbox.h"
#include "central/centralreport.h"
#include "central/sender.h"
#include "core/checkedcard.h"
#include "evening/bote.h"
#include "evening/programme.h"
#include "game/gamecore.h"
#include "store/gamestore.h"

#include "gamefakes.h"
#include "pgserver.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zq;
using zq::testing::PgServer;

namespace {

// A finished game as the program stores it, without the evening's fields.
GameRecord Played(const QDate &fe, int ca, int bo, double li, double bi, double pc, double tr, int gl, int gb)
{
    GameRecord game;
    game.fe = fe;
    game.ca = ca;
    game.bo = bo;
    game.li = li;
    game.bi = bi;
    game.pc = pc;
    game.tr = tr;
    game.gl = gl;
    game.gb = gb;
    return game;
}

const QString Central = QStringLiteral("zq");
// The store of a hall that sends what no program of ours sends.
const QString HostileOrigin = QStringLiteral("eeeeeeee-eeee-4eee-8eee-eeeeeeeeeeee");

int g_connections = 0;
QString NewConnectionName()
{
    return QStringLiteral("tst_central_%1").arg(++g_connections);
}

// A hall: its own store in a temporary folder, connected to the central
// store with its own role.
struct Hall
{
    explicit Hall(const QString &conninfo)
        : store(std::make_unique<GameStore>(NewConnectionName()))
    {
        QVERIFY(store->connect(dir.filePath(QStringLiteral("zovev.db"))));
        store->settings().setValue(QLatin1String(CentralSettingKey), conninfo);
        link = std::make_unique<CentralLink>(*store);
    }
    // `count` games from game number `first` on, written straight into the
    // store in one transaction: game n has 20 + n % 40 balls and amounts
    // that follow from n, collected = line + bingo + house as the program
    // keeps them.
    void addGames(int count, const QDate &day = QDate(2026, 3, 14))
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
            for (const QVariant &v : QVariantList{n, GameStore::dateText(day), 10 + n % 7, balls, 2.5 * (n % 9),
                                                  7.25 + n % 13, 1.25 * (n % 5), 7.25 + n % 13 + 2.5 * (n % 9) + 1.25 * (n % 5),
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
    QString localText(const QString &sql)
    {
        QSqlQuery query(store->database());
        if (!query.exec(sql) || !query.next())
            return QStringLiteral("error: ") + query.lastError().text();
        return query.value(0).toString();
    }
    int localCount(const QString &sql) { return localText(sql).toInt(); }
    // Sends what is pending and waits for the end of the round.
    bool send()
    {
        QSignalSpy ended(link.get(), &CentralLink::roundEnded);
        link->sendPending();
        return !ended.isEmpty() || ended.wait(120000);
    }
    QString state() const { return link->state().text(); }
    QString origen() { return HallIdentity(store->settings()); }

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
    QString psql(const QString &sql)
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
    int serverCount(const QString &sql) { return psql(sql).toInt(); }

    // The first value of a statement run under a role of its own connection,
    // or "error: " and the server's words.
    QString asRole(const QString &role, const QString &sql, const QString &bound = QString())
    {
        const QString name = NewConnectionName();
        QString got;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setConnectOptions(server.conninfo(role, Central));
            if (!db.open())
                return QStringLiteral("cannot connect: ") + db.lastError().text();
            QSqlQuery query(db);
            bool ran = false;
            if (bound.isNull()) {
                ran = query.exec(sql);
            } else {
                ran = query.prepare(sql);
                query.addBindValue(bound);
                ran = ran && query.exec();
            }
            if (!ran)
                got = QStringLiteral("error: ") + query.lastError().databaseText().remove(QStringLiteral("ERROR:  "));
            else if (query.next())
                got = query.value(0).toString();
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return got;
    }

    // A function of the store called under a hall's role as this program
    // calls it: its answer, and the reason the store left when it refused.
    QStringList calling(const QString &role, const QString &function, const QString &json)
    {
        const QString name = NewConnectionName();
        QStringList got;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setConnectOptions(server.conninfo(role, Central));
            if (!db.open())
                return {QStringLiteral("cannot connect: ") + db.lastError().text()};
            {
                QSqlQuery query(db);
                query.prepare(QStringLiteral("SELECT %1(%2, CAST(? AS jsonb))").arg(function).arg(CentralStoreVersion));
                query.addBindValue(json);
                if (!query.exec() || !query.next())
                    got << QStringLiteral("error: ") + query.lastError().databaseText();
                else
                    got << query.value(0).toString();
                QSqlQuery reason(db);
                if (reason.exec(QStringLiteral("SELECT current_setting('zq.rechazo', true)")) && reason.next())
                    got << reason.value(0).toString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return got;
    }

private slots:
    void initTestCase()
    {
        qunsetenv(CentralEnvironmentVariable);
        QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("superuser"));
        QVERIFY2(server.start(), qPrintable(server.why()));
        QVERIFY2(server.createCentralStore(Central), qPrintable(server.why()));
        // The halls as the office registers them: a login role each, then alta_sala.
        for (const QString &role : {QStringLiteral("sala_norte"), QStringLiteral("sala_sur"), QStringLiteral("sala_este"),
                                    QStringLiteral("sala_oeste"), QStringLiteral("sala_cerrada")})
            QVERIFY2(server.addRole(role, QStringLiteral("zq_sala"), QStringLiteral("clave-") + role), qPrintable(server.why()));
        psql(QStringLiteral("SELECT alta_sala('sala_norte', 'Sala Norte'), alta_sala('sala_sur', 'Sala Sur'), "
                            "alta_sala('sala_este', 'Sala Este'), alta_sala('sala_cerrada', 'Sala Cerrada')"));
        psql(QStringLiteral("SELECT baja_sala('sala_cerrada')"));
        QCOMPARE(psql(QStringLiteral("SELECT string_agg(rol || ' ' || nombre || ' ' || (baja IS NULL), ',' ORDER BY rol) FROM salas")),
                 QStringLiteral("sala_cerrada Sala Cerrada false,sala_este Sala Este true,sala_norte Sala Norte true,"
                                "sala_sur Sala Sur true"));
        QVERIFY2(server.addRole(QStringLiteral("informe"), QStringLiteral("zq_informe"), QStringLiteral("clave-informe")),
                 qPrintable(server.why()));
        for (const QString &role : {QStringLiteral("sala_norte"), QStringLiteral("sala_sur"), QStringLiteral("sala_este"),
                                    QStringLiteral("sala_oeste"), QStringLiteral("sala_cerrada"), QStringLiteral("informe")})
            passwords << role + QStringLiteral(":clave-") + role;
    }
    // A test that gives a role the wrong password gives it back, even when it fails.
    void cleanup() { QVERIFY(server.writePasswords(passwords)); }

    // The outbox runs on the store's connection: its statements and its
    // transaction end the lock wait they told, as the store's own do, so the
    // busy cursor never stays on.
    void outboxEndsItsLockWait()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("zovev.db"));
        GameStore store(NewConnectionName());
        QVERIFY(store.connect(path));
        store.setLockPatience(50);
        QList<bool> waits;
        store.setLockWait([&](bool waiting) { waits << waiting; });
        Outbox outbox(store.connection());
        const QString name = NewConnectionName();
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            other.setDatabaseName(path);
            QVERIFY(other.open());
            QVERIFY(QSqlQuery(other).exec(QStringLiteral("BEGIN EXCLUSIVE")));
            QVERIFY_THROWS_EXCEPTION(StoreError, outbox.pendingCount());
            QCOMPARE(waits, QList<bool>({true, false}));
            QVERIFY_THROWS_EXCEPTION(StoreError, outbox.recordConfirmed({1}, QDateTime(QDate(2026, 3, 14), QTime(21, 0))));
            QCOMPARE(waits, QList<bool>({true, false, true, false}));
            QVERIFY(QSqlQuery(other).exec(QStringLiteral("ROLLBACK")));
            other.close();
        }
        QSqlDatabase::removeDatabase(name);
        QCOMPARE(outbox.pendingCount(), 0);
        QCOMPARE(waits.size(), 4);
    }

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
        QTest::newRow("key's password refused") << "host=central sslkey=/etc/zq/sala.key sslpassword=secreta" << "" << ""
                                                << "la conexión no debe llevar la contraseña";
        QTest::newRow("key's password in an address") << "" << "postgresql://sala@central/zq?sslpassword=secreta&sslmode=require"
                                                      << "" << "la conexión no debe llevar la contraseña";
        QTest::newRow("password in an address's query") << "postgresql://central/zq?user=sala&password=secreta" << "" << ""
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
        const QString id = hall.origen();
        QVERIFY(!QUuid::fromString(id).isNull());
        QCOMPARE(hall.origen(), id);
        const QString copy = hall.dir.filePath(QStringLiteral("copia.db"));
        hall.store->connection().copyInto(copy);
        GameStore again(NewConnectionName());
        QVERIFY(again.connect(copy));
        QCOMPARE(HallIdentity(again.settings()), id);
        hall.store->settings().setValue(HallIdKey, QStringLiteral("sala-1"));
        QVERIFY(hall.origen() != QLatin1String("sala-1"));
        // Off until configured: nothing shown, nothing tried.
        QVERIFY(hall.send());
        QCOMPARE(hall.state(), QString());
    }

    // Every game with its balls, once: the server's rows are the store's,
    // the store records what the server confirmed, and a game stored later
    // follows. Games whose confirmation was lost (the program killed between
    // the server's commit and the local record) are sent again and change nothing.
    void gamesArriveOnceWithTheirBalls()
    {
        Hall hall(server.conninfo(QStringLiteral("sala_norte"), Central));
        hall.addGames(3);
        // One game played as the program stores it.
        for (int b = 1; b <= 16; ++b)
            hall.store->recordBall(b, 91 - b);
        const GameRecord played = Played(QDate(2026, 3, 15), 40, 16, 20, 75, 5, 100, 6, 16);
        QCOMPARE(hall.store->saveGameWithDraws(played), 4);
        const QString sala = hall.origen();

        // Sent by a sender whose confirmations never reach the store.
        {
            Outbox outbox(hall.store->connection());
            CentralSender sender(NewConnectionName());
            QSignalSpy finished(&sender, &CentralSender::finished);
            sender.send({ChooseCentralConnection(hall.store->settings().value(QLatin1String(CentralSettingKey))).conninfo, sala,
                         outbox.nextPending(0, 2)});
            sender.close();
            QCOMPARE(finished.count(), 1);
            QCOMPARE(finished.at(0).at(0).toString(), QString());
        }
        QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM juegos WHERE origen = '%1'").arg(sala)), 2);
        QCOMPARE(hall.localCount(QStringLiteral("SELECT count(*) FROM enviados")), 0);

        QVERIFY(hall.send());
        QCOMPARE(hall.state(), QStringLiteral("Central: al día"));
        QCOMPARE(hall.localCount(QStringLiteral("SELECT count(*) FROM enviados")), 4);
        // Under the hall the office registered for the role it logs in with.
        QCOMPARE(psql(QStringLiteral("SELECT DISTINCT s.nombre, j.sala FROM juegos j JOIN salas s ON s.rol = j.sala "
                                     "WHERE origen = '%1'").arg(sala)),
                 QStringLiteral("Sala Norte|sala_norte"));
        QCOMPARE(psql(QStringLiteral("SELECT id_ju, fec, cartones, bolas, linea, zovev, caja, trec, lgana, bgana "
                                     "FROM juegos WHERE origen = '%1' ORDER BY id_ju").arg(sala)),
                 QStringLiteral("1|2026-03-14|11|21|2.50|8.25|1.25|12.00|6|21\n"
                                "2|2026-03-14|12|22|5.00|9.25|2.50|16.75|7|22\n"
                                "3|2026-03-14|13|23|7.50|10.25|3.75|21.50|5|23\n"
                                "4|2026-03-15|40|16|20.00|75.00|5.00|100.00|6|16"));
        // The balls in draw order, under their game and its date.
        QCOMPARE(psql(QStringLiteral("SELECT string_agg(bola::text, ',' ORDER BY nro) FROM sorteos "
                                     "WHERE origen = '%1' AND id_ju = 4").arg(sala)),
                 QStringLiteral("90,89,88,87,86,85,84,83,82,81,80,79,78,77,76,75"));
        QCOMPARE(psql(QStringLiteral("SELECT count(*), min(nro), max(nro) FROM sorteos_2026 WHERE origen = '%1' AND id_ju = 2")
                          .arg(sala)),
                 QStringLiteral("22|1|22"));
        QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM sorteos WHERE origen = '%1'").arg(sala)), 21 + 22 + 23 + 16);

        // A game stored later goes alone; sending again changes nothing.
        hall.addGames(1);
        QVERIFY(hall.send());
        QVERIFY(hall.send());
        QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM juegos WHERE origen = '%1'").arg(sala)), 5);
        QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM sorteos WHERE origen = '%1'").arg(sala)), 21 + 22 + 23 + 16 + 25);
        QCOMPARE(hall.state(), QStringLiteral("Central: al día"));
    }

    // Two halls sending at the same time, each on its own thread and
    // connection: every game of each arrives under its own hall.
    void twoHallsSendAtOnce()
    {
        Hall sur(server.conninfo(QStringLiteral("sala_sur"), Central));
        Hall este(server.conninfo(QStringLiteral("sala_este"), Central));
        sur.addGames(450);
        este.addGames(320);
        QSignalSpy surEnded(sur.link.get(), &CentralLink::roundEnded);
        QSignalSpy esteEnded(este.link.get(), &CentralLink::roundEnded);
        sur.link->sendPending();
        este.link->sendPending();
        QVERIFY(sur.link->isSending() && este.link->isSending());
        QTRY_VERIFY_WITH_TIMEOUT(!surEnded.isEmpty() && !esteEnded.isEmpty(), 180000);
        for (Hall *hall : {&sur, &este}) {
            QCOMPARE(hall->state(), QStringLiteral("Central: al día"));
            const QString sala = hall->origen();
            QCOMPARE(psql(QStringLiteral("SELECT count(*) || '|' || sum(trec) FROM juegos WHERE origen = '%1'").arg(sala)),
                     hall->localText(QStringLiteral("SELECT count(*) || '|' || printf('%.2f', sum(trec)) FROM juegos")));
            QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM sorteos WHERE origen = '%1'").arg(sala)),
                     hall->localCount(QStringLiteral("SELECT count(*) FROM sorteos")));
        }
    }

    // The server stopped in the middle of a send, as a power cut would stop
    // it: the games committed stay, the rest stay pending and go once it is
    // back; nothing lost, nothing doubled.
    void serverStoppedInTheMiddleOfASend()
    {
        Hall hall(server.conninfo(QStringLiteral("sala_norte"), Central));
        hall.addGames(1500, QDate(2025, 12, 30));
        const int before = serverCount(QStringLiteral("SELECT count(*) FROM juegos"));
        bool stopped = false;
        connect(hall.link.get(), &CentralLink::stateChanged, this, [&] {
            if (!stopped && hall.link->state().pending > 0 && hall.link->state().pending < 1500) {
                stopped = true;
                QVERIFY(server.stop(true));
            }
        });
        QVERIFY(hall.send());
        QVERIFY(stopped);
        const int pending = hall.link->state().pending;
        QVERIFY2(hall.state().startsWith(QStringLiteral("Central: sin conexión, %1 juegos pendientes (").arg(pending)),
                 qPrintable(hall.state()));
        QVERIFY2(pending > 0 && pending < 1500, qPrintable(hall.state()));

        QVERIFY2(server.start(), qPrintable(server.why()));
        // What the store recorded as confirmed is on the server.
        QVERIFY(serverCount(QStringLiteral("SELECT count(*) FROM juegos")) - before >= 1500 - pending);
        QVERIFY(hall.send());
        QCOMPARE(hall.state(), QStringLiteral("Central: al día"));
        const QString sala = hall.origen();
        QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM juegos WHERE origen = '%1' AND fec = '2025-12-30'").arg(sala)), 1500);
        QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM sorteos WHERE origen = '%1' AND fec = '2025-12-30'").arg(sala)),
                 hall.localCount(QStringLiteral("SELECT count(*) FROM sorteos s JOIN juegos j USING(id_ju) WHERE j.fec = '2025-12-30'")));
        QCOMPARE(hall.localCount(QStringLiteral("SELECT count(*) FROM enviados")),
                 hall.localCount(QStringLiteral("SELECT count(*) FROM juegos")));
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
        QTest::newRow("key's password in the setting")
            << server.conninfo(QStringLiteral("sala_sur"), Central) + QStringLiteral(" sslpassword=clave-sala_sur") << ""
            << "la conexión no debe llevar la contraseña";
        QTest::newRow("not a central store") << server.conninfo(QStringLiteral("sala_sur"), QStringLiteral("postgres")) << ""
                                             << "la base de datos no es una central de Zovev Quelva";
        QTest::newRow("a hall the office did not register") << server.conninfo(QStringLiteral("sala_oeste"), Central) << ""
                                                            << "la oficina no ha dado de alta una sala con el rol sala_oeste";
        QTest::newRow("a hall retired") << server.conninfo(QStringLiteral("sala_cerrada"), Central) << ""
                                        << "la central no reconoce este rol como el de una sala";
        QTest::newRow("the reporting role") << server.conninfo(QStringLiteral("informe"), Central) << ""
                                            << "la central no reconoce este rol como el de una sala";
    }
    void stateSaysWhyNothingIsSent()
    {
        QFETCH(QString, conninfo);
        QFETCH(QString, passwordEntry);
        QFETCH(QString, words);
        if (!passwordEntry.isEmpty())
            QVERIFY(server.writePasswords(passwordEntry == QLatin1String("-") ? QStringList() : QStringList{passwordEntry}));
        Hall hall(conninfo);
        hall.addGames(2);
        QVERIFY(hall.send());
        const QString state = hall.state();
        QVERIFY2(state.startsWith(QStringLiteral("Central: sin conexión, 2 juegos pendientes (")) && state.contains(words),
                 qPrintable(state));
        QVERIFY(!state.contains(QLatin1String("clave-")));
        QCOMPARE(hall.link->state().pending, 2);

        // A game played meanwhile is stored as ever, and waits with the others.
        for (int b = 1; b <= 5; ++b)
            hall.store->recordBall(b, b * 11);
        QCOMPARE(hall.store->saveGameWithDraws(Played(QDate(2026, 3, 16), 10, 5, 5, 17.5, 2.5, 25, 5, 5)), 3);
        QVERIFY(hall.send());
        QCOMPARE(hall.link->state().pending, 3);
        QCOMPARE(hall.localCount(QStringLiteral("SELECT count(*) FROM enviados")), 0);
    }

    // What the store grants: a hall's role has no privilege on any table and
    // may call guardar_juego, guardar_sesion and guardar_bote alone; reporting reads every table, writes none
    // and calls no function of the store.
    void privilegesOfEachRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("privileges");
        QTest::addColumn<bool>("granted"); // on every table, or on none
        QTest::newRow("a hall writes no table") << "sala_sur" << "INSERT,UPDATE,DELETE,TRUNCATE,REFERENCES,TRIGGER" << false;
        QTest::newRow("a hall reads no table") << "sala_sur" << "SELECT" << false;
        QTest::newRow("reporting writes no table") << "informe" << "INSERT,UPDATE,DELETE,TRUNCATE,REFERENCES,TRIGGER" << false;
        QTest::newRow("reporting reads every table") << "informe" << "SELECT" << true;
    }
    void privilegesOfEachRole()
    {
        QFETCH(QString, role);
        QFETCH(QString, privileges);
        QFETCH(bool, granted);
        // The tables (partitions are reached through their table) where the
        // privilege is not as it should be: none.
        QCOMPARE(psql(QStringLiteral("SELECT coalesce(string_agg(c.relname || ':' || p, ',' ORDER BY c.relname, p), '') "
                                     "FROM pg_class c CROSS JOIN unnest(string_to_array('%2', ',')) p "
                                     "WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p', 'v', 'm') "
                                     "AND (%3 OR NOT c.relispartition) AND has_table_privilege('%1', c.oid, p) <> %4")
                          .arg(role, privileges, granted ? QStringLiteral("false") : QStringLiteral("true"),
                               granted ? QStringLiteral("true") : QStringLiteral("false"))),
                 QString());
        QCOMPARE(psql(QStringLiteral("SELECT count(*) > 5 FROM pg_class WHERE relnamespace = 'public'::regnamespace")),
                 QStringLiteral("true"));
        QCOMPARE(psql(QStringLiteral("SELECT coalesce(string_agg(proname, ',' ORDER BY proname), '') FROM pg_proc "
                                     "WHERE pronamespace = 'public'::regnamespace AND has_function_privilege('%1', oid, 'EXECUTE')")
                          .arg(role)),
                 role == QLatin1String("informe") ? QString() : QStringLiteral("guardar_bote,guardar_juego,guardar_sesion"));
    }

    // Whatever a hall's role tries besides guardar_juego is refused, and so is
    // any write of the reporting role; nothing on the server changes.
    void rolesKeepEachHallToItself_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("answer"); // the first value, or "error: …" with words of the server
        QTest::newRow("reads no game") << "sala_sur" << "SELECT count(*) FROM juegos" << "error: permission denied for table juegos";
        QTest::newRow("reads no hall") << "sala_sur" << "SELECT nombre FROM salas" << "error: permission denied for table salas";
        QTest::newRow("no partition read directly") << "sala_sur" << "SELECT count(*) FROM sorteos_2026"
                                                    << "error: permission denied";
        QTest::newRow("adds no ball to a sent game")
            << "sala_sur"
            << "INSERT INTO sorteos(sala, origen, id_ju, fec, nro, bola) "
               "VALUES('sala_sur', gen_random_uuid(), 1, '2026-03-14', 99, 1)"
            << "error: permission denied for table sorteos";
        QTest::newRow("adds no claim to a sent game")
            << "sala_sur" << "INSERT INTO reclamos(sala, origen, id_ju, nro, tipo) VALUES('sala_sur', gen_random_uuid(), 1, 99, 'LINEA')"
            << "error: permission denied for table reclamos";
        QTest::newRow("creates no hall") << "sala_sur" << "INSERT INTO salas(rol, nombre) VALUES('sala_sur', 'Sala Sur')"
                                         << "error: permission denied for table salas";
        QTest::newRow("registers no hall") << "sala_sur" << "SELECT alta_sala('sala_oeste', 'Sala Sur')"
                                           << "error: permission denied for function alta_sala";
        QTest::newRow("retires no hall") << "sala_sur" << "SELECT baja_sala('sala_norte')"
                                         << "error: permission denied for function baja_sala";
        QTest::newRow("changes no game") << "sala_sur" << "UPDATE juegos SET caja = 0" << "error: permission denied";
        QTest::newRow("removes no game") << "sala_sur" << "DELETE FROM juegos" << "error: permission denied";
        QTest::newRow("empties no table") << "sala_sur" << "TRUNCATE sorteos" << "error: permission denied";
        QTest::newRow("reads no refusal") << "sala_sur" << "SELECT count(*) FROM rechazos" << "error: permission denied";
        QTest::newRow("makes no table of its own") << "sala_sur" << "CREATE TABLE juegos_copia(a integer)"
                                                   << "error: permission denied for schema public";
        QTest::newRow("learns no role name") << "sala_sur" << "SELECT string_agg(rolname, ',') FROM pg_roles"
                                             << "error: permission denied for view pg_roles";
        QTest::newRow("learns no role name from its number") << "sala_sur" << "SELECT pg_get_userbyid(10)"
                                                             << "error: permission denied for function pg_get_userbyid";
        QTest::newRow("learns no role of a session") << "sala_sur" << "SELECT usename FROM pg_stat_activity"
                                                     << "error: permission denied for view pg_stat_activity";
        QTest::newRow("counts no games in the statistics") << "sala_sur" << "SELECT n_live_tup FROM pg_stat_user_tables"
                                                           << "error: permission denied for view pg_stat_user_tables";
        QTest::newRow("counts no games of the database") << "sala_sur" << "SELECT tup_inserted FROM pg_stat_database"
                                                         << "error: permission denied for view pg_stat_database";
        QTest::newRow("counts no games by number") << "sala_sur" << "SELECT pg_stat_get_live_tuples('juegos'::regclass)"
                                                   << "error: permission denied for function pg_stat_get_live_tuples";
        QTest::newRow("estimates no games") << "sala_sur" << "SELECT reltuples FROM pg_class WHERE relname = 'juegos'"
                                            << "error: permission denied for table pg_class";
        QTest::newRow("measures no table") << "sala_sur" << "SELECT pg_total_relation_size('juegos')"
                                           << "error: permission denied for function pg_total_relation_size";
        QTest::newRow("explains no count") << "sala_sur" << "EXPLAIN ANALYZE SELECT * FROM juegos"
                                           << "error: permission denied for table juegos";
        QTest::newRow("sees no other hall's locks") << "sala_sur" << "SELECT count(*) FROM pg_locks"
                                                    << "error: permission denied for view pg_locks";
        QTest::newRow("sees no locks by number") << "sala_sur" << "SELECT count(*) FROM pg_lock_status()"
                                                 << "error: permission denied for function pg_lock_status";
        QTest::newRow("follows no write-ahead log") << "sala_sur" << "SELECT pg_current_wal_insert_lsn()"
                                                    << "error: permission denied for function pg_current_wal_insert_lsn";
        QTest::newRow("reads no checkpoint") << "sala_sur" << "SELECT next_xid FROM pg_control_checkpoint()"
                                             << "error: permission denied for function pg_control_checkpoint";
        QTest::newRow("reads no session") << "sala_sur" << "SELECT count(*) FROM sesiones" << "error: permission denied for table sesiones";
        QTest::newRow("reads no bote") << "sala_sur" << "SELECT sum(importe) FROM bote_movimientos"
                                       << "error: permission denied for table bote_movimientos";
        QTest::newRow("adds no bote row to a sent game")
            << "sala_sur"
            << "INSERT INTO bote_movimientos(sala, origen, id, id_ju, tipo, importe) "
               "VALUES('sala_sur', gen_random_uuid(), 999, 1, 'PAGO', -1000)"
            << "error: permission denied for table bote_movimientos";
        QTest::newRow("closes no session itself") << "sala_sur" << "UPDATE sesiones SET cerrada = now()" << "error: permission denied";
        QTest::newRow("reads no refused row") << "sala_sur" << "SELECT count(*) FROM rechazos_filas" << "error: permission denied";
        QTest::newRow("calls no helper of the store") << "sala_sur" << "SELECT sala_que_envia(3, 3)"
                                                      << "error: permission denied for function sala_que_envia";
        QTest::newRow("logs no refusal itself")
            << "sala_sur" << "SELECT rechazar_fila('sala_norte', gen_random_uuid(), 'sesiones', 1, '{}')"
            << "error: permission denied for function rechazar_fila";
        QTest::newRow("reporting sends no session") << "informe" << "SELECT guardar_sesion(3, NULL)"
                                                    << "error: permission denied for function guardar_sesion";
        QTest::newRow("reporting sends no adjustment") << "informe" << "SELECT guardar_bote(3, NULL)"
                                                       << "error: permission denied for function guardar_bote";
        QTest::newRow("reporting reads every hall")
            << "informe" << "SELECT count(DISTINCT sala) >= 2 FROM juegos WHERE sala IN ('sala_norte', 'sala_sur')" << "true";
        QTest::newRow("reporting reads the role names") << "informe" << "SELECT count(*) > 0 FROM pg_roles" << "true";
        QTest::newRow("reporting writes nothing") << "informe" << "DELETE FROM juegos" << "error: permission denied";
        QTest::newRow("reporting adds no hall") << "informe" << "INSERT INTO salas(rol, nombre) VALUES('informe', 'Otra')"
                                                << "error: permission denied";
        QTest::newRow("reporting registers no hall") << "informe" << "SELECT alta_sala('sala_oeste', 'Otra')"
                                                     << "error: permission denied for function alta_sala";
        QTest::newRow("reporting sends no game") << "informe" << "SELECT guardar_juego(2, NULL)"
                                                 << "error: permission denied for function guardar_juego";
    }
    void rolesKeepEachHallToItself()
    {
        QFETCH(QString, role);
        QFETCH(QString, sql);
        QFETCH(QString, answer);
        // Two halls' games on the server, sent here when no earlier test sent them.
        if (serverCount(QStringLiteral("SELECT count(DISTINCT sala) FROM juegos WHERE sala IN ('sala_norte', 'sala_sur')")) < 2) {
            for (const QString &hallRole : {QStringLiteral("sala_norte"), QStringLiteral("sala_sur")}) {
                Hall hall(server.conninfo(hallRole, Central));
                hall.addGames(1);
                QVERIFY(hall.send());
                QCOMPARE(hall.state(), QStringLiteral("Central: al día"));
            }
        }
        QVERIFY2(serverCount(QStringLiteral("SELECT count(DISTINCT sala) FROM juegos")) >= 2, "the halls have sent their games");
        const QString state = QStringLiteral("SELECT count(*), sum(caja), (SELECT count(*) FROM sorteos), "
                                             "(SELECT count(*) FROM reclamos), (SELECT string_agg(rol || nombre, ',' ORDER BY rol) "
                                             "FROM salas), (SELECT count(*) FROM rechazos), (SELECT count(*) FROM rechazos_filas), "
                                             "(SELECT count(*) || ':' || coalesce(sum(importe), 0) FROM bote_movimientos), "
                                             "(SELECT string_agg(sesion || ':' || coalesce(cerrada::text, '-'), ',') FROM sesiones) "
                                             "FROM juegos");
        const QString before = psql(state);
        const QString got = asRole(role, sql);
        QVERIFY2(answer.startsWith(QLatin1String("error: ")) ? got.startsWith(answer) : got == answer, qPrintable(got));
        QCOMPARE(psql(state), before);
    }

    // A game once stored takes nothing more: the same game sent again (its
    // keys in another order, its amounts written otherwise) changes nothing;
    // a copy with a ball, a claim or a sale more, or another amount, is
    // refused, logged once per copy, and the game stays as first stored.
    void aSentGameTakesNothingMore_data()
    {
        QTest::addColumn<QString>("copy");
        QTest::addColumn<int>("answer");
        const QString game = QStringLiteral(
            "{\"origen\":\"aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaaa\",\"id_ju\":500,\"fec\":\"2026-05-01\",\"cartones\":10,"
            "\"bolas\":2,\"linea\":2.5,\"zovev\":7.25,\"caja\":1.25,\"trec\":11,\"lgana\":1,\"bgana\":2,"
            "\"sorteos\":[{\"nro\":1,\"bola\":7},{\"nro\":2,\"bola\":80}%1],"
            "\"reclamos\":[{\"nro\":1,\"tipo\":\"LINEA\",\"bolas\":2,\"momento\":\"2026-05-01 20:00:00\",\"respuesta\":\"NO\"}%2],"
            "\"ventas\":[{\"nro\":1,\"serie\":7,\"primero\":1,\"ultimo\":10}%3]}");
        QTest::newRow("the same game") << game.arg(QString(), QString(), QString()) << 0;
        QTest::newRow("the same game written otherwise")
            << QStringLiteral("{\"bgana\":2,\"lgana\":1,\"trec\":11.00,\"caja\":1.250,\"zovev\":7.25,\"linea\":2.50,\"bolas\":2,"
                              "\"cartones\":10,\"fec\":\"2026-05-01\",\"id_ju\":500,\"origen\":\"AAAAAAAA-AAAA-4AAA-8AAA-AAAAAAAAAAAA\","
                              "\"ventas\":[{\"ultimo\":10,\"primero\":1,\"serie\":7,\"nro\":1}],"
                              "\"sorteos\":[{\"nro\":2,\"bola\":80},{\"nro\":1,\"bola\":7}],"
                              "\"reclamos\":[{\"nro\":1,\"tipo\":\"LINEA\",\"bolas\":2,\"momento\":\"2026-05-01T20:00:00\","
                              "\"serie\":null,\"respuesta\":\"NO\"}]}")
            << 0;
        QTest::newRow("a ball more") << game.arg(QStringLiteral(",{\"nro\":3,\"bola\":33}"), QString(), QString()) << -1;
        QTest::newRow("a claim more")
            << game.arg(QString(), QStringLiteral(",{\"nro\":2,\"tipo\":\"ZOVEV\",\"bolas\":2,\"respuesta\":\"SI\"}"), QString()) << -1;
        QTest::newRow("a sale more") << game.arg(QString(), QString(), QStringLiteral(",{\"nro\":2,\"serie\":8,\"primero\":1,\"ultimo\":5}"))
                                     << -1;
        QTest::newRow("another amount") << game.arg(QString(), QString(), QString())
                                               .replace(QLatin1String("\"linea\":2.5,\"zovev\":7.25"),
                                                        QLatin1String("\"linea\":3.5,\"zovev\":6.25"))
                                        << -1;
        QTest::newRow("a claim less") << game.arg(QString(), QString(), QString())
                                             .replace(QRegularExpression(QStringLiteral("\"reclamos\":\\[[^]]*\\]")),
                                                      QStringLiteral("\"reclamos\":[]"))
                                      << -1;
    }
    void aSentGameTakesNothingMore()
    {
        QFETCH(QString, copy);
        QFETCH(int, answer);
        const QString first = QString(QTest::currentDataTag()) == QLatin1String("the same game") ? copy : QString();
        if (!first.isEmpty())
            QCOMPARE(asRole(QStringLiteral("sala_sur"), QStringLiteral("SELECT guardar_juego(2, CAST(? AS jsonb))"), first),
                     QStringLiteral("1"));
        const QString game = QStringLiteral("SELECT j.caja, (SELECT string_agg(bola::text, ',' ORDER BY nro) FROM sorteos s "
                                            "WHERE (s.sala, s.origen, s.id_ju) = (j.sala, j.origen, j.id_ju)), "
                                            "(SELECT count(*) FROM reclamos r WHERE (r.sala, r.origen, r.id_ju) = (j.sala, j.origen, j.id_ju)), "
                                            "(SELECT count(*) FROM ventas v WHERE (v.sala, v.origen, v.id_ju) = (j.sala, j.origen, j.id_ju)) "
                                            "FROM juegos j WHERE j.sala = 'sala_sur' AND j.id_ju = 500");
        QCOMPARE(psql(game), QStringLiteral("1.25|7,80|1|1"));
        const int logged = serverCount(QStringLiteral("SELECT count(*) FROM rechazos WHERE sala = 'sala_sur' AND id_ju = 500"));
        for (int time = 1; time <= 2; ++time)
            QCOMPARE(asRole(QStringLiteral("sala_sur"), QStringLiteral("SELECT guardar_juego(2, CAST(? AS jsonb))"), copy),
                     QString::number(answer));
        QCOMPARE(psql(game), QStringLiteral("1.25|7,80|1|1"));
        QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM rechazos WHERE sala = 'sala_sur' AND id_ju = 500")),
                 logged + (answer < 0 ? 1 : 0));
        if (answer < 0)
            QCOMPARE(psql(QStringLiteral("SELECT veces FROM rechazos WHERE sala = 'sala_sur' AND id_ju = 500 "
                                         "ORDER BY primero DESC LIMIT 1")),
                     QStringLiteral("2"));
        // Under another hall's role the same number is another game.
        if (!first.isEmpty())
            QCOMPARE(asRole(QStringLiteral("sala_este"), QStringLiteral("SELECT guardar_juego(2, CAST(? AS jsonb))"), first),
                     QStringLiteral("1"));
    }

    // The claims and the cards sold of a game travel with it, once the
    // hall's store keeps them.
    void claimsAndSalesTravelWithTheirGame()
    {
        Hall hall(server.conninfo(QStringLiteral("sala_este"), Central));
        hall.addGames(2);
        QSqlQuery local(hall.store->database());
        for (const char *sql :
             {"CREATE TABLE IF NOT EXISTS reclamos (id_ju INTEGER, tipo TEXT, bolas INTEGER, momento TEXT, serie INTEGER, "
              "carton INTEGER, veredicto TEXT, respuesta TEXT)",
              "CREATE TABLE IF NOT EXISTS ventas (id_ju INTEGER, serie INTEGER, primero INTEGER, ultimo INTEGER)"})
            QVERIFY2(local.exec(QLatin1String(sql)), qPrintable(local.lastError().text()));
        const int last = hall.localCount(QStringLiteral("SELECT max(id_ju) FROM juegos"));
        QVERIFY(local.exec(QStringLiteral("INSERT INTO reclamos(id_ju, tipo, bolas, momento, serie, carton, veredicto, respuesta) VALUES"
                                          "(%1, 'LINEA', 9, '2026-03-14 21:05:09', 7, 1234, 'TARDIO', 'NO'),"
                                          "(%1, 'LINEA', 11, '2026-03-14 21:06:00', NULL, NULL, NULL, 'SI'),"
                                          "(%1, 'ZOVEV', 30, '2026-03-14 21:09:30', 7, 88, 'VALIDO', 'SI')").arg(last)));
        QVERIFY(local.exec(QStringLiteral("INSERT INTO ventas VALUES(%1, 7, 1, 120), (%1, 8, 61, 90)").arg(last)));
        QVERIFY(hall.send());
        QVERIFY(hall.send());
        QCOMPARE(hall.state(), QStringLiteral("Central: al día"));
        const QString sala = hall.origen();
        QCOMPARE(psql(QStringLiteral("SELECT nro, tipo, bolas, momento, serie, carton, veredicto, respuesta FROM reclamos "
                                     "WHERE origen = '%1' AND id_ju = %2 ORDER BY nro").arg(sala).arg(last)),
                 QStringLiteral("1|LINEA|9|2026-03-14 21:05:09|7|1234|TARDIO|NO\n"
                                "2|LINEA|11|2026-03-14 21:06:00||||SI\n"
                                "3|ZOVEV|30|2026-03-14 21:09:30|7|88|VALIDO|SI"));
        QCOMPARE(psql(QStringLiteral("SELECT nro, serie, primero, ultimo FROM ventas WHERE origen = '%1' ORDER BY nro").arg(sala)),
                 QStringLiteral("1|7|1|120\n2|8|61|90"));
    }

    // A game the server refuses stays pending with the reason, and the games
    // after it go on: a different game under a number already sent (a store
    // put back from an old copy) is never taken for the one sent.
    void aRefusedGameStaysPendingAlone()
    {
        Hall hall(server.conninfo(QStringLiteral("sala_este"), Central));
        hall.addGames(3);
        QVERIFY(hall.send());
        QSqlQuery local(hall.store->database());
        QVERIFY(local.exec(QStringLiteral("DELETE FROM enviados WHERE id_ju IN (1, 2)")));
        QVERIFY(local.exec(QStringLiteral("UPDATE juegos SET caja = 99 WHERE id_ju = 1")));
        QVERIFY(local.exec(QStringLiteral("UPDATE juegos SET fec = 'ayer' WHERE id_ju = 3")));
        QVERIFY(local.exec(QStringLiteral("DELETE FROM enviados WHERE id_ju = 3")));
        hall.addGames(1);
        QVERIFY(hall.send());
        QVERIFY2(hall.state().startsWith(QLatin1String("Central: 2 juegos pendientes (juego ")), qPrintable(hall.state()));
        QVERIFY2(hall.state().contains(QStringLiteral("la central ya tiene otro juego con el número 1"))
                     || hall.state().contains(QLatin1String("ayer")),
                 qPrintable(hall.state()));
        QCOMPARE(hall.localText(QStringLiteral("SELECT group_concat(id_ju) FROM (SELECT id_ju FROM enviados ORDER BY id_ju)")),
                 QStringLiteral("2,4"));
        QCOMPARE(psql(QStringLiteral("SELECT string_agg(caja::text, ',' ORDER BY id_ju) FROM juegos WHERE origen = '%1'")
                          .arg(hall.origen())),
                 QStringLiteral("1.25,2.50,3.75,5.00"));
    }

    // A secret an older program kept in the setting is taken out at the
    // next start, the rest of the connection kept; said once.
    void keptSecretIsRemovedOnce_data()
    {
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("notice");
        QTest::newRow("key's password") << "host=central dbname=zq user=sala sslpassword=secreta sslmode=require"
                                        << "user='sala' dbname='zq' host='central' sslmode='require'" << true;
        QTest::newRow("password") << "host=central password=secreta" << "host='central'" << true;
        QTest::newRow("password in an address") << "postgresql://sala:secreta@central/zq?sslpassword=secreta"
                                                << "user='sala' dbname='zq' host='central'" << true;
        QTest::newRow("not libpq's, naming one") << "host=central sslpassword" << "" << true;
        QTest::newRow("no secret") << "host=central dbname=zq" << "host=central dbname=zq" << false;
        QTest::newRow("none") << "" << "" << false;
    }
    void keptSecretIsRemovedOnce()
    {
        QFETCH(QString, kept);
        QFETCH(QString, after);
        QFETCH(bool, notice);
        Hall hall(kept);
        const QString said = RemoveKeptSecret(*hall.store);
        QCOMPARE(!said.isEmpty(), notice);
        QVERIFY(!said.contains(QLatin1String("secreta")));
        QCOMPARE(hall.store->settings().value(QLatin1String(CentralSettingKey)), after);
        QCOMPARE(RemoveKeptSecret(*hall.store), QString());
        QCOMPARE(hall.store->settings().value(QLatin1String(CentralSettingKey)), after);
        QVERIFY(ReadConnectionString(after).error.isEmpty());
    }

    // The server restarted under the hall's open connection: the next game
    // goes in the same round, on a connection made again at once.
    void sentAtOnceAfterAServerRestart()
    {
        Hall hall(server.conninfo(QStringLiteral("sala_norte"), Central));
        hall.addGames(1);
        QVERIFY(hall.send());
        QCOMPARE(hall.state(), QStringLiteral("Central: al día"));
        QVERIFY(server.stop());
        QVERIFY2(server.start(), qPrintable(server.why()));
        hall.addGames(1);
        QVERIFY(hall.send());
        QCOMPARE(hall.state(), QStringLiteral("Central: al día"));
        QVERIFY(!hall.link->retryPending());
        // Again, with two games waiting.
        QVERIFY(server.stop());
        QVERIFY2(server.start(), qPrintable(server.why()));
        hall.addGames(2);
        QVERIFY(hall.send());
        QCOMPARE(hall.state(), QStringLiteral("Central: al día"));
        QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM juegos WHERE origen = '%1'").arg(hall.origen())), 4);
    }

    // While the server is away the title counts the games waiting, and the
    // next attempt comes after 5 s, 15 s, 60 s, then every three minutes.
    void retriesSoonThenEveryThreeMinutes()
    {
        using namespace std::chrono;
        QCOMPARE(CentralLink::retryDelay(1), milliseconds(seconds(5)));
        QCOMPARE(CentralLink::retryDelay(2), milliseconds(seconds(15)));
        QCOMPARE(CentralLink::retryDelay(3), milliseconds(seconds(60)));
        QCOMPARE(CentralLink::retryDelay(4), milliseconds(minutes(3)));
        QCOMPARE(CentralLink::retryDelay(40), milliseconds(minutes(3)));

        Hall hall(server.conninfo(QStringLiteral("sala_norte"), Central));
        hall.addGames(1);
        QVERIFY(server.stop());
        QVERIFY(hall.send());
        QVERIFY2(hall.state().startsWith(QStringLiteral("Central: sin conexión, 1 juego pendiente (")), qPrintable(hall.state()));
        hall.addGames(1);
        for (const milliseconds wait : {milliseconds(seconds(5)), milliseconds(seconds(15)), milliseconds(seconds(60)),
                                        milliseconds(minutes(3)), milliseconds(minutes(3))}) {
            if (wait != seconds(5))
                QVERIFY(hall.send());
            QVERIFY(hall.link->retryPending());
            QCOMPARE(hall.link->retryInterval(), wait);
        }
        QVERIFY2(hall.state().startsWith(QStringLiteral("Central: sin conexión, 2 juegos pendientes (")), qPrintable(hall.state()));
        QVERIFY2(server.start(), qPrintable(server.why()));
        QVERIFY(hall.send());
        QCOMPARE(hall.state(), QStringLiteral("Central: al día"));
        QVERIFY(!hall.link->retryPending());
    }

    // A session closed and an adjustment of the bote wait as games do: the
    // title names them, and the next attempt comes after 5 s while the
    // server is away; "al día" once the server has them.
    void sessionsAndAdjustmentsWaitAsGamesDo()
    {
        Hall hall(server.conninfo(QStringLiteral("sala_norte"), Central));
        QSqlQuery local(hall.store->database());
        QVERIFY(local.exec(QStringLiteral("INSERT INTO sesiones VALUES(1, '2026-05-02 19:30:00', '2026-05-02 23:30:00', 'Ana')")));
        QVERIFY(local.exec(QStringLiteral("INSERT INTO bote_movimientos(momento, id_ju, tipo, importe, motivo) "
                                          "VALUES('2026-05-02 23:00:00', NULL, 'AJUSTE', 5, 'Arrastre')")));
        local.finish();
        QVERIFY(server.stop());
        QVERIFY(hall.send());
        QVERIFY2(hall.state().startsWith(QStringLiteral("Central: sin conexión, 1 sesión y 1 ajuste del bote pendientes (")),
                 qPrintable(hall.state()));
        QVERIFY(hall.link->retryPending());
        QCOMPARE(hall.link->retryInterval(), std::chrono::milliseconds(std::chrono::seconds(5)));
        QVERIFY2(server.start(), qPrintable(server.why()));
        QVERIFY(hall.send());
        QCOMPARE(hall.state(), QStringLiteral("Central: al día"));
        QVERIFY(!hall.link->retryPending());
        QCOMPARE(psql(QStringLiteral("SELECT (SELECT cerrada FROM sesiones WHERE origen = '%1'), "
                                     "(SELECT importe FROM bote_movimientos WHERE origen = '%1')").arg(hall.origen())),
                 QStringLiteral("2026-05-02 23:30:00|5.00"));
    }

    // What the hall's store holds that breaks a rule of the central store
    // (a store edited by hand) waits in the hall with the store's words, and
    // the copy is in the office's log.
    void aRowThatBreaksARuleWaitsWithItsReason()
    {
        Hall hall(server.conninfo(QStringLiteral("sala_norte"), Central));
        hall.addGames(1);
        QSqlQuery local(hall.store->database());
        QVERIFY(local.exec(QStringLiteral("UPDATE juegos SET caja = 99")));
        QVERIFY(local.exec(QStringLiteral("INSERT INTO sesiones VALUES(7, '2026-05-03 19:30:00', '2026-05-02 23:30:00', 'Ana')")));
        local.finish();
        QVERIFY(hall.send());
        const QString state = hall.state();
        QVERIFY2(state.startsWith(QStringLiteral("Central: 1 juego y 1 sesión pendientes (juego 1: la central lo rechazó: "
                                                 "lo recaudado (12.00) no es línea + zovev + caja + aporte al bote")),
                 qPrintable(state));
        QVERIFY(hall.link->retryPending());
        QCOMPARE(psql(QStringLiteral("SELECT (SELECT string_agg(motivo, ',') FROM rechazos WHERE origen = '%1'), "
                                     "(SELECT string_agg(motivo, ',') FROM rechazos_filas WHERE origen = '%1')")
                          .arg(hall.origen())),
                 QStringLiteral("lo recaudado (12.00) no es línea + zovev + caja + aporte al bote (2.50 + 8.25 + 99.00 + 0)|"
                                "la sesión se cierra antes de abrirse"));
        QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM juegos WHERE origen = '%1'").arg(hall.origen())), 0);
    }

    // A store of version 1 (tests/central/schema-1.sql, as it was made)
    // brought up to date, to version 2, 3 and then 4: every game stays under the role that sent it, the
    // halls' old ways in are gone, and a hall sending again the games it sent
    // before the upgrade doubles nothing and is refused nothing. The game
    // version 1 took without its amounts stays, set aside from the report.
    void upgradesAStoreOfVersion1()
    {
        const QDir assets = QFileInfo(PgServer::centralSchemaPath()).absoluteDir();
        const QString old = assets.absoluteFilePath(QStringLiteral("../../tests/central/schema-1.sql"));
        QVERIFY2(!server.psql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE zq1")).isNull(), qPrintable(server.why()));
        QVERIFY2(!server.psql(QStringLiteral("zq1"), QString(), {QStringLiteral("-1"), QStringLiteral("-f"), old}).isNull(),
                 qPrintable(server.why()));
        Hall hall(server.conninfo(QStringLiteral("sala_norte"), QStringLiteral("zq1")));
        const QString origen = hall.origen();
        // Games 1 and 2 as the program of version 1 sent them (Hall::addGames'
        // values), and a hall of another role that took the same name.
        QVERIFY2(!server.psql(QStringLiteral("zq1"),
                              QStringLiteral(
                                  "INSERT INTO salas(sala, nombre, rol) VALUES ('%1', 'Sala Norte', 'sala_norte'), "
                                  "('bbbbbbbb-bbbb-4bbb-8bbb-bbbbbbbbbbbb', 'Sala Norte', 'sala_sur');"
                                  "INSERT INTO juegos(sala, id_ju, fec, cartones, bolas, linea, zovev, caja, trec, lgana, bgana) "
                                  "SELECT '%1', n, '2026-03-14', 10 + n % 7, 20 + n % 40, 2.5 * (n % 9), 7.25 + n % 13, "
                                  "1.25 * (n % 5), 7.25 + n % 13 + 2.5 * (n % 9) + 1.25 * (n % 5), 5 + n % 3, 20 + n % 40 "
                                  "FROM generate_series(1, 2) n;"
                                  "INSERT INTO sorteos(sala, id_ju, fec, nro, bola) SELECT '%1', n, '2026-03-14', b, (n + b * 7) % 90 + 1 "
                                  "FROM generate_series(1, 2) n, generate_series(1, 20 + n % 40) b;"
                                  "INSERT INTO juegos(sala, id_ju, fec) VALUES ('bbbbbbbb-bbbb-4bbb-8bbb-bbbbbbbbbbbb', 1, '2026-03-14')")
                                  .arg(origen))
                      .isNull(),
                 qPrintable(server.why()));
        QVERIFY2(!server.psql(QStringLiteral("zq1"), QString(),
                              {QStringLiteral("-1"), QStringLiteral("-f"), assets.absoluteFilePath(QStringLiteral("upgrade-1-2.sql"))})
                      .isNull(),
                 qPrintable(server.why()));
        QCOMPARE(server.psql(QStringLiteral("zq1"), QStringLiteral("SELECT version FROM esquema")).trimmed(), QStringLiteral("2"));
        QVERIFY2(!server.psql(QStringLiteral("zq1"), QString(),
                              {QStringLiteral("-1"), QStringLiteral("-f"), assets.absoluteFilePath(QStringLiteral("upgrade-2-3.sql"))})
                      .isNull(),
                 qPrintable(server.why()));
        QCOMPARE(server.psql(QStringLiteral("zq1"), QStringLiteral("SELECT version FROM esquema")).trimmed(), QStringLiteral("3"));
        QVERIFY2(!server.psql(QStringLiteral("zq1"), QString(),
                              {QStringLiteral("-1"), QStringLiteral("-f"), assets.absoluteFilePath(QStringLiteral("upgrade-3-4.sql"))})
                      .isNull(),
                 qPrintable(server.why()));
        QCOMPARE(server.psql(QStringLiteral("zq1"), QStringLiteral("SELECT version FROM esquema")).trimmed(), QStringLiteral("4"));
        QCOMPARE(server.psql(QStringLiteral("zq1"), QStringLiteral("SELECT string_agg(sala || ':' || id_ju || ' ' || motivo, ',') "
                                                                   "FROM juegos_apartados"))
                     .trimmed(),
                 QStringLiteral("sala_sur:1 las bolas del juego (como mucho 90) o las de la línea o del zovev (dentro de ellas) "
                                "faltan o no cuadran"));
        QCOMPARE(server.psql(QStringLiteral("zq1"), QStringLiteral("SELECT string_agg(rol || '=' || nombre, ',' ORDER BY rol) FROM salas"))
                     .trimmed(),
                 QStringLiteral("sala_norte=Sala Norte (sala_norte),sala_sur=Sala Norte (sala_sur)"));
        QCOMPARE(server.psql(QStringLiteral("zq1"), QStringLiteral("SELECT string_agg(sala || ':' || id_ju, ',' ORDER BY sala, id_ju) "
                                                                   "FROM juegos"))
                     .trimmed(),
                 QStringLiteral("sala_norte:1,sala_norte:2,sala_sur:1"));
        QCOMPARE(server.psql(QStringLiteral("zq1"), QStringLiteral("SELECT count(*) FROM pg_class c WHERE c.relnamespace = "
                                                                   "'public'::regnamespace AND (has_table_privilege('sala_norte', c.oid, "
                                                                   "'SELECT,INSERT,UPDATE,DELETE,TRUNCATE') OR c.relrowsecurity)"))
                     .trimmed(),
                 QStringLiteral("0"));

        hall.addGames(3);
        QVERIFY(hall.send());
        QCOMPARE(hall.state(), QStringLiteral("Central: al día"));
        QCOMPARE(server.psql(QStringLiteral("zq1"), QStringLiteral("SELECT count(*), (SELECT count(*) FROM rechazos), "
                                                                   "(SELECT count(*) FROM sorteos WHERE origen = '%1') "
                                                                   "FROM juegos WHERE origen = '%1'").arg(origen))
                     .trimmed(),
                 QStringLiteral("3|0|%1").arg(21 + 22 + 23));
        hall.link.reset();
        QVERIFY(!server.psql(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE zq1 WITH (FORCE)")).isNull());
    }

    // A hall's evening travels: each game with its session, name, start and
    // end, each paid card's share and the game's own bote rows; the sessions
    // and the bote's adjustments (of a game or of none) on their own, a
    // session again once it is closed. Everything sent again after its
    // confirmations were lost changes nothing; a game changed in the hall
    // afterwards is refused and the central copy stays.
    void theEveningTravels()
    {
        Hall hall(server.conninfo(QStringLiteral("sala_norte"), Central));
        hall.addGames(2);
        QSqlQuery local(hall.store->database());
        for (const char *sql :
             {"INSERT INTO sesiones VALUES(1, '2026-03-14 19:30:00', NULL, 'Ana Pérez')",
              // The bote's contribution comes out of the house share.
              "UPDATE juegos SET sesion = 1, nombre = 'Especial', inicio = '2026-03-14 20:00:00', fin = '2026-03-14 20:20:00', "
              "caja = caja - 1.25 WHERE id_ju = 2",
              "INSERT INTO reclamos(id_ju, tipo, bolas, momento, serie, carton, veredicto, respuesta, tecleado, pagado, importe) VALUES"
              "(2, 'ZOVEV', 30, '2026-03-14 20:19:00', 1, 5, 'VALIDO', 'SI', '5', 'SI', 3.33),"
              "(2, 'ZOVEV', 30, '2026-03-14 20:19:00', 1, 6, 'VALIDO', 'SI', '6', 'SI', 3.34),"
              "(2, 'LINEA', 12, '2026-03-14 20:05:00', 1, 7, 'NO_PREMIADO', 'NO', '7', 'NO', NULL),"
              "(1, 'LINEA', 9, '2026-03-14 19:45:00', 1, 8, 'VALIDO', 'SI', NULL, NULL, NULL)",
              "INSERT INTO bote_movimientos(momento, id_ju, tipo, importe, motivo) VALUES"
              "('2026-03-14 20:20:00', 2, 'APORTE', 1.25, NULL), ('2026-03-14 20:20:00', 2, 'PAGO', -40.5, NULL),"
              "('2026-03-14 20:30:00', NULL, 'AJUSTE', -2.5, 'Recuento'), ('2026-03-14 20:31:00', 2, 'AJUSTE', 0.75, 'Céntimos')"})
            QVERIFY2(local.exec(QString::fromUtf8(sql)), qPrintable(local.lastError().text()));
        local.finish();
        // A game of the hall without any of it travels as it always did.
        const QString origen = hall.origen();
        const QVector<CentralGame> pending = Outbox(hall.store->connection()).nextPending(0, 10);
        QCOMPARE(pending.size(), 2);
        const QString plain = QString::fromUtf8(CentralGameJson(origen, pending[0]));
        for (const char *key : {"sesion", "nombre", "inicio", "fin", "importe", "bote"})
            QVERIFY2(!plain.contains(QStringLiteral("\"%1\"").arg(QLatin1String(key))), qPrintable(plain));

        QVERIFY(hall.send());
        QCOMPARE(hall.state(), QStringLiteral("Central: al día"));
        const auto central = [&] {
            return psql(QStringLiteral(
                       "SELECT (SELECT string_agg(concat_ws('|', id_ju, sesion, nombre, inicio, fin), ';' ORDER BY id_ju) "
                       "FROM juegos WHERE origen = '%1'), "
                       "(SELECT string_agg(concat_ws('|', id_ju, nro, carton, importe), ';' ORDER BY id_ju, nro) "
                       "FROM reclamos WHERE origen = '%1'), "
                       "(SELECT string_agg(concat_ws('|', id, id_ju, tipo, importe, motivo), ';' ORDER BY id) "
                       "FROM bote_movimientos WHERE origen = '%1'), "
                       "(SELECT string_agg(concat_ws('|', sesion, abierta, cerrada, operador), ';') FROM sesiones "
                       "WHERE origen = '%1'), "
                       "(SELECT count(*) FROM rechazos WHERE origen = '%1') + (SELECT count(*) FROM rechazos_filas "
                       "WHERE origen = '%1')")
                            .arg(origen))
                .split(QLatin1Char('|'))
                .join(QLatin1Char('/'));
        };
        const QString games = QStringLiteral("1;2/1/Especial/2026-03-14 20:00:00/2026-03-14 20:20:00");
        const QString claims = QStringLiteral("1/1/8;2/1/5/3.33;2/2/6/3.34;2/3/7");
        const QString bote = QStringLiteral("1/2/APORTE/1.25;2/2/PAGO/-40.50;3/AJUSTE/-2.50/Recuento;4/2/AJUSTE/0.75/Céntimos");
        QCOMPARE(central(), games + QLatin1Char('/') + claims + QLatin1Char('/') + bote
                                + QStringLiteral("/1/2026-03-14 19:30:00/Ana Pérez/0"));
        QCOMPARE(hall.store->settings().value(QStringLiteral("central.bote")), QStringLiteral("4"));
        QCOMPARE(hall.store->settings().value(QStringLiteral("central.sesiones")), QString());
        // What was typed at each claim and whether each card was paid, where the hall kept it.
        QCOMPARE(psql(QStringLiteral("SELECT string_agg(concat_ws('/', id_ju, nro, tecleado, pagado), ';' ORDER BY id_ju, nro) "
                                     "FROM reclamos WHERE origen = '%1'")
                          .arg(origen)),
                 QStringLiteral("1/1;2/1/5/SI;2/2/6/SI;2/3/7/NO"));

        // The session closes; it goes again with the next round.
        QVERIFY(local.exec(QStringLiteral("UPDATE sesiones SET cerrada = '2026-03-14 23:00:00' WHERE sesion = 1")));
        QVERIFY(hall.send());
        QCOMPARE(hall.state(), QStringLiteral("Central: al día"));
        const QString closed = games + QLatin1Char('/') + claims + QLatin1Char('/') + bote
                               + QStringLiteral("/1/2026-03-14 19:30:00/2026-03-14 23:00:00/Ana Pérez/0");
        QCOMPARE(central(), closed.split(QLatin1Char('|')).join(QLatin1Char('/')));
        QCOMPARE(hall.store->settings().value(QStringLiteral("central.sesiones")), QStringLiteral("1"));

        // Every confirmation lost: all of it again, nothing doubled or refused.
        QVERIFY(local.exec(QStringLiteral("DELETE FROM enviados")));
        hall.store->settings().setValue(QStringLiteral("central.sesiones"), QString());
        hall.store->settings().setValue(QStringLiteral("central.bote"), QString());
        QVERIFY(hall.send());
        QCOMPARE(hall.state(), QStringLiteral("Central: al día"));
        QCOMPARE(central(), closed);

        // A share changed in the hall after the game was sent: refused.
        QVERIFY(local.exec(QStringLiteral("DELETE FROM enviados WHERE id_ju = 2")));
        QVERIFY(local.exec(QStringLiteral("UPDATE reclamos SET importe = 3.35 WHERE id_ju = 2 AND carton = 6")));
        QVERIFY(hall.send());
        QVERIFY2(hall.state().contains(QStringLiteral("la central ya tiene otro juego con el número 2")), qPrintable(hall.state()));
        QCOMPARE(central(), closed.chopped(1) + QLatin1Char('1'));
        hall.link.reset();
    }

    // Sessions, adjustments and games of an evening sent straight to their
    // functions: the same row again answers 0 (a session's closing once 1),
    // a different copy -1 and is logged once however often it comes, and a
    // row of the wrong kind is refused with the store's words. Another hall
    // whose store has the same identity (a copied store) sent the same first
    // row before: its row stays as it was, whatever this hall sends.
    void eveningRowsTakeNothingMore_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QString>("answer"); // of the copy, twice (a closing: 1, then 0), or "error: …"
        QTest::addColumn<QString>("stored"); // what the store holds afterwards
        int key = 100;
        const auto session = [&key](const QString &rest) {
            return QStringLiteral("{\"origen\":\"cccccccc-cccc-4ccc-8ccc-cccccccccccc\",\"sesion\":%1,"
                                  "\"abierta\":\"2026-04-01 19:00:00\",%2}")
                .arg(key)
                .arg(rest);
        };
        const auto adjustment = [&key](const QString &rest) {
            return QStringLiteral("{\"origen\":\"cccccccc-cccc-4ccc-8ccc-cccccccccccc\",\"id\":%1,\"momento\":\"2026-04-01 21:00:00\","
                                  "\"id_ju\":null,%2}")
                .arg(key)
                .arg(rest);
        };
        // A game of session 3 (sent first by the test): 12,50 collected, the
        // bingo's 11,00 shared by two cards, 1,50 to the bote.
        const auto game = [&key](const QString &claims, const QString &bote) {
            return QStringLiteral("{\"origen\":\"cccccccc-cccc-4ccc-8ccc-cccccccccccc\",\"id_ju\":%1,\"fec\":\"2026-04-01\","
                                  "\"cartones\":5,\"bolas\":1,\"linea\":0,\"zovev\":11,\"caja\":0,\"trec\":12.5,"
                                  "\"lgana\":0,\"bgana\":1,\"sesion\":3,\"nombre\":\"Especial\",\"fin\":\"2026-04-01 20:00:00\","
                                  "\"sorteos\":[{\"nro\":1,\"bola\":9}],\"reclamos\":[%2],\"ventas\":[],\"bote\":[%3]}")
                .arg(key)
                .arg(claims, bote);
        };
        const QString open = QStringLiteral("\"cerrada\":null,\"operador\":\"Ana\"");
        const QString shut = QStringLiteral("\"cerrada\":\"2026-04-01 23:00:00\",\"operador\":\"Ana\"");
        const QString shares = QStringLiteral("{\"nro\":1,\"tipo\":\"ZOVEV\",\"importe\":5.5},{\"nro\":2,\"tipo\":\"ZOVEV\",\"importe\":5.5}");
        // The game's ledger rows are numbered after the game, as a hall's are unique.
        const auto rowsOf = [&key] {
            return QStringLiteral("{\"id\":%1,\"tipo\":\"APORTE\",\"importe\":1.5},{\"id\":%2,\"tipo\":\"PAGO\",\"importe\":-11}")
                .arg(key * 10)
                .arg(key * 10 + 1);
        };
        const QString guardarSesion = QStringLiteral("guardar_sesion"), guardarBote = QStringLiteral("guardar_bote"),
                      guardarJuego = QStringLiteral("guardar_juego");

        QTest::newRow("a session sent again") << guardarSesion << session(open) << session(open) << "0" << "Ana||1";
        ++key;
        QTest::newRow("a session's closing") << guardarSesion << session(open) << session(shut) << "1" << "Ana|2026-04-01 23:00:00|1";
        ++key;
        QTest::newRow("a closed session sent again") << guardarSesion << session(shut) << session(shut) << "0"
                                                     << "Ana|2026-04-01 23:00:00|1";
        ++key;
        QTest::newRow("a closed session opened again") << guardarSesion << session(shut) << session(open) << "-1"
                                                       << "Ana|2026-04-01 23:00:00|1";
        ++key;
        QTest::newRow("a session closed at another time")
            << guardarSesion << session(shut) << session(shut).replace(QLatin1String("23:00"), QLatin1String("23:30")) << "-1"
            << "Ana|2026-04-01 23:00:00|1";
        ++key;
        QTest::newRow("a session of another operator") << guardarSesion << session(open)
                                                       << session(open).replace(QLatin1String("Ana"), QLatin1String("Luis")) << "-1"
                                                       << "Ana||1";
        ++key;
        const QString reason = QStringLiteral("\"tipo\":\"AJUSTE\",\"importe\":-2.5,\"motivo\":\"Recuento\"");
        QTest::newRow("an adjustment sent again, written otherwise")
            << guardarBote << adjustment(reason) << adjustment(QStringLiteral("\"motivo\":\"Recuento\",\"importe\":-2.50,\"tipo\":\"AJUSTE\""))
            << "0" << "AJUSTE|-2.50|Recuento";
        ++key;
        QTest::newRow("an adjustment of another amount") << guardarBote << adjustment(reason)
                                                         << adjustment(reason).replace(QLatin1String("-2.5"), QLatin1String("-25"))
                                                         << "-1" << "AJUSTE|-2.50|Recuento";
        ++key;
        QTest::newRow("an adjustment for another reason") << guardarBote << adjustment(reason)
                                                          << adjustment(reason).replace(QLatin1String("Recuento"), QLatin1String("Otro"))
                                                          << "-1" << "AJUSTE|-2.50|Recuento";
        ++key;
        QTest::newRow("an adjustment naming another hall")
            << guardarBote << adjustment(reason + QStringLiteral(",\"sala\":\"sala_este\""))
            << adjustment(reason + QStringLiteral(",\"sala\":\"sala_este\"")) << "0" << "AJUSTE|-2.50|Recuento";
        ++key;
        QTest::newRow("a contribution without its game")
            << guardarBote << adjustment(reason) << adjustment(QStringLiteral("\"tipo\":\"APORTE\",\"importe\":3"))
            << "-2" << "AJUSTE|-2.50|Recuento";
        ++key;
        QTest::newRow("a game of the evening sent again")
            << guardarJuego << game(shares, rowsOf())
            << game(shares, rowsOf()).replace(QLatin1String("\"importe\":-11}"), QLatin1String("\"importe\":-11.00,\"motivo\":null}"))
            << "0" << "Especial|11.00|-9.50";
        ++key;
        QTest::newRow("a share changed") << guardarJuego << game(shares, rowsOf())
                                         << game(shares, rowsOf()).replace(QLatin1String("5.5}"), QLatin1String("5.25}")) << "-1"
                                         << "Especial|11.00|-9.50";
        ++key;
        QTest::newRow("a bote row more")
            << guardarJuego << game(shares, rowsOf())
            << game(shares, rowsOf() + QStringLiteral(",{\"id\":9,\"tipo\":\"APORTE\",\"importe\":100}")) << "-2"
            << "Especial|11.00|-9.50";
        ++key;
        QTest::newRow("an adjustment inside a game")
            << guardarJuego << game(shares, rowsOf())
            << game(shares, QStringLiteral("{\"id\":10,\"tipo\":\"AJUSTE\",\"importe\":1,\"motivo\":\"x\"}"))
            << "-2" << "Especial|11.00|-9.50";
    }
    void eveningRowsTakeNothingMore()
    {
        QFETCH(QString, function);
        QFETCH(QString, first);
        QFETCH(QString, copy);
        QFETCH(QString, answer);
        QFETCH(QString, stored);
        const QString call = QStringLiteral("SELECT %1(3, CAST(? AS jsonb))").arg(function);
        const qint64 key = QJsonDocument::fromJson(first.toUtf8()).object().value(
            function == QLatin1String("guardar_sesion") ? QStringLiteral("sesion")
            : function == QLatin1String("guardar_bote") ? QStringLiteral("id") : QStringLiteral("id_ju")).toInteger();
        const QString where = QStringLiteral("WHERE sala = 'sala_sur' AND origen = 'cccccccc-cccc-4ccc-8ccc-cccccccccccc' AND %1 = %2");
        const QString storedSql =
            function == QLatin1String("guardar_sesion")
                ? QStringLiteral("SELECT operador, cerrada, (SELECT count(*) FROM sesiones %1) FROM sesiones %1").arg(where.arg(QStringLiteral("sesion")).arg(key))
            : function == QLatin1String("guardar_bote")
                ? QStringLiteral("SELECT tipo, importe, motivo FROM bote_movimientos %1").arg(where.arg(QStringLiteral("id")).arg(key))
                : QStringLiteral("SELECT nombre, (SELECT sum(importe) FROM reclamos %1), (SELECT sum(importe) FROM bote_movimientos %1) "
                                 "FROM juegos %1").arg(where.arg(QStringLiteral("id_ju")).arg(key));
        const QString neighbourSql = QString(storedSql).replace(QLatin1String("'sala_sur'"), QLatin1String("'sala_norte'"));
        const QString logged = function == QLatin1String("guardar_juego")
                                   ? QStringLiteral("SELECT coalesce(sum(veces), 0) FROM rechazos %1").arg(where.arg(QStringLiteral("id_ju")).arg(key))
                                   : QStringLiteral("SELECT coalesce(sum(veces), 0) FROM rechazos_filas %1 AND tabla = '%3'")
                                         .arg(where.arg(QStringLiteral("clave")).arg(key),
                                              function == QLatin1String("guardar_sesion") ? QStringLiteral("sesiones")
                                                                                         : QStringLiteral("bote_movimientos"));
        // Another hall whose store has the same identity sends the same rows
        // first; whatever the sender does after, that hall's rows stay as they were.
        const QStringList halls{QStringLiteral("sala_norte"), QStringLiteral("sala_sur")};
        if (function == QLatin1String("guardar_juego")) {
            const QString session = QStringLiteral("{\"origen\":\"cccccccc-cccc-4ccc-8ccc-cccccccccccc\",\"sesion\":3,"
                                                   "\"abierta\":\"2026-04-01 19:00:00\",\"cerrada\":null,\"operador\":\"Ana\"}");
            for (const QString &hall : halls)
                QVERIFY(asRole(hall, QStringLiteral("SELECT guardar_sesion(4, CAST(? AS jsonb)) >= 0"), session)
                        == QLatin1String("true"));
        }
        QCOMPARE(asRole(QStringLiteral("sala_norte"), call, first), QStringLiteral("1"));
        const QString neighbour = psql(neighbourSql);
        QCOMPARE(asRole(QStringLiteral("sala_sur"), call, first), QStringLiteral("1"));
        for (int time = 1; time <= 2; ++time) {
            const QString got = asRole(QStringLiteral("sala_sur"), call, copy);
            const QString expected = time == 2 && answer == QLatin1String("1") ? QStringLiteral("0") : answer;
            QVERIFY2(answer.startsWith(QLatin1String("error: ")) ? got.startsWith(expected) : got == expected, qPrintable(got));
        }
        QCOMPARE(psql(storedSql), stored);
        QCOMPARE(psql(neighbourSql), neighbour);
        // Each different copy logged once, counted twice.
        QCOMPARE(psql(logged), answer.startsWith(QLatin1Char('-')) ? QStringLiteral("2") : QStringLiteral("0"));
    }

    // A store of version 2 brought up to version 3, then 4, keeps its games. Until
    // then a hall of this program is told why it waits, its games kept; the
    // games an older hall sent before the upgrade are the same games when
    // this program sends them again after it, and an older hall still sends.
    void upgradesAStoreOfVersion2()
    {
        const QDir assets = QFileInfo(PgServer::centralSchemaPath()).absoluteDir();
        const QString zq2 = QStringLiteral("zq2");
        QVERIFY2(!server.psql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE zq2")).isNull(), qPrintable(server.why()));
        QVERIFY2(!server.psql(zq2, QString(), {QStringLiteral("-1"), QStringLiteral("-f"),
                                               assets.absoluteFilePath(QStringLiteral("../../tests/central/schema-2.sql"))})
                      .isNull(),
                 qPrintable(server.why()));
        QVERIFY(!server.psql(zq2, QStringLiteral("SELECT alta_sala('sala_norte', 'Sala Norte')")).isNull());
        Hall hall(server.conninfo(QStringLiteral("sala_norte"), zq2));
        const QString origen = hall.origen();
        hall.addGames(2);
        // A claim kept before shares were: no share travels with it.
        QSqlQuery claim(hall.store->database());
        QVERIFY(claim.exec(QStringLiteral("INSERT INTO reclamos(id_ju, tipo, bolas, momento, serie, carton, veredicto, respuesta) "
                                          "VALUES(1, 'LINEA', 9, '2026-03-14 21:05:09', 7, 1234, 'TARDIO', 'NO')")));
        claim.finish();
        QVERIFY(hall.send());
        QVERIFY2(hall.state().startsWith(QStringLiteral("Central: sin conexión, 2 juegos pendientes (la central no es de la "
                                                        "versión 4, la de este programa: la oficina la pone al día")),
                 qPrintable(hall.state()));
        QCOMPARE(hall.localCount(QStringLiteral("SELECT count(*) FROM enviados")), 0);

        // The same two games as the program before sent them (its JSON was
        // this one, byte for byte, for games without an evening).
        const auto asOldHall = [&](const QString &database, const QString &json) {
            return server.psql(database, QStringLiteral("SET SESSION AUTHORIZATION sala_norte; "
                                                        "SELECT guardar_juego(2, '%1')").arg(json)).trimmed();
        };
        for (const CentralGame &game : Outbox(hall.store->connection()).nextPending(0, 10))
            QCOMPARE(asOldHall(zq2, QString::fromUtf8(CentralGameJson(origen, game))), QStringLiteral("1"));
        const QString before = server.psql(zq2, QStringLiteral("SELECT string_agg(id_ju || ':' || huella, ',' ORDER BY id_ju), "
                                                               "(SELECT count(*) FROM sorteos), (SELECT count(*) FROM reclamos) "
                                                               "FROM juegos"));
        QVERIFY2(before.endsWith(QLatin1String("|1\n")), qPrintable(before));

        QVERIFY2(!server.psql(zq2, QString(), {QStringLiteral("-1"), QStringLiteral("-f"),
                                               assets.absoluteFilePath(QStringLiteral("upgrade-2-3.sql"))})
                      .isNull(),
                 qPrintable(server.why()));
        QCOMPARE(server.psql(zq2, QStringLiteral("SELECT version FROM esquema")).trimmed(), QStringLiteral("3"));
        QVERIFY2(!server.psql(zq2, QString(), {QStringLiteral("-1"), QStringLiteral("-f"),
                                               assets.absoluteFilePath(QStringLiteral("upgrade-3-4.sql"))})
                      .isNull(),
                 qPrintable(server.why()));
        QCOMPARE(server.psql(zq2, QStringLiteral("SELECT version FROM esquema")).trimmed(), QStringLiteral("4"));
        QCOMPARE(server.psql(zq2, QStringLiteral("SELECT string_agg(id_ju || ':' || huella, ',' ORDER BY id_ju), "
                                                 "(SELECT count(*) FROM sorteos), (SELECT count(*) FROM reclamos) FROM juegos")),
                 before);
        QCOMPARE(server.psql(zq2, QStringLiteral("SELECT count(*) FROM pg_class c WHERE c.relnamespace = 'public'::regnamespace "
                                                 "AND has_table_privilege('sala_norte', c.oid, 'SELECT,INSERT,UPDATE,DELETE,TRUNCATE')"))
                     .trimmed(),
                 QStringLiteral("0"));

        // This program sends them again: nothing doubled, nothing refused;
        // then a game of an evening.
        QSqlQuery local(hall.store->database());
        QVERIFY(local.exec(QStringLiteral("INSERT INTO sesiones VALUES(1, '2026-03-14 19:30:00', NULL, 'Ana')")));
        hall.addGames(1);
        QVERIFY(local.exec(QStringLiteral("UPDATE juegos SET sesion = 1, nombre = 'Especial', fin = '2026-03-14 20:00:00' "
                                          "WHERE id_ju = 3")));
        QVERIFY(hall.send());
        QCOMPARE(hall.state(), QStringLiteral("Central: al día"));
        QCOMPARE(server.psql(zq2, QStringLiteral("SELECT string_agg(id_ju || ':' || coalesce(nombre, '-'), ',' ORDER BY id_ju), "
                                                 "(SELECT count(*) FROM rechazos), (SELECT count(*) FROM sesiones) FROM juegos"))
                     .trimmed(),
                 QStringLiteral("1:-,2:-,3:Especial|0|1"));
        // A hall still on the program before keeps sending.
        CentralGame older;
        older.id_ju = 1;
        older.values = {QStringLiteral("2026-03-15"), 10, 1, 1.0, 2.0, 3.0, 6.0, 1, 1};
        older.nros = {1};
        older.bolas = {42};
        older.attached.resize(int(AttachedTables().size()));
        QCOMPARE(asOldHall(zq2, QString::fromUtf8(CentralGameJson(QStringLiteral("dddddddd-dddd-4ddd-8ddd-dddddddddddd"), older))),
                 QStringLiteral("1"));
        hall.link.reset();
        QVERIFY(!server.psql(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE zq2 WITH (FORCE)")).isNull());
    }

    // What a hostile hall sends is refused whole, whatever function it comes
    // through: the answer is -2, the rule it broke is left for the hall to
    // read, nothing of the row is written, and the copy is logged once
    // (counted twice, kept small however big it came).
    void hostileRowsAreRefusedWhole_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("reason"); // the start of what the hall is told
        int key = 100;
        // An honest game of three balls, 25,00 collected and split 5 + 17,50 + 2,50,
        // with what `patch` changes.
        const auto game = [&key](const QString &patch) {
            QJsonObject object = QJsonDocument::fromJson(QStringLiteral(
                "{\"origen\":\"%1\",\"id_ju\":%2,\"fec\":\"2026-06-01\",\"cartones\":10,\"bolas\":3,\"linea\":5,"
                "\"zovev\":17.5,\"caja\":2.5,\"trec\":25,\"lgana\":2,\"bgana\":3,"
                "\"sorteos\":[{\"nro\":1,\"bola\":7},{\"nro\":2,\"bola\":80},{\"nro\":3,\"bola\":33}],"
                "\"reclamos\":[{\"nro\":1,\"tipo\":\"LINEA\",\"bolas\":2,\"respuesta\":\"SI\",\"pagado\":\"SI\",\"importe\":5,"
                "\"tecleado\":\"1-7\"},{\"nro\":2,\"tipo\":\"ZOVEV\",\"bolas\":3,\"respuesta\":\"SI\",\"importe\":17.5}],"
                "\"ventas\":[{\"nro\":1,\"serie\":1,\"primero\":1,\"ultimo\":10}]}").arg(HostileOrigin).arg(++key).toUtf8()).object();
            const QJsonObject changes = QJsonDocument::fromJson(patch.toUtf8()).object();
            for (auto change = changes.begin(); change != changes.end(); ++change)
                object.insert(change.key(), change.value());
            return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
        };
        const auto session = [&key](const QString &rest) {
            return QStringLiteral("{\"origen\":\"%1\",\"sesion\":%2,%3}").arg(HostileOrigin).arg(++key).arg(rest);
        };
        const auto adjustment = [&key](const QString &rest) {
            return QStringLiteral("{\"origen\":\"%1\",\"id\":%2,\"momento\":\"2026-06-01 21:00:00\",\"tipo\":\"AJUSTE\",%3}")
                .arg(HostileOrigin)
                .arg(++key)
                .arg(rest);
        };
        const auto balls = [](int count, int first) {
            QStringList list;
            for (int b = 0; b < count; ++b)
                list << QStringLiteral("{\"nro\":%1,\"bola\":%2}").arg(b + 1).arg((first + b) % 90 + 1);
            return QStringLiteral("{\"sorteos\":[%1]}").arg(list.join(QLatin1Char(',')));
        };
        const QString megabyte(1 << 20, QLatin1Char('x'));
        const QString juego = QStringLiteral("guardar_juego"), sesion = QStringLiteral("guardar_sesion"),
                      bote = QStringLiteral("guardar_bote");

        QTest::newRow("takings NaN") << juego << game("{\"trec\":\"NaN\",\"caja\":\"NaN\"}") << "lo recaudado no es un importe finito";
        QTest::newRow("a prize of Infinity") << juego << game("{\"linea\":\"Infinity\"}")
                                             << "el premio de la línea no es un importe finito";
        QTest::newRow("a house share of -Infinity") << juego << game("{\"caja\":\"-Infinity\"}") << "la caja no es un importe finito";
        QTest::newRow("an amount not to the cent") << juego << game("{\"trec\":25.001}") << "lo recaudado no está en céntimos";
        QTest::newRow("an amount that is no number") << juego << game("{\"zovev\":\"mucho\"}") << "el premio del zovev no es un importe";
        QTest::newRow("negative takings") << juego
                                          << game("{\"trec\":-25,\"linea\":0,\"zovev\":0,\"caja\":-25,\"reclamos\":[]}")
                                          << "lo recaudado falta o no está entre 0 y 9.999.999,99";
        QTest::newRow("a negative prize") << juego << game("{\"linea\":-5,\"caja\":12.5,\"reclamos\":[]}")
                                          << "un premio (línea o zovev) falta o no está entre 0";
        QTest::newRow("an amount missing") << juego << game("{\"caja\":null}") << "la caja falta";
        QTest::newRow("a sum that does not add up") << juego << game("{\"caja\":9}")
                                                    << "lo recaudado (25.00) no es línea + zovev + caja + aporte al bote";
        QTest::newRow("prizes above the takings") << juego << game("{\"zovev\":500,\"reclamos\":[]}")
                                                  << "lo recaudado (25.00) no es línea + zovev + caja";
        QTest::newRow("a card paid above its prize")
            << juego << game("{\"reclamos\":[{\"nro\":1,\"tipo\":\"ZOVEV\",\"importe\":175}]}")
            << "los reclamos de ZOVEV pagan 175.00, más que el premio del zovev (17.50)";
        QTest::newRow("shares above the prize together")
            << juego << game("{\"reclamos\":[{\"nro\":1,\"tipo\":\"LINEA\",\"importe\":2.5},{\"nro\":2,\"tipo\":\"LINEA\",\"importe\":2.51}]}")
            << "los reclamos de LINEA pagan 5.01, más que el premio de la línea (5.00)";
        QTest::newRow("a negative share") << juego << game("{\"reclamos\":[{\"nro\":1,\"tipo\":\"LINEA\",\"importe\":-5}]}")
                                          << "la parte de un premio pagada a un cartón no está entre 0";
        QTest::newRow("ball 0") << juego << game("{\"sorteos\":[{\"nro\":1,\"bola\":0},{\"nro\":2,\"bola\":80},{\"nro\":3,\"bola\":33}]}")
                                << "una bola o su orden de salida no está entre 1 y 90";
        QTest::newRow("ball 91") << juego << game("{\"sorteos\":[{\"nro\":1,\"bola\":91},{\"nro\":2,\"bola\":80},{\"nro\":3,\"bola\":33}]}")
                                 << "una bola o su orden de salida no está entre 1 y 90";
        QTest::newRow("ball -3") << juego << game("{\"sorteos\":[{\"nro\":1,\"bola\":-3},{\"nro\":2,\"bola\":80},{\"nro\":3,\"bola\":33}]}")
                                 << "una bola o su orden de salida no está entre 1 y 90";
        QTest::newRow("a ball repeated") << juego << game("{\"sorteos\":[{\"nro\":1,\"bola\":7},{\"nro\":2,\"bola\":80},{\"nro\":3,\"bola\":7}]}")
                                         << "la bola 7 sale más de una vez";
        QTest::newRow("two balls in one place") << juego << game("{\"sorteos\":[{\"nro\":1,\"bola\":7},{\"nro\":1,\"bola\":80},{\"nro\":3,\"bola\":33}]}")
                                                << "dos bolas tienen el mismo orden de salida";
        QTest::newRow("91 balls") << juego << game(balls(91, 0)) << "un juego trae como mucho 90 bolas, y este trae 91";
        QTest::newRow("20,000 balls") << juego << game(balls(20000, 0)) << "un juego trae como mucho 90 bolas, y este trae 20000";
        QTest::newRow("a bingo beyond its balls") << juego << game("{\"bolas\":5,\"bgana\":5}")
                                                  << "el zovev se confirmó con 5 bolas, y el juego trae 3";
        QTest::newRow("more balls than a game has") << juego << game("{\"bolas\":91}") << "las bolas del juego (como mucho 90)";
        QTest::newRow("a negative contribution") << juego
                                                 << game("{\"caja\":52.5,\"bote\":[{\"id\":1000,\"tipo\":\"APORTE\",\"importe\":-50}]}")
                                                 << "un APORTE al bote es de más de 0";
        QTest::newRow("a positive payout") << juego << game("{\"bote\":[{\"id\":1001,\"tipo\":\"PAGO\",\"importe\":500}]}")
                                           << "un PAGO del bote es de menos de 0";
        QTest::newRow("a payout of -999.999.999") << juego << game("{\"bote\":[{\"id\":1002,\"tipo\":\"PAGO\",\"importe\":-999999999}]}")
                                                  << "un PAGO del bote es de menos de 0 y hasta -99.999.999,99";
        QTest::newRow("two contributions")
            << juego
            << game("{\"caja\":0.5,\"bote\":[{\"id\":1003,\"tipo\":\"APORTE\",\"importe\":1},{\"id\":1004,\"tipo\":\"APORTE\",\"importe\":1}]}")
            << "un juego hace un APORTE al bote y un PAGO como mucho, y este trae 2 y 0";
        QTest::newRow("two payouts")
            << juego << game("{\"bote\":[{\"id\":1005,\"tipo\":\"PAGO\",\"importe\":-1},{\"id\":1006,\"tipo\":\"PAGO\",\"importe\":-1}]}")
            << "un juego hace un APORTE al bote y un PAGO como mucho, y este trae 0 y 2";
        QTest::newRow("an adjustment inside a game")
            << juego << game("{\"bote\":[{\"id\":1007,\"tipo\":\"AJUSTE\",\"importe\":-1,\"motivo\":\"x\"}]}")
            << "los movimientos del bote de un juego son su APORTE y su PAGO";
        QTest::newRow("an unknown session") << juego << game("{\"sesion\":77,\"fin\":\"2026-06-01 20:00:00\"}")
                                            << "la sesión 77 del juego no está en la central";
        QTest::newRow("a game after its session closed") << juego << game("{\"sesion\":8,\"fin\":\"2026-06-02 03:00:00\"}")
                                                         << "el juego termina (2026-06-02 03:00:00) después de cerrarse su sesión 8";
        QTest::newRow("a game before its session opened")
            << juego << game("{\"sesion\":8,\"inicio\":\"2026-06-01 10:00:00\",\"fin\":\"2026-06-01 10:30:00\"}")
            << "el juego (2026-06-01 10:00:00) es de antes de que se abriera su sesión 8";
        QTest::newRow("a game of a session without its end") << juego << game("{\"sesion\":8}")
                                                              << "un juego de una sesión lleva su hora de fin";
        QTest::newRow("a game ending before it starts") << juego << game("{\"inicio\":\"2026-06-01 23:00:00\",\"fin\":\"2026-06-01 20:00:00\"}")
                                                        << "la hora de inicio o de fin del juego no está entre 2000 y 2099, o el juego "
                                                           "empieza después de terminar";
        QTest::newRow("a date of infinity") << juego << game("{\"fec\":\"infinity\"}")
                                            << "la fecha del juego no está entre el 01/01/2000 y el 31/12/2099";
        QTest::newRow("a date of 1900") << juego << game("{\"fec\":\"1900-01-01\"}")
                                        << "la fecha del juego no está entre el 01/01/2000 y el 31/12/2099";
        QTest::newRow("a name of 1 MB") << juego << game(QStringLiteral("{\"nombre\":\"%1\"}").arg(megabyte))
                                        << "el nombre del juego tiene más de 30 caracteres";
        QTest::newRow("a typed text too long")
            << juego << game(QStringLiteral("{\"reclamos\":[{\"nro\":1,\"tipo\":\"LINEA\",\"tecleado\":\"%1\"}]}").arg(QString(41, QLatin1Char('7'))))
            << "lo tecleado en un reclamo pasa de 40 caracteres";
        QTest::newRow("a claim of another kind") << juego << game("{\"reclamos\":[{\"nro\":1,\"tipo\":\"BOTE\"}]}")
                                                 << "un reclamo es de LINEA o de ZOVEV";
        QTest::newRow("more cards than a set-up takes") << juego << game("{\"cartones\":100000}")
                                                        << "los cartones faltan o no están entre 0 y 99.999";
        QTest::newRow("a sale backwards") << juego << game("{\"ventas\":[{\"nro\":1,\"serie\":1,\"primero\":10,\"ultimo\":1}]}")
                                          << "una venta es de una serie";

        QTest::newRow("a session closed before it opened")
            << sesion << session("\"abierta\":\"2026-06-01 19:00:00\",\"cerrada\":\"2026-05-31 19:00:00\",\"operador\":\"Ana\"")
            << "la sesión se cierra antes de abrirse";
        QTest::newRow("a session opened at infinity") << sesion << session("\"abierta\":\"infinity\",\"operador\":\"Ana\"")
                                                      << "la sesión no tiene su hora de apertura, o su apertura o su cierre no está";
        QTest::newRow("a session of 1900") << sesion << session("\"abierta\":\"1900-01-01 19:00:00\",\"operador\":\"Ana\"")
                                           << "la sesión no tiene su hora de apertura, o su apertura o su cierre no está";
        QTest::newRow("a session without its opening") << sesion << session("\"operador\":\"Ana\"")
                                                       << "la sesión no tiene su hora de apertura";
        QTest::newRow("an operator of 1 MB")
            << sesion << session(QStringLiteral("\"abierta\":\"2026-06-01 19:00:00\",\"operador\":\"%1\"").arg(megabyte))
            << "el nombre del operador tiene más de 40 caracteres";
        QTest::newRow("a session closed before its game ends")
            << sesion
            << QStringLiteral("{\"origen\":\"%1\",\"sesion\":9,\"abierta\":\"2026-06-01 19:00:00\",\"cerrada\":\"2026-06-01 20:00:00\","
                              "\"operador\":\"Ana\"}").arg(HostileOrigin)
            << "la sesión se cierra (2026-06-01 20:00:00) antes de que termine su juego 9";

        QTest::newRow("an adjustment of 0") << bote << adjustment("\"importe\":0,\"motivo\":\"Nada\"")
                                            << "un AJUSTE del bote es distinto de 0";
        QTest::newRow("an adjustment of -9.999.999.999") << bote << adjustment("\"importe\":-9999999999,\"motivo\":\"Todo\"")
                                                         << "un AJUSTE del bote es distinto de 0 y está entre -99.999.999,99";
        QTest::newRow("an adjustment of NaN") << bote << adjustment("\"importe\":\"NaN\",\"motivo\":\"Nada\"")
                                              << "el importe del ajuste no es un importe finito";
        QTest::newRow("an adjustment without a reason") << bote << adjustment("\"importe\":-5")
                                                        << "un AJUSTE del bote lleva su motivo";
        QTest::newRow("an adjustment with a blank reason") << bote << adjustment("\"importe\":-5,\"motivo\":\"   \"")
                                                           << "un AJUSTE del bote lleva su motivo";
        QTest::newRow("a reason of 1 MB") << bote << adjustment(QStringLiteral("\"importe\":-5,\"motivo\":\"%1\"").arg(megabyte))
                                          << "un AJUSTE del bote lleva su motivo, de 200 caracteres como mucho";
        QTest::newRow("an adjustment of 1900")
            << bote
            << QStringLiteral("{\"origen\":\"%1\",\"id\":%2,\"momento\":\"1900-01-01 21:00:00\",\"tipo\":\"AJUSTE\",\"importe\":-5,"
                              "\"motivo\":\"Viejo\"}").arg(HostileOrigin).arg(++key)
            << "un movimiento del bote tiene su número y el de su juego de 1 en adelante, y su hora entre 2000 y 2099";
        QTest::newRow("a contribution on its own") << bote
                                                   << QStringLiteral("{\"origen\":\"%1\",\"id\":%2,\"tipo\":\"APORTE\",\"importe\":3}")
                                                          .arg(HostileOrigin)
                                                          .arg(++key)
                                                   << "solo un AJUSTE del bote se envía sin su juego, y este es APORTE";
    }
    void hostileRowsAreRefusedWhole()
    {
        QFETCH(QString, function);
        QFETCH(QString, row);
        QFETCH(QString, reason);
        const QString hall = QStringLiteral("sala_este");
        // The hall's evening so far: session 8 closed, session 9 open with a game ending at 22:00.
        for (const auto &[call, json] : {
                 std::pair{QStringLiteral("guardar_sesion"),
                           QStringLiteral("{\"origen\":\"%1\",\"sesion\":8,\"abierta\":\"2026-06-01 19:00:00\","
                                          "\"cerrada\":\"2026-06-01 23:00:00\",\"operador\":\"Ana\"}")},
                 std::pair{QStringLiteral("guardar_sesion"),
                           QStringLiteral("{\"origen\":\"%1\",\"sesion\":9,\"abierta\":\"2026-06-01 19:00:00\",\"operador\":\"Ana\"}")},
                 std::pair{QStringLiteral("guardar_juego"),
                           QStringLiteral("{\"origen\":\"%1\",\"id_ju\":9,\"fec\":\"2026-06-01\",\"cartones\":1,\"bolas\":0,"
                                          "\"linea\":0,\"zovev\":1,\"caja\":0,\"trec\":1,\"lgana\":0,\"bgana\":0,\"sesion\":9,"
                                          "\"fin\":\"2026-06-01 22:00:00\"}")}})
            QCOMPARE(calling(hall, call, json.arg(HostileOrigin)).value(0).toInt() >= 0, true);
        const QString state =
            QStringLiteral("SELECT (SELECT count(*) FROM juegos WHERE origen = '%1'), (SELECT count(*) FROM sorteos WHERE origen = '%1'), "
                           "(SELECT count(*) FROM reclamos WHERE origen = '%1'), (SELECT count(*) FROM ventas WHERE origen = '%1'), "
                           "(SELECT count(*) || ':' || coalesce(sum(importe), 0) FROM bote_movimientos WHERE origen = '%1'), "
                           "(SELECT string_agg(sesion || ':' || coalesce(cerrada::text, '-'), ',' ORDER BY sesion) "
                           "FROM sesiones WHERE origen = '%1')")
                .arg(HostileOrigin);
        const QString before = psql(state);
        for (int time = 1; time <= 2; ++time) {
            const QStringList answer = calling(hall, function, row);
            QCOMPARE(answer.value(0), QStringLiteral("-2"));
            QVERIFY2(answer.value(1).startsWith(reason), qPrintable(answer.value(1)));
        }
        QCOMPARE(psql(state), before);
        const QJsonObject sent = QJsonDocument::fromJson(row.toUtf8()).object();
        const QString log = function == QLatin1String("guardar_juego")
                                ? QStringLiteral("SELECT count(*), sum(veces), max(octet_length(juego::text)) FROM rechazos "
                                                 "WHERE origen = '%1' AND id_ju = %2")
                                      .arg(HostileOrigin)
                                      .arg(sent.value(QStringLiteral("id_ju")).toInteger())
                                : QStringLiteral("SELECT count(*), sum(veces), max(octet_length(fila::text)) FROM rechazos_filas "
                                                 "WHERE origen = '%1' AND tabla = '%2' AND clave = %3")
                                      .arg(HostileOrigin,
                                           function == QLatin1String("guardar_sesion") ? QStringLiteral("sesiones")
                                                                                      : QStringLiteral("bote_movimientos"))
                                      .arg(function == QLatin1String("guardar_sesion") ? sent.value(QStringLiteral("sesion")).toInteger()
                                                                                      : sent.value(QStringLiteral("id")).toInteger());
        const QStringList logged = psql(log).split(QLatin1Char('|'));
        QCOMPARE(logged.mid(0, 2), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        QVERIFY2(logged.value(2).toInt() <= 65536, qPrintable(logged.value(2)));
    }

    // A hall that sends one game changed again and again fills nothing:
    // five different copies are kept, the others only counted.
    void changedCopiesAreKeptAFewTimes()
    {
        const QString game = QStringLiteral("{\"origen\":\"%1\",\"id_ju\":5000,\"fec\":\"2026-06-02\",\"cartones\":1,\"bolas\":0,"
                                            "\"linea\":0,\"zovev\":1,\"caja\":0,\"trec\":1,\"lgana\":0,\"bgana\":0,\"nombre\":\"%2\"}")
                                 .arg(HostileOrigin);
        QCOMPARE(calling(QStringLiteral("sala_este"), QStringLiteral("guardar_juego"), game.arg(QStringLiteral("Primera"))).value(0),
                 QStringLiteral("1"));
        // Changed copies that keep every rule, and copies that break one.
        for (int copy = 1; copy <= 8; ++copy)
            QCOMPARE(calling(QStringLiteral("sala_este"), QStringLiteral("guardar_juego"),
                             game.arg(QStringLiteral("Copia %1").arg(copy) + (copy % 2 ? QString() : QString(40, QLatin1Char('x')))))
                         .value(0),
                     copy % 2 ? QStringLiteral("-1") : QStringLiteral("-2"));
        QCOMPARE(calling(QStringLiteral("sala_este"), QStringLiteral("guardar_juego"), game.arg(QStringLiteral("Copia 8"))).value(0),
                 QStringLiteral("-1"));
        QCOMPARE(psql(QStringLiteral("SELECT string_agg(coalesce(juego->'juego'->>'nombre', left(juego->>'nombre', 7), '-') || ':' "
                                     "|| veces, ',' ORDER BY primero) FROM rechazos WHERE origen = '%1' AND id_ju = 5000")
                          .arg(HostileOrigin)),
                 QStringLiteral("Copia 1:1,Copia 2:1,Copia 3:1,Copia 4:1,Copia 5:1,-:4"));
        QCOMPARE(psql(QStringLiteral("SELECT nombre FROM juegos WHERE origen = '%1' AND id_ju = 5000").arg(HostileOrigin)),
                 QStringLiteral("Primera"));
    }

    // Games as the hall's program itself plays and keeps them reach the
    // central store whole, none refused: prizes fixed above the takings
    // (the house share below 0), prizes shared with the cents they do not
    // divide left to the house, the bote's contribution, its payout capped
    // and shared, the cards typed and paid, in a session closed at the end.
    void honestEveningIsTaken()
    {
        Hall hall(server.conninfo(QStringLiteral("sala_este"), Central));
        zq::testing::Timeline timeline;
        zq::testing::FakeSound sound(timeline);
        zq::testing::FakePause pause(timeline);
        zq::testing::FakeDialogs dialogs;
        GameCore core(*hall.store, sound, pause, dialogs, [] { return SeedWords{4242}; }, [] { return false; });
        QDateTime now(QDate(2026, 7, 3), QTime(20, 0));
        core.setClock([&now] { return now; });
        core.setCardChecker([](const QString &typed, bool bingo, const QVector<int> &) {
            cards::CheckedCard card;
            card.identifier = typed;
            card.verdict = cards::Verdict::Valid;
            card.kind = bingo ? cards::ClaimKind::Bingo : cards::ClaimKind::Line;
            card.serie = 1;
            card.carton = typed.toInt();
            card.cells = QVector<int>(27, 1);
            return card;
        });
        // 4 % of each game to the bote, won within 40 balls, 25,00 at most at once.
        const evening::BoteSettings bote{4, 40, 25};
        core.setBote([bote] { return bote; }, [&hall] { return hall.store->bote().balance(); });
        hall.store->bote().adjust(10000, QStringLiteral("Bote inicial"), now);
        const int session = hall.store->sessions().open(QStringLiteral("Ana"), now);
        const auto play = [&](GameSetUp setUp, const evening::ProgrammeGame *programme, int lineAt, const QStringList &lineCards,
                              int bingoAt, const QStringList &bingoCards) {
            setUp.fe = now.date();
            setUp.session = session;
            setUp.bote = true;
            core.newGame(hall.dir.path() + QLatin1Char('/'));
            QCOMPARE(core.acceptSetUp(setUp, programme), GameCore::Refusal::None);
            for (int ball = 1; ball <= bingoAt; ++ball) {
                core.openRun();
                core.drawBall();
                now = now.addSecs(20);
                if (ball == lineAt) {
                    dialogs.cardsTyped = {lineCards};
                    core.claimLine();
                }
            }
            dialogs.cardsTyped = {bingoCards};
            core.claimBingo(true);
            now = now.addSecs(5 * 60);
        };
        // Fixed prizes of 100,00 and 300,00 on 25,00 collected, played after
        // the question: the line shared by three, the bingo by two within the
        // bote's balls, who share its 25,00.
        evening::ProgrammeGame fixed;
        fixed.name = QStringLiteral("Especial");
        fixed.price = 2.5;
        fixed.prizes = evening::ProgrammeGame::Prizes::Fixed;
        fixed.lineFixed = 100;
        fixed.bingoFixed = 300;
        fixed.bote = true;
        GameSetUp first;
        first.price = 2.5;
        first.ca = 10;
        first.tr = 25;
        first.name = fixed.name;
        play(first, &fixed, 10, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, 20,
             {QStringLiteral("4"), QStringLiteral("5")});
        // 20, 75 and 5 % of 100,00, 4,00 of it to the bote: the line shared by
        // three, the bingo by seven after the bote's balls.
        GameSetUp second;
        second.price = 2.5;
        second.ca = 40;
        second.tr = 100;
        second.plin = 20;
        second.pbin = 75;
        second.pcaja = 5;
        play(second, nullptr, 10, {QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")}, 45,
             {QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"),
              QStringLiteral("14"), QStringLiteral("15")});
        hall.store->sessions().close(session, now);
        QCOMPARE(hall.localText(QStringLiteral("SELECT group_concat(linea || ' ' || zovev || ' ' || caja, ', ') FROM "
                                               "(SELECT * FROM juegos ORDER BY id_ju)")),
                 QStringLiteral("99.99 300.0 -374.99, 19.98 74.97 1.05"));

        QVERIFY(hall.send());
        QCOMPARE(hall.state(), QStringLiteral("Central: al día"));
        const QString origen = hall.origen();
        QCOMPARE(psql(QStringLiteral("SELECT string_agg(concat_ws(' ', id_ju, trec, linea, zovev, caja, sesion, nombre), ', ' "
                                     "ORDER BY id_ju) FROM juegos WHERE origen = '%1'").arg(origen)),
                 QStringLiteral("1 25.00 99.99 300.00 -374.99 1 Especial, 2 100.00 19.98 74.97 1.05 1"));
        QCOMPARE(psql(QStringLiteral("SELECT string_agg(concat_ws(' ', tipo, importe), ', ' ORDER BY id) FROM bote_movimientos "
                                     "WHERE origen = '%1'").arg(origen)),
                 QStringLiteral("AJUSTE 100.00, PAGO -25.00, APORTE 4.00"));
        QCOMPARE(psql(QStringLiteral("SELECT count(*), sum(importe), count(*) FILTER (WHERE pagado = 'SI' AND tecleado IS NOT NULL) "
                                     "FROM reclamos WHERE origen = '%1'").arg(origen)),
                 QStringLiteral("15|494.94|15"));
        QCOMPARE(psql(QStringLiteral("SELECT count(*) FROM sesiones WHERE origen = '%1' AND cerrada IS NOT NULL").arg(origen)),
                 QStringLiteral("1"));
        QCOMPARE(psql(QStringLiteral("SELECT (SELECT count(*) FROM rechazos WHERE origen = '%1') + "
                                     "(SELECT count(*) FROM rechazos_filas WHERE origen = '%1')").arg(origen)),
                 QStringLiteral("0"));
    }

    // A store of version 3 brought up to version 4 keeps every row it had,
    // those a hostile hall sent before the checks too; those games are set
    // aside, and the report counts only what the checks let in, saying how
    // many it left out. The games the program before sent (without what was
    // typed at their claims) are the same games when this program sends
    // them again, and a hall of the program before still sends.
    void upgradesAStoreOfVersion3()
    {
        const QDir assets = QFileInfo(PgServer::centralSchemaPath()).absoluteDir();
        const QString zq3 = QStringLiteral("zq3");
        QVERIFY2(!server.psql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE zq3")).isNull(), qPrintable(server.why()));
        QVERIFY2(!server.psql(zq3, QString(), {QStringLiteral("-1"), QStringLiteral("-f"),
                                               assets.absoluteFilePath(QStringLiteral("../../tests/central/schema-3.sql"))})
                      .isNull(),
                 qPrintable(server.why()));
        QVERIFY(!server.psql(zq3, QStringLiteral("SELECT alta_sala('sala_norte', 'Sala Norte'), alta_sala('sala_sur', 'Sala Sur')"))
                     .isNull());
        Hall hall(server.conninfo(QStringLiteral("sala_norte"), zq3));
        const QString origen = hall.origen();
        hall.addGames(2);
        QSqlQuery local(hall.store->database());
        for (const char *sql :
             {"INSERT INTO sesiones VALUES(1, '2026-03-14 19:30:00', NULL, 'Ana')",
              "UPDATE juegos SET sesion = 1, nombre = 'Especial', fin = '2026-03-14 20:00:00' WHERE id_ju = 2",
              "INSERT INTO reclamos(id_ju, tipo, bolas, momento, serie, carton, veredicto, respuesta, tecleado, pagado, importe) "
              "VALUES(2, 'ZOVEV', 22, '2026-03-14 19:59:00', 1, 5, 'VALIDO', 'SI', '1-5', 'SI', 9.25)"})
            QVERIFY2(local.exec(QLatin1String(sql)), qPrintable(local.lastError().text()));
        local.finish();
        QVERIFY(hall.send());
        QVERIFY2(hall.state().contains(QStringLiteral("la central no es de la versión 4, la de este programa")),
                 qPrintable(hall.state()));

        // What the program before sent: the same session and games, its
        // claims without what was typed nor whether they were paid.
        const auto asHall = [&](const QString &role, int version, const QString &function, const QString &json) {
            return server.psql(zq3, QStringLiteral("SET SESSION AUTHORIZATION %1; SELECT %2(%3, '%4')")
                                        .arg(role, function).arg(version).arg(json)).trimmed();
        };
        QCOMPARE(asHall(QStringLiteral("sala_norte"), 3, QStringLiteral("guardar_sesion"),
                        QStringLiteral("{\"origen\":\"%1\",\"sesion\":1,\"abierta\":\"2026-03-14 19:30:00\",\"cerrada\":null,"
                                       "\"operador\":\"Ana\"}").arg(origen)),
                 QStringLiteral("1"));
        for (const CentralGame &game : Outbox(hall.store->connection()).nextPending(0, 10)) {
            QJsonObject json = QJsonDocument::fromJson(CentralGameJson(origen, game)).object();
            QJsonArray claims;
            for (const QJsonValue claim : json.value(QStringLiteral("reclamos")).toArray()) {
                QJsonObject older = claim.toObject();
                older.remove(QStringLiteral("tecleado"));
                older.remove(QStringLiteral("pagado"));
                claims.append(older);
            }
            json.insert(QStringLiteral("reclamos"), claims);
            QCOMPARE(asHall(QStringLiteral("sala_norte"), 3, QStringLiteral("guardar_juego"),
                            QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact))),
                     QStringLiteral("1"));
        }
        // What version 3 took from a hostile hall.
        const QString hostile = QStringLiteral("{\"origen\":\"%1\",\"id_ju\":%2,\"fec\":\"2026-03-14\",\"cartones\":10,\"bolas\":1,"
                                               "\"linea\":5,\"zovev\":17.5,\"caja\":2.5,\"trec\":25,\"lgana\":0,\"bgana\":1,"
                                               "\"sorteos\":[{\"nro\":1,\"bola\":7}]%3}");
        const QString sur = QStringLiteral("dddddddd-dddd-4ddd-8ddd-dddddddddddd");
        for (const QString &json :
             {QString(hostile).replace(QLatin1String("\"trec\":25"), QLatin1String("\"trec\":\"NaN\"")).arg(sur).arg(1).arg(QString()),
              QString(hostile).replace(QLatin1String("\"trec\":25"), QLatin1String("\"trec\":500")).arg(sur).arg(2).arg(QString()),
              hostile.arg(sur).arg(3).arg(QStringLiteral(",\"bote\":[{\"id\":1,\"tipo\":\"PAGO\",\"importe\":500}]")),
              hostile.arg(sur).arg(4).arg(QStringLiteral(",\"sorteos\":[{\"nro\":1,\"bola\":91}]"))})
            QCOMPARE(asHall(QStringLiteral("sala_sur"), 3, QStringLiteral("guardar_juego"), json), QStringLiteral("1"));
        QCOMPARE(asHall(QStringLiteral("sala_sur"), 3, QStringLiteral("guardar_bote"),
                        QStringLiteral("{\"origen\":\"%1\",\"id\":2,\"tipo\":\"AJUSTE\",\"importe\":0}").arg(sur)),
                 QStringLiteral("1"));
        QCOMPARE(asHall(QStringLiteral("sala_sur"), 3, QStringLiteral("guardar_sesion"),
                        QStringLiteral("{\"origen\":\"%1\",\"sesion\":1,\"abierta\":\"2026-03-14 19:00:00\","
                                       "\"cerrada\":\"2026-03-13 19:00:00\"}").arg(sur)),
                 QStringLiteral("1"));
        const QString rows = QStringLiteral(
            "SELECT (SELECT count(*) FROM juegos), (SELECT count(*) FROM sorteos), (SELECT count(*) FROM reclamos), "
            "(SELECT count(*) FROM ventas), (SELECT count(*) FROM bote_movimientos), (SELECT count(*) FROM sesiones), "
            "(SELECT string_agg(huella, ',' ORDER BY sala, origen, id_ju) FROM juegos)");
        const QString before = server.psql(zq3, rows);
        QVERIFY2(before.startsWith(QLatin1String("6|")), qPrintable(before));

        QVERIFY2(!server.psql(zq3, QString(), {QStringLiteral("-1"), QStringLiteral("-f"),
                                               assets.absoluteFilePath(QStringLiteral("upgrade-3-4.sql"))})
                      .isNull(),
                 qPrintable(server.why()));
        QCOMPARE(server.psql(zq3, QStringLiteral("SELECT version FROM esquema")).trimmed(), QStringLiteral("4"));
        QCOMPARE(server.psql(zq3, rows), before);
        QCOMPARE(server.psql(zq3, QStringLiteral("SELECT string_agg(sala || ' ' || id_ju || ': ' || motivo, E'\\n' "
                                                 "ORDER BY sala, id_ju) FROM juegos_apartados"))
                     .trimmed(),
                 QStringLiteral("sala_sur 1: lo recaudado falta o no está entre 0 y 9.999.999,99\n"
                                "sala_sur 2: lo recaudado (500.00) no es línea + zovev + caja + aporte al bote (5.00 + 17.50 + 2.50 + 0)\n"
                                "sala_sur 3: un PAGO del bote es de menos de 0 y hasta -99.999.999,99\n"
                                "sala_sur 4: una bola o su orden de salida no está entre 1 y 90"));

        // The report, run by a superuser: the honest hall's day alone, and
        // the four games it left out said.
        CentralReport report;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("informe_zq3"));
            db.setConnectOptions(server.conninfo(QStringLiteral("postgres"), zq3));
            QVERIFY2(db.open(), qPrintable(db.lastError().text()));
            report = ReadCentralReport(db, {QDate(2026, 3, 14), QDate(2026, 3, 14), QString()});
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("informe_zq3"));
        QCOMPARE(report.size(), 3);
        QCOMPARE(report.last().kind, CentralReportLine::AllTotal);
        QCOMPARE(QStringList({QString::number(report.last().games), report.last().collected, report.last().houseShare}),
                 QStringList({QStringLiteral("2"), QStringLiteral("28.75"), QStringLiteral("3.75")}));
        QCOMPARE(report.last().setAside, 4);
        QVERIFY2(CentralReportText(report, {QDate(2026, 3, 14), QDate(2026, 3, 14), QString()}, QLocale::c())
                     .contains(QStringLiteral("Atención: 4 juegos de estas fechas no se cuentan")),
                 "the report says what it left out");

        // This program sends again what the program before sent (its
        // confirmations lost): nothing refused, nothing doubled.
        QVERIFY(hall.send());
        QCOMPARE(hall.state(), QStringLiteral("Central: al día"));
        QCOMPARE(server.psql(zq3, rows), before);
        QCOMPARE(server.psql(zq3, QStringLiteral("SELECT count(*) FROM rechazos")).trimmed(), QStringLiteral("0"));
        // A hall of the program before still sends; what it sends is checked too.
        QCOMPARE(asHall(QStringLiteral("sala_sur"), 3, QStringLiteral("guardar_juego"), hostile.arg(sur).arg(5).arg(QString())),
                 QStringLiteral("1"));
        QCOMPARE(asHall(QStringLiteral("sala_sur"), 3, QStringLiteral("guardar_juego"),
                        QString(hostile).replace(QLatin1String("\"trec\":25"), QLatin1String("\"trec\":\"NaN\"")).arg(sur).arg(6).arg(QString())),
                 QStringLiteral("-2"));
        hall.link.reset();
        QVERIFY(!server.psql(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE zq3 WITH (FORCE)")).isNull());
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
