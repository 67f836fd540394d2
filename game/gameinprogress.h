#pragma once

#include <QObject>
#include <QVector>

namespace zq {

// The game in progress as every view of it sees it: the main window's handlers
// tell it what happened, and the hall's display (or any other view) reads it
// and follows its signals. It holds no rules of its own: the handlers decide,
// this only keeps the one account of the game that all windows show.
class GameInProgress : public QObject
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

    explicit GameInProgress(QObject *parent = nullptr);

    // "Nuevo": the previous game's balls and claims are gone; the next game is
    // being prepared.
    void beginNewGame();
    // "Jugar!" accepted: the game's number and its two prizes are fixed.
    void setUp(int number, double linePrize, double bingoPrize);
    // A game taken up again where it stopped: its set-up, its balls in draw
    // order and the ball count at its confirmed line (0 when none).
    void resume(int number, double linePrize, double bingoPrize, const QVector<int> &balls, int lineBalls);
    // A ball has been drawn and recorded; it ends any claim still shown.
    void drawBall(int ball);
    // A player called a line or a bingo; the operator is checking it.
    void askClaim(Claim claim);
    // The operator's answer to the claim asked last.
    void decideClaim(bool confirmed);
    // No more balls will be drawn in this game.
    void end();

    Phase phase() const { return m_phase; }
    int number() const { return m_number; }
    double linePrize() const { return m_linePrize; }
    double bingoPrize() const { return m_bingoPrize; }
    // The balls of this game in the order they came out.
    const QVector<int> &balls() const { return m_balls; }
    int lastBall() const { return m_balls.isEmpty() ? 0 : m_balls.constLast(); }
    // The claim being checked right now, None when there is none.
    Claim pendingClaim() const { return m_claimAsked; }
    // Balls drawn when the line or the bingo was confirmed; 0 until then.
    int lineBalls() const { return m_lineBalls; }
    int bingoBalls() const { return m_bingoBalls; }

signals:
    void newGameBegun();
    void gameSetUp();
    void gameResumed();
    void ballDrawn(int ball);
    void claimAsked(zq::GameInProgress::Claim claim);
    void claimConfirmed(zq::GameInProgress::Claim claim);
    void claimRejected(zq::GameInProgress::Claim claim);
    void gameEnded();

private:
    Phase m_phase = Phase::Idle;
    int m_number = 0;
    double m_linePrize = 0;
    double m_bingoPrize = 0;
    QVector<int> m_balls;
    Claim m_claimAsked = Claim::None;
    int m_lineBalls = 0;
    int m_bingoBalls = 0;
};

} // namespace zq
