// A save cut short by the end of the process leaves either the whole game with
// all its balls or nothing of it, and a sound database file.

#include "store/gamestore.h"
#include "store/schemascript.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <random>


class TestSaveCrash : public QObject
{
    Q_OBJECT
private slots:
    void killedDuringSaves()
    {
        QTemporaryDir dir;
        const QString db = dir.path() + QStringLiteral("/zovev.db");
        QProcess sqlite;
        sqlite.setStandardInputFile(zq::SuppliedSchemaPath());
        sqlite.start(QStringLiteral("sqlite3"), {db});
        QVERIFY(sqlite.waitForFinished());
        QCOMPARE(sqlite.exitCode(), 0);

        // The engine runs some 1,400 steps per game: end the saver at a step
        // chosen at random, many times over, on the same store.
        const QString crasher = QCoreApplication::applicationDirPath() + QStringLiteral("/savecrasher");
        std::mt19937 random(2026);
        std::uniform_int_distribution<int> stepsBeforeKill(1, 50000);
        int killed = 0;
        for (int run = 0; run < 40; ++run) {
            QProcess child;
            child.start(crasher, {db, QString::number(stepsBeforeKill(random))});
            QVERIFY(child.waitForStarted());
            QVERIFY(child.waitForFinished(60000));
            killed += child.exitStatus() == QProcess::CrashExit;

            const QString name = QStringLiteral("check%1").arg(run);
            {
                QSqlDatabase check = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                check.setDatabaseName(db);
                QVERIFY(check.open());
                QSqlQuery q(check);
                QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")));
                QVERIFY(q.next());
                QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
                // Every stored game has exactly its balls, numbered 1..bolas.
                QVERIFY(q.exec(QStringLiteral(
                    "SELECT j.id_ju, j.bolas, COUNT(s.nro), MIN(s.nro), MAX(s.nro) FROM juegos j "
                    "LEFT JOIN sorteos s ON s.id_ju = j.id_ju GROUP BY j.id_ju")));
                while (q.next()) {
                    const int balls = q.value(1).toInt();
                    QCOMPARE(q.value(2).toInt(), balls);
                    QCOMPARE(q.value(3).toInt(), 1);
                    QCOMPARE(q.value(4).toInt(), balls);
                }
                // And no ball belongs to a game that was not stored.
                QVERIFY(q.exec(QStringLiteral(
                    "SELECT COUNT(*) FROM sorteos WHERE id_ju NOT IN (SELECT id_ju FROM juegos)")));
                QVERIFY(q.next());
                QCOMPARE(q.value(0).toInt(), 0);
            }
            QSqlDatabase::removeDatabase(name);
        }
        QVERIFY(killed > 30);
    }
};

QTEST_GUILESS_MAIN(TestSaveCrash)
#include "tst_savecrash.moc"
