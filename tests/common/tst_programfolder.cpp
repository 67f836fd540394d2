/*
 * Checks how the program gets its folder from the path of its executable, turns names into paths
 * in that folder, and chooses where the hall's data goes. The first two are worked out on text
 * alone, so paths of either system can be tried on any machine. A folder keeps its final separator
 * throughout, because names are put straight after it. The choice of the data's place depends on
 * files and their permissions, so that test builds real folders in a temporary one.
 */
#include "common/programfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace zq;

class TestProgramFolder : public QObject
{
    Q_OBJECT
private slots:
    void folderOfExecutable_data()
    {
        QTest::addColumn<QString>("exe");
        QTest::addColumn<QString>("folder");
        QTest::newRow("unix") << "/opt/zovev-quelva/zovev-quelva" << "/opt/zovev-quelva/";
        QTest::newRow("windows") << "C:\\Juegos\\Zovev\\zovev.exe" << "C:\\Juegos\\Zovev\\";
        QTest::newRow("drive root") << "D:\\zovev.exe" << "D:\\";
        // With no separator the cut falls after the colon, so the drive is kept.
        QTest::newRow("drive without separator") << "D:zovev.exe" << "D:";
        QTest::newRow("unix root") << "/zovev-quelva" << "/";
        // Both kinds of separator count, and the text is cut after the last: here the "/" before
        // zq, with the earlier ones left as they are.
        QTest::newRow("mixed, last one wins") << "C:\\a/b\\c/zq" << "C:\\a/b\\c/";
        QTest::newRow("no separator") << "zovev-quelva" << "";
    }
    void folderOfExecutable()
    {
        QFETCH(QString, exe);
        QFETCH(QString, folder);
        QCOMPARE(ProgramFolder(exe), folder);
    }

    void namesBecomePaths_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::newRow("a sound of the catalogue") << "/opt/zq/" << "son\\7.wav" << "/opt/zq/son/7.wav";
        QTest::newRow("a catalogue name at the root") << "/" << "son\\hay_linea.wav" << "/son/hay_linea.wav";
        QTest::newRow("the store") << "/opt/zq/" << place::Store << "/opt/zq/db/zovev.db";
        // The final "/" of a name that is itself a folder stays, so a file's name can be put after
        // it.
        QTest::newRow("the daily copies") << "/srv/bingo hall/" << place::Copies << "/srv/bingo hall/db/copias/";
        QTest::newRow("the theme") << "/opt/zq/" << place::Theme << "/opt/zq/img/zovev.svg";
    }
    // Every path in the folder is written with "/", whatever the name's own
    // separator.
    void namesBecomePaths()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, path);
        QCOMPARE(InFolder(folder, name), path);
    }

    void workingDirectoryIsNeverUsed()
    {
        // RunningExecutable() returns something to call, and the second pair of parentheses calls
        // it for the path.
        const QString before = ProgramFolder(RunningExecutable()());
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(QDir::tempPath());
        const QString after = ProgramFolder(RunningExecutable()());
        // Put back before the comparison, since a failed QCOMPARE leaves the function at once and
        // the later tests would run in the temporary folder.
        QDir::setCurrent(cwd);
        QCOMPARE(after, before);
        // Two equal but wrong answers would pass the comparison, so the folder must also hold this
        // very program.
        QVERIFY(QFileInfo(before + QFileInfo(QCoreApplication::applicationFilePath()).fileName()).exists());
    }

    // Where the hall's data goes: the user's folder only for the package's
    // program folder (its mark beside the program) whose store may not be
    // written; a hall's own folder stays the place of its data in every case.
    void workingFolder_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<bool>("package");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("programFolder");
        QTest::newRow("store that may be written") << "store" << false << true << true;
        QTest::newRow("no store yet") << "folder" << false << true << true;
        QTest::newRow("hall's store read-only") << "read-only store" << false << false << true;
        QTest::newRow("package's store that may be written") << "store" << true << true << true;
        // Only a package's mark together with a store that may not be written leads to the user's
        // folder; either one alone keeps the program folder.
        QTest::newRow("package's store shipped read-only") << "read-only store" << true << false << false;
        QTest::newRow("package's db folder of another owner") << "read-only folder" << true << false << false;
        QTest::newRow("hall's db folder of another owner") << "read-only folder" << false << false << true;
    }
    void workingFolder()
    {
        QFETCH(QString, setUp);
        QFETCH(bool, package);
        QFETCH(bool, writable);
        QFETCH(bool, programFolder);
        // Permission bits do not stop the administrator from writing in a folder, so this case
        // cannot be set up for that user.
        if (setUp == "read-only folder" && ::geteuid() == 0)
            QSKIP("the administrator may write any folder");
        QTemporaryDir dir;
        const QString program = dir.path() + "/programa/";
        const QString user = dir.path() + "/usuario/";
        QVERIFY(QDir().mkpath(program + "db"));
        // "folder" leaves db empty, the state before a first start. In "read-only folder" the
        // store is made here with ordinary permissions, so only its folder stands in the way.
        if (setUp != "folder") {
            QFile store(program + "db/zovev.db");
            QVERIFY(store.open(QIODevice::WriteOnly));
            store.close();
        }
        // The mark is left empty: its presence is what counts.
        if (package) {
            QFile mark(program + PackageMarkName);
            QVERIFY(mark.open(QIODevice::WriteOnly));
        }
        const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        if (setUp == "read-only store")
            QVERIFY(QFile::setPermissions(program + "db/zovev.db", readOnly));
        // The execute bits keep the folder open to look into, so the store inside is still found;
        // only creating or removing files there is refused.
        if (setUp == "read-only folder")
            QVERIFY(QFile::setPermissions(program + "db", readOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
        // The two answers that the choice rests on are checked first, so a failure shows which
        // part went wrong.
        QCOMPARE(InstalledByPackage(program), package);
        QCOMPARE(StoreWritableIn(program), writable);
        QCOMPARE(WorkingFolder(program, user), programFolder ? program : user);
        // Without a user's folder the program folder is all there is.
        QCOMPARE(WorkingFolder(program, QString()), program);
        // The owner may write again, so that QTemporaryDir can delete what the folder holds.
        QFile::setPermissions(program + "db", readOnly | QFile::WriteOwner | QFile::ExeOwner);
    }
};

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_programfolder.moc"
