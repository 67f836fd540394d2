// The real main window in a child process, killed with SIGKILL at random
// points of a game (between and inside the store's statements, while the line
// is kept, while the bingo is stored), started again on the same store: the
// game offered is taken up, finished and stored whole, every ball once in draw
// order with the balls drawn before the kill first, and the file stays sound.

#include "fakes.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <algorithm>
#include <random>
#include <set>

using namespace zq::testing;

namespace {

// What the driver printed: its lines, split into words.
struct Report
{
    QList<QStringList> lines;
    bool has(const QString &word) const
    {
        for (const QStringList &line : lines)
            if (line.value(0) == word)
                return true;
        return false;
    }
    QStringList first(const QString &word) const
    {
        for (const QStringList &line : lines)
            if (line.value(0) == word)
                return line;
        return {};
    }
};

struct Run
{
    Report report;
    bool killed = false;
    int exitCode = 0;
    QString errors;
};

Run Drive(const QString &folder, quint32 tick, int lineAt, int bingoAt, const QString &killAt, int steps)
{
    QProcess child;
    child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/resumedriver"),
                {folder, QString::number(tick), QString::number(lineAt), QString::number(bingoAt), killAt,
                 QString::number(steps)});
    Run run;
    if (!child.waitForStarted() || !child.waitForFinished(120000)) {
        run.errors = QStringLiteral("the driver did not run to its end");
        return run;
    }
    for (const QString &line : QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (!line.isEmpty())
            run.report.lines << line.split(QLatin1Char(' '));
    run.killed = child.exitStatus() == QProcess::CrashExit;
    run.exitCode = child.exitCode();
    run.errors = QString::fromUtf8(child.readAllStandardError());
    return run;
}

// A kill: the action it lands in and the engine steps into it.
struct Kill
{
    QString action;
    int steps;
};

} // namespace

Q_DECLARE_METATYPE(QList<Kill>)

class TestKillResume : public QObject
{
    Q_OBJECT
private slots:
    void killedAndTakenUp_data()
    {
        QTest::addColumn<int>("lineAt");
        QTest::addColumn<int>("bingoAt");
        QTest::addColumn<QList<Kill>>("kills");
        // A press of the ball button runs some tens of engine steps, keeping
        // the line a few: the kills are spread over those, and a kill not
        // reached by then lands as the action ends.
        std::mt19937 random(20261215);
        auto between = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        for (int i = 0; i < 14; ++i) {
            const int lineAt = between(5, 10);
            const int bingoAt = between(lineAt + 2, 30);
            // Half before the line is confirmed, half after it.
            const int ball = i % 2 ? between(1, lineAt) : between(lineAt + 1, bingoAt);
            const QString name =
                QStringLiteral("%1: ball %2 of %3, line at %4").arg(i).arg(ball).arg(bingoAt).arg(lineAt);
            QTest::newRow(qPrintable(name)) << lineAt << bingoAt
                                            << QList<Kill>{{QStringLiteral("ball:%1").arg(ball), between(1, 120)}};
        }
        // Storing a game runs some 25 steps a ball.
        for (int i = 0; i < 6; ++i) {
            const int bingoAt = between(15, 40);
            QTest::newRow(qPrintable(QStringLiteral("storing the bingo, %1").arg(i)))
                << 6 << bingoAt << QList<Kill>{{QStringLiteral("bingo"), between(1, 25 * bingoAt)}};
        }
        QTest::newRow("bingo stored") << 6 << 16 << QList<Kill>{{QStringLiteral("bingo"), 1000000}};
        QTest::newRow("keeping the line") << 7 << 20 << QList<Kill>{{QStringLiteral("line"), between(1, 40)}};
        QTest::newRow("Jugar!") << 5 << 15 << QList<Kill>{{QStringLiteral("jugar"), between(1, 60)}};
        QTest::newRow("twice, before and after the line")
            << 8 << 25
            << QList<Kill>{{QStringLiteral("ball:%1").arg(between(2, 7)), between(1, 120)},
                           {QStringLiteral("ball:%1").arg(between(10, 24)), between(1, 120)}};
        // The balls run out and their end is told; the line is claimed after
        // it, and the game is still the one in progress.
        QTest::newRow("keeping the line after the end of the balls")
            << 91 << 91 << QList<Kill>{{QStringLiteral("line"), between(1, 40)}};
        QTest::newRow("the line kept after the end of the balls")
            << 91 << 91 << QList<Kill>{{QStringLiteral("line"), 1000000}};
    }

    void killedAndTakenUp()
    {
        QFETCH(int, lineAt);
        QFETCH(int, bingoAt);
        QFETCH(QList<Kill>, kills);
        FakeWorld world;
        QVERIFY(world.makeStore());
        world.copyPictures();
        const QString folder = world.folder();
        quint32 tick = quint32(lineAt * 1000 + bingoAt);
        // The balls out when the line and the bingo are claimed: the 91st
        // press draws none.
        const int lineBalls = std::min(lineAt, 90);
        const int bingoBalls = std::min(bingoAt, 90);

        // Every ball seen on the window, by its draw-order number; the line's
        // ball count once seen confirmed.
        QMap<int, int> seen;
        int lineSeen = 0;
        QString lastAction;
        bool stored = false;
        for (const Kill &kill : kills) {
            const Run run = Drive(folder, ++tick, lineAt, bingoAt, kill.action, kill.steps);
            QVERIFY2(run.killed, qPrintable(kill.action + QStringLiteral(": not killed ") + run.errors));
            const int before = seen.isEmpty() ? 0 : seen.lastKey();
            for (const QStringList &line : run.report.lines) {
                if (line.value(0) == QLatin1String("ball"))
                    seen[line.value(1).toInt()] = line.value(2).toInt();
                if (line.value(0) == QLatin1String("line"))
                    lineSeen = line.value(1).toInt();
            }
            const QStringList resumed = run.report.first(QStringLiteral("resumed"));
            if (!resumed.isEmpty()) {
                // A run that takes up the game starts where the last one was seen.
                QVERIFY(resumed.value(1).toInt() >= before);
                QVERIFY(resumed.value(1).toInt() <= before + 1);
            }
            lastAction = kill.action;
        }

        // Started again: the game is offered, taken up and finished.
        const Run last = Drive(folder, ++tick, lineAt, bingoAt, QStringLiteral("none"), 0);
        QVERIFY2(!last.killed && last.exitCode == 0, qPrintable(last.errors));
        const int before = seen.isEmpty() ? 0 : seen.lastKey();
        const QStringList resumed = last.report.first(QStringLiteral("resumed"));
        if (resumed.isEmpty()) {
            QVERIFY(last.report.has(QStringLiteral("nothing")));
            // Nothing to take up: the kill came before the first ball was
            // kept, or after the bingo was stored.
            QVERIFY2(before == 0 || lastAction == QLatin1String("bingo"), qPrintable(lastAction));
            stored = lastAction == QLatin1String("bingo") && before > 0;
        } else {
            const int balls = resumed.value(1).toInt();
            QVERIFY2(balls >= before && balls <= before + (lastAction.startsWith(QLatin1String("ball")) ? 1 : 0),
                     qPrintable(QStringLiteral("%1 balls taken up, %2 seen").arg(balls).arg(before)));
            // The confirmed line comes back with its ball count; one being kept
            // when the program died is either kept or open again.
            const int line = resumed.value(2).toInt();
            if (lastAction == QLatin1String("line")) {
                QVERIFY(line == 0 || line == lineBalls);
                lineSeen = line;
            } else
                QCOMPARE(line, lineSeen);
            if (lastAction.startsWith(QLatin1String("ball")))
                QCOMPARE(line, lastAction.mid(5).toInt() > lineAt ? lineAt : 0);
            QVERIFY(last.report.has(QStringLiteral("stored")));
            stored = true;
            for (const QStringList &l : last.report.lines) {
                if (l.value(0) == QLatin1String("ball"))
                    seen[l.value(1).toInt()] = l.value(2).toInt();
                if (l.value(0) == QLatin1String("line"))
                    lineSeen = l.value(1).toInt();
            }
        }

        const QString name = QStringLiteral("check");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(folder + QStringLiteral("db/zovev.db"));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
            QVERIFY(q.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM temp), (SELECT COUNT(*) FROM partida)")));
            QVERIFY(q.next());
            if (stored) {
                QCOMPARE(q.value(0).toInt(), 0);
                QCOMPARE(q.value(1).toInt(), 0);
            }

            QVERIFY(q.exec(QStringLiteral(
                "SELECT id_ju, fec, cartones, bolas, linea, zovev, caja, trec, lgana, bgana FROM juegos")));
            QList<QVariantList> games;
            while (q.next())
                games << QVariantList{q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(),
                                      q.value(3).toInt(), q.value(4).toDouble(), q.value(5).toDouble(),
                                      q.value(6).toDouble(), q.value(7).toDouble(), q.value(8).toInt(),
                                      q.value(9).toInt()};
            QCOMPARE(games.size(), stored ? 1 : 0);
            if (stored) {
                const int total = games.first().value(3).toInt();
                QVERIFY(total >= bingoBalls);
                const QVariantList expected{1, QStringLiteral("2020-10-23"), 100, total, 50.0, 187.5, 12.5, 250.0,
                                            lineSeen ? lineSeen : games.first().value(8).toInt(), total};
                QCOMPARE(games.first(), expected);
                QVERIFY(expected.value(8).toInt() >= lineBalls);

                // Every ball once, numbered 1.. in draw order, each seen where it was seen.
                QVERIFY(q.exec(QStringLiteral("SELECT nro, bola FROM sorteos WHERE id_ju=1 ORDER BY nro")));
                QList<int> numbers;
                std::set<int> balls;
                while (q.next()) {
                    const int nro = q.value(0).toInt();
                    const int bola = q.value(1).toInt();
                    numbers << nro;
                    balls.insert(bola);
                    if (seen.contains(nro))
                        QCOMPARE(bola, seen.value(nro));
                    QVERIFY(bola >= 1 && bola <= 90);
                }
                QCOMPARE(numbers.size(), total);
                QCOMPARE(int(balls.size()), total);
                for (int i = 0; i < numbers.size(); ++i)
                    QCOMPARE(numbers.at(i), i + 1);
                QVERIFY(!seen.isEmpty() && seen.lastKey() <= total);

                // Stored once with its claims: the line and the bingo, each
                // paid once, both under the game's number; no row elsewhere.
                QVERIFY(q.exec(QStringLiteral("SELECT tipo, COUNT(*) FROM reclamos WHERE id_ju=1 AND pagado='SI' "
                                              "GROUP BY tipo ORDER BY tipo")));
                QStringList claims;
                while (q.next())
                    claims << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
                QCOMPARE(claims, QStringList({QStringLiteral("LINEA 1"), QStringLiteral("ZOVEV 1")}));
                QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM reclamos WHERE id_ju IS NOT 1")));
                QVERIFY(q.next());
                QCOMPARE(q.value(0).toInt(), 0);
            }
            QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM sorteos WHERE id_ju NOT IN (SELECT id_ju FROM juegos)")));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 0);
        }
        QSqlDatabase::removeDatabase(name);
    }
};

QTEST_GUILESS_MAIN(TestKillResume)
#include "tst_killresume.moc"
