#include "hall/halldisplay.h"

#include "evening/evening.h"

#include "game/gamecore.h"

#include <QPaintEvent>
#include <QPainter>

namespace zq {

namespace {
// Long enough to be read from the back of the hall, short enough not to stand
// in the way of the next ball.
const std::chrono::milliseconds NoPrizeTime(4000);
// A confirmed bingo's message, before the final board takes its place.
const std::chrono::milliseconds FinalBoardTime(5000);
} // namespace

HallDisplay::HallDisplay(const GameCore &game, const evening::Evening &evening, const ThemeRenderer &theme,
                         QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowDoesNotAcceptFocus)
    , m_game(game)
    , m_evening(evening)
    , m_theme(theme)
{
    setWindowTitle(QStringLiteral("Zovev Quelva - Sala"));
    // Shown, moved or raised, it leaves the operator's window active.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Closing the main window ends the program even while the hall still
    // looks at this one.
    setAttribute(Qt::WA_QuitOnClose, false);
    setMinimumSize(320, 180);
    resize(960, 540);

    m_noPrize.setSingleShot(true);
    m_noPrize.setInterval(NoPrizeTime);
    connect(&m_noPrize, &QTimer::timeout, this, &HallDisplay::refresh);

    m_finalBoard.setSingleShot(true);
    m_finalBoard.setInterval(FinalBoardTime);
    connect(&m_finalBoard, &QTimer::timeout, this, [this] {
        m_finalBoardShown = true;
        refresh();
    });

    // A new game, a ball or another claim takes "NO HAY PREMIO" down at once.
    const auto noPrizeOver = [this] {
        m_noPrize.stop();
        m_finalBoard.stop();
        m_finalBoardShown = false;
        refresh();
    };
    connect(&game, &GameCore::newGameBegun, this, noPrizeOver);
    connect(&game, &GameCore::gameResumed, this, noPrizeOver);
    connect(&game, &GameCore::ballDrawn, this, noPrizeOver);
    connect(&game, &GameCore::claimAsked, this, noPrizeOver);
    connect(&game, &GameCore::claimRejected, this, [this] {
        m_noPrize.start();
        refresh();
    });
    connect(&game, &GameCore::gameSetUp, this, &HallDisplay::refresh);
    connect(&evening, &evening::Evening::boteChanged, this, &HallDisplay::refresh);
    connect(&game, &GameCore::claimConfirmed, this, &HallDisplay::refresh);
    connect(&game, &GameCore::cardChecked, this, &HallDisplay::refresh);
    connect(&game, &GameCore::gameEnded, this, [this] {
        if (m_game.bingoBalls() > 0)
            m_finalBoard.start();
        refresh();
    });
}

HallView HallDisplay::view() const
{
    return ViewOf(m_game, m_evening.boteLine(), m_noPrize.isActive(), m_finalBoardShown);
}

void HallDisplay::setNoPrizeTime(std::chrono::milliseconds time)
{
    m_noPrize.setInterval(time);
}

void HallDisplay::refresh()
{
    // Hidden, it has nothing on screen to keep up: showing it paints it whole.
    if (!isVisible())
        return;
    HallView now = view();
    update(ChangedArea(size(), m_shown, now));
    m_shown = std::move(now);
}

void HallDisplay::showEvent(QShowEvent *event)
{
    m_shown = view();
    QWidget::showEvent(event);
}

void HallDisplay::paintEvent(QPaintEvent *event)
{
    // What the window asks for: the parts a change altered, or all of it when
    // it is shown or resized.
    QPainter p(this);
    PaintHallParts(p, size(), view(), event->region(), m_theme);
}

} // namespace zq
