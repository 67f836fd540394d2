/*
 * Turns the state of the game core into one value that holds what the main window paints. It only
 * reads the game and keeps nothing between calls, so each call builds the whole picture again.
 */
#include "app/operatorview.h"

#include "game/board.h"

namespace zq {

OperatorView OperatorViewOf(const GameCore &game)
{
    OperatorView view;
    view.commands = game.commands();
    view.setUpOpen = view.commands.setUp;
    view.ballCaption = game.runOpened() ? QStringLiteral("Siguiente") : QStringLiteral("1ra Bola!");

    const GameSetUp &setUp = game.setUp();
    view.gameNumber = setUp.number;
    const evening::GameMoney money = game.money();
    view.linePrize = evening::ToAmount(money.line);
    view.bingoPrize = evening::ToAmount(money.bingo);
    const bool accepted = game.phase() == GameCore::Phase::Play || game.phase() == GameCore::Phase::Ended;
    if (accepted)
        view.houseShare = evening::ToAmount(money.house);
    if (accepted && game.botePlays())
        view.boteContribution = evening::ToAmount(money.bote);

    view.prizeStatusShown = view.commands.prizeStatus;
    const QString playing = QStringLiteral("[Jugando]");
    const QString confirmed = QStringLiteral("[Confirmado]");
    view.lineStatus = game.lineBalls() > 0 ? confirmed : playing;
    // Asked first, so an unsaved bingo does not read as confirmed even when its ball count is
    // above 0.
    view.bingoStatus = game.bingoUnsaved()     ? QStringLiteral("[Sin guardar]")
                       : game.bingoBalls() > 0 ? confirmed
                                               : playing;

    const QVector<int> &balls = game.balls();
    view.ballCount = int(balls.size());
    if (!balls.isEmpty())
        view.lastBall = ShownBall{balls.constLast(), BallPictureAt(view.ballCount)};
    view.order.reserve(balls.size() * 5); // "(07) " per ball
    for (int ball : balls)
        view.order += OrderEntry(ball);
    // The count and the order above take every ball of the game, the board just the first
    // calledCount(). With 5 balls and 4 called, the count says 5 and the board gets 4.
    view.board = balls.mid(0, game.calledCount());
    return view;
}

} // namespace zq
