/*
 * Keeps the account of one game and announces each change with a signal. New values are stored
 * before the signal goes out, so a directly connected slot already reads the finished state. The
 * phase is recorded but not checked here, so callers must keep the order of calls.
 */
#include "game/gameinprogress.h"

namespace zq {

GameInProgress::GameInProgress(QObject *parent) : QObject(parent) {}

void GameInProgress::beginNewGame()
{
    m_phase = Phase::SetUp;
    m_number = 0;
    m_linePrize = 0;
    m_bingoPrize = 0;
    m_balls.clear();
    m_claimAsked = Claim::None;
    m_lineBalls = 0;
    m_bingoBalls = 0;
    emit newGameBegun();
}

// Leaves balls, claim and confirmed counts as they are, relying on beginNewGame() to have cleared
// them.
void GameInProgress::setUp(int number, double linePrize, double bingoPrize)
{
    m_phase = Phase::Play;
    m_number = number;
    m_linePrize = linePrize;
    m_bingoPrize = bingoPrize;
    emit gameSetUp();
}

void GameInProgress::resume(int number, double linePrize, double bingoPrize, const QVector<int> &balls,
                            int lineBalls)
{
    m_phase = Phase::Play;
    m_number = number;
    m_linePrize = linePrize;
    m_bingoPrize = bingoPrize;
    m_balls = balls;
    m_claimAsked = Claim::None;
    m_lineBalls = lineBalls;
    m_bingoBalls = 0;
    emit gameResumed();
}

void GameInProgress::drawBall(int ball)
{
    m_balls.append(ball);
    // A claim can only be pending here if its handler was cut short.
    m_claimAsked = Claim::None;
    emit ballDrawn(ball);
}

void GameInProgress::askClaim(Claim claim)
{
    m_claimAsked = claim;
    emit claimAsked(claim);
}

void GameInProgress::decideClaim(bool confirmed)
{
    const Claim claim = m_claimAsked;
    if (claim == Claim::None)
        return;
    // Cleared before either signal: slots see no claim pending, and a second answer returns early
    // above.
    m_claimAsked = Claim::None;
    if (!confirmed) {
        emit claimRejected(claim);
        return;
    }
    (claim == Claim::Line ? m_lineBalls : m_bingoBalls) = int(m_balls.size());
    emit claimConfirmed(claim);
}

void GameInProgress::end()
{
    m_phase = Phase::Ended;
    emit gameEnded();
}

} // namespace zq
