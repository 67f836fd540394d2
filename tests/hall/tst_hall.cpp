// The hall's display following games played through the real main window:
// what it shows after each step of a game, where its key and its window go,
// and that its picture stays inside the screen at any size.

#include "hall/ballpicture.h"
#include "game/board.h"
#include "fakes.h"
#include "game/gamecore.h"
#include "hall/halldisplay.h"
#include "hall/hallscreens.h"
#include "game/money.h"
#include "paintrecorder.h"
#include "app/tf_ajustes.h"
#include "app/tf_main.h"
#include "store/gamestore.h"
#include "ui_tf_main.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace zq;
using namespace zq::testing;
using Claim = GameCore::Claim;

namespace {

// Dialogs that also note what the hall's display showed while the operator
// was being asked.
class WatchingDialogs : public FakeDialogs
{
public:
    bool confirm(const QString &title, const QString &text) override
    {
        if (display)
            bannersWhileAsked << display->view().banner;
        return FakeDialogs::confirm(title, text);
    }
    HallDisplay *display = nullptr;
    QStringList bannersWhileAsked;
};

struct Caller
{
    Caller()
    {
        QVERIFY(world.makeStore());
        world.copyPictures();
        start();
    }

    // A new main window on the same program folder, as after a power cut.
    void start()
    {
        window.reset();
        Seams seams = world.seams();
        seams.dialogs = &dialogs;
        window = std::make_unique<Tf_main>(seams);
        dialogs.display = &display();
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    // The bote at 4 % of each game, won within `balls` balls, opened with
    // `opening` cents in its ledger.
    void playBote(int balls, evening::Cents opening)
    {
        GameStore &store = window->store();
        store.settings().setValue(BotePercentKey, QStringLiteral("4"));
        store.settings().setValue(BoteBallsKey, QString::number(balls));
        store.bote().adjust(opening, QStringLiteral("apertura"), world.now);
    }

    Ui::Tf_main &ui() { return *window->form(); }
    HallDisplay &display() { return window->hallDisplay(); }
    HallView view() { return display().view(); }

    void startGame(double price = 2.5, int cards = 100)
    {
        window->b_iniClick();
        ui().vcar->setValue(price);
        ui().ncar->setValue(cards);
        window->ncarExit();
        window->b_okClick();
    }
    void draw(int balls)
    {
        for (int i = 0; i < balls; ++i)
            window->b_bolaClick();
    }
    // The balls of the order of exit, in order.
    QVector<int> order()
    {
        QVector<int> balls;
        for (const QString &entry : ui().orden->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            balls << entry.mid(1, 2).toInt();
        return balls;
    }

    FakeWorld world;
    WatchingDialogs dialogs;
    std::unique_ptr<Tf_main> window;
};

QString Describe(const QVector<PaintedItem> &items, int i)
{
    const QRectF r = items[i].rect;
    return QStringLiteral("item %1 '%2' at %3,%4 %5x%6")
        .arg(i)
        .arg(items[i].text)
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

// The columns "size" and "moment": each moment at the four screen sizes a hall has.
void ScreenSizesAndMoments(std::initializer_list<const char *> moments)
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("moment");
    const QList<QPair<const char *, QSize>> sizes{{"720p", QSize(1280, 720)},
                                                  {"1080p", QSize(1920, 1080)},
                                                  {"4K", QSize(3840, 2160)},
                                                  {"4:3 projector", QSize(1024, 768)}};
    for (const auto &size : sizes)
        for (const char *moment : moments)
            QTest::addRow("%s, %s", size.first, moment) << size.second << QString::fromLatin1(moment);
}

// Everything painted lies on the screen and has a size.
void VerifyOnTheScreen(const QVector<PaintedItem> &items, const QSize &size)
{
    const QRectF screen(QPointF(0, 0), QSizeF(size));
    for (int i = 0; i < items.size(); ++i) {
        QVERIFY2(screen.adjusted(-0.5, -0.5, 0.5, 0.5).contains(items[i].rect), qPrintable(Describe(items, i)));
        QVERIFY2(items[i].rect.width() > 0 && items[i].rect.height() > 0, qPrintable(Describe(items, i)));
    }
}

} // namespace

class tst_Hall : public QObject
{
    Q_OBJECT

private slots:
    void calmUntilTheGameIsSetUp();
    void followsTheBalls();
    void claims_data();
    void claims();
    void noPrizeGoesAtTheNextBallOrClaim();
    void bingoEndsTheGameUntilNuevo();
    void endOfTheBalls();
    void resumedGame();
    void eveningOnTheScreen();
    void keyOpensAndClosesWithoutTakingTheFocus();
    void closingItLeavesTheGame();
    void shownAgainAfterBallsDrawnHidden();
    void paintedInsideAtAnySize_data();
    void paintedInsideAtAnySize();
    void cardPaintedBesideTheBoard_data();
    void cardPaintedBesideTheBoard();
    void boteSeenOnTheScreen_data();
    void boteSeenOnTheScreen();
    void boteSettingsShownAtOnce();
};

void tst_Hall::calmUntilTheGameIsSetUp()
{
    Caller caller;
    QVERIFY(caller.view().idle);
    QCOMPARE(caller.view().idleLine, QString());

    caller.window->b_iniClick();
    QVERIFY(caller.view().idle);
    QCOMPARE(caller.view().idleLine, QStringLiteral("PRÓXIMO JUEGO EN PREPARACIÓN"));

    caller.ui().vcar->setValue(2.5);
    caller.ui().ncar->setValue(100);
    caller.window->ncarExit();
    caller.window->b_okClick();
    const HallView view = caller.view();
    QVERIFY(!view.idle);
    QCOMPARE(view.gameNumber, QStringLiteral("JUEGO %1").arg(caller.ui().snro->value()));
    QCOMPARE(view.ballCount, QStringLiteral("BOLAS 0"));
    QCOMPARE(view.last.number, 0);
    QVERIFY(view.previous.isEmpty());
    // The amounts read exactly as in the main window's prize fields.
    QCOMPARE(view.linePrize, caller.ui().tlin->text());
    QCOMPARE(view.bingoPrize, caller.ui().tbin->text());
    QCOMPARE(view.lineState, QString());
    QCOMPARE(view.banner, QString());
}

void tst_Hall::followsTheBalls()
{
    Caller caller;
    caller.startGame();
    caller.draw(8);

    const HallView view = caller.view();
    const QVector<int> order = caller.order();
    QCOMPARE(order.size(), 8);
    QCOMPARE(view.ballCount, QStringLiteral("BOLAS ") + caller.ui().cb->text());
    QCOMPARE(QString::number(view.last.number), caller.ui().bola->text());
    QVector<int> previous;
    for (const HallBall &ball : view.previous)
        previous << ball.number;
    QCOMPARE(previous, (QVector<int>{order[6], order[5], order[4], order[3], order[2]}));
    for (int ball = 1; ball <= 90; ++ball)
        QCOMPARE(view.lit[ball], order.contains(ball));

    // Red, blue, green from the game's first ball on: the 8th is blue, the
    // 7th red, the 6th green.
    const QColor red = BallPictureColour("b_rojo_200.png", ThemeRenderer());
    const QColor blue = BallPictureColour("b_azul_200.png", ThemeRenderer());
    const QColor green = BallPictureColour("b_verde_200.png", ThemeRenderer());
    QCOMPARE(view.last.colour(ThemeRenderer()), blue);
    QCOMPARE(view.previous[0].colour(ThemeRenderer()), red);
    QCOMPARE(view.previous[1].colour(ThemeRenderer()), green);

    // The next game starts again from red, with an empty board.
    caller.window->b_linClick();
    caller.window->b_binClick();
    caller.startGame();
    caller.draw(1);
    const HallView next = caller.view();
    QCOMPARE(next.last.colour(ThemeRenderer()), red);
    QCOMPARE(next.previous.size(), 0);
    QCOMPARE(std::count(next.lit.begin(), next.lit.end(), true), 1);
}

void tst_Hall::claims_data()
{
    QTest::addColumn<int>("claim");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("whileAsked");
    QTest::addColumn<QString>("banner");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("lineState");
    QTest::addColumn<QString>("bingoState");

    QTest::newRow("line confirmed") << int(Claim::Line) << true << "LINEA!"
                                    << "LINEA CONFIRMADA" << "CON 16 BOLAS" << "CONFIRMADA CON 16 BOLAS" << "";
    QTest::newRow("line rejected") << int(Claim::Line) << false << "LINEA!"
                                   << "NO HAY PREMIO" << "" << "" << "";
    QTest::newRow("bingo confirmed") << int(Claim::Bingo) << true << "ZOVEV!"
                                     << "ZOVEV CONFIRMADO" << "CON 16 BOLAS" << "" << "CONFIRMADO CON 16 BOLAS";
    QTest::newRow("bingo rejected") << int(Claim::Bingo) << false << "ZOVEV!"
                                    << "NO HAY PREMIO" << "" << "" << "";
}

void tst_Hall::claims()
{
    QFETCH(int, claim);
    QFETCH(bool, answer);
    QFETCH(QString, whileAsked);
    QFETCH(QString, banner);
    QFETCH(QString, detail);
    QFETCH(QString, lineState);
    QFETCH(QString, bingoState);

    Caller caller;
    caller.startGame();
    caller.draw(16);
    caller.dialogs.answers << answer;
    if (Claim(claim) == Claim::Line)
        caller.window->b_linClick();
    else
        caller.window->b_binClick();

    QCOMPARE(caller.dialogs.bannersWhileAsked, QStringList{whileAsked});
    const HallView view = caller.view();
    QCOMPARE(view.banner, banner);
    QCOMPARE(view.bannerDetail, detail);
    QCOMPARE(view.lineState, lineState);
    QCOMPARE(view.bingoState, bingoState);

    if (!answer) {
        // "NO HAY PREMIO" is up for a few seconds, then the game shows again.
        QTimer &timer = caller.display().noPrizeTimer();
        QVERIFY(timer.isActive());
        QVERIFY(timer.interval() >= 2000 && timer.interval() <= 10000);
        caller.display().setNoPrizeTime(std::chrono::milliseconds(0));
        timer.start();
        QSignalSpy over(&timer, &QTimer::timeout);
        QVERIFY(over.wait());
        QCOMPARE(caller.view().banner, QString());
    }
}

void tst_Hall::noPrizeGoesAtTheNextBallOrClaim()
{
    Caller caller;
    caller.startGame();
    caller.draw(16);

    caller.dialogs.answers << false;
    caller.window->b_linClick();
    QCOMPARE(caller.view().banner, QStringLiteral("NO HAY PREMIO"));
    caller.draw(1);
    QCOMPARE(caller.view().banner, QString());

    // A rejected claim followed by a confirmed one shows the confirmation.
    caller.dialogs.answers << false << true;
    caller.window->b_binClick();
    caller.window->b_linClick();
    QCOMPARE(caller.dialogs.bannersWhileAsked.mid(1), (QStringList{"ZOVEV!", "LINEA!"}));
    QCOMPARE(caller.view().banner, QStringLiteral("LINEA CONFIRMADA"));
    QCOMPARE(caller.view().bannerDetail, QStringLiteral("CON 17 BOLAS"));

    // The next ball takes the message down; the prize box keeps it.
    caller.draw(1);
    QCOMPARE(caller.view().banner, QString());
    QCOMPARE(caller.view().lineState, QStringLiteral("CONFIRMADA CON 17 BOLAS"));
}

void tst_Hall::bingoEndsTheGameUntilNuevo()
{
    Caller caller;
    caller.startGame();
    caller.draw(5);
    caller.window->b_linClick();
    caller.draw(35);
    caller.window->b_binClick();

    const HallView view = caller.view();
    QCOMPARE(caller.window->game().phase(), GameCore::Phase::Ended);
    QCOMPARE(view.banner, QStringLiteral("ZOVEV CONFIRMADO"));
    QCOMPARE(view.bannerDetail, QStringLiteral("CON 40 BOLAS"));
    QCOMPARE(view.lineState, QStringLiteral("CONFIRMADA CON 5 BOLAS"));
    QCOMPARE(view.ballCount, QStringLiteral("BOLAS 40"));
    // The figures the display shows are the ones the game was saved with.
    QCOMPARE(caller.window->game().lineBalls(), 5);
    QCOMPARE(caller.window->game().bingoBalls(), 40);

    caller.window->b_iniClick();
    QVERIFY(caller.view().idle);
    QCOMPARE(caller.window->game().balls().size(), 0);
    QCOMPARE(caller.window->game().lineBalls(), 0);
    QCOMPARE(caller.window->game().bingoBalls(), 0);
}

void tst_Hall::endOfTheBalls()
{
    Caller caller;
    caller.startGame();
    caller.draw(91);
    QCOMPARE(caller.window->game().phase(), GameCore::Phase::Ended);
    const HallView view = caller.view();
    QCOMPARE(view.ballCount, QStringLiteral("BOLAS 90"));
    QCOMPARE(std::count(view.lit.begin(), view.lit.end(), true), 90);
    QCOMPARE(view.previous.size(), 5);

    // The bingo can still be confirmed after the balls ran out.
    caller.window->b_binClick();
    QCOMPARE(caller.view().banner, QStringLiteral("ZOVEV CONFIRMADO"));
    QCOMPARE(caller.view().bannerDetail, QStringLiteral("CON 90 BOLAS"));
}

void tst_Hall::resumedGame()
{
    Caller caller;
    caller.startGame();
    caller.draw(8);
    caller.window->b_linClick();
    caller.draw(12);
    const HallView before = caller.view();
    const QString linePrize = caller.ui().tlin->text();

    // The program is lost with the game under way and started again; the
    // game is taken up (the question is answered Yes).
    caller.start();
    QVERIFY(!caller.dialogs.log.filter(QStringLiteral("confirm: Juego interrumpido")).isEmpty());
    const HallView view = caller.view();
    QVERIFY(!view.idle);
    QCOMPARE(view.gameNumber, before.gameNumber);
    QCOMPARE(view.ballCount, QStringLiteral("BOLAS 20"));
    QCOMPARE(view.last.number, before.last.number);
    QCOMPARE(view.last.colour(ThemeRenderer()), before.last.colour(ThemeRenderer()));
    QCOMPARE(view.previous.size(), before.previous.size());
    for (int i = 0; i < view.previous.size(); ++i) {
        QCOMPARE(view.previous[i].number, before.previous[i].number);
        QCOMPARE(view.previous[i].colour(ThemeRenderer()), before.previous[i].colour(ThemeRenderer()));
    }
    QCOMPARE(view.lit, before.lit);
    QCOMPARE(view.linePrize, linePrize);
    QCOMPARE(view.lineState, QStringLiteral("CONFIRMADA CON 8 BOLAS"));
    QCOMPARE(view.banner, QString());

    // The game goes on from there on both windows.
    caller.draw(1);
    QCOMPARE(caller.view().ballCount, QStringLiteral("BOLAS 21"));
    QCOMPARE(QString::number(caller.view().last.number), caller.ui().bola->text());
    caller.window->b_binClick();
    QCOMPARE(caller.view().bannerDetail, QStringLiteral("CON 21 BOLAS"));
}

// The evening on the hall's screen: the programme's name beside the game's
// number, the bote while it plays, and the bote won with the bingo.
void tst_Hall::eveningOnTheScreen()
{
    Caller caller;
    GameStore &store = caller.window->store();
    caller.playBote(40, 10000);
    evening::ProgrammeGame special;
    special.name = QStringLiteral("Especial");
    special.price = 2.5;
    special.bote = true;
    QVERIFY(store.programme().save({special}).ok());
    caller.startGame(); // 250,00: 4 % is 10,00 for the bote
    HallView view = caller.view();
    QCOMPARE(view.gameNumber, QStringLiteral("JUEGO 1 · ESPECIAL"));
    QCOMPARE(view.bote, QStringLiteral("BOTE %1 — ZOVEV EN 40 BOLAS").arg(FormatAmount(100)));
    caller.draw(20);
    caller.window->b_binClick();
    view = caller.view();
    QCOMPARE(view.bannerDetail, QStringLiteral("CON 20 BOLAS — BOTE %1").arg(FormatAmount(110)));
    QCOMPARE(view.bote, QStringLiteral("BOTE %1 — ZOVEV EN 40 BOLAS").arg(FormatAmount(0)));
}

void tst_Hall::keyOpensAndClosesWithoutTakingTheFocus()
{
    Caller caller;
    caller.startGame();
    caller.draw(3);
    QWidget *focus = caller.window->focusWidget();
    QVERIFY(focus);
    HallDisplay &display = caller.display();
    QVERIFY(!display.isVisible());

    QTest::keyClick(focus, Qt::Key_F11);
    QVERIFY(display.isVisible());
    QCOMPARE(display.windowTitle(), QStringLiteral("Zovev Quelva - Sala"));
    // One screen: a normal window beside the operator's.
    QVERIFY(!display.isFullScreen());
    QVERIFY(display.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    QCOMPARE(display.focusPolicy(), Qt::NoFocus);
    QVERIFY(QTest::qWaitForWindowExposed(&display));
    QVERIFY(QTest::qWaitForWindowActive(caller.window.get()));
    QCOMPARE(QApplication::activeWindow(), caller.window.get());
    QCOMPARE(caller.window->focusWidget(), focus);

    // The ball button still draws with the display open.
    caller.draw(1);
    QCOMPARE(display.view().ballCount, QStringLiteral("BOLAS 4"));

    QTest::keyClick(caller.window->focusWidget(), Qt::Key_F11);
    QVERIFY(!display.isVisible());
    QCOMPARE(QApplication::activeWindow(), caller.window.get());
}

void tst_Hall::closingItLeavesTheGame()
{
    Caller caller;
    caller.startGame();
    caller.draw(2);
    caller.window->hallKeyPress();
    QVERIFY(caller.display().isVisible());
    QVERIFY(caller.display().close());
    QVERIFY(caller.window->isVisible());
    QVERIFY(caller.ui().b_bola->isEnabled());
    caller.draw(1);
    QCOMPARE(caller.window->game().balls().size(), 3);
    // The program ends with the main window, not with this one.
    QVERIFY(!caller.display().testAttribute(Qt::WA_QuitOnClose));
}

// Hidden, the display does not follow the balls on screen; shown again, it
// must paint all of itself, or the hall reads the board of the moment it was
// hidden.
void tst_Hall::shownAgainAfterBallsDrawnHidden()
{
    struct PaintedRegion : QObject
    {
        QRegion region;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                region += static_cast<QPaintEvent *>(event)->region();
            return false;
        }
    } painted;

    Caller caller;
    caller.startGame();
    HallDisplay &display = caller.display();
    caller.window->hallKeyPress();
    QVERIFY(QTest::qWaitForWindowExposed(&display));
    caller.draw(2);
    caller.window->hallKeyPress();
    QVERIFY(!display.isVisible());

    caller.draw(3);
    display.installEventFilter(&painted);
    caller.window->hallKeyPress();
    QVERIFY(QTest::qWaitForWindowExposed(&display));
    // (QRegion::contains(QRect) only says whether they meet.)
    QTRY_VERIFY((QRegion(display.rect()) - painted.region).isEmpty());
    QCOMPARE(display.view().ballCount, QStringLiteral("BOLAS 5"));

    // And the next ball repaints no more than what it changes.
    painted.region = QRegion();
    caller.draw(1);
    QTRY_VERIFY(!painted.region.isEmpty());
    QVERIFY(!(QRegion(display.rect()) - painted.region).isEmpty());
}

void tst_Hall::paintedInsideAtAnySize_data()
{
    ScreenSizesAndMoments({"idle", "playing", "line claimed", "no prize"});
}

void tst_Hall::paintedInsideAtAnySize()
{
    QFETCH(QSize, size);
    QFETCH(QString, moment);

    Caller caller;
    if (moment != "idle") {
        // Large prizes: the widest amounts the boxes must hold.
        caller.startGame(100, MaxCards);
        caller.draw(40);
        caller.dialogs.answers << (moment != "no prize");
        caller.window->b_linClick();
        if (moment == "playing")
            caller.draw(1);
    } else {
        caller.window->b_iniClick();
    }
    const HallView view = caller.view();
    QCOMPARE(view.banner.isEmpty(), moment == "idle" || moment == "playing");

    PaintRecorder recorder(size);
    {
        QPainter p(&recorder);
        PaintHall(p, size, view, ThemeRenderer());
    }
    const QVector<PaintedItem> &items = recorder.items();
    QVERIFY(items.size() > (moment == "idle" ? 5 : 90 * 2));
    VerifyOnTheScreen(items, size);
    if (QTest::currentTestFailed())
        return;

    // Without a message across the middle no text runs into another.
    const QVector<PaintedItem> texts = recorder.texts();
    if (view.banner.isEmpty()) {
        for (int i = 0; i < texts.size(); ++i)
            for (int j = i + 1; j < texts.size(); ++j)
                QVERIFY2(!texts[i].rect.adjusted(0.5, 0.5, -0.5, -0.5).intersects(texts[j].rect),
                         qPrintable(Describe(texts, i) + " / " + Describe(texts, j)));
    }
    // Every number on the board and what the moment says are on the screen.
    QStringList shown;
    for (const PaintedItem &text : texts)
        shown << text.text;
    if (moment == "idle") {
        QVERIFY(shown.contains("ZOVEV QUELVA"));
    } else {
        for (int ball = 1; ball <= BallCount; ++ball)
            QVERIFY2(shown.contains(TwoDigitText(ball)), qPrintable(TwoDigitText(ball)));
        QVERIFY(shown.contains(QString::number(view.last.number)));
        for (const QString &expected : {view.gameNumber, view.ballCount, view.linePrize, view.bingoPrize})
            QVERIFY2(shown.contains(expected), qPrintable(expected));
        if (!view.banner.isEmpty())
            QVERIFY(shown.contains(view.banner));
    }

    // The real window paints the same picture at that size.
    HallDisplay &display = caller.display();
    display.resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    display.render(&image);
    QCOMPARE(image.size(), size);
}

namespace {

// A card as the claim check leaves it: rows 3 15 31 52 77 / 17 24 46 63 85 /
// 8 29 38 59 79, the numbers in `drawn` marked.
HallCard SampleCard(const QString &identifier, cards::Verdict verdict, cards::ClaimKind kind, bool valid,
                    const QVector<int> &drawn, const QVector<int> &completeRows)
{
    HallCard card;
    card.identifier = identifier;
    card.kind = kind;
    card.verdict = verdict;
    card.valid = valid;
    card.cells = {3, 15, 0, 31, 0, 52, 0, 77, 0, 0, 17, 24, 0, 46, 0, 63, 0, 85, 8, 0, 29, 38, 0, 59, 0, 79, 0};
    for (int number : card.cells)
        card.marked << (number > 0 && drawn.contains(number));
    card.completeRows = completeRows;
    return card;
}

} // namespace

void tst_Hall::cardPaintedBesideTheBoard_data()
{
    ScreenSizesAndMoments({"line checked", "two winners", "unknown card", "final board"});
}

void tst_Hall::cardPaintedBesideTheBoard()
{
    QFETCH(QSize, size);
    QFETCH(QString, moment);

    // A game 40 balls in, its line on the card's top row.
    HallView view;
    view.idle = false;
    view.gameNumber = QStringLiteral("JUEGO 12");
    view.ballCount = QStringLiteral("BOLAS 40");
    view.linePrize = FormatAmount(1999980);
    view.bingoPrize = FormatAmount(1999980);
    view.lit = QVector<bool>(BallCount + 1, false);
    QVector<int> drawn{3, 15, 31, 52, 77, 17, 24, 46, 8, 29};
    for (int ball = 1; drawn.size() < 40; ball += 2)
        if (!drawn.contains(ball))
            drawn << ball;
    for (int ball : drawn)
        view.lit[ball] = true;
    const QString red = QStringLiteral("b_rojo_200.png");
    view.last = {77, red};
    for (int i = 0; i < 5; ++i)
        view.previous << HallBall{drawn[size_t(i)], red};
    const HallCard valid = SampleCard("CARTÓN 7-001234-K3QF", cards::Verdict::Valid, cards::ClaimKind::Line, true, drawn, {0});
    if (moment == "line checked") {
        view.banner = QStringLiteral("LINEA!");
        view.card = valid;
    } else if (moment == "two winners") {
        view.banner = QStringLiteral("ZOVEV!");
        view.card = SampleCard("CARTÓN 7-004321-ABCD", cards::Verdict::Valid, cards::ClaimKind::Bingo, true, drawn, {0, 1, 2});
        view.winners = QStringLiteral("2 CARTONES GANADORES");
    } else if (moment == "unknown card") {
        view.banner = QStringLiteral("LINEA!");
        view.card.identifier = QStringLiteral("CARTÓN 7-1234-XXXX");
        view.card.verdict = cards::Verdict::Unknown;
    } else {
        view.finalBoard = true;
        view.bingoState = QStringLiteral("CONFIRMADO CON 40 BOLAS");
        view.winningCards = {valid, SampleCard("CARTÓN 7-004321-ABCD", cards::Verdict::Valid, cards::ClaimKind::Bingo, true, drawn, {0, 1, 2})};
    }

    PaintRecorder recorder(size);
    {
        QPainter p(&recorder);
        PaintHall(p, size, view, ThemeRenderer());
    }
    const QVector<PaintedItem> &items = recorder.items();
    VerifyOnTheScreen(items, size);
    if (QTest::currentTestFailed())
        return;
    const QVector<PaintedItem> texts = recorder.texts();
    for (int i = 0; i < texts.size(); ++i)
        for (int j = i + 1; j < texts.size(); ++j)
            QVERIFY2(!texts[i].rect.adjusted(0.5, 0.5, -0.5, -0.5).intersects(texts[j].rect),
                     qPrintable(Describe(texts, i) + " / " + Describe(texts, j)));

    // The board's numbers and the last ball's: nothing painted after them
    // (the band, a card) lies over them.
    QVector<int> watched;
    int next = 1;
    for (int i = 0; i < items.size(); ++i) {
        if (next <= BallCount && items[i].text == TwoDigitText(next)) {
            watched << i;
            ++next;
        }
    }
    QCOMPARE(watched.size(), BallCount);
    if (!view.finalBoard) {
        const auto last = std::find_if(items.begin(), items.end(),
                                       [&](const PaintedItem &item) { return item.text == QString::number(77); });
        QVERIFY(last != items.end());
        watched << int(last - items.begin());
    }
    for (int w : watched)
        for (int later = w + 1; later < items.size(); ++later)
            QVERIFY2(watched.contains(later) || !items[later].rect.adjusted(0.5, 0.5, -0.5, -0.5).intersects(items[w].rect),
                     qPrintable(Describe(items, later) + " over " + Describe(items, w)));

    // The card's identifier, its numbers and its verdict are on the screen.
    QStringList shown;
    for (const PaintedItem &text : texts)
        shown << text.text;
    const QVector<HallCard> cards = view.finalBoard ? view.winningCards : QVector<HallCard>{view.card};
    for (const HallCard &card : cards) {
        QVERIFY2(shown.contains(card.identifier), qPrintable(card.identifier));
        if (!view.finalBoard)
            QVERIFY2(shown.contains(cards::HallVerdict(card.verdict, card.kind)),
                     qPrintable(cards::HallVerdict(card.verdict, card.kind)));
        for (int number : card.cells)
            if (number > 0)
                QVERIFY2(shown.count(QString::number(number)) >= 1, qPrintable(QString::number(number)));
    }
    for (const QString &expected : {view.banner, view.winners, view.linePrize, view.bingoPrize})
        if (!expected.isEmpty())
            QVERIFY2(shown.contains(expected), qPrintable(expected));
}


void tst_Hall::boteSeenOnTheScreen_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("870 x 490 window") << QSize(870, 490);
    QTest::newRow("720p") << QSize(1280, 720);
    QTest::newRow("1080p") << QSize(1920, 1080);
    QTest::newRow("4K") << QSize(3840, 2160);
    QTest::newRow("4:3 projector") << QSize(1024, 768);
}

// The bote's line while it plays, on the hall's screen as the hall sees it:
// the window's own picture at each size has it in readable pixels, in a band
// of its own between the board and the prizes, over no other text.
void tst_Hall::boteSeenOnTheScreen()
{
    QFETCH(QSize, size);
    Caller caller;
    caller.playBote(90, 900);
    caller.startGame();
    caller.draw(20);
    const HallView view = caller.view();
    QVERIFY(view.banner.isEmpty());
    QCOMPARE(view.bote, QStringLiteral("BOTE %1 — ZOVEV EN 90 BOLAS").arg(FormatAmount(9)));

    // The same moment with another amount and ball count: the pixels that
    // differ are the bote's line, and nothing else moved.
    HallView other = view;
    other.bote = QStringLiteral("BOTE %1 — ZOVEV EN 40 BOLAS").arg(FormatAmount(1234.5));
    const auto picture = [&size](const HallView &shownView) {
        QImage image(size, QImage::Format_RGB32);
        QPainter p(&image);
        PaintHall(p, size, shownView, ThemeRenderer());
        return image;
    };
    // Qt draws a text's first appearances at a size a shade apart from the
    // later ones, as its glyph cache fills: both are painted first.
    picture(view);
    picture(other);

    HallDisplay &display = caller.display();
    display.resize(size);
    QImage shown(size, QImage::Format_RGB32);
    display.render(&shown);
    const QImage otherPicture = picture(other);
    QRect differs;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (shown.pixel(x, y) != otherPicture.pixel(x, y))
                differs |= QRect(x, y, 1, 1);
    QVERIFY2(!differs.isEmpty(), "the bote's line is not in the picture");
    // Its letters are as tall as a line the back of the hall can read.
    QVERIFY2(differs.height() >= size.height() * 0.025,
             qPrintable(QStringLiteral("the bote's line is %1 px high").arg(differs.height())));

    // Where the painter put each text: the pixels that changed are the two
    // lines' own, on the screen, and the bote's runs into no other text.
    const auto textsOf = [&size](const HallView &shownView) {
        PaintRecorder recorder(size);
        QPainter p(&recorder);
        PaintHall(p, size, shownView, ThemeRenderer());
        p.end();
        return recorder.texts();
    };
    const auto boteText = [](const QVector<PaintedItem> &texts, const QString &bote) {
        for (const PaintedItem &text : texts)
            if (text.text == bote)
                return text.rect.toAlignedRect();
        return QRect();
    };
    const QVector<PaintedItem> texts = textsOf(view);
    VerifyOnTheScreen(texts, size);
    const QRect bote = boteText(texts, view.bote);
    const QRect otherBote = boteText(textsOf(other), other.bote);
    QVERIFY(!bote.isEmpty() && !otherBote.isEmpty());
    QVERIFY2((bote | otherBote).adjusted(-2, -2, 2, 2).contains(differs),
             qPrintable(QStringLiteral("changed %1,%2 %3x%4").arg(differs.x()).arg(differs.y()).arg(differs.width()).arg(differs.height())));
    for (int i = 0; i < texts.size(); ++i) {
        if (texts[i].text != view.bote)
            QVERIFY2(!texts[i].rect.intersects(bote), qPrintable(Describe(texts, i)));
    }

    // Its pixels stand out from the screen's background.
    const QRgb background = shown.pixel(0, 0);
    int inked = 0;
    for (int y = bote.top(); y <= bote.bottom(); ++y)
        for (int x = bote.left(); x <= bote.right(); ++x)
            inked += shown.pixel(x, y) != background ? 1 : 0;
    QVERIFY2(inked >= bote.width() * bote.height() / 10,
             qPrintable(QStringLiteral("%1 of %2 pixels").arg(inked).arg(bote.width() * bote.height())));
}

QTEST_MAIN(tst_Hall)
#include "tst_hall.moc"

namespace {
// Counts the paint events of a widget.
struct PaintCounter : QObject
{
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};
} // namespace

// The bote's balls changed with F2 in the middle of a game: the main window's
// line and the hall's screen show them at once, not at the next ball.
void tst_Hall::boteSettingsShownAtOnce()
{
    Caller caller;
    GameStore &store = caller.window->store();
    caller.playBote(90, 900);
    caller.startGame();
    caller.draw(5);
    HallDisplay &display = caller.display();
    display.resize(1280, 720);
    display.show();
    QVERIFY(QTest::qWaitForWindowExposed(&display));
    QCoreApplication::processEvents();
    const auto *line = caller.window->findChild<QLabel *>(QStringLiteral("l_bote"));
    QVERIFY(line);
    QCOMPARE(line->text(), QStringLiteral("BOTE %1 — ZOVEV EN 90 BOLAS").arg(FormatAmount(9)));

    PaintCounter counter;
    display.installEventFilter(&counter);
    QTimer::singleShot(0, caller.window.get(), [] {
        if (auto *ajustes = qobject_cast<Tf_ajustes *>(QApplication::activeModalWidget())) {
            ajustes->boteBolas()->setText(QStringLiteral("45"));
            ajustes->buttons()->button(QDialogButtonBox::Ok)->click();
        }
    });
    QTest::keyClick(caller.window.get(), Qt::Key_F2);
    QCOMPARE(store.settings().value(BoteBallsKey, QString()), QStringLiteral("45"));
    const QString shown = QStringLiteral("BOTE %1 — ZOVEV EN 45 BOLAS").arg(FormatAmount(9));
    QCOMPARE(line->text(), shown);
    QCOMPARE(caller.view().bote, shown);
    QTRY_VERIFY(counter.paints > 0);
    display.removeEventFilter(&counter);
}
