#pragma once

#include "hall/hallview.h"
#include "widgets/themerenderer.h"

#include <QTimer>
#include <QWidget>
#include <chrono>

namespace zq {

class GameCore;
namespace evening {
class Evening;
}

// The hall's own screen, "Zovev Quelva - Sala": the game in progress drawn
// large for the players. It follows the game's signals, takes no input and
// never takes the focus from the operator's window; hiding or closing it
// leaves the game as it is.
class HallDisplay : public QWidget
{
    Q_OBJECT
public:
    // The game and the evening's bote, painted in the colours of `theme`.
    HallDisplay(const GameCore &game, const evening::Evening &evening, const ThemeRenderer &theme,
                QWidget *parent = nullptr);

    // What the display shows now.
    HallView view() const;

    // How long "NO HAY PREMIO" stays up after a rejected claim.
    void setNoPrizeTime(std::chrono::milliseconds time);
    // The timer that takes "NO HAY PREMIO" down, for tests to fire.
    QTimer &noPrizeTimer() { return m_noPrize; }
    // The timer after which a confirmed bingo's message gives way to the
    // final board with the winning cards.
    QTimer &finalBoardTimer() { return m_finalBoard; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Asks for a repaint of what the game's latest change altered on screen.
    void refresh();

    const GameCore &m_game;
    const evening::Evening &m_evening;
    ThemeRenderer m_theme;
    QTimer m_noPrize;
    QTimer m_finalBoard;
    bool m_finalBoardShown = false;
    // The view last asked for on screen. The window keeps its picture, so a
    // change repaints only the parts it alters: a ball costs little even on a
    // 4K screen.
    HallView m_shown;
};

} // namespace zq
