#include "announcer/announcer.h"
#include "common/programfolder.h"
#include "announcer/soundoutput.h"
#include "wavebytes.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace zq;

namespace {

// Reads of the output are asynchronous; these wait for the one of a path.
bool Finished(const QSignalSpy &spy, const QString &path)
{
    for (const QList<QVariant> &args : spy)
        if (args.at(0).toString() == path)
            return true;
    return false;
}

bool FinishedPlayable(const QSignalSpy &spy, const QString &path)
{
    for (const QList<QVariant> &args : spy)
        if (args.at(0).toString() == path)
            return args.at(1).toBool();
    return false;
}

// A program folder holding, in son/, one good recording of each of a few
// sounds, a damaged one and a cut-off one; the other sounds are missing.
class Folder
{
public:
    Folder()
    {
        QDir(dir.path()).mkdir("son");
        write("son\\7.wav", wavebytes::Pcm16Mono(QByteArray(2000, '\x10')));
        write("son\\comenzamos.wav", wavebytes::Pcm16Mono(QByteArray(2000, '\x20')));
        write("son\\90.wav", wavebytes::Pcm16Mono(QByteArray(2000, '\x30'), 44100));
        write("son\\8.wav", QByteArray(4000, '\x5a'));
        write("son\\9.wav", QByteArray());
    }
    QString ruta() const { return dir.path() + QDir::separator(); }
    QString path(const QString &name) const { return InFolder(ruta(), name); }

private:
    void write(const QString &name, const QByteArray &content)
    {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QTemporaryDir dir;
};

} // namespace

class TestSoundOutput : public QObject
{
    Q_OBJECT
private slots:
    void silentFilesNeverFail_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("playable");
        QTest::newRow("good") << "son\\7.wav" << true;
        QTest::newRow("garbage named .wav") << "son\\8.wav" << false;
        QTest::newRow("empty file") << "son\\9.wav" << false;
        QTest::newRow("missing file") << "son\\10.wav" << false;
        QTest::newRow("missing folder") << "otro\\7.wav" << false;
        QTest::newRow("a folder, not a file") << "son" << false;
    }
    void silentFilesNeverFail()
    {
        // Also runs where there is no sound card or server at all (as here
        // under CI): play() returns, nothing throws, the file is read in the
        // background and the request is remembered until it has been.
        QFETCH(QString, name);
        QFETCH(bool, playable);
        Folder folder;
        QtSoundOutput output;
        QSignalSpy spy(&output, &QtSoundOutput::loadFinished);
        const QString path = folder.path(name);

        output.play(path);
        QVERIFY(output.sounding().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(Finished(spy, path), 20000);
        QCOMPARE(FinishedPlayable(spy, path), playable);
        QCOMPARE(output.isLoaded(path), playable);
        QCOMPARE(output.sounding(), playable ? path : QString());

        // Asked again: a kept sound starts at once, a bad one is silent again.
        output.play(path);
        QCOMPARE(output.sounding(), playable ? path : QString());
    }

    void preloadedSoundsStartAtOnce()
    {
        Folder folder;
        QtSoundOutput output;
        QSignalSpy spy(&output, &QtSoundOutput::loadFinished);
        output.preload(folder.ruta());
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), SoundCatalogue().size(), 20000);

        for (const char *name : {"son\\7.wav", "son\\90.wav", "son\\comenzamos.wav"}) {
            QVERIFY2(output.isLoaded(folder.path(name)), name);
            output.play(folder.path(name));
            QCOMPARE(output.sounding(), folder.path(name));
        }
        for (const char *name : {"son\\8.wav", "son\\9.wav", "son\\1.wav", "son\\finalizado.wav"})
            QVERIFY2(!output.isLoaded(folder.path(name)), name);
    }

    void playDuringPreloadStartsWhenRead()
    {
        Folder folder;
        QtSoundOutput output;
        QSignalSpy spy(&output, &QtSoundOutput::loadFinished);
        output.preload(folder.ruta());
        const QString seven = folder.path("son\\7.wav");
        output.play(seven);
        QTRY_COMPARE_WITH_TIMEOUT(output.sounding(), seven, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(spy.count() >= SoundCatalogue().size(), true, 20000);
        QCOMPARE(output.sounding(), seven);
    }

    void newRequestCutsOneStillBeingRead()
    {
        // Ball 7 is asked for before its file has been read, then ball 90,
        // already loaded: 90 sounds, and 7 arriving afterwards must not
        // start over it.
        Folder folder;
        QtSoundOutput output;
        QSignalSpy spy(&output, &QtSoundOutput::loadFinished);
        const QString seven = folder.path("son\\7.wav");
        const QString ninety = folder.path("son\\90.wav");
        output.play(ninety);
        QTRY_COMPARE_WITH_TIMEOUT(output.sounding(), ninety, 20000);

        output.play(seven);
        QVERIFY(output.sounding().isEmpty()); // 90 is cut at once
        output.play(ninety);
        QCOMPARE(output.sounding(), ninety);
        QTRY_VERIFY_WITH_TIMEOUT(Finished(spy, seven), 20000);
        QCOMPARE(output.sounding(), ninety);
        QVERIFY(output.isLoaded(seven));
    }

    void silentRequestCutsTheSoundPlaying()
    {
        Folder folder;
        QtSoundOutput output;
        QSignalSpy spy(&output, &QtSoundOutput::loadFinished);
        const QString seven = folder.path("son\\7.wav");
        output.play(seven);
        QTRY_COMPARE_WITH_TIMEOUT(output.sounding(), seven, 20000);

        const QString missing = folder.path("son\\11.wav");
        output.play(missing);
        QVERIFY(output.sounding().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(Finished(spy, missing), 20000);
        QVERIFY(output.sounding().isEmpty());
    }

    void destroyedWhileReading()
    {
        // Closing the program right after start-up, with the preload going on.
        Folder folder;
        for (int round = 0; round < 5; ++round) {
            auto output = std::make_unique<QtSoundOutput>();
            output->preload(folder.ruta());
            output->play(folder.path("son\\7.wav"));
            QCoreApplication::processEvents();
            output.reset();
            QCoreApplication::processEvents();
        }
    }

    void builtVoiceLoadsWhole()
    {
        // Every sound the build lays out decodes into something to play.
        const QString ruta = qEnvironmentVariable("ZQ_PROGRAM_DIR") + QDir::separator();
        QtSoundOutput output;
        QSignalSpy spy(&output, &QtSoundOutput::loadFinished);
        output.preload(ruta);
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), SoundCatalogue().size(), 30000);
        for (const QString &name : SoundCatalogue())
            QVERIFY2(output.isLoaded(InFolder(ruta, name)), qPrintable(name));
    }
};

QTEST_MAIN(TestSoundOutput)
#include "tst_soundoutput.moc"
