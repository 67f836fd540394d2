// The main window with the real voice: the sound server's client playing the build's
// voice into a private sound server's null sink, and the real pause after a
// sound. What the hall hears is read back from the sink's recording.

#include "fakes.h"
#include "common/programfolder.h"
#include "announcer/soundoutput.h"
#include "soundserver.h"
#include "app/tf_main.h"
#include "ui_tf_main.h"

#include <QDirIterator>
#include <QMouseEvent>
#include <QTimer>
#include <QtTest>

using namespace zq;
using namespace zq::testing;

namespace {

// Generous: on a loaded machine a sound may take seconds to reach the sink.
constexpr int Ceiling = 60000;

// Records what a widget looks like each time it paints while armed.
class PaintWatch : public QObject
{
public:
    PaintWatch(QWidget *watched, std::function<QString()> look)
        : m_look(std::move(look))
    {
        watched->installEventFilter(this);
    }
    bool armed = false;
    QStringList seen;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (armed && event->type() == QEvent::Paint)
            seen << m_look();
        return false;
    }

private:
    std::function<QString()> m_look;
};

void PostClick(QWidget *w)
{
    const QPointF at = QRectF(w->rect()).center();
    const QPointF global = w->mapToGlobal(at);
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                   Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                   Qt::NoButton, Qt::NoModifier));
}

} // namespace

class TestHallSound : public QObject
{
    Q_OBJECT

    SoundServer &server = SoundServer::forThisProgram();

    // Polls the recording from frame `from` on until the clip is heard:
    // whole, or only its start when `whole` is false (a sound cut by the next).
    bool heard(const QString &ruta, const QString &name, qsizetype from, bool whole, Heard *where)
    {
        const QVector<qint16> clip = SinkSamples(InFolder(ruta, name));
        if (clip.isEmpty())
            return false;
        qsizetype last = clip.size();
        while (last > 0 && clip[last - 1] == 0)
            --last;
        return QTest::qWaitFor(
            [&] {
                server.collect();
                *where = FindClip(server.samples(), clip, from);
                return where->found() && (!whole || where->samples == last);
            },
            Ceiling);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(server.start(), qPrintable("The sound server for this suite could not be started: " + server.why()));
        QVERIFY2(server.startRecording(), qPrintable("The sink could not be recorded: " + server.why()));
        QCOMPARE(server.defaultSink(), server.sinkName());
    }

    void pausesPaintHoldInputAndAreHeard()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        FakeWorld world;
        QVERIFY(world.makeStore());
        world.copyPictures();
        QDir().mkpath(world.folder() + "son");
        for (QDirIterator it(qEnvironmentVariable("ZQ_PROGRAM_DIR") + "/son", {"*.wav"}); it.hasNext();) {
            const QString file = it.next();
            QVERIFY(QFile::copy(file, world.folder() + "son/" + it.fileName()));
        }
        QtSoundOutput sound;
        EventLoopPause pause;
        Seams seams = world.seams();
        seams.sound = &sound;
        seams.pause = &pause;
        Tf_main window(seams);
        Ui::Tf_main &ui = *window.form();
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QString ruta = world.folder();

        QTest::mouseClick(ui.b_ini, Qt::LeftButton);
        ui.vcar->setValue(2);
        ui.ncar->setValue(100);
        QTest::mouseClick(ui.b_ok, Qt::LeftButton);
        QVERIFY(ui.b_bola->isEnabled());

        // What the window showed whenever the ball button went down.
        QStringList pressedAt;
        std::function<QString()> look;
        connect(ui.b_bola, &QPushButton::pressed, this, [&] { pressedAt << look(); });

        // The first press of the run: the start sound and 4 seconds in which
        // the window paints and a press of the ball button waits.
        look = [&] { return ui.b_bola->text() + " / " + ui.cb->text(); };
        PaintWatch startWatch(ui.bola, look);
        bool probedInPause = false;
        QTimer::singleShot(0, &window, [&] {
            probedInPause = ui.b_bola->text() == "1ra Bola!" && sound.sounding().endsWith("comenzamos.wav");
            PostClick(ui.b_bola);
            startWatch.armed = true;
            ui.bola->update();
        });
        qsizetype from = server.frames();
        QTest::mouseClick(ui.b_bola, Qt::LeftButton);
        QVERIFY2(probedInPause, "the start sound's pause did not run an event loop");
        QVERIFY2(startWatch.seen.contains("1ra Bola! / 0"),
                 qPrintable("the window did not paint in the pause: " + startWatch.seen.join("; ")));
        // The press made in the pause reaches the button once the first ball
        // is out, and draws the second.
        QTRY_COMPARE_WITH_TIMEOUT(ui.cb->text(), QString("2"), Ceiling);
        QCOMPARE(pressedAt, QStringList({"1ra Bola! / 0", "Siguiente / 1"}));
        startWatch.armed = false;

        Heard start, second;
        QVERIFY2(heard(ruta, "son\\comenzamos.wav", from, true, &start), "the start sound was not heard whole");
        const QString secondBall = NumberSoundName(ui.bola->text().toInt());
        QVERIFY2(heard(ruta, secondBall, start.end, true, &second), qPrintable(secondBall + " was not heard whole"));
        qInfo("start sound at %.2f s, the second ball's number %.2f s later",
              double(start.start) / SoundServer::Rate, double(second.start - start.start) / SoundServer::Rate);

        // A confirmed line: its sound and 2 seconds in which the window paints
        // and input waits, then the next sound.
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(ui.b_bola, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(ui.cb->text(), QString("5"), Ceiling);
        QVERIFY(ui.b_lin->isEnabled());
        look = [&] {
            return ui.pl->text() + (ui.b_lin->isEnabled() ? " LINEA! on / " : " LINEA! off / ") + ui.cb->text();
        };
        PaintWatch lineWatch(ui.bola, look);
        QTimer::singleShot(0, &window, [&] {
            probedInPause = sound.sounding().endsWith("confirma_linea.wav");
            PostClick(ui.b_bola);
            lineWatch.armed = true;
            ui.bola->update();
        });
        probedInPause = false;
        pressedAt.clear();
        from = server.frames();
        QTest::mouseClick(ui.b_lin, Qt::LeftButton);
        QVERIFY2(probedInPause, "the line sound's pause did not run an event loop");
        QVERIFY2(lineWatch.seen.contains("[Confirmado] LINEA! on / 5"),
                 qPrintable("the window did not paint in the pause: " + lineWatch.seen.join("; ")));
        QVERIFY(!ui.b_lin->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(ui.cb->text(), QString("6"), Ceiling);
        QCOMPARE(pressedAt, QStringList({"[Confirmado] LINEA! off / 5"}));

        // The line's sound is heard whole in its pause; the press held
        // meanwhile then draws the sixth ball, whose number cuts what follows.
        Heard confirmed;
        QVERIFY2(heard(ruta, "son\\confirma_linea.wav", from, true, &confirmed), "the line's sound was not heard whole");

        // The hall did not hear the sixth ball: R calls it again, whole.
        const QString sixth = NumberSoundName(ui.bola->text().toInt());
        Heard first;
        QVERIFY2(heard(ruta, sixth, confirmed.end, false, &first), qPrintable(sixth + " was not heard"));
        from = server.frames();
        QTest::keyClick(&window, Qt::Key_R);
        Heard again;
        QVERIFY2(heard(ruta, sixth, std::max(from, first.start + 1), true, &again),
                 qPrintable(sixth + " was not heard again"));
        QCOMPARE(ui.cb->text(), QString("6"));
    }
};

QTEST_MAIN(TestHallSound)
#include "tst_hallsound.moc"
