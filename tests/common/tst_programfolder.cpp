#include "programfolder.h"

#include <QDir>
#include <QtTest>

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
        QTest::newRow("drive without separator") << "D:zovev.exe" << "D:";
        QTest::newRow("unix root") << "/zovev-quelva" << "/";
        QTest::newRow("mixed, last one wins") << "C:\\a/b\\c/zq" << "C:\\a/b\\c/";
        QTest::newRow("no separator") << "zovev-quelva" << "";
    }
    void folderOfExecutable()
    {
        QFETCH(QString, exe);
        QFETCH(QString, folder);
        QCOMPARE(ProgramFolder(exe), folder);
    }

    void namesBecomePlatformPaths()
    {
        const QString sep = QDir::separator();
        QCOMPARE(InFolder("/opt/zq/", "son\\7.wav"), "/opt/zq/son" + sep + "7.wav");
        QCOMPARE(InFolder("/opt/zq/", "db\\zovev.db"), "/opt/zq/db" + sep + "zovev.db");
        QCOMPARE(InFolder("/", "img\\b_rojo_200.png"), "/img" + sep + "b_rojo_200.png");
    }

    void workingDirectoryIsNeverUsed()
    {
        const QString before = ProgramFolder(RunningExecutable()());
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(QDir::tempPath());
        const QString after = ProgramFolder(RunningExecutable()());
        QDir::setCurrent(cwd);
        QCOMPARE(after, before);
        QVERIFY(QFileInfo(before + QFileInfo(QCoreApplication::applicationFilePath()).fileName()).exists());
    }
};

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_programfolder.moc"
