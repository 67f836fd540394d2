#pragma once

#include "game/ballgenerator.h"
#include "announcer/announcer.h"
#include "core/gamekeeping.h"
#include "common/storeerror.h"
#include "core/checkedcard.h"
#include "common/dialogs.h"
#include "evening/bote.h"
#include "evening/programme.h"

#include <QObject>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

namespace zq {


// The operator's commands that the game allows at a moment: what the main
// window enables. A view paints them as they stand after every signal.
struct GameCommands
{
    bool newGame = false;     // "Nuevo"
    bool setUp = false;       // "Jugar!", "Generar" and the set-up fields
    bool draw = false;        // the ball button
    bool line = false;        // "LINEA!"
    bool bingo = false;       // "PREMIO"
    bool cashReport = false;  // "Ver Caja"
    bool houseSwitch = false; // "Desactivar Recaudación Caja"
    bool collected = false;   // the collected amount, open until the run's first "Jugar!"
    bool prizeStatus = false; // the line's and the bingo's "[Jugando]" / "[Confirmado]"
};

// The game: one game at a time, from "Nuevo" to its close, and what a game
// cut short puts back. It performs the moves, applies the rules, writes the
// store, speaks, pauses and asks through what it is given, and emits one
// signal per change; the main window and the hall's screen paint what it says.
class GameCore : public QObject
{
    Q_OBJECT
public:
    enum class Phase {
        Idle,  // no game since the program started
        SetUp, // "Nuevo" pressed, "Jugar!" not yet accepted
        Play,  // "Jugar!" accepted: balls are drawn and claims checked
        Ended, // closed by a confirmed bingo or by the end of the balls
    };
    Q_ENUM(Phase)

    enum class Claim { None, Line, Bingo };
    Q_ENUM(Claim)

    // Why "Jugar!" refused a set-up.
    enum class Refusal { None, NoDate, PercentagesOver100, BoteOverHouse, FixedPrizesNotPlayed };

    // The claims open with the count: the line after the 5th ball, the bingo
    // after the 15th.
    static constexpr int LineOpensAt = 5;
    static constexpr int BingoOpensAt = 15;

    // `voiceOn` is the operator's voice switch, read before every sound.
    GameCore(GameKeeping &store, SoundOutput &sound, Pause &pause, Dialogs &dialogs,
             std::function<SeedWords()> drawSeed, std::function<bool()> voiceOn, QObject *parent = nullptr);

    // "Nuevo": the previous game's balls go, the next game number is taken,
    // and the draw is seeded afresh. `folder` holds the pictures and sounds.
    void newGame(const QString &folder);
    // "Jugar!": a set-up with a date and percentages that fit gets its prizes
    // (in `li`, `bi` and `pc`), is kept in the store and opens the draw. A
    // refused one is told to the operator and changes nothing.
    // A game of the programme with fixed prizes (and the set-up's three
    // percentages left at 0) gets those prizes and the house the rest; prizes
    // above the takings are played only when the operator says so. A set-up
    // in which the bote plays is refused when the bote takes a larger
    // percentage than the house's.
    Refusal acceptSetUp(const GameSetUp &setUp, const evening::ProgrammeGame *programmeGame = nullptr);
    // A game cut short, taken up again where it stopped.
    void resume(const InterruptedGame &game, const QString &folder);
    // The first press of the ball button in a run opens the evening: the
    // start sound and its pause, or without the voice a notice.
    void openRun();
    // One press of the ball button: a ball that this game has not drawn, or,
    // after the 90th, the end of the balls; the game stays open for its
    // claims until a bingo closes it. True when a ball was drawn.
    bool drawBall();
    // A claim, announced and put to the operator. A confirmed line is kept; a
    // confirmed bingo closes the game, stored when `saving`. A confirmed bingo
    // whose save failed keeps the game open for the bingo's claim alone: the
    // next claim stores it (or closes it unstored when not `saving`), without
    // asking or announcing it again.
    void claimLine();
    void claimBingo(bool saving);
    // The last ball of the game called again; nothing else changes.
    void callAgain();

    Phase phase() const { return m_phase; }
    GameCommands commands() const;
    // The set-up that "Jugar!" accepted, with its prizes.
    const GameSetUp &setUp() const { return m_setUp; }
    int number() const { return m_setUp.number; }
    double linePrize() const { return m_setUp.li; }
    double bingoPrize() const { return m_setUp.bi; }
    // The balls of this game in the order they came out.
    const QVector<int> &balls() const { return m_balls; }
    int ballCount() const { return int(m_balls.size()); }
    int lastBall() const { return m_balls.isEmpty() ? 0 : m_balls.constLast(); }
    // The claim being checked right now, None when there is none.
    Claim pendingClaim() const { return m_pending; }
    // The balls on the board: each ball drawn is called out (or passed over
    // in silence) after it is shown and counted, and only then marked.
    int calledCount() const { return m_called; }
    // Balls drawn when the line (`lgana`) or the bingo (`bgana`) was
    // confirmed; 0 until then.
    int lineBalls() const { return m_lineBalls; }
    int bingoBalls() const { return m_bingoBalls; }
    // True once a confirmed bingo has closed the game (stored or not).
    bool closedByBingo() const { return m_closedByBingo; }
    // True from "Jugar!" until a confirmed bingo closes the game, also once
    // its 90 balls are out: the game in progress, which the store keeps and
    // a session may not close under.
    bool gameOpen() const { return m_phase == Phase::Play || (m_phase == Phase::Ended && !m_closedByBingo); }
    // True while a confirmed bingo waits to be stored: its save failed.
    bool bingoUnsaved() const { return m_bingoUnsaved; }
    // False until the first ball of the run is pressed for.
    bool runOpened() const { return m_runOpened; }

    // The game's variables, read from the game itself; zero or empty before
    // the first game.
    // The folder the pictures and the sounds are found in, with its trailing
    // separator: the one given with "Nuevo" or with the game taken up again.
    const QString &ruta() const { return m_folder; }
    // The picture of the next ball: red for the first of every game, then
    // blue, green, red...
    QString img_bola() const;
    // The ball just drawn.
    int nbola() const { return lastBall(); }
    // The draw-order number of the next ball: 91 once the 90 are out.
    int nsal() const { return m_phase == Phase::Idle ? 0 : ballCount() + 1; }
    // The board row, column and last decimal digit of the last ball called.
    int fil() const;
    int col() const;
    QString digito() const;
    // The catalogue name of the last number announced ("son\7.wav").
    const QString &wav() const { return m_numberSound; }

    // How a card typed at a claim question is checked: its identifier as
    // typed, whether the claim is a bingo, and the balls in draw order. Until
    // one is given, every card is unknown.
    using CardChecker = std::function<cards::CheckedCard(const QString &typed, bool bingo, const QVector<int> &balls)>;
    void setCardChecker(CardChecker checker) { m_cardChecker = std::move(checker); }
    // The computer's local time, written with each claim; the system clock
    // until another is given.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // Whether the hall pays late claims (a card whose prize was complete
    // before the last ball); read at each card checked. Not paid until told.
    void setLateClaimsPaid(std::function<bool()> paid) { m_lateClaimsPaid = std::move(paid); }

    // The bote: its settings and the ledger's balance, read when a game is set
    // up and when its bingo is confirmed. Until given there is no bote.
    void setBote(std::function<evening::BoteSettings()> settings, std::function<evening::Cents()> balance)
    {
        m_boteSettings = std::move(settings);
        m_boteBalance = std::move(balance);
    }
    evening::BoteSettings boteSettings() const { return m_boteSettings ? m_boteSettings() : evening::BoteSettings{}; }
    // The session a game is played in, asked once "Jugar!" has accepted its
    // set-up and before it is kept; until given, the set-up's own.
    void setSessionForPlay(std::function<int()> session) { m_sessionForPlay = std::move(session); }
    // What the last confirmed claim paid each paid row of the claims log, in
    // the log's order (the cardless row of an operator's payment included),
    // until the next claim or game; and what the bingo took from the bote,
    // card by card.
    const QVector<evening::Cents> &prizeShares() const { return m_prizeShares; }
    const QVector<evening::Cents> &boteShares() const { return m_boteShares; }
    // Whether the bote plays in this game.
    bool botePlays() const { return m_setUp.bote; }
    // The game's money as it will be stored, in whole cents: the prizes as
    // their winners are paid (the cents a shared prize does not divide go to
    // the house), the bote's contribution out of the house share, and the
    // house what is left; collected = line + bingo + house + bote. Once the
    // game is stored, as it was stored. Zero before "Jugar!".
    evening::GameMoney money() const;

    // The cards checked at the last claim, in order, until the next ball, the
    // next claim or the next game.
    const QVector<cards::CheckedCard> &checkedCards() const { return m_checked; }
    // The valid cards of the confirmed bingo, until the next game.
    const QVector<cards::CheckedCard> &winningCards() const { return m_winners; }

signals:
    void newGameBegun();
    void gameSetUp();
    void gameResumed();
    void runOpenedChanged();
    // Recorded and counted: the last ball and the order of exit show it.
    void ballDrawn(int ball);
    // Called out (or passed over in silence): the board marks it.
    void ballCalled(int ball);
    void claimAsked(zq::GameCore::Claim claim);
    // A card typed at the claim question has been checked.
    void cardChecked();
    void claimConfirmed(zq::GameCore::Claim claim);
    void claimRejected(zq::GameCore::Claim claim);
    // The confirmed line has been told: its claim closes, the bingo's opens.
    void lineSettled();
    // The finished game and its balls are in the store under `number`.
    void gameStored(int number);
    // The confirmed bingo could not be stored: the game waits for its claim.
    void bingoNotStored();
    void gameEnded();

private:
    void prepareDraw(const QString &folder);
    // Announces the claim and asks the operator; a rejected claim is told and
    // announced. True when the operator confirmed it.
    bool claimConfirmedByOperator(Claim claim, const char *claimSound, const QString &title);
    // Closes the game of the confirmed bingo, stored when `saving`.
    void closeBingo(bool saving);
    // A write that keeps the game in progress so that it outlives the
    // program. It is a safety net, not the game: one that fails is told once
    // in the game as a plain notice, and the move goes on as it would have.
    void keepInProgress(const std::function<void()> &write);
    // The claims log's rows for the claim just answered: each card checked
    // with its answer and whether it is paid, and a row without a card when
    // none was checked or the operator paid with no payable card.
    ClaimRecords claimRows(Claim claim, int balls, const QDateTime &moment, const ClaimAnswer &answer) const;
    // The confirmed claim's prize shared in equal whole cents among the rows
    // it pays (each row's importe); the cents left over are returned.
    evening::Cents sharePrize(double prize, ClaimRecords &rows);
    // A row of the claims log for this game's claim, without a card.
    ClaimRecord claimRow(Claim claim, int balls, const QDateTime &moment) const;
    void announce(const char *name);
    void announceAndPause(const char *name, int milliseconds);
    bool voiceOn() const { return m_voiceOn(); }

    GameInProgressKeeping &m_inProgress; // `temp` and `partida`
    GameArchiving &m_archive;            // the stored games
    ClaimsLogging &m_claimsLog;
    SoundOutput &m_sound;
    Pause &m_pause;
    Dialogs &m_dialogs;
    Announcer m_announcer;
    std::function<SeedWords()> m_drawSeed;
    std::function<bool()> m_voiceOn;
    BallGenerator m_generator;

    QString m_folder;      // `ruta`
    QString m_numberSound; // `wav`
    Phase m_phase = Phase::Idle;
    GameSetUp m_setUp;
    QVector<int> m_balls;
    int m_called = 0;     // the first balls of m_balls that are on the board
    int m_lineBalls = 0;  // `lgana`
    int m_bingoBalls = 0; // `bgana`
    Claim m_pending = Claim::None;
    bool m_runOpened = false;
    bool m_setUpAcceptedInRun = false;
    bool m_closedByBingo = false;
    bool m_bingoUnsaved = false;
    bool m_lineSettled = false;
    bool m_keepFailureTold = false; // in this game

    CardChecker m_cardChecker;
    std::function<QDateTime()> m_clock;
    std::function<bool()> m_lateClaimsPaid;
    QVector<cards::CheckedCard> m_checked;
    QVector<cards::CheckedCard> m_winners;
    ClaimRecords m_claimRows; // the rows of the claim being answered
    ClaimRecords m_loggedCards; // the cards of the claim being asked, as logged when checked

    std::function<evening::BoteSettings()> m_boteSettings;
    std::function<evening::Cents()> m_boteBalance;
    QVector<evening::Cents> m_prizeShares;
    QVector<evening::Cents> m_boteShares;
    std::function<int()> m_sessionForPlay;
    std::optional<evening::GameMoney> m_storedMoney; // once the game is stored
    evening::Cents m_lineLeft = 0;  // the cents of the line's prize its winners did not divide
    evening::Cents m_bingoLeft = 0; // the same of the bingo's
};

} // namespace zq
