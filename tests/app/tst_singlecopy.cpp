// One copy of the program per store: the lock beside the store, held by one
// owner at a time and taken over from a copy that died; the real program
// holding it while it runs, a second start refused without opening the
// store, and the tools working on the store all the same.

#include "fakes.h"
#include "support/copyfolder.h"
#include "app/singlecopy.h"
#include "store/storelock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace zq;
using namespace zq::testing;

namespace {

const QString Refused = QStringLiteral("notice: El programa ya está abierto con esta Base de Datos.");

QByteArray Fingerprint(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Whether the process has the file open, as the system lists its files.
bool HasOpen(qint64 pid, const QString &path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString &fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (QFile::symLinkTarget(fds.filePath(fd)) == target)
            return true;
    return false;
}

// A real program started offscreen from `folder`.
void Start(QProcess &program, const QString &folder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("ZQ_STARTUP_TRACE"));
    program.setProcessEnvironment(env);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(folder + QStringLiteral("/zovev-quelva"), {});
}

} // namespace

class tst_SingleCopy : public QObject
{
    Q_OBJECT
private slots:
    // One owner at a time; a second is told, and the store is left as it was.
    void oneOwnerAtATime()
    {
        FakeWorld world;
        QVERIFY(world.makeStore());
        const QString store = world.folder() + QStringLiteral("db/zovev.db");
        const QString lockFile = world.folder() + QStringLiteral("db/zovev.db.lock");
        QCOMPARE(StorePathOf(world.seams()), store);
        const QByteArray before = Fingerprint(store);
        {
            StoreLock first(store);
            QVERIFY(TakeStoreForThisCopy(first, world.dialogs));
            QVERIFY(QFile::exists(lockFile));
            QCOMPARE(first.holder(), QCoreApplication::applicationPid());

            StoreLock second(store);
            QVERIFY(!TakeStoreForThisCopy(second, world.dialogs));
            QCOMPARE(world.dialogs.log, QStringList{Refused});
            QCOMPARE(second.take(), StoreLock::Outcome::Held);
            // Taken again by its owner, it stays taken.
            QCOMPARE(first.take(), StoreLock::Outcome::Taken);
        }
        QVERIFY(!QFile::exists(lockFile));
        StoreLock next(store);
        QCOMPARE(next.take(), StoreLock::Outcome::Taken);
        QCOMPARE(Fingerprint(store), before);
        QCOMPARE(world.dialogs.log.size(), 1);
    }

    // What a copy may find beside the store, and whether it goes on.
    void whatIsFoundBesideTheStore_data()
    {
        QTest::addColumn<QString>("found");
        QTest::addColumn<int>("outcome");
        QTest::newRow("a lock file cut short by a copy that died")
            << "empty lock" << int(StoreLock::Outcome::Taken);
        QTest::newRow("a store whose folder is missing") << "no folder" << int(StoreLock::Outcome::Taken);
        QTest::newRow("a folder that may not be written") << "read-only folder" << int(StoreLock::Outcome::NotPossible);
    }
    void whatIsFoundBesideTheStore()
    {
        QFETCH(QString, found);
        QFETCH(int, outcome);
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/db");
        const QString store = folder + QStringLiteral("/zovev.db");
        if (found != "no folder")
            QVERIFY(QDir().mkpath(folder));
        if (found == "empty lock") {
            QFile lock(StoreLock::lockPathOf(store));
            QVERIFY(lock.open(QIODevice::WriteOnly));
        }
        if (found == "read-only folder") {
            if (::geteuid() == 0)
                QSKIP("the administrator writes in any folder");
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        }
        StoreLock lock(store);
        QCOMPARE(int(lock.take()), outcome);
        FakeDialogs dialogs;
        QVERIFY(TakeStoreForThisCopy(lock, dialogs));
        QVERIFY(dialogs.log.isEmpty());
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The real program holds the store while it runs: a second start is
    // refused before it opens the store, the tools go on working on it, and
    // once the first copy dies without a word its lock is taken over.
    void theRealProgramTwice()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(CopyFolder(qEnvironmentVariable("ZQ_PROGRAM_DIR"), dir.path()));
        const QString store = dir.filePath(QStringLiteral("db/zovev.db"));
        const QString lockFile = StoreLock::lockPathOf(store);
        QVERIFY(QFile::exists(store));
        QVERIFY(!QFile::exists(lockFile));

        // The system's list of a process's open files, read as the check
        // below reads it: this test's own store file among them.
        {
            QFile opened(store);
            QVERIFY(opened.open(QIODevice::ReadOnly));
            QVERIFY(HasOpen(QCoreApplication::applicationPid(), store));
        }

        QProcess first;
        first.setStandardErrorFile(QProcess::nullDevice());
        QFileSystemWatcher watcher({dir.filePath(QStringLiteral("db"))});
        QSignalSpy folderChanged(&watcher, &QFileSystemWatcher::directoryChanged);
        Start(first, dir.path());
        QVERIFY(first.waitForStarted());
        while (!QFile::exists(lockFile))
            QVERIFY2(folderChanged.wait(60000), "the program took no lock");
        // Its process written in it.
        watcher.addPath(lockFile);
        QSignalSpy lockWritten(&watcher, &QFileSystemWatcher::fileChanged);
        while (QFileInfo(lockFile).size() == 0)
            QVERIFY(lockWritten.wait(60000));
        StoreLock mine(store);
        QCOMPARE(mine.take(), StoreLock::Outcome::Held);
        QCOMPARE(mine.holder(), first.processId());

        // The second start says why and never opens the store: it waits on
        // its message with the store closed.
        QProcess second;
        Start(second, dir.path());
        QVERIFY(second.waitForStarted());
        second.setReadChannel(QProcess::StandardError);
        QByteArray said;
        while (!said.contains("another copy of the program has the store open") && second.waitForReadyRead(60000))
            said += second.readAllStandardError();
        QVERIFY2(said.contains("another copy of the program has the store open"), said.constData());
        QVERIFY(!HasOpen(second.processId(), store));
        second.kill();
        QVERIFY(second.waitForFinished());
        QCOMPARE(mine.holder(), first.processId());

        // The tools read and write the store while the program has it.
        const auto tool = [&](const QStringList &arguments) {
            QProcess cards;
            cards.setStandardOutputFile(QProcess::nullDevice());
            cards.start(dir.filePath(QStringLiteral("zovev-cartones")), arguments);
            return cards.waitForFinished(60000) && cards.exitStatus() == QProcess::NormalExit ? cards.exitCode() : -1;
        };
        QCOMPARE(tool({QStringLiteral("lista")}), 0);
        QCOMPARE(tool({QStringLiteral("nueva"), QStringLiteral("--tiras"), QStringLiteral("1")}), 0);

        // Killed, the first copy leaves its lock file; the next one takes it.
        first.kill();
        QVERIFY(first.waitForFinished());
        QVERIFY(QFile::exists(lockFile));
        QCOMPARE(mine.take(), StoreLock::Outcome::Taken);
        QCOMPARE(mine.holder(), QCoreApplication::applicationPid());
    }
};

QTEST_MAIN(tst_SingleCopy)
#include "tst_singlecopy.moc"
