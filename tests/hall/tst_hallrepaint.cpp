// The hall's picture brought up to date by painting only where a change
// altered it: over the picture before, the result must be the whole picture
// after, pixel for pixel, or the hall sees a stale ball, cell or message.

#include "game/board.h"
#include "hall/ballpicture.h"
#include "hall/hallview.h"
#include "widgets/themerenderer.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace zq;

// Builds pairs of HallView states, one before and one after a change in the hall, and checks that
// repainting the changed area gives the same image as painting everything. The helpers make the
// states of a game, with its balls, banners and cards, and the data function combines them into
// named rows. For each row the test paints the first state, paints the second over it only within
// ChangedArea, and compares that with a full painting of the second. The metatype declaration lets
// the test table carry HallView values.
Q_DECLARE_METATYPE(zq::HallView)

namespace {

// A game in play after `balls`, drawn in that order.
HallView Playing(int game, const QVector<int> &balls)
{
    HallView view;
    view.idle = false;
    view.gameNumber = QStringLiteral("JUEGO %1").arg(game);
    view.ballCount = QStringLiteral("BOLAS %1").arg(balls.size());
    view.linePrize = QStringLiteral("75,00");
    view.bingoPrize = QStringLiteral("150,00");
    // One entry more than there are balls, so that a ball's number is its own index.
    view.lit = QVector<bool>(BallCount + 1, false);
    // Pictures go by place in the draw, not by number: the first ball is red, the second blue, the
    // third green, the fourth red again.
    const char *const pictures[] = {RedBall, BlueBall, GreenBall};
    QVector<HallBall> inOrder;
    for (int i = 0; i < balls.size(); ++i) {
        inOrder.append({balls[i], QString::fromLatin1(pictures[i % 3])});
        view.lit[balls[i]] = true;
    }
    // The newest ball must leave the list before the loop below, or it would be shown as a
    // previous one too. With no balls, view.last keeps its default.
    if (!inOrder.isEmpty())
        view.last = inOrder.takeLast();
    // Newest first, at most five: after 12 balls, last is the twelfth and previous holds the
    // eleventh down to the seventh.
    for (int i = int(inOrder.size()) - 1; i >= 0 && view.previous.size() < 5; --i)
        view.previous.append(inOrder[i]);
    return view;
}

// Numbers from 1 to BallCount, without repeats while n is at most BallCount and BallCount is no
// multiple of 37. A shorter list begins every longer one, so FirstBalls(13) is FirstBalls(12) one
// draw later.
QVector<int> FirstBalls(int n)
{
    QVector<int> balls;
    for (int i = 0; i < n; ++i)
        balls << 1 + (i * 37) % BallCount;
    return balls;
}

// Works on its own copy, so the view passed in can serve other rows. Leaving out the detail clears
// any the view had.
HallView WithBanner(HallView view, const QString &banner, const QString &detail = QString())
{
    view.banner = banner;
    view.bannerDetail = detail;
    return view;
}

// A card checked at a claim, shown beside the board.
HallCard Card(cards::Verdict verdict, bool valid)
{
    HallCard card;
    card.identifier = QStringLiteral("CARTÓN 7-001234-K3QF");
    card.cells = QVector<int>(27, 0);
    card.marked = QVector<bool>(27, false);
    for (int i = 0; i < 15; ++i) {
        // Three rows of nine cells, with numbers in columns 0, 2, 4, 6 and 8. For i = 7 that is
        // row 1, column 4: cell 13 holds 43. Cells left at 0 have no number.
        card.cells[i / 5 * 9 + i % 5 * 2] = 1 + i * 6;
        card.marked[i / 5 * 9 + i % 5 * 2] = i < 5;
    }
    // Must agree with the marks above, which cover just the five numbers of row 0.
    card.completeRows = {0};
    card.verdict = verdict;
    card.valid = valid;
    return card;
}

QImage Picture(const QSize &size, const HallView &view)
{
    // A new QImage has undefined pixels, so comparing two pictures relies on PaintHall covering
    // the whole size.
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    PaintHall(p, size, view, ThemeRenderer());
    return image;
}

} // namespace

class tst_HallRepaint : public QObject
{
    Q_OBJECT

private slots:
    void changedAreaMakesTheWholePicture_data()
    {
        // The column names must match the QFETCH names in the test.
        QTest::addColumn<HallView>("before");
        QTest::addColumn<HallView>("after");

        HallView calm;
        HallView preparing = calm;
        preparing.idleLine = QStringLiteral("PRÓXIMO JUEGO EN PREPARACIÓN");
        const HallView noBall = Playing(7, {});
        const HallView twelve = Playing(7, FirstBalls(12));
        const HallView thirteen = Playing(7, FirstBalls(13));
        HallView lineConfirmed = WithBanner(thirteen, QStringLiteral("LINEA CONFIRMADA"), QStringLiteral("CON 13 BOLAS"));
        lineConfirmed.lineState = QStringLiteral("CONFIRMADA CON 13 BOLAS");
        // Built afresh rather than from lineConfirmed, so the banner is gone while the line's
        // state stays.
        HallView afterLine = Playing(7, FirstBalls(14));
        afterLine.lineState = lineConfirmed.lineState;

        QTest::newRow("calm screen, next game being set up") << calm << preparing;
        QTest::newRow("the game starts") << preparing << noBall;
        QTest::newRow("first ball") << noBall << Playing(7, FirstBalls(1));
        QTest::newRow("a ball before five are out") << Playing(7, FirstBalls(3)) << Playing(7, FirstBalls(4));
        QTest::newRow("a ball") << twelve << thirteen;
        QTest::newRow("a claim asked") << thirteen << WithBanner(thirteen, QStringLiteral("LINEA!"));
        QTest::newRow("no prize") << WithBanner(thirteen, QStringLiteral("LINEA!"))
                                  << WithBanner(thirteen, QStringLiteral("NO HAY PREMIO"));
        // Two changes in one step: the message goes and a ball comes, so what the message covered
        // must show the new state.
        QTest::newRow("a ball under the message") << WithBanner(twelve, QStringLiteral("NO HAY PREMIO")) << thirteen;
        QTest::newRow("line confirmed") << WithBanner(thirteen, QStringLiteral("LINEA!")) << lineConfirmed;
        QTest::newRow("the ball after the line") << lineConfirmed << afterLine;
        HallView checking = WithBanner(thirteen, QStringLiteral("LINEA!"));
        checking.card = Card(cards::Verdict::Valid, true);
        HallView twoWinners = checking;
        twoWinners.winners = QStringLiteral("2 CARTONES GANADORES");
        HallView finalBoard = Playing(7, FirstBalls(30));
        finalBoard.bingoState = QStringLiteral("CONFIRMADO CON 30 BOLAS");
        HallView winners = finalBoard;
        winners.finalBoard = true;
        winners.winningCards = {Card(cards::Verdict::Valid, true)};
        QTest::newRow("a card checked") << WithBanner(thirteen, QStringLiteral("LINEA!")) << checking;
        QTest::newRow("a second winning card") << checking << twoWinners;
        // The card and the banner both go as the fourteenth ball comes.
        QTest::newRow("the ball after the card") << checking << Playing(7, FirstBalls(14));
        QTest::newRow("the final board") << finalBoard << winners;
        // Goes from thirty lit numbers and a winning card to a board with no balls, so everything
        // lit must go dark again.
        QTest::newRow("a new game after the final board") << winners << noBall;
        QTest::newRow("the game ends") << afterLine << calm;
        // Whatever area is reported for equal views, painting it must leave the picture as it was.
        QTest::newRow("nothing changed") << thirteen << thirteen;

        // While the bote plays its line has the band under the board.
        const auto withBote = [](HallView view, const char *amount = "9,00") {
            view.bote = QStringLiteral("BOTE %1 — ZOVEV EN 90 BOLAS").arg(QLatin1String(amount));
            return view;
        };
        QTest::newRow("the game starts with the bote") << preparing << withBote(noBall);
        QTest::newRow("a ball with the bote") << withBote(twelve) << withBote(thirteen);
        // Only the text differs, and the new amount is one character longer.
        QTest::newRow("the bote's amount") << withBote(thirteen) << withBote(thirteen, "19,00");
        QTest::newRow("the bote comes") << thirteen << withBote(thirteen);
        QTest::newRow("the bote goes") << withBote(thirteen) << thirteen;
        QTest::newRow("a claim over the bote") << withBote(thirteen) << WithBanner(withBote(thirteen), QStringLiteral("LINEA!"));
        QTest::newRow("the ball after the line, with the bote") << withBote(lineConfirmed) << withBote(afterLine);
    }

    void changedAreaMakesTheWholePicture()
    {
        QFETCH(HallView, before);
        QFETCH(HallView, after);
        // Full HD, 4K and a size whose parts fall between pixels.
        for (const QSize size : {QSize(1920, 1080), QSize(3840, 2160), QSize(1001, 563)}) {
            // Qt draws a text's first appearance at a size a shade apart from
            // the later ones, as its glyph cache fills: paint both once first.
            Picture(size, before);
            Picture(size, after);
            // The base for the partial painting: anything ChangedArea misses keeps its old pixels
            // and shows up in the comparison.
            QImage updated = Picture(size, before);
            {
                // The inner block ends the painter before the image is compared.
                QPainter p(&updated);
                PaintHallParts(p, size, after, ChangedArea(size, before, after), ThemeRenderer());
            }
            const QImage whole = Picture(size, after);
            // Exact equality, with no tolerance. The message gives the size because the row's name
            // does not, and a failure ends the row before the remaining sizes.
            QVERIFY2(updated == whole, qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        }
    }
};

// Provides the application object that Qt needs for drawing text.
QTEST_MAIN(tst_HallRepaint)
#include "tst_hallrepaint.moc"
