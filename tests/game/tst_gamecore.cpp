// Whole games played against the game core alone: no widget, a view that
// only records what the core said, recording sounds, pauses and questions,
// and the real store in a temporary folder. The main flows are played again
// on the keeping held in memory, which answers the core as the store does.

#include "game/board.h"
#include "game/gamecore.h"
#include "store/gamestore.h"
#include "support/gamefakes.h"
#include "support/memorykeeping.h"
#include "support/statetable.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>
#include <set>

using namespace zq;
using namespace zq::testing;

using Claim = GameCore::Claim;
using Phase = GameCore::Phase;

namespace {

QString ClaimName(Claim claim)
{
    return claim == Claim::Line ? QStringLiteral("line") : QStringLiteral("bingo");
}

// Each row of the answer, its cells' texts joined by spaces.
QStringList Rows(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        return {q.lastError().text()};
    QStringList out;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << q.value(i).toString();
        out << cells.join(' ');
    }
    return out;
}

// A view with no widget: it writes down every signal, one word or two each.
struct FakeView
{
    explicit FakeView(const GameCore &core)
    {
        QObject::connect(&core, &GameCore::newGameBegun, [this] { heard << "new"; });
        QObject::connect(&core, &GameCore::gameSetUp, [this] { heard << "set up"; });
        QObject::connect(&core, &GameCore::gameResumed, [this] { heard << "resumed"; });
        QObject::connect(&core, &GameCore::runOpenedChanged, [this] { heard << "run opened"; });
        QObject::connect(&core, &GameCore::ballDrawn, [this](int ball) { heard << QStringLiteral("ball %1").arg(ball); });
        QObject::connect(&core, &GameCore::ballCalled, [this](int ball) { heard << QStringLiteral("called %1").arg(ball); });
        QObject::connect(&core, &GameCore::claimAsked, [this](Claim c) { heard << "asked " + ClaimName(c); });
        QObject::connect(&core, &GameCore::cardChecked, [this, &core] { heard << "card " + core.checkedCards().last().identifier; });
        QObject::connect(&core, &GameCore::claimConfirmed, [this](Claim c) { heard << "yes " + ClaimName(c); });
        QObject::connect(&core, &GameCore::claimRejected, [this](Claim c) { heard << "no " + ClaimName(c); });
        QObject::connect(&core, &GameCore::lineSettled, [this] { heard << "line settled"; });
        QObject::connect(&core, &GameCore::gameStored, [this](int number) { heard << QStringLiteral("stored %1").arg(number); });
        QObject::connect(&core, &GameCore::bingoNotStored, [this] { heard << "not stored"; });
        QObject::connect(&core, &GameCore::gameEnded, [this] { heard << "ended"; });
    }
    // Only the signals that are not balls: the moves of a game.
    QStringList moves() const
    {
        QStringList out;
        for (const QString &word : heard)
            if (!word.startsWith("ball ") && !word.startsWith("called "))
                out << word;
        return out;
    }
    QStringList heard;
};

// Where a run keeps its games: the real store or the keeping in memory.
enum class Keeping { Store, Memory };

// One program run: a store on a file in `dir` (or the keeping in memory),
// the core over it and the recording seams. A second run on the same folder
// is what a lost program finds when it starts again.
// A card of the hall's series 1 numbered as typed, valid for the claim.
cards::CheckedCard ValidCard(const QString &text, bool bingo, const QVector<int> &)
{
    cards::CheckedCard card;
    card.identifier = text;
    card.verdict = cards::Verdict::Valid;
    card.kind = bingo ? cards::ClaimKind::Bingo : cards::ClaimKind::Line;
    card.serie = 1;
    card.carton = text.toInt();
    card.cells = QVector<int>(27, 1);
    return card;
}

struct Run
{
    explicit Run(const QString &folder, std::uint32_t seed = 12345, Keeping keeping = Keeping::Store)
        : m_folder(folder)
        , store(QStringLiteral("core%1").arg(++s_runs))
        , inMemory(keeping == Keeping::Memory)
        , sound(timeline)
        , pause(timeline)
        , core(inMemory ? static_cast<GameKeeping &>(memory) : store, sound, pause, dialogs,
               [seed] { return SeedWords{seed}; }, [this] { return voice; })
        , view(core)
    {
        if (!inMemory)
            QVERIFY(store.connect(folder + QStringLiteral("zovev.db")));
    }
    Run(const QString &folder, Keeping keeping)
        : Run(folder, 12345, keeping)
    {
    }

    // The stored games, the balls of the game in progress and the line's
    // ball count kept with it (-1: no game in progress).
    QList<int> kept() const
    {
        if (inMemory)
            return {int(memory.games.size()), int(memory.draw.size()), memory.inProgress ? memory.lineBalls : -1};
        const int partida = count("SELECT COUNT(*) FROM partida") == 0 ? -1 : count("SELECT lgana FROM partida");
        return {count("SELECT COUNT(*) FROM juegos"), count("SELECT COUNT(*) FROM temp"), partida};
    }

    // Each stored game: number, date, cards, balls, line, bingo, house share,
    // collected, and the ball counts at the line and at the bingo.
    QList<QVariantList> storedGames() const
    {
        QList<QVariantList> stored;
        if (inMemory) {
            for (const MemoryKeeping::StoredGame &g : memory.games)
                stored.append({g.number, g.game.fe.toString(Qt::ISODate), g.game.ca, g.game.bo, g.game.li, g.game.bi,
                               g.game.pc, g.game.tr, g.game.gl, g.game.gb});
            return stored;
        }
        QSqlQuery q(store.database());
        if (!q.exec("SELECT id_ju, fec, cartones, bolas, linea, zovev, caja, trec, lgana, bgana FROM juegos ORDER BY id_ju"))
            return {{q.lastError().text()}};
        while (q.next()) {
            stored.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt(),
                           q.value(4).toDouble(), q.value(5).toDouble(), q.value(6).toDouble(),
                           q.value(7).toDouble(), q.value(8).toInt(), q.value(9).toInt()});
        }
        return stored;
    }

    // The balls filed with a stored game, in draw order.
    QList<int> storedBalls(int number) const
    {
        if (inMemory) {
            for (const MemoryKeeping::StoredGame &g : memory.games)
                if (g.number == number)
                    return QList<int>(g.balls.begin(), g.balls.end());
            return {};
        }
        return column(QStringLiteral("SELECT bola FROM sorteos WHERE id_ju = %1 ORDER BY nro").arg(number));
    }

    // "Nuevo", then "Jugar!" with 100 cards at 2.50 and 20, 75 and 5 percent.
    void startGame()
    {
        core.newGame(m_folder);
        QCOMPARE(core.acceptSetUp(setUp()), GameCore::Refusal::None);
    }

    static GameSetUp setUp()
    {
        GameSetUp setUp;
        setUp.fe = QDate(2020, 10, 23);
        setUp.price = 2.5;
        setUp.ca = 100;
        setUp.tr = 250;
        setUp.plin = 20;
        setUp.pbin = 75;
        setUp.pcaja = 5;
        return setUp;
    }

    void draw(int presses)
    {
        for (int i = 0; i < presses; ++i) {
            core.openRun();
            core.drawBall();
        }
    }

    QString played(const char *name) const { return QStringLiteral("play ") + m_folder + "son/" + name; }
    const QString &folder() const { return m_folder; }

    int count(const QString &sql) const
    {
        QSqlQuery q(store.database());
        if (!q.exec(sql) || !q.next())
            return -1;
        return q.value(0).toInt();
    }

    QStringList rows(const QString &sql) const { return Rows(store.database(), sql); }

    QList<int> column(const QString &sql) const
    {
        QList<int> out;
        QSqlQuery q(store.database());
        if (!q.exec(sql))
            return {-1};
        while (q.next())
            out << q.value(0).toInt();
        return out;
    }

    static inline int s_runs = 0;
    QString m_folder;
    GameStore store;
    MemoryKeeping memory;
    bool inMemory = false;
    FakeDialogs dialogs;
    Timeline timeline;
    FakeSound sound;
    FakePause pause;
    bool voice = true;
    GameCore core;
    FakeView view;
};

// The keepings a flow test plays on, one row each.
void KeepingRows()
{
    QTest::addColumn<Keeping>("keeping");
    QTest::newRow("store") << Keeping::Store;
    QTest::newRow("in memory") << Keeping::Memory;
}

// What each control of the main window shows, as the window's own test table
// writes it: "+" open, "-" closed; the prize labels hidden or their text; the
// ball button's caption.
QMap<QString, QString> Controls(const GameCore &core)
{
    const GameCommands open = core.commands();
    const auto onOff = [](bool on) { return on ? QStringLiteral("+") : QStringLiteral("-"); };
    QMap<QString, QString> states;
    states["b_ini"] = onOff(open.newGame);
    for (const char *name : {"b_ok", "b_cgen", "plin", "pbin", "pcaja", "fec", "vcar", "ncar"})
        states[name] = onOff(open.setUp);
    states["b_bola"] = onOff(open.draw);
    states["b_lin"] = onOff(open.line);
    states["b_bin"] = onOff(open.bingo);
    states["b_vcaj"] = onOff(open.cashReport);
    states["ck_caj"] = onOff(open.houseSwitch);
    states["trec"] = onOff(open.collected);
    states["pl"] = !open.prizeStatus ? "hidden" : core.lineBalls() > 0 ? "[Confirmado]" : "[Jugando]";
    states["pb"] = !open.prizeStatus  ? "hidden"
                   : core.bingoUnsaved()   ? "[Sin guardar]"
                   : core.bingoBalls() > 0 ? "[Confirmado]"
                                           : "[Jugando]";
    states["caption"] = core.runOpened() ? "Siguiente" : "1ra Bola!";
    return states;
}

} // namespace

Q_DECLARE_METATYPE(Keeping)

class TestGameCore : public QObject
{
    Q_OBJECT
private slots:
    // The life of three games of one run, move by move, against the table of
    // control states: the same table the main window's test walks through.
    void controlStatesThroughAGameRun_data() { KeepingRows(); }
    void controlStatesThroughAGameRun()
    {
        QFETCH(Keeping, keeping);
        QTemporaryDir dir;
        Run run(dir.path() + "/", keeping);
        GameCore &core = run.core;
        QMap<QString, QString> expected;
        Apply(expected, "b_ini=+ b_ok=- b_bola=- b_lin=- b_bin=- b_cgen=- b_vcaj=+ ck_caj=- plin=- pbin=- "
                        "pcaja=- fec=- vcar=- ncar=- trec=+ pl=hidden pb=hidden caption=1ra~Bola!");
        QCOMPARE(Controls(core), expected);

        GameSetUp over100 = Run::setUp();
        over100.pcaja = 6;
        GameSetUp noDate = Run::setUp();
        noDate.fe = QDate();
        struct Step
        {
            const char *event;
            std::function<void()> act;
            const char *changes;
        };
        const std::vector<Step> steps{
            {"Nuevo", [&] { core.newGame(dir.path() + "/"); },
             "b_ini=- b_ok=+ b_cgen=+ b_vcaj=- ck_caj=+ plin=+ pbin=+ pcaja=+ fec=+ vcar=+ ncar=+"},
            {"Jugar! refused", [&] { QCOMPARE(core.acceptSetUp(over100), GameCore::Refusal::PercentagesOver100); }, ""},
            {"Jugar! without a date", [&] { QCOMPARE(core.acceptSetUp(noDate), GameCore::Refusal::NoDate); }, ""},
            {"Jugar! accepted", [&] { QCOMPARE(core.acceptSetUp(Run::setUp()), GameCore::Refusal::None); },
             "b_ok=- b_bola=+ b_cgen=- plin=- pbin=- pcaja=- fec=- vcar=- ncar=- trec=- pl=[Jugando] pb=[Jugando]"},
            {"4 balls", [&] { run.draw(4); }, "caption=Siguiente"},
            {"5th ball", [&] { run.draw(1); }, "b_lin=+"},
            {"14th ball", [&] { run.draw(9); }, ""},
            {"15th ball", [&] { run.draw(1); }, "b_bin=+"},
            {"line rejected", [&] { run.dialogs.answers = {false}; core.claimLine(); }, ""},
            {"line confirmed", [&] { core.claimLine(); }, "b_lin=- pl=[Confirmado]"},
            {"bingo rejected", [&] { run.dialogs.answers = {false}; core.claimBingo(true); }, ""},
            {"bingo confirmed", [&] { core.claimBingo(true); }, "b_ini=+ b_bola=- b_bin=- b_vcaj=+ pb=[Confirmado]"},
            {"second Nuevo", [&] { core.newGame(dir.path() + "/"); },
             "b_ini=- b_ok=+ b_cgen=+ b_vcaj=- plin=+ pbin=+ pcaja=+ fec=+ vcar=+ ncar=+ pl=hidden pb=hidden"},
            {"second Jugar!", [&] { core.acceptSetUp(Run::setUp()); },
             "b_ok=- b_bola=+ b_cgen=- plin=- pbin=- pcaja=- fec=- vcar=- ncar=- pl=[Jugando] pb=[Jugando]"},
            // A confirmed line opens the bingo before its 15th ball.
            {"2nd game: 6 balls", [&] { run.draw(6); }, "b_lin=+"},
            {"2nd game: line", [&] { core.claimLine(); }, "b_lin=- b_bin=+ pl=[Confirmado]"},
            // Balls run out: "Nuevo" again, the bingo still open, no cash report.
            {"2nd game: 90th ball", [&] { run.draw(84); }, ""},
            {"2nd game: press after the 90th", [&] { run.draw(1); }, "b_ini=+ b_bola=-"},
            {"third Nuevo", [&] { core.newGame(dir.path() + "/"); },
             "b_ini=- b_ok=+ b_cgen=+ b_bin=- plin=+ pbin=+ pcaja=+ fec=+ vcar=+ ncar=+ pl=hidden pb=hidden"},
            {"third Jugar!", [&] { core.acceptSetUp(Run::setUp()); },
             "b_ok=- b_bola=+ b_cgen=- plin=- pbin=- pcaja=- fec=- vcar=- ncar=- pl=[Jugando] pb=[Jugando]"},
            // A bingo confirmed without a line closes the game for the line too.
            {"3rd game: 15 balls", [&] { run.draw(15); }, "b_lin=+ b_bin=+"},
            {"3rd game: bingo without line", [&] { core.claimBingo(false); },
             "b_ini=+ b_bola=- b_lin=- b_bin=- b_vcaj=+ pb=[Confirmado]"},
        };
        for (const Step &step : steps) {
            step.act();
            Apply(expected, QString::fromLatin1(step.changes));
            const QString diff = Diff(expected, Controls(core));
            QVERIFY2(diff.isEmpty(), qPrintable(QString::fromLatin1(step.event) + ": " + diff));
        }
        QCOMPARE(run.dialogs.notices(),
                 QStringList({"La suma de los 3 porcentajes es superior a 100,\rRevise los datos e Intente nuevamente!",
                              "Debe ingresar la Fecha del Sorteo!", "Se han tirado las 90 Bolas!\rJuego Finalizado."}));
    }

    // A claim put to the operator, answered both ways, with the voice on and
    // off: what is heard, asked, signalled, counted and stored.
    void claims_data()
    {
        QTest::addColumn<Keeping>("keeping");
        QTest::addColumn<bool>("line");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("voice");
        QTest::addColumn<bool>("saving");
        QTest::addColumn<QStringList>("sounds");
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<int>("lineBalls");
        QTest::addColumn<int>("bingoBalls");
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<QList<int>>("rows"); // juegos, temp, partida's ball count at the line (-1: no row)
        // The claims and the prize labels while the confirmation's pause runs:
        // the game is as it was but for the label until the move ends.
        QTest::addColumn<QString>("atPause");

        for (const Keeping keeping : {Keeping::Store, Keeping::Memory}) {
            const QString in = keeping == Keeping::Memory ? QStringLiteral(" (in memory)") : QString();
            QTest::newRow(qPrintable("line confirmed" + in))
                << keeping << true << true << true << true
                << QStringList{"hay_linea.wav", "confirma_linea.wav", "pause 2000", "sigue_zovev.wav"}
                << QStringList{"asked line", "yes line", "line settled"} << 16 << 0 << Phase::Play << QList<int>{0, 16, 16}
                << "b_lin=+ b_bin=+ pl=[Confirmado] pb=[Jugando]";
            QTest::newRow(qPrintable("line confirmed, voice off" + in))
                << keeping << true << true << false << true << QStringList{}
                << QStringList{"asked line", "yes line", "line settled"} << 16 << 0 << Phase::Play << QList<int>{0, 16, 16}
                << "";
            QTest::newRow(qPrintable("line rejected" + in))
                << keeping << true << false << true << true << QStringList{"hay_linea.wav", "no_gana.wav"}
                << QStringList{"asked line", "no line"} << 0 << 0 << Phase::Play << QList<int>{0, 16, 0} << "";
            QTest::newRow(qPrintable("bingo confirmed and stored" + in))
                << keeping << false << true << true << true
                << QStringList{"hay_zovev.wav", "confirma_zovev.wav", "pause 2000", "finalizado.wav"}
                << QStringList{"asked bingo", "yes bingo", "stored 1", "ended"} << 0 << 16 << Phase::Ended
                << QList<int>{1, 0, -1} << "b_lin=+ b_bin=+ pl=[Jugando] pb=[Confirmado]";
            QTest::newRow(qPrintable("bingo confirmed, saving off" + in))
                << keeping << false << true << false << false << QStringList{}
                << QStringList{"asked bingo", "yes bingo", "ended"} << 0 << 16 << Phase::Ended << QList<int>{0, 16, -1}
                << "";
            QTest::newRow(qPrintable("bingo rejected" + in))
                << keeping << false << false << true << true << QStringList{"hay_zovev.wav", "no_gana.wav"}
                << QStringList{"asked bingo", "no bingo"} << 0 << 0 << Phase::Play << QList<int>{0, 16, 0} << "";
        }
    }
    void claims()
    {
        QFETCH(Keeping, keeping);
        QFETCH(bool, line);
        QFETCH(bool, answer);
        QFETCH(bool, voice);
        QFETCH(bool, saving);
        QFETCH(QStringList, sounds);
        QFETCH(QStringList, moves);
        QFETCH(int, lineBalls);
        QFETCH(int, bingoBalls);
        QFETCH(Phase, phase);
        QFETCH(QList<int>, rows);
        QFETCH(QString, atPause);
        QTemporaryDir dir;
        Run run(dir.path() + "/", keeping);
        run.startGame();
        run.draw(16);
        run.voice = voice;
        run.timeline.events.clear();
        run.view.heard.clear();
        run.dialogs.answers = {answer};
        QString pausedWith;
        run.pause.onWait = [&](int) {
            const QMap<QString, QString> controls = Controls(run.core);
            pausedWith = QStringLiteral("b_lin=%1 b_bin=%2 pl=%3 pb=%4")
                             .arg(controls["b_lin"], controls["b_bin"], controls["pl"], controls["pb"]);
        };

        if (line)
            run.core.claimLine();
        else
            run.core.claimBingo(saving);

        QStringList heard;
        for (const QString &sound : sounds)
            heard << (sound.startsWith("pause") ? sound : run.played(qPrintable(sound)));
        QCOMPARE(run.timeline.events, heard);
        QCOMPARE(run.dialogs.log, QStringList{QStringLiteral("confirm: Se ha cantado %1! | Se confirma el premio ?")
                                                  .arg(line ? "LINEA" : "ZOVEV")});
        QCOMPARE(run.view.heard, moves);
        QCOMPARE(run.core.lineBalls(), lineBalls);
        QCOMPARE(run.core.bingoBalls(), bingoBalls);
        QCOMPARE(run.core.pendingClaim(), Claim::None);
        QCOMPARE(run.core.phase(), phase);
        QCOMPARE(pausedWith, atPause);
        QCOMPARE(run.kept(), rows);
    }

    // A claim the game does not allow asks nothing, says nothing and changes
    // nothing: before its ball count, after a confirmed line, after the bingo.
    void claimsOnlyWhenOpen_data() { KeepingRows(); }
    void claimsOnlyWhenOpen()
    {
        QFETCH(Keeping, keeping);
        QTemporaryDir dir;
        Run run(dir.path() + "/", keeping);
        run.core.claimLine();
        run.core.claimBingo(true);
        run.startGame();
        run.draw(4);
        run.core.claimLine();
        run.core.claimBingo(true);
        run.draw(1);
        run.core.claimLine();
        run.core.claimLine();
        run.draw(15);
        run.core.claimBingo(true);
        run.core.claimBingo(true);
        run.core.claimLine();
        QCOMPARE(run.dialogs.log, QStringList({"confirm: Se ha cantado LINEA! | Se confirma el premio ?",
                                               "confirm: Se ha cantado ZOVEV! | Se confirma el premio ?"}));
        QCOMPARE(run.kept().first(), 1);
        QCOMPARE(run.core.lineBalls(), 5);
        QCOMPARE(run.core.bingoBalls(), 20);
    }

    // Two whole games, each to its stored record: balls in draw order, the
    // counts at the line and at the bingo, the amounts "Jugar!" fixed; every
    // change told once, in order.
    void wholeGamesStored_data() { KeepingRows(); }
    void wholeGamesStored()
    {
        QFETCH(Keeping, keeping);
        QTemporaryDir dir;
        Run run(dir.path() + "/", keeping);
        run.startGame();
        QCOMPARE(run.core.number(), 1);
        QCOMPARE(run.core.linePrize(), 50.0);
        QCOMPARE(run.core.bingoPrize(), 187.5);
        QCOMPARE(run.core.setUp().pc, 12.5);
        run.draw(7);
        run.core.claimLine();
        run.draw(33);
        run.core.claimBingo(true);
        const QList<int> first(run.core.balls().begin(), run.core.balls().end());
        QCOMPARE(first.size(), 40);
        QCOMPARE(std::set<int>(first.begin(), first.end()).size(), std::size_t(40));

        QStringList expected{"new", "set up", "run opened"};
        for (int k = 0; k < 40; ++k) {
            expected << QStringLiteral("ball %1").arg(first[k]) << QStringLiteral("called %1").arg(first[k]);
            if (k == 6)
                expected << "asked line" << "yes line" << "line settled";
        }
        expected << "asked bingo" << "yes bingo" << "stored 1" << "ended";
        QCOMPARE(run.view.heard, expected);

        // The second game: no line, a bingo at 15.
        run.startGame();
        QCOMPARE(run.core.number(), 2);
        QVERIFY(run.core.balls().isEmpty());
        run.draw(15);
        run.core.claimBingo(true);

        QCOMPARE(run.storedGames(), (QList<QVariantList>{{1, "2020-10-23", 100, 40, 50.0, 187.5, 12.5, 250.0, 7, 40},
                                                         {2, "2020-10-23", 100, 15, 50.0, 187.5, 12.5, 250.0, 0, 15}}));
        QCOMPARE(run.storedBalls(1), first);
        QCOMPARE(run.kept(), (QList<int>{2, 0, -1}));
    }

    // All 90 balls, each once, with their variables; the press after the
    // 90th tells the end of the balls and leaves the bingo open, the game
    // still kept as the game in progress, to be stored with 90.
    void theNinetiethBall()
    {
        QTemporaryDir dir;
        Run run(dir.path() + "/", 4242);
        run.startGame();
        const QStringList colours{"b_rojo_200.png", "b_azul_200.png", "b_verde_200.png"};
        std::set<int> seen;
        for (int k = 1; k <= 90; ++k) {
            QCOMPARE(run.core.img_bola(), colours[(k - 1) % 3]);
            QVERIFY(run.core.drawBall());
            const GameCore &vars = run.core;
            const int ball = run.core.lastBall();
            QVERIFY(seen.insert(ball).second);
            QCOMPARE(vars.nbola(), ball);
            QCOMPARE(vars.nsal(), k + 1);
            QCOMPARE(vars.fil(), (ball - 1) / 10);
            QCOMPARE(vars.col(), (ball - 1) % 10);
            QCOMPARE(vars.wav(), QStringLiteral("son\\%1.wav").arg(ball));
            QCOMPARE(run.core.commands().line, k >= 5);
            QCOMPARE(run.core.commands().bingo, k >= 15);
        }
        QCOMPARE(run.column("SELECT nro FROM temp ORDER BY nro").size(), 90);
        const QStringList before = run.view.heard;
        const int sounds = int(run.timeline.events.size());

        QVERIFY(!run.core.drawBall());
        QCOMPARE(run.dialogs.notices(), QStringList{"Se han tirado las 90 Bolas!\rJuego Finalizado."});
        QCOMPARE(run.view.heard, before + QStringList{"ended"});
        QCOMPARE(run.timeline.events.size(), sounds);
        QCOMPARE(run.core.phase(), Phase::Ended);
        QCOMPARE(run.core.ballCount(), 90);
        QCOMPARE(run.core.nsal(), 91);
        QCOMPARE(run.kept(), (QList<int>{0, 90, 0}));
        QVERIFY(!run.core.drawBall()); // the ball button is closed now
        QCOMPARE(run.dialogs.notices().size(), 1);

        run.core.claimBingo(true);
        QCOMPARE(run.count("SELECT bolas FROM juegos"), 90);
        QCOMPARE(run.count("SELECT bgana FROM juegos"), 90);
        QCOMPARE(run.count("SELECT COUNT(*) FROM sorteos"), 90);
    }

    // The 5th and the 15th ball open their claims once they are called and on
    // the board, not while their number is being heard: a claim then is not
    // taken.
    void claimsOpenWithTheBallOnTheBoard()
    {
        QTemporaryDir dir;
        Run run(dir.path() + "/");
        run.startGame();
        QStringList seen;
        const auto note = [&](const char *when) {
            const GameCommands open = run.core.commands();
            seen << QStringLiteral("%1 %2 on the board %3%4")
                        .arg(QLatin1String(when))
                        .arg(run.core.calledCount())
                        .arg(open.line ? "L" : "-", open.bingo ? "B" : "-");
        };
        QObject::connect(&run.core, &GameCore::ballDrawn, [&] {
            note("drawn");
            if (run.core.ballCount() == 5)
                run.core.claimLine();
        });
        QObject::connect(&run.core, &GameCore::ballCalled, [&] { note("called"); });
        run.draw(15);
        QCOMPARE(seen.mid(8, 2), QStringList({"drawn 4 on the board --", "called 5 on the board L-"}));
        QCOMPARE(seen.mid(28, 2), QStringList({"drawn 14 on the board L-", "called 15 on the board LB"}));
        // The line pressed while the 5th number was heard was not taken.
        QVERIFY(!run.view.moves().contains("asked line"));
        QVERIFY(run.dialogs.log.isEmpty());
    }

    // The first press of a run opens it aloud (or with a notice); a later game
    // starts at once, and so does a game taken up again.
    void firstPressOfTheRun_data()
    {
        QTest::addColumn<bool>("voice");
        QTest::newRow("voice on") << true;
        QTest::newRow("voice off") << false;
    }
    void firstPressOfTheRun()
    {
        QFETCH(bool, voice);
        QTemporaryDir dir;
        Run run(dir.path() + "/");
        run.voice = voice;
        run.startGame();
        run.core.openRun();
        if (voice) {
            QCOMPARE(run.timeline.events, QStringList({run.played("comenzamos.wav"), "pause 4000"}));
            QVERIFY(run.dialogs.notices().isEmpty());
        } else {
            QVERIFY(run.timeline.events.isEmpty());
            QCOMPARE(run.dialogs.notices(), QStringList{"Presione Aceptar y el Juego del ZOVEV comienza,\rEsperando..."});
        }
        QVERIFY(!run.core.runOpened());
        run.core.drawBall();
        QVERIFY(run.core.runOpened());
        run.draw(14);
        run.core.claimBingo(false);
        run.startGame();
        run.timeline.events.clear();
        run.dialogs.log.clear();
        run.core.openRun();
        QVERIFY(run.timeline.events.isEmpty());
        QVERIFY(run.dialogs.log.isEmpty());
    }

    // A game lost with the program comes back from the store as the draw
    // left it, and goes on among the free balls to a stored game.
    void resume_data()
    {
        QTest::addColumn<int>("balls");
        QTest::addColumn<int>("lineAt"); // 0: no line confirmed
        QTest::newRow("one ball") << 1 << 0;
        QTest::newRow("line open") << 7 << 0;
        QTest::newRow("line confirmed") << 12 << 6;
        QTest::newRow("bingo open, no line") << 16 << 0;
        QTest::newRow("all 90 out") << 90 << 9;
    }
    void resume()
    {
        QFETCH(int, balls);
        QFETCH(int, lineAt);
        QTemporaryDir dir;
        const QString folder = dir.path() + "/";
        // The game's variables, as the draw left them and as they come back.
        const auto key = [](const GameCore &v) {
            return QStringList{v.img_bola(), QString::number(v.nbola()), QString::number(v.nsal()),
                               QString::number(v.fil()), QString::number(v.col()), v.digito(),
                               QString::number(v.lineBalls()), QString::number(v.bingoBalls())};
        };
        QList<int> drawn;
        QStringList lost;
        GameCommands open;
        {
            Run run(folder);
            run.startGame();
            if (lineAt > 0) {
                run.draw(lineAt);
                run.core.claimLine();
            }
            run.draw(balls - lineAt);
            drawn = QList<int>(run.core.balls().begin(), run.core.balls().end());
            lost = key(run.core);
            open = run.core.commands();
        }

        Run run(folder, 999);
        const std::optional<InterruptedGame> game = run.store.gameInProgress().findInterruptedGame();
        QVERIFY(game);
        run.core.resume(*game, folder);
        QCOMPARE(run.view.heard, QStringList{"resumed"});
        QCOMPARE(run.core.phase(), Phase::Play);
        QCOMPARE(QList<int>(run.core.balls().begin(), run.core.balls().end()), drawn);
        QCOMPARE(run.core.number(), 1);
        QCOMPARE(run.core.linePrize(), 50.0);
        QCOMPARE(run.core.bingoPrize(), 187.5);
        QCOMPARE(run.core.setUp().fe, QDate(2020, 10, 23));
        QCOMPARE(key(run.core), lost);
        QCOMPARE(run.core.commands().line, open.line);
        QCOMPARE(run.core.commands().bingo, open.bingo);
        QVERIFY(run.core.commands().draw);
        QVERIFY(run.core.runOpened()); // no start announcement for a game taken up again

        // On to the bingo, the line first while it is open.
        if (run.core.commands().line)
            run.core.claimLine();
        for (int presses = 0; !run.core.commands().bingo; ++presses) {
            QVERIFY2(presses < BallCount, qPrintable(QStringLiteral("waited for the bingo to be open: %1 presses, %2 balls out")
                                                         .arg(presses)
                                                         .arg(run.core.ballCount())));
            run.draw(1);
        }
        if (balls < 90)
            run.draw(1);
        const int total = run.core.ballCount();
        run.core.claimBingo(true);
        const QList<int> stored = run.column("SELECT bola FROM sorteos ORDER BY nro");
        QCOMPARE(stored.size(), total);
        QCOMPARE(stored.mid(0, balls), drawn);
        QCOMPARE(int(std::set<int>(stored.begin(), stored.end()).size()), total);
        QCOMPARE(run.count("SELECT lgana FROM juegos"), lineAt ? lineAt : balls >= GameCore::LineOpensAt ? balls : 0);
        // The line claimed before the program was lost is filed with the game.
        QCOMPARE(run.count(QStringLiteral("SELECT COUNT(*) FROM reclamos WHERE id_ju=1 AND tipo='LINEA' AND bolas=%1")
                               .arg(lineAt)),
                 lineAt > 0 ? 1 : 0);
        QCOMPARE(run.count("SELECT COUNT(*) FROM reclamos WHERE id_ju IS NOT 1"), 0);
    }

    // Every claim leaves its rows in the claims log, one per card typed at it
    // or one without a card, rejected claims too; the bingo's go in with the
    // game. The cards checked stay on show until the next ball.
    void claimsLogged()
    {
        QTemporaryDir dir;
        Run run(dir.path() + "/");
        run.core.setClock([] { return QDateTime(QDate(2020, 10, 23), QTime(22, 1, 2)); });
        // "7-n": card n of series 7, valid when n is odd; "9-n": no such card.
        QStringList asked;
        run.core.setCardChecker([&](const QString &typed, bool bingo, const QVector<int> &balls) {
            asked << QStringLiteral("%1 %2 %3").arg(typed, bingo ? "bingo" : "line").arg(balls.size());
            cards::CheckedCard card;
            card.identifier = typed;
            card.serie = typed.section('-', 0, 0).toInt();
            card.carton = typed.section('-', 1, 1).toInt();
            card.verdict = card.serie != 7 ? cards::Verdict::Unknown
                           : card.carton % 2 == 1 ? cards::Verdict::Valid
                                                  : cards::Verdict::NotValid;
            if (card.serie == 7)
                card.cells = QVector<int>(27, 1);
            return card;
        });
        run.startGame();
        run.draw(10);

        run.dialogs.cardsTyped = {{}, {"7-2"}, {"7-1", "9-5"}};
        run.dialogs.answers = {false};
        run.view.heard.clear();
        run.core.claimLine(); // no card typed: the operator says No
        run.core.claimLine(); // a card without a line: Enter says No
        run.core.claimLine(); // a winner and an unknown card: Enter says Yes
        QCOMPARE(run.view.moves(), (QStringList{"asked line", "no line", "asked line", "card 7-2", "no line",
                                                "asked line", "card 7-1", "card 9-5", "yes line", "line settled"}));
        QCOMPARE(asked, (QStringList{"7-2 line 10", "7-1 line 10", "9-5 line 10"}));
        QCOMPARE(run.core.checkedCards().size(), 2);
        run.draw(1);
        QVERIFY(run.core.checkedCards().isEmpty());

        run.draw(5);
        run.dialogs.cardsTyped = {{"7-3", "7-5", "7-8"}};
        run.core.claimBingo(true);
        QCOMPARE(run.core.phase(), Phase::Ended);
        QCOMPARE(run.core.winningCards().size(), 2);
        QCOMPARE(run.core.winningCards().last().identifier, QStringLiteral("7-5"));

        // Each card under the text as typed, named as a card only when the
        // hall has it, and paid only when its verdict pays.
        QCOMPARE(run.rows("SELECT quote(id_ju), tipo, bolas, momento, quote(tecleado), quote(serie), quote(carton), "
                          "quote(veredicto), respuesta, pagado FROM reclamos ORDER BY rowid"),
                 (QStringList{"1 LINEA 10 2020-10-23 22:01:02 NULL NULL NULL NULL NO NO",
                              "1 LINEA 10 2020-10-23 22:01:02 '7-2' 7 2 'NO VALIDO' NO NO",
                              "1 LINEA 10 2020-10-23 22:01:02 '7-1' 7 1 'VALIDO' SI SI",
                              "1 LINEA 10 2020-10-23 22:01:02 '9-5' NULL NULL 'DESCONOCIDO' SI NO",
                              "1 ZOVEV 16 2020-10-23 22:01:02 '7-3' 7 3 'VALIDO' SI SI",
                              "1 ZOVEV 16 2020-10-23 22:01:02 '7-5' 7 5 'VALIDO' SI SI",
                              "1 ZOVEV 16 2020-10-23 22:01:02 '7-8' 7 8 'NO VALIDO' SI NO"}));

        // The next game starts with no cards on show and takes nothing of these.
        run.core.newGame(dir.path() + "/");
        QVERIFY(run.core.winningCards().isEmpty());
        QCOMPARE(run.count("SELECT COUNT(*) FROM reclamos WHERE id_ju=1"), 7);
    }

    // What a confirmed or rejected claim pays, card by card. Typed "V1" is a
    // valid card, "T" late, "N" not valid, "S" not sold, "U" unknown to the
    // hall; "-" is the claim's own row, written when no card was typed or
    // when the operator pays with no card the verdicts pay. In a game with a
    // sale of the hall's cards, a claim confirmed with no card the verdicts
    // pay is asked again, No by default.
    void claimPayments_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("answer"); // "yes", "no" or "enter"
        QTest::addColumn<bool>("latePaid");
        QTest::addColumn<QStringList>("rows");  // verdict respuesta pagado
        QTest::addColumn<bool>("sale");         // the hall's cards sold for the game
        QTest::addColumn<QString>("again");     // the second question: "" not asked, "yes" or "no"
        QTest::newRow("valid and not sold, confirmed")
            << QStringList{"V1", "S2"} << "yes" << false << QStringList{"VALIDO SI SI", "NO VENDIDO SI NO"} << false << QString();
        QTest::newRow("valid and unknown, Enter")
            << QStringList{"U1", "V2"} << "enter" << false << QStringList{"DESCONOCIDO SI NO", "VALIDO SI SI"} << false << QString();
        QTest::newRow("late, not paid: Enter says No")
            << QStringList{"T1"} << "enter" << false << QStringList{"TARDIO NO NO"} << false << QString();
        QTest::newRow("late, paid: Enter says Yes")
            << QStringList{"T1"} << "enter" << true << QStringList{"TARDIO SI SI"} << false << QString();
        QTest::newRow("late, not paid, confirmed all the same")
            << QStringList{"T1"} << "yes" << false << QStringList{"TARDIO SI NO", "- SI SI"} << false << QString();
        QTest::newRow("not valid, confirmed all the same")
            << QStringList{"N1", "U2"} << "yes" << false << QStringList{"NO VALIDO SI NO", "DESCONOCIDO SI NO", "- SI SI"} << false << QString();
        QTest::newRow("valid, rejected") << QStringList{"V1"} << "no" << false << QStringList{"VALIDO NO NO"} << false << QString();
        QTest::newRow("no card, confirmed") << QStringList{} << "yes" << false << QStringList{"- SI SI"} << false << QString();
        QTest::newRow("no card, rejected") << QStringList{} << "no" << false << QStringList{"- NO NO"} << false << QString();
        QTest::newRow("no card, with a sale: asked again, No")
            << QStringList{} << "yes" << false << QStringList{"- NO NO"} << true << "no";
        QTest::newRow("no card, with a sale: asked again, Sí")
            << QStringList{} << "yes" << false << QStringList{"- SI SI"} << true << "yes";
        QTest::newRow("not valid, with a sale: asked again, No")
            << QStringList{"N1"} << "yes" << false << QStringList{"NO VALIDO NO NO"} << true << "no";
        QTest::newRow("valid, with a sale: not asked again")
            << QStringList{"V1"} << "yes" << false << QStringList{"VALIDO SI SI"} << true << "";
        QTest::newRow("rejected, with a sale: not asked again")
            << QStringList{} << "no" << false << QStringList{"- NO NO"} << true << "";
    }

    void claimPayments()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, answer);
        QFETCH(bool, latePaid);
        QFETCH(QStringList, rows);
        QFETCH(bool, sale);
        QFETCH(QString, again);
        QTemporaryDir dir;
        Run run(dir.path() + "/");
        run.core.setLateClaimsPaid([latePaid] { return latePaid; });
        run.core.setCardChecker([](const QString &text, bool, const QVector<int> &) {
            static const QMap<QChar, cards::Verdict> verdicts{
                {'V', cards::Verdict::Valid},    {'T', cards::Verdict::Late},   {'N', cards::Verdict::NotValid},
                {'S', cards::Verdict::NotSold}, {'U', cards::Verdict::Unknown}};
            cards::CheckedCard card;
            card.identifier = text;
            card.verdict = verdicts.value(text.at(0));
            if (text.at(0) != 'U') {
                card.serie = 1;
                card.carton = text.mid(1).toInt();
                card.cells = QVector<int>(27, 1);
            }
            return card;
        });
        GameSetUp setUp = Run::setUp();
        if (sale)
            setUp.sale = {CardRange{1, 1, 90}};
        run.core.newGame(run.folder());
        QCOMPARE(run.core.acceptSetUp(setUp), GameCore::Refusal::None);
        run.draw(10);
        run.dialogs.cardsTyped = {typed};
        if (answer != "enter")
            run.dialogs.answers = {answer == "yes"};
        if (!again.isEmpty())
            run.dialogs.answers << (again == "yes");
        run.core.claimLine();
        QCOMPARE(run.dialogs.noByDefault, again.isEmpty() ? QStringList() : QStringList{"Se ha cantado LINEA!"});
        if (!again.isEmpty())
            QCOMPARE(run.dialogs.log.last(), QStringLiteral("confirm: Se ha cantado LINEA! | Ningún cartón válido: "
                                                            "¿pagar el premio igualmente?"));
        QCOMPARE(run.rows("SELECT ifnull(veredicto, '-'), respuesta, pagado FROM reclamos ORDER BY rowid"), rows);
        QCOMPARE(run.core.lineBalls() > 0, rows.last().contains(QLatin1String(" SI ")));
    }

    // Prizes shared among the cards a claim pays, in whole cents, the cents
    // left over to the house; the bote's contribution taken from the house
    // and its payout shared among the bingo's winners, all written with the
    // game. The game still adds up to what was collected. The set-up: 250,00
    // collected, 50,00 for the line, 187,50 for the bingo, 12,50 for the house.
    void sharedPrizesAndBote_data()
    {
        QTest::addColumn<int>("lineCards");
        QTest::addColumn<int>("bingoCards");
        QTest::addColumn<QList<int>>("bote"); // percentage, balls, cap (cents), balance before (cents); empty: none
        QTest::addColumn<int>("balls");       // drawn before the bingo
        QTest::addColumn<QString>("game");    // linea zovev caja as stored
        QTest::addColumn<QStringList>("shares");
        QTest::addColumn<QStringList>("ledger");
        QTest::newRow("one winner each, no bote")
            << 1 << 1 << QList<int>{} << 20 << "50 187.5 12.5" << QStringList{"LINEA 50", "ZOVEV 187.5"}
            << QStringList{};
        QTest::newRow("three line winners, seven bingo winners")
            << 3 << 7 << QList<int>{} << 20 << "49.98 187.46 12.56"
            << QStringList{"LINEA 16.66", "LINEA 16.66", "LINEA 16.66", "ZOVEV 26.78", "ZOVEV 26.78", "ZOVEV 26.78",
                           "ZOVEV 26.78", "ZOVEV 26.78", "ZOVEV 26.78", "ZOVEV 26.78"}
            << QStringList{};
        QTest::newRow("the bote won within its balls, capped, two winners")
            << 1 << 2 << QList<int>{4, 40, 5000, 10000} << 20 << "50 187.5 2.5"
            << QStringList{"LINEA 50", "ZOVEV 93.75", "ZOVEV 93.75"}
            << QStringList{"AJUSTE 100", "APORTE 10", "PAGO -50"};
        QTest::newRow("the bote shared by three, its odd cent staying")
            << 1 << 3 << QList<int>{4, 40, 0, 1} << 20 << "50 187.5 2.5"
            << QStringList{"LINEA 50", "ZOVEV 62.5", "ZOVEV 62.5", "ZOVEV 62.5"}
            << QStringList{"AJUSTE 0.01", "APORTE 10", "PAGO -9.99"};
        QTest::newRow("the bingo after the bote's balls: it only grows")
            << 1 << 1 << QList<int>{4, 15, 0, 10000} << 20 << "50 187.5 2.5" << QStringList{"LINEA 50", "ZOVEV 187.5"}
            << QStringList{"AJUSTE 100", "APORTE 10"};
    }
    void sharedPrizesAndBote()
    {
        QFETCH(int, lineCards);
        QFETCH(int, bingoCards);
        QFETCH(QList<int>, bote);
        QFETCH(int, balls);
        QFETCH(QString, game);
        QFETCH(QStringList, shares);
        QFETCH(QStringList, ledger);
        QTemporaryDir dir;
        Run run(dir.path() + "/");
        run.core.setCardChecker(ValidCard);
        GameSetUp setUp = Run::setUp();
        if (!bote.isEmpty()) {
            const evening::BoteSettings settings{bote[0], bote[1], evening::ToAmount(bote[2])};
            run.core.setBote([settings] { return settings; }, [&run] { return run.store.bote().balance(); });
            run.store.bote().adjust(bote[3], QStringLiteral("saldo inicial"), QDateTime(QDate(2020, 10, 23), QTime(20, 0)));
            setUp.bote = true;
        }
        run.core.newGame(run.folder());
        QCOMPARE(run.core.acceptSetUp(setUp), GameCore::Refusal::None);
        run.draw(10);
        const auto cardsTyped = [](int from, int count) {
            QStringList typed;
            for (int i = 0; i < count; ++i)
                typed << QString::number(from + i);
            return typed;
        };
        run.dialogs.cardsTyped = {cardsTyped(1, lineCards)};
        run.dialogs.answers = {true};
        run.core.claimLine();
        run.draw(balls - 10);
        run.dialogs.cardsTyped = {cardsTyped(20, bingoCards)};
        run.dialogs.answers = {true};
        run.core.claimBingo(true);
        QCOMPARE(run.rows("SELECT linea, zovev, caja FROM juegos"), QStringList{game});
        QCOMPARE(run.rows("SELECT tipo, importe FROM reclamos WHERE pagado = 'SI' ORDER BY rowid"), shares);
        QCOMPARE(run.rows("SELECT tipo, importe FROM bote_movimientos ORDER BY id"), ledger);
        // Collected = line + bingo + house + the bote's contribution, to the cent.
        QCOMPARE(run.count("SELECT round(100 * (trec - linea - zovev - caja - ifnull((SELECT sum(importe) FROM "
                           "bote_movimientos WHERE tipo = 'APORTE'), 0))) FROM juegos"),
                 0);
    }

    // The bote's movements are the game's: a bingo whose save fails writes
    // none, the claim that then stores it writes each once, and a game taken
    // up again after the program stopped still plays the bote.
    void boteNeverLostNorDoubled_data()
    {
        QTest::addColumn<bool>("resumed");
        QTest::addColumn<bool>("saveFailsFirst");
        QTest::newRow("the first save fails") << false << true;
        QTest::newRow("taken up again after a stop") << true << false;
        QTest::newRow("taken up again, then the save fails") << true << true;
    }
    void boteNeverLostNorDoubled()
    {
        QFETCH(bool, resumed);
        QFETCH(bool, saveFailsFirst);
        QTemporaryDir dir;
        const evening::BoteSettings settings{4, 40, 0};
        auto run = std::make_unique<Run>(dir.path() + "/");
        const auto withBote = [&settings](Run &r) {
            r.core.setBote([settings] { return settings; }, [&r] { return r.store.bote().balance(); });
        };
        withBote(*run);
        run->store.bote().adjust(2000, QStringLiteral("saldo inicial"), QDateTime(QDate(2020, 10, 23), QTime(20, 0)));
        GameSetUp setUp = Run::setUp();
        setUp.bote = true;
        run->core.newGame(run->folder());
        QCOMPARE(run->core.acceptSetUp(setUp), GameCore::Refusal::None);
        run->draw(20);
        if (resumed) {
            run.reset(); // the program stops with the game under way
            run = std::make_unique<Run>(dir.path() + "/");
            withBote(*run);
            const std::optional<InterruptedGame> game = run->store.gameInProgress().findInterruptedGame();
            QVERIFY(game);
            QVERIFY(game->setUp.bote);
            run->core.resume(*game, run->folder());
        }
        QSqlQuery q(run->store.database());
        if (saveFailsFirst) {
            QVERIFY(q.exec("CREATE TRIGGER stop BEFORE INSERT ON bote_movimientos WHEN NEW.tipo = 'PAGO' "
                           "BEGIN SELECT RAISE(ABORT, 'pago rechazado'); END"));
        }
        run->dialogs.answers = {true};
        run->core.claimBingo(true);
        if (saveFailsFirst) {
            QVERIFY(run->core.bingoUnsaved());
            QCOMPARE(run->rows("SELECT tipo, importe FROM bote_movimientos ORDER BY id"), QStringList{"AJUSTE 20"});
            QVERIFY(q.exec("DROP TRIGGER stop"));
            run->core.claimBingo(true);
        }
        QVERIFY(!run->core.bingoUnsaved());
        // 4 % of 250,00 is 10,00, taken from the house's 12,50; the bingo at
        // its 20th ball wins the 30,00.
        QCOMPARE(run->rows("SELECT tipo, importe FROM bote_movimientos ORDER BY id"),
                 (QStringList{"AJUSTE 20", "APORTE 10", "PAGO -30"}));
        QCOMPARE(run->rows("SELECT caja FROM juegos"), QStringList{"2.5"});
        QCOMPARE(run->store.bote().balance(), evening::Cents(0));
        // The game's money as the windows show it is the money stored.
        const evening::GameMoney money = run->core.money();
        QCOMPARE((QVector<evening::Cents>{money.collected, money.line, money.bingo, money.house, money.bote}),
                 (QVector<evening::Cents>{25000, 5000, 18750, 250, 1000}));
    }

    // A line shared by three cards, then the program stops: the game taken up
    // again files the line as its winners were paid and the cents they did
    // not divide with the house, as it would have without the stop.
    void sharedLineSurvivesAStop_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::newRow("played through") << false;
        QTest::newRow("taken up again after the line") << true;
    }
    void sharedLineSurvivesAStop()
    {
        QFETCH(bool, stopped);
        QTemporaryDir dir;
        const auto validCards = [](Run &r) { r.core.setCardChecker(ValidCard); };
        auto run = std::make_unique<Run>(dir.path() + "/");
        validCards(*run);
        run->startGame();
        run->draw(10);
        run->dialogs.cardsTyped = {{"1", "2", "3"}};
        run->dialogs.answers = {true};
        run->core.claimLine();
        run->draw(5);
        if (stopped) {
            run.reset();
            run = std::make_unique<Run>(dir.path() + "/");
            validCards(*run);
            const std::optional<InterruptedGame> game = run->store.gameInProgress().findInterruptedGame();
            QVERIFY(game);
            QCOMPARE(game->lineShares, (QVector<Cents>{1666, 1666, 1666}));
            run->core.resume(*game, run->folder());
        }
        run->draw(5);
        run->dialogs.cardsTyped = {{"9"}};
        run->dialogs.answers = {true};
        run->core.claimBingo(true);
        QCOMPARE(run->rows("SELECT linea, zovev, caja FROM juegos"), QStringList{"49.98 187.5 12.52"});
    }

    // The 90 balls out and the end told, then a line shared by two cards,
    // then the program stops: the game is still the one in progress, taken
    // up again with its 90 balls and its line, and stored once with every
    // claim under its number, where "Nuevo" leaves them.
    void endOfTheBallsSurvivesAStop()
    {
        QTemporaryDir dir;
        auto run = std::make_unique<Run>(dir.path() + "/", 4242);
        run->core.setCardChecker(ValidCard);
        run->startGame();
        run->draw(91);
        QCOMPARE(run->core.phase(), Phase::Ended);
        QCOMPARE(run->dialogs.notices(), QStringList{"Se han tirado las 90 Bolas!\rJuego Finalizado."});
        run->dialogs.cardsTyped = {{"1", "2"}};
        run->dialogs.answers = {true};
        run->core.claimLine();
        QCOMPARE(run->core.lineBalls(), 90);
        QCOMPARE(run->kept(), (QList<int>{0, 90, 90}));

        run.reset();
        run = std::make_unique<Run>(dir.path() + "/", 999);
        run->core.setCardChecker(ValidCard);
        const std::optional<InterruptedGame> game = run->store.gameInProgress().findInterruptedGame();
        QVERIFY(game);
        QCOMPARE(game->balls.size(), 90);
        QCOMPARE(game->gl, 90);
        QCOMPARE(game->lineShares, (QVector<Cents>{2500, 2500}));
        run->core.resume(*game, run->folder());
        QVERIFY(!run->core.commands().line);
        QVERIFY(run->core.commands().bingo);
        // The press after the 90th tells the end again and draws nothing.
        QVERIFY(!run->core.drawBall());
        QCOMPARE(run->core.ballCount(), 90);
        run->dialogs.cardsTyped = {{"7"}};
        run->dialogs.answers = {true};
        run->core.claimBingo(true);
        run->core.claimBingo(true);
        QCOMPARE(run->storedGames(),
                 (QList<QVariantList>{{1, "2020-10-23", 100, 90, 50.0, 187.5, 12.5, 250.0, 90, 90}}));
        QCOMPARE(run->kept(), (QList<int>{1, 0, -1}));
        const QStringList claims{"1 LINEA 90 1 SI 25", "1 LINEA 90 2 SI 25", "1 ZOVEV 90 7 SI 187.5"};
        const QString sql = "SELECT id_ju, tipo, bolas, carton, pagado, importe FROM reclamos ORDER BY rowid";
        QCOMPARE(run->rows(sql), claims);
        run->core.newGame(run->folder());
        QCOMPARE(run->rows(sql), claims);
    }

    // A programme's game of fixed prizes plays them while the set-up's
    // percentages are left at 0, the house keeping the rest; prizes above the
    // takings are played only when the operator says so (No by default). A
    // percentage typed makes it a split game again.
    void fixedPrizes_data()
    {
        QTest::addColumn<double>("line");
        QTest::addColumn<double>("bingo");
        QTest::addColumn<int>("plin"); // typed over the programme's 0
        QTest::addColumn<QVector<bool>>("answers");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<QString>("prizes"); // li bi pc once accepted
        QTest::addColumn<int>("questions");
        QTest::newRow("within the takings") << 50.0 << 150.0 << 0 << QVector<bool>{} << int(GameCore::Refusal::None)
                                            << "50 150 50" << 0;
        QTest::newRow("above the takings, played") << 100.0 << 300.0 << 0 << QVector<bool>{true}
                                                   << int(GameCore::Refusal::None) << "100 300 -150" << 1;
        QTest::newRow("above the takings, not played")
            << 100.0 << 300.0 << 0 << QVector<bool>{false} << int(GameCore::Refusal::FixedPrizesNotPlayed) << "" << 1;
        QTest::newRow("a percentage typed: a split game") << 100.0 << 300.0 << 20 << QVector<bool>{}
                                                          << int(GameCore::Refusal::None) << "50 0 200" << 0;
    }
    void fixedPrizes()
    {
        QFETCH(double, line);
        QFETCH(double, bingo);
        QFETCH(int, plin);
        QFETCH(QVector<bool>, answers);
        QFETCH(int, refusal);
        QFETCH(QString, prizes);
        QFETCH(int, questions);
        QTemporaryDir dir;
        Run run(dir.path() + "/");
        evening::ProgrammeGame special;
        special.name = QStringLiteral("Especial");
        special.price = 2.5;
        special.prizes = evening::ProgrammeGame::Prizes::Fixed;
        special.lineFixed = line;
        special.bingoFixed = bingo;
        GameSetUp setUp = Run::setUp(); // 250,00 collected
        setUp.plin = plin;
        setUp.pbin = setUp.pcaja = 0;
        run.core.newGame(run.folder());
        run.dialogs.answers = answers;
        QCOMPARE(int(run.core.acceptSetUp(setUp, &special)), refusal);
        QCOMPARE(run.dialogs.log.filter(QStringLiteral("Los premios fijos superan lo recaudado")).size(), questions);
        if (refusal == int(GameCore::Refusal::None)) {
            const GameSetUp &accepted = run.core.setUp();
            QCOMPARE(QStringLiteral("%1 %2 %3").arg(accepted.li).arg(accepted.bi).arg(accepted.pc), prizes);
        } else {
            QCOMPARE(run.core.phase(), GameCore::Phase::SetUp);
        }
    }

    // "Jugar!" refuses a bote that takes more of the takings than the house
    // has, naming both; a game without the bote takes no notice of it.
    void boteOverTheHouse()
    {
        QTemporaryDir dir;
        Run run(dir.path() + "/");
        run.core.setBote([] { return evening::BoteSettings{6, 40, 0}; }, [] { return evening::Cents(0); });
        run.core.newGame(run.folder());
        GameSetUp setUp = Run::setUp();
        setUp.bote = true;
        QCOMPARE(run.core.acceptSetUp(setUp), GameCore::Refusal::BoteOverHouse);
        QCOMPARE(run.dialogs.notices().size(), 1);
        QVERIFY2(run.dialogs.notices().first().contains("(6)") && run.dialogs.notices().first().contains("(5)"),
                 qPrintable(run.dialogs.notices().first()));
        QCOMPARE(run.core.phase(), GameCore::Phase::SetUp);
        setUp.bote = false;
        QCOMPARE(run.core.acceptSetUp(setUp), GameCore::Refusal::None);
    }

    // A card is in the log as soon as it is checked, committed and without an
    // answer: a program killed before the answer leaves it "sin respuesta".
    // The confirmed line is in the store before the window can show it.
    void checkedCardsKeptAtOnce()
    {
        QTemporaryDir dir;
        Run run(dir.path() + "/");
        run.core.setCardChecker([](const QString &text, bool, const QVector<int> &) {
            cards::CheckedCard card;
            card.identifier = text;
            card.verdict = cards::Verdict::Valid;
            return card;
        });
        run.startGame();
        run.draw(10);
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(dir.path() + "/zovev.db");
        QVERIFY(other.open());
        const auto read = [&other](const QString &sql) { return Rows(other, sql); };
        QStringList beforeAnswer;
        run.dialogs.cardsTyped = {{"<b>1-000045</b>"}};
        run.dialogs.beforeAnswer = [&] {
            beforeAnswer = read("SELECT tecleado, quote(respuesta), quote(pagado) FROM reclamos");
        };
        QStringList atConfirmation;
        QObject::connect(&run.core, &GameCore::claimConfirmed, [&] {
            atConfirmation = read("SELECT (SELECT lgana FROM partida), respuesta, pagado FROM reclamos");
        });
        run.core.claimLine();
        QCOMPARE(beforeAnswer, QStringList{"<b>1-000045</b> NULL NULL"});
        QCOMPARE(atConfirmation, QStringList{"10 SI SI"});
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    }

    // A failing store: the move ends where it failed and the game stays as
    // it was, to go on once the cause is gone.
    void failingStore()
    {
        QTemporaryDir dir;
        Run run(dir.path() + "/");
        run.startGame();
        run.draw(20);
        QSqlQuery q(run.store.database());

        // A ball the store does not take is not drawn at all.
        QVERIFY(q.exec("CREATE TRIGGER no_more BEFORE INSERT ON temp BEGIN SELECT RAISE(ABORT, 'lleno'); END"));
        const QStringList heard = run.view.heard;
        QVERIFY_THROWS_EXCEPTION(StoreError, run.core.drawBall());
        QCOMPARE(run.core.ballCount(), 20);
        QCOMPARE(run.core.nsal(), 21);
        QCOMPARE(run.view.heard, heard);
        QVERIFY(q.exec("DROP TRIGGER no_more"));

        // A bingo that cannot be stored is never taken as stored: the game
        // stays open for the bingo's claim alone, and the operator is told
        // why and what to do. The next claim stores it once, with every
        // ball, neither asked nor announced again.
        QVERIFY(q.exec("CREATE TRIGGER no_game BEFORE INSERT ON juegos BEGIN SELECT RAISE(ABORT, 'sin juego'); END"));
        run.view.heard.clear();
        run.dialogs.log.clear();
        run.dialogs.answers = {true};
        run.core.claimBingo(true);
        QCOMPARE(run.view.heard, QStringList({"asked bingo", "yes bingo", "not stored"}));
        QCOMPARE(run.dialogs.notices(),
                 QStringList{"El juego 1 no se guardó:\rLa Base de Datos no pudo hacer lo pedido.\r(sin juego)\r\r"
                             "Cuando se resuelva la causa, presione PREMIO para guardarlo."});
        QCOMPARE(run.core.phase(), Phase::Play);
        QVERIFY(run.core.bingoUnsaved());
        QCOMPARE(run.core.bingoBalls(), 20);
        const QMap<QString, QString> states = Controls(run.core);
        QCOMPARE(states["pb"], QString("[Sin guardar]"));
        for (const char *closed : {"b_ini", "b_bola", "b_lin", "b_vcaj", "b_ok"})
            QCOMPARE(states[closed], QString("-"));
        QCOMPARE(states["b_bin"], QString("+"));
        run.core.drawBall();
        QCOMPARE(run.core.ballCount(), 20);
        QCOMPARE(run.count("SELECT COUNT(*) FROM temp"), 20);
        QCOMPARE(run.count("SELECT COUNT(*) FROM juegos"), 0);
        // Its claim's rows wait to go in with it.
        QCOMPARE(run.count("SELECT COUNT(*) FROM reclamos"), 0);

        QVERIFY(q.exec("DROP TRIGGER no_game"));
        run.view.heard.clear();
        run.dialogs.log.clear();
        run.timeline.events.clear();
        run.core.claimBingo(true);
        QCOMPARE(run.view.heard, QStringList({"stored 1", "ended"}));
        QCOMPARE(run.dialogs.log, QStringList());
        QCOMPARE(run.timeline.events, QStringList());
        QVERIFY(!run.core.bingoUnsaved());
        QCOMPARE(Controls(run.core)["pb"], QString("[Confirmado]"));
        QCOMPARE(run.core.phase(), Phase::Ended);
        QCOMPARE(run.count("SELECT COUNT(*) FROM juegos"), 1);
        QCOMPARE(run.count("SELECT bolas FROM juegos"), 20);
        QCOMPARE(run.count("SELECT COUNT(*) FROM sorteos"), 20);
        QCOMPARE(run.count("SELECT COUNT(*) FROM reclamos WHERE id_ju=1 AND tipo='ZOVEV' AND respuesta='SI'"), 1);
        run.core.claimBingo(true);
        QCOMPARE(run.count("SELECT COUNT(*) FROM juegos"), 1);
    }

    // The writes that keep the game in progress are a safety net: with the
    // store made read-only part-way through a game, each move goes on exactly
    // as with a store that takes them (the same signals, sounds, questions,
    // controls), with one plain notice for the whole game.
    void keepingTheGameFails_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("Jugar!") << "new" << "set up";
        QTest::newRow("the line confirmed") << "start 20" << "line";
        QTest::newRow("the line, then the bingo not saved") << "start 20" << "line,bingo unsaved";
        QTest::newRow("the bingo not saved") << "start 20" << "bingo unsaved";
        QTest::newRow("the press after the 90th ball") << "start 90" << "draw,bingo unsaved";
    }
    void keepingTheGameFails()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        struct Outcome
        {
            QStringList heard, sounds, notices;
            QMap<QString, QString> controls;
            Phase phase = Phase::Idle;
            int lineBalls = -1;
            QStringList problems; // what went otherwise than a step expects
        };
        const auto play = [&](bool readOnly) {
            QTemporaryDir dir;
            Run run(dir.path() + "/");
            Outcome out;
            const auto steps = [&](const QString &list) {
                for (const QString &step : list.split(QLatin1Char(','))) {
                    if (step == "new") {
                        run.core.newGame(run.m_folder);
                    } else if (step.startsWith("start ")) {
                        run.startGame();
                        run.draw(step.mid(6).toInt());
                    } else if (step == "set up") {
                        if (run.core.acceptSetUp(Run::setUp()) != GameCore::Refusal::None)
                            out.problems << "set-up refused";
                    } else if (step == "line") {
                        run.core.claimLine();
                    } else if (step == "bingo unsaved") {
                        run.core.claimBingo(false);
                    } else if (step == "draw") {
                        if (run.core.drawBall())
                            out.problems << "a ball after the 90th";
                    }
                }
            };
            steps(before);
            if (readOnly && !QSqlQuery(run.store.database()).exec("PRAGMA query_only = 1"))
                out.problems << "the store not made read-only";
            steps(after);
            out.heard = run.view.heard;
            for (QString event : run.timeline.events)
                out.sounds << event.replace(run.m_folder, "<program folder>/");
            out.notices = run.dialogs.notices();
            out.controls = Controls(run.core);
            out.phase = run.core.phase();
            out.lineBalls = run.core.lineBalls();
            return out;
        };
        const Outcome taken = play(false);
        const Outcome refused = play(true);
        QCOMPARE(taken.problems, QStringList());
        QCOMPARE(refused.problems, QStringList());
        QCOMPARE(refused.heard, taken.heard);
        QCOMPARE(refused.sounds, taken.sounds);
        QCOMPARE(refused.controls, taken.controls);
        QCOMPARE(refused.phase, taken.phase);
        QCOMPARE(refused.lineBalls, taken.lineBalls);

        QStringList told;
        QStringList others;
        for (const QString &notice : refused.notices)
            (notice.startsWith("No se pudo anotar el juego en curso en la Base de Datos:\r") ? told : others) << notice;
        QCOMPARE(others, taken.notices);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains("readonly"), qPrintable(told.first()));
        QVERIFY(told.first().endsWith(
            "\rEl juego sigue. Si el programa se cierra, no se podrá retomar tal como está."));
    }

    // A set-up that could not be kept leaves no earlier game's set-up behind,
    // to be taken up later with this game's balls.
    void noEarlierSetUpStaysBehind()
    {
        QTemporaryDir dir;
        Run run(dir.path() + "/");
        run.startGame();
        run.draw(3);
        // The store refuses new set-ups only.
        QSqlQuery q(run.store.database());
        QVERIFY(q.exec("CREATE TRIGGER no_setup BEFORE INSERT ON partida BEGIN SELECT RAISE(ABORT, 'lleno'); END"));
        run.core.newGame(run.m_folder);
        QCOMPARE(run.core.acceptSetUp(Run::setUp()), GameCore::Refusal::None);
        QCOMPARE(run.dialogs.notices().size(), 1);
        QCOMPARE(run.count("SELECT COUNT(*) FROM partida"), 0);
        run.draw(5);
        QCOMPARE(run.core.ballCount(), 5);
        QVERIFY(!run.store.gameInProgress().findInterruptedGame());
    }

    // Without a store "Nuevo" fails at its first step and no game begins.
    void noStoreNoGame()
    {
        QTemporaryDir dir;
        GameStore store(QStringLiteral("nostore"));
        FakeDialogs dialogs;
        Timeline timeline;
        FakeSound sound(timeline);
        FakePause pause(timeline);
        GameCore core(store, sound, pause, dialogs, [] { return SeedWords{1}; }, [] { return true; });
        QVERIFY(!store.connect(dir.path() + "/missing/zovev.db"));
        QVERIFY_THROWS_EXCEPTION(StoreError, core.newGame(dir.path() + "/"));
        QCOMPARE(core.phase(), Phase::Idle);
        QVERIFY(core.commands().newGame);
        QVERIFY(!core.commands().setUp);
    }

    // The last ball called again: only a ball of the game in progress, only
    // with the voice on, and nothing else changes.
    void callAgain()
    {
        QTemporaryDir dir;
        Run run(dir.path() + "/");
        run.core.callAgain();
        run.startGame();
        run.core.callAgain();
        QVERIFY(run.timeline.events.isEmpty());
        run.draw(3);
        const QStringList heard = run.view.heard;
        run.timeline.events.clear();
        run.core.callAgain();
        QCOMPARE(run.timeline.events, QStringList{run.played(qPrintable(QStringLiteral("%1.wav").arg(run.core.lastBall())))});
        run.voice = false;
        run.core.callAgain();
        QCOMPARE(run.timeline.events.size(), 1);
        QCOMPARE(run.view.heard, heard);
        QCOMPARE(run.core.ballCount(), 3);
    }
};

QTEST_MAIN(TestGameCore)
#include "tst_gamecore.moc"
