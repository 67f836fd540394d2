// What the program has loaded once it is up: the libraries of the central
// store, the sound server and the cards' barcodes wait until they are
// needed, so a hall without a central store never maps libpq (and the
// Kerberos, LDAP and TLS libraries it brings) at all.
// The real program is started from a copy of the build's program folder,
// with its start-up trace on, and ends by itself once it has settled.

#include "support/copyfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

class tst_StartupLibraries : public QObject
{
    Q_OBJECT
private slots:
    void loadedOnlyWhenNeeded_data()
    {
        QTest::addColumn<QString>("central");
        QTest::addColumn<bool>("libpq");
        QTest::newRow("no central store") << QString() << false;
        QTest::newRow("an empty central setting") << "   " << false;
        // The check's own proof: a configured central store does load it.
        QTest::newRow("a central store configured") << "host=/nonexistent dbname=central" << true;
    }
    void loadedOnlyWhenNeeded()
    {
        QFETCH(QString, central);
        QFETCH(bool, libpq);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(zq::testing::CopyFolder(qEnvironmentVariable("ZQ_PROGRAM_DIR"), dir.path()));
        const QString store = dir.filePath(QStringLiteral("db/zovev.db"));
        QVERIFY(QFile::exists(store));
        if (!central.isNull()) {
            const QString name = QStringLiteral("central-setting");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(store);
                QVERIFY(db.open());
                QSqlQuery query(db);
                query.prepare(QStringLiteral("INSERT INTO ajustes(clave, valor) VALUES('central.conexion', ?)"));
                query.addBindValue(central);
                QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
            }
            QSqlDatabase::removeDatabase(name);
        }

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ZQ_STARTUP_TRACE"), QStringLiteral("1"));
        program.setProcessEnvironment(env);
        program.setStandardOutputFile(QProcess::nullDevice());
        program.start(dir.filePath(QStringLiteral("zovev-quelva")), {});
        QVERIFY(program.waitForFinished(60000));

        bool settled = false;
        QStringList libraries;
        for (const QByteArray &line : program.readAllStandardError().split('\n')) {
            if (line.startsWith("zq-startup settled "))
                settled = true;
            else if (line.startsWith("zq-startup-library "))
                libraries << QString::fromUtf8(line.mid(19));
        }
        QVERIFY(settled);
        QVERIFY(!libraries.isEmpty());
        const auto mapped = [&libraries](const char *name) {
            return std::any_of(libraries.cbegin(), libraries.cend(),
                               [name](const QString &path) { return path.contains(QLatin1String(name)); });
        };
        QVERIFY(mapped("libsqlite3"));
        QCOMPARE(mapped("/libpq."), libpq);
        for (const char *later : {"/libpulse", "/libzint", "libQt6Multimedia"})
            QVERIFY2(!mapped(later), later);
    }
};

QTEST_GUILESS_MAIN(tst_StartupLibraries)
#include "tst_startuplibraries.moc"
