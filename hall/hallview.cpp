#include "hall/hallview.h"

#include "common/outsidetext.h"
#include "evening/bote.h"

#include "hall/ballpicture.h"
#include "cards/cardpicture.h"
#include "cards/verdict.h"
#include "game/board.h"
#include "game/gamecore.h"
#include "game/money.h"
#include "widgets/theme.h"
#include "widgets/themerenderer.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QtMath>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace zq {

using Claim = GameCore::Claim;

namespace {

const int PreviousShown = 5;

QString WithBalls(const char *what, int balls)
{
    return QStringLiteral("%1 CON %2 BOLAS").arg(QLatin1String(what)).arg(balls);
}

} // namespace

namespace {

HallCard CardOf(const cards::CheckedCard &checked)
{
    HallCard card;
    // As typed when no card of the hall's has it: the outside's text.
    card.identifier = QStringLiteral("CARTÓN ") + Isolated(checked.identifier);
    card.cells = checked.cells;
    card.marked = checked.marked;
    card.completeRows = checked.completeRows;
    card.kind = checked.kind;
    card.verdict = checked.verdict;
    card.valid = checked.valid();
    return card;
}

} // namespace

QColor HallBall::colour(const ThemeRenderer &theme) const
{
    return BallPictureColour(picture, theme);
}

HallView ViewOf(const GameCore &game, const evening::BoteLine &boteLine, bool noPrize, bool finalBoard)
{
    HallView view;
    const GameCore::Phase phase = game.phase();
    view.idle = phase == GameCore::Phase::Idle || phase == GameCore::Phase::SetUp;
    if (phase == GameCore::Phase::SetUp)
        view.idleLine = QStringLiteral("PRÓXIMO JUEGO EN PREPARACIÓN");
    if (view.idle)
        return view;

    const QVector<int> &balls = game.balls();
    view.gameNumber = QStringLiteral("JUEGO %1").arg(game.number());
    if (!game.setUp().name.isEmpty())
        view.gameNumber += QStringLiteral(" · ") + Isolated(game.setUp().name.toUpper());
    if (game.botePlays() && boteLine.shown)
        view.bote = boteLine.text;
    view.ballCount = QStringLiteral("BOLAS %1").arg(balls.size());
    // The prizes as their winners are paid, as the main window shows them.
    const evening::GameMoney money = game.money();
    view.linePrize = FormatAmount(evening::ToAmount(money.line));
    view.bingoPrize = FormatAmount(evening::ToAmount(money.bingo));

    // Each game's balls take the pictures in turn from the red one on, as the
    // main window's last-ball display does.
    view.lit = QVector<bool>(BallCount + 1, false);
    QVector<HallBall> inOrder;
    QString picture = QString::fromLatin1(RedBall);
    for (int ball : balls) {
        inOrder.append({ball, picture});
        picture = NextBallPicture(picture);
        if (ball >= 1 && ball <= BallCount)
            view.lit[ball] = true;
    }
    if (!inOrder.isEmpty())
        view.last = inOrder.takeLast();
    for (int i = int(inOrder.size()) - 1; i >= 0 && view.previous.size() < PreviousShown; --i)
        view.previous.append(inOrder[i]);

    const int count = int(balls.size());
    if (game.lineBalls() > 0)
        view.lineState = WithBalls("CONFIRMADA", game.lineBalls());
    if (game.bingoBalls() > 0)
        view.bingoState = WithBalls("CONFIRMADO", game.bingoBalls());

    // What each winning card of the confirmed claim was paid, in the order
    // the claims log has them (the cards paid, in the order checked).
    const QVector<evening::Cents> &shares = game.prizeShares();
    const QVector<evening::Cents> &bote = game.boteShares();
    const auto amountOf = [&](int paid) {
        QString amount = paid < shares.size() ? FormatAmount(evening::ToAmount(shares.at(paid))) : QString();
        if (paid < bote.size())
            amount += QStringLiteral(" + BOTE ") + FormatAmount(evening::ToAmount(bote.at(paid)));
        return amount;
    };

    if (finalBoard && game.bingoBalls() > 0) {
        view.finalBoard = true;
        int paid = 0;
        for (const cards::CheckedCard &card : game.winningCards()) {
            HallCard shown = CardOf(card);
            shown.amount = amountOf(paid++);
            view.winningCards << shown;
        }
        return view;
    }

    if (game.pendingClaim() != Claim::None) {
        view.banner = game.pendingClaim() == Claim::Line ? QStringLiteral("LINEA!") : QStringLiteral("ZOVEV!");
    } else if (noPrize) {
        view.banner = QStringLiteral("NO HAY PREMIO");
    } else if (game.bingoBalls() > 0) {
        view.banner = QStringLiteral("ZOVEV CONFIRMADO");
        view.bannerDetail = QStringLiteral("CON %1 BOLAS").arg(game.bingoBalls());
        evening::Cents boteWon = 0;
        for (evening::Cents part : bote)
            boteWon += part;
        if (boteWon > 0)
            view.bannerDetail += QStringLiteral(" — BOTE %1").arg(FormatAmount(evening::ToAmount(boteWon)));
    } else if (game.lineBalls() > 0 && game.lineBalls() == count) {
        // Until the next ball: then the prize box keeps telling it.
        view.banner = QStringLiteral("LINEA CONFIRMADA");
        view.bannerDetail = QStringLiteral("CON %1 BOLAS").arg(game.lineBalls());
    }

    // The card checked last stays beside the board while the claim's message is up.
    const QVector<cards::CheckedCard> &checked = game.checkedCards();
    if (!view.banner.isEmpty() && !checked.isEmpty()) {
        view.card = CardOf(checked.last());
        const auto winners = std::count_if(checked.begin(), checked.end(), [](const cards::CheckedCard &c) { return c.valid(); });
        if (winners > 1) {
            view.winners = QStringLiteral("%1 CARTONES GANADORES").arg(winners);
            // Once confirmed, what each of them is paid.
            if (game.pendingClaim() == Claim::None && shares.size() > 1)
                view.winners += QStringLiteral(": %1 CADA UNO").arg(amountOf(0));
        }
    }
    return view;
}

namespace {

// The screen's colours: the theme's swatches "colour-hall-…", taken once per
// picture (TakeColours) rather than at each of the hundred parts drawn.
struct HallColours
{
    QColor background, backgroundLow, panel, ink, muted, dimCell, dimNumber, litCell, litNumber, gold, confirmed,
        rejected, ballNumber;
    ThemeRenderer theme; // for the balls' own colours
};

HallColours &Colours()
{
    static HallColours colours;
    return colours;
}

void TakeColours(const ThemeRenderer &theme)
{
    using namespace swatch;
    Colours() = {theme.colour(HallBackground), theme.colour(HallBackgroundLow), theme.colour(HallPanel),
                 theme.colour(HallInk),        theme.colour(HallMuted),         theme.colour(HallDimCell),
                 theme.colour(HallDimNumber),  theme.colour(HallLitCell),       theme.colour(HallLitNumber),
                 theme.colour(HallGold),       theme.colour(HallConfirmed),     theme.colour(HallRejected),
                 theme.colour(HallBallNumber), theme};
}

QColor Background() { return Colours().background; }
QColor BackgroundLow() { return Colours().backgroundLow; }
QColor Panel() { return Colours().panel; }
QColor Ink() { return Colours().ink; }
QColor Muted() { return Colours().muted; }
QColor DimCell() { return Colours().dimCell; }
QColor DimNumber() { return Colours().dimNumber; }
QColor LitCell() { return Colours().litCell; }
QColor LitNumber() { return Colours().litNumber; }
QColor Gold() { return Colours().gold; }
QColor Confirmed() { return Colours().confirmed; }
QColor Rejected() { return Colours().rejected; }
QColor BallNumber() { return Colours().ballNumber; }

QFont Face()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// The largest font that shows `text` on one line inside `box`: the box is
// given by the layout, the text gives way.
QFont Fitted(const QString &text, const QSizeF &box, qreal share = 1.0)
{
    QFont font = Face();
    const qreal reference = 100;
    font.setPixelSize(int(reference));
    const QFontMetricsF metrics(font);
    const qreal height = metrics.height() / reference;
    const qreal width = std::max<qreal>(metrics.horizontalAdvance(text), 1) / reference;
    const qreal pixels = std::min(box.height() * share / height, box.width() * 0.96 / width);
    font.setPixelSize(std::max(1, int(pixels)));
    return font;
}

// Whether a part in `box` reaches the area being painted: a picture brought
// up to date paints only where something changed, and the large texts and
// balls elsewhere cost nothing.
bool Touched(const QPainter &p, const QRectF &box)
{
    return !p.hasClipping() || p.clipBoundingRect().intersects(box.adjusted(-2, -2, 2, 2));
}

void Text(QPainter &p, const QRectF &box, const QString &text, const QColor &colour, qreal share = 1.0,
          Qt::Alignment align = Qt::AlignCenter)
{
    if (text.isEmpty() || !Touched(p, box))
        return;
    p.setFont(Fitted(text, box.size(), share));
    p.setPen(colour);
    p.drawText(box, int(align | Qt::TextSingleLine), text);
}

// The ball's gradients are costly over a screen-sized ball and the same from
// one ball to the next: each picture and size is drawn once, at the device's
// own pixels, and copied from then on.
const QImage &BallImage(const QString &element, qreal scale, qreal pixelRatio)
{
    static QHash<QString, QImage> cache;
    static int drawnFrom = -1;
    if (drawnFrom != theme::Generation() || cache.size() > 64) {
        cache.clear();
        drawnFrom = theme::Generation();
    }
    const QString key = QStringLiteral("%1 %2 %3").arg(element).arg(scale).arg(pixelRatio);
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    const QSizeF size = ballpicture::Extent.size() * scale * pixelRatio;
    QImage image(qCeil(size.width()), qCeil(size.height()), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.translate(-ballpicture::Extent.topLeft());
    theme::Paint(painter, element, QRectF(QPointF(0, 0), QSizeF(ballpicture::Size)));
    painter.end();
    return *cache.insert(key, image);
}

// A ball picture whose whole drawing, shadow included, fits `box`, with its
// number on the disc when it has one.
void Ball(QPainter &p, const QRectF &box, const HallBall &ball)
{
    if (!Touched(p, box))
        return;
    const QRectF extent = ballpicture::Extent;
    const qreal scale = std::min(box.width() / extent.width(), box.height() / extent.height());
    const QPointF origin = box.center() - extent.center() * scale;
    const qreal ratio = p.device()->devicePixelRatioF();
    const QImage &image = BallImage(BallElement(ball.picture), scale, ratio);
    // Copied pixel for pixel, at a whole device pixel: a scaled copy would come
    // out a shade apart where only part of the ball is repainted.
    const QPointF corner = p.transform().map(origin + extent.topLeft() * scale) * ratio;
    p.save();
    p.resetTransform();
    p.drawImage(QPointF(std::round(corner.x()), std::round(corner.y())) / ratio, image);
    p.restore();
    if (ball.number <= 0)
        return;
    const qreal r = ballpicture::DiscRadius * scale;
    const QPointF disc = origin + ballpicture::DiscCentre * scale;
    const QRectF digits(disc.x() - r * 0.72, disc.y() - r * 0.62, r * 1.44, r * 1.24);
    Text(p, digits, QString::number(ball.number), BallNumber());
}

// A dim outline where the big ball will be, before the first ball.
void EmptyBall(QPainter &p, const QRectF &box)
{
    const qreal d = std::min(box.width(), box.height()) * 0.9;
    p.setPen(QPen(Panel().lighter(150), std::max<qreal>(1, d * 0.02), Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(box.center().x() - d / 2, box.center().y() - d / 2, d, d));
}

void RoundedPanel(QPainter &p, const QRectF &box, const QColor &fill, const QColor &edge = QColor())
{
    const qreal radius = std::min(box.width(), box.height()) * 0.12;
    p.setPen(edge.isValid() ? QPen(edge, std::max<qreal>(1, box.height() * 0.03)) : QPen(Qt::NoPen));
    p.setBrush(fill);
    const qreal inset = edge.isValid() ? p.pen().widthF() / 2 : 0;
    p.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), radius, radius);
}

// Where the board puts a ball's cell.
QRectF CellRect(const QRectF &board, int ball)
{
    const qreal gap = std::min(board.width() / BoardColumns, board.height() / BoardRows) * 0.1;
    const qreal cellW = (board.width() - gap * (BoardColumns - 1)) / BoardColumns;
    const qreal cellH = (board.height() - gap * (BoardRows - 1)) / BoardRows;
    const int row = BoardRow(ball);
    const int column = BoardColumn(LastDigit(ball));
    return QRectF(board.left() + column * (cellW + gap), board.top() + row * (cellH + gap), cellW, cellH);
}

void Board(QPainter &p, const QRectF &box, const HallView &view)
{
    // One font for every cell, sized for the widest number.
    const QRectF first = CellRect(box, 1);
    const QFont font = Fitted(QStringLiteral("88"), first.size() * 0.8);
    p.setFont(font);
    for (int ball = 1; ball <= BallCount; ++ball) {
        const QRectF cell = CellRect(box, ball);
        if (!Touched(p, cell))
            continue;
        const bool lit = ball < view.lit.size() && view.lit[ball];
        const bool last = ball == view.last.number;
        RoundedPanel(p, cell, lit ? (last ? Ink() : LitCell()) : DimCell(), last ? view.last.colour(Colours().theme) : QColor());
        p.setPen(lit ? LitNumber() : DimNumber());
        p.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, TwoDigitText(ball));
    }
}

void PrizeBox(QPainter &p, const QRectF &box, const QString &caption, const QString &amount,
              const QString &state)
{
    if (!Touched(p, box))
        return;
    RoundedPanel(p, box, Panel(), state.isEmpty() ? QColor() : Confirmed());
    const qreal pad = box.height() * 0.08;
    const QRectF inner = box.adjusted(pad * 2, pad, -pad * 2, -pad);
    const qreal h = inner.height();
    Text(p, QRectF(inner.left(), inner.top(), inner.width(), h * 0.3), caption, Muted());
    Text(p, QRectF(inner.left(), inner.top() + h * 0.3, inner.width(), h * 0.45), amount, Gold());
    Text(p, QRectF(inner.left(), inner.top() + h * 0.76, inner.width(), h * 0.24), state, Confirmed());
}

void Banner(QPainter &p, const QRectF &band, const HallView &view)
{
    QColor shade = BackgroundLow();
    shade.setAlpha(235);
    const QColor edge = view.banner == QLatin1String("NO HAY PREMIO") ? Rejected()
                        : view.bannerDetail.isEmpty()                ? Gold()
                                                                     : Confirmed();
    RoundedPanel(p, band, shade, edge);
    const qreal pad = band.height() * 0.1;
    const QRectF inner = band.adjusted(pad * 2, pad, -pad * 2, -pad);
    if (view.bannerDetail.isEmpty()) {
        Text(p, inner, view.banner, edge);
        return;
    }
    const qreal h = inner.height();
    Text(p, QRectF(inner.left(), inner.top(), inner.width(), h * 0.64), view.banner, edge);
    Text(p, QRectF(inner.left(), inner.top() + h * 0.66, inner.width(), h * 0.34), view.bannerDetail, Ink());
}

cards::CardPalette HallCardPalette()
{
    return {
        Panel(),         // paper
        BackgroundLow(), // blank
        DimCell(),       // a number not drawn
        Ink(),
        LitCell(),       // a number drawn
        LitNumber(),
        Confirmed(),     // a complete row
    };
}

// A card with its identifier above it and, when given, its verdict below.
void CardPanel(QPainter &p, const QRectF &box, const HallCard &card, const QString &below, const QColor &belowColour)
{
    const qreal h = box.height();
    const qreal idH = h * 0.16;
    const qreal belowH = below.isEmpty() ? 0 : h * 0.2;
    Text(p, QRectF(box.left(), box.top(), box.width(), idH), card.identifier, Muted());
    const QRectF cardBox(box.left(), box.top() + idH + h * 0.02, box.width(), h - idH - belowH - h * 0.04);
    if (!card.cells.isEmpty())
        cards::PaintCard(p, cardBox, card.cells, card.marked, card.completeRows, HallCardPalette());
    Text(p, QRectF(box.left(), box.bottom() - belowH, box.width(), belowH), below, belowColour);
}

QColor VerdictColour(const HallCard &card)
{
    return card.valid ? Confirmed() : card.verdict == cards::Verdict::Late ? Gold() : Rejected();
}

void Idle(QPainter &p, const QRectF &area, const HallView &view)
{
    const qreal h = area.height();
    const qreal ballBox = std::min(area.width() / 4.5, h * 0.3);
    const char *const pictures[] = {RedBall, BlueBall, GreenBall};
    for (int i = 0; i < 3; ++i) {
        const QRectF box(area.center().x() + (i - 1.5) * ballBox, area.top() + h * 0.14, ballBox, ballBox);
        Ball(p, box, {0, QString::fromLatin1(pictures[i])});
    }
    Text(p, QRectF(area.left(), area.top() + h * 0.5, area.width(), h * 0.2), QStringLiteral("ZOVEV QUELVA"), Ink());
    Text(p, QRectF(area.left(), area.top() + h * 0.74, area.width(), h * 0.08), view.idleLine, Muted());
}

// Where each part of a game in play goes on a screen of a given size. The
// message band, the card being checked and the final board move the parts.
struct Layout
{
    qreal margin = 0;
    QRectF all, gameNumber, ballCount, band, board, left, bigBall, previous[PreviousShown], lineBox, bingoBox;
};

Layout LayoutOf(const QSizeF &size, const HallView &view)
{
    const qreal W = size.width();
    const qreal H = size.height();
    const qreal m = std::min(W, H) * 0.025;
    Layout l;
    l.margin = m;
    l.all = QRectF(m, m, W - 2 * m, H - 2 * m);
    const QRectF &all = l.all;

    // Header: the game on the left, the count on the right.
    const QRectF header(all.left(), all.top(), all.width(), H * 0.09);
    const QRectF footer(all.left(), all.bottom() - H * 0.17, all.width(), H * 0.17);
    // The message of the moment has a band of its own above the prizes: the
    // board and the balls make room for it rather than hide under it. While
    // the bote plays the band stays for its line when no message is up, so
    // nothing moves when one comes.
    const qreal bandH = view.banner.isEmpty() && view.bote.isEmpty() ? 0 : H * 0.14;
    l.band = QRectF(all.left(), footer.top() - m - bandH, all.width(), bandH);
    const QRectF body(all.left(), header.bottom() + m, all.width(),
                      footer.top() - header.bottom() - 2 * m - (bandH > 0 ? bandH + m : 0));
    l.gameNumber = QRectF(header.left(), header.top(), header.width() * 0.45, header.height());
    l.ballCount = QRectF(header.right() - header.width() * 0.45, header.top(), header.width() * 0.45, header.height());

    // Body: the last ball with the five before it, or the card being
    // checked under it, or the winning cards; and the board.
    const qreal boardW = std::min(body.width() * 0.6, body.height() * 1.35);
    l.board = QRectF(body.right() - boardW, body.top(), boardW, body.height());
    l.left = QRectF(body.left(), body.top(), body.width() - boardW - m, body.height());
    const bool checking = !view.card.identifier.isEmpty();
    const qreal previousH = std::min(l.left.height() * 0.22, l.left.width() / PreviousShown);
    const qreal ballH = checking ? l.left.height() * 0.38 : l.left.height() - previousH - m;
    l.bigBall = QRectF(l.left.left(), l.left.top(), l.left.width(), ballH);
    const qreal slot = l.left.width() / PreviousShown;
    for (int i = 0; i < PreviousShown; ++i)
        l.previous[i] = QRectF(l.left.left() + i * slot, l.left.bottom() - previousH, slot, previousH);

    // Footer: the two prizes.
    const qreal boxW = (footer.width() - m) / 2;
    l.lineBox = QRectF(footer.left(), footer.top(), boxW, footer.height());
    l.bingoBox = QRectF(footer.right() - boxW, footer.top(), boxW, footer.height());
    return l;
}

// Whether the view shows only the usual parts of a game in play, each always
// in its own place: no message up, no card being checked, no final board.
bool PlainPlay(const HallView &view)
{
    return !view.idle && view.banner.isEmpty() && view.card.identifier.isEmpty() && !view.finalBoard;
}

} // namespace

void PaintHall(QPainter &p, const QSizeF &size, const HallView &view, const ThemeRenderer &theme)
{
    TakeColours(theme);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(QRectF(QPointF(0, 0), size), Background());

    const Layout l = LayoutOf(size, view);
    if (view.idle) {
        Idle(p, l.all, view);
        p.restore();
        return;
    }

    Text(p, l.gameNumber, view.gameNumber, Ink(), 1.0, Qt::AlignLeft | Qt::AlignVCenter);
    Text(p, l.ballCount, view.ballCount, Gold(), 1.0, Qt::AlignRight | Qt::AlignVCenter);
    const QRectF &left = l.left;
    const bool checking = !view.card.identifier.isEmpty();
    const bool winnersShown = view.finalBoard && !view.winningCards.isEmpty();
    if (winnersShown) {
        const int shown = int(std::min<qsizetype>(view.winningCards.size(), 3));
        const qreal titleH = left.height() * 0.1;
        Text(p, QRectF(left.left(), left.top(), left.width(), titleH),
             shown > 1 ? QStringLiteral("CARTONES GANADORES") : QStringLiteral("CARTÓN GANADOR"), Gold());
        const qreal slot = (left.height() - titleH) / shown;
        for (int i = 0; i < shown; ++i)
            CardPanel(p, QRectF(left.left(), left.top() + titleH + i * slot, left.width(), slot * 0.94),
                      view.winningCards[i], view.winningCards[i].amount, Gold());
    } else {
        if (view.last.number > 0)
            Ball(p, l.bigBall, view.last);
        else
            EmptyBall(p, l.bigBall);
        if (checking) {
            const qreal winnersH = view.winners.isEmpty() ? 0 : left.height() * 0.07;
            const QRectF panel(left.left(), l.bigBall.bottom() + l.margin, left.width(),
                               left.bottom() - l.bigBall.bottom() - l.margin - winnersH);
            CardPanel(p, panel, view.card, cards::HallVerdict(view.card.verdict, view.card.kind), VerdictColour(view.card));
            Text(p, QRectF(left.left(), left.bottom() - winnersH, left.width(), winnersH), view.winners, Gold());
        } else {
            for (int i = 0; i < view.previous.size() && i < PreviousShown; ++i)
                Ball(p, l.previous[i], view.previous[i]);
        }
    }
    Board(p, l.board, view);

    if (!view.banner.isEmpty())
        Banner(p, l.band, view);
    else if (!view.bote.isEmpty())
        Text(p, l.band.adjusted(0, l.band.height() * 0.3, 0, -l.band.height() * 0.3), view.bote, Gold());

    PrizeBox(p, l.lineBox, QStringLiteral("LINEA $"), view.linePrize, view.lineState);
    PrizeBox(p, l.bingoBox, QStringLiteral("ZOVEV $"), view.bingoPrize, view.bingoState);
    p.restore();
}

QRegion ChangedArea(const QSizeF &size, const HallView &before, const HallView &after)
{
    const QRect whole(QPoint(0, 0), size.toSize());
    if (before.idle != after.idle || before.idle)
        return before.idleLine == after.idleLine && before.idle == after.idle ? QRegion() : QRegion(whole);
    // A claim's message, its card and the final board move the parts around:
    // the whole picture again, a few times a game.
    if (!PlainPlay(before) || !PlainPlay(after))
        return QRegion(whole);
    // The bote's band comes or goes with the bote: the parts move.
    if (before.bote.isEmpty() != after.bote.isEmpty())
        return QRegion(whole);

    const Layout l = LayoutOf(size, after);
    QRegion changed;
    // A part's antialiased edge may reach a pixel beyond its box.
    const auto add = [&changed](const QRectF &box) { changed += box.toAlignedRect().adjusted(-2, -2, 2, 2); };
    const auto addCell = [&](int ball) {
        if (ball >= 1 && ball <= BallCount)
            add(CellRect(l.board, ball));
    };
    if (before.gameNumber != after.gameNumber)
        add(l.gameNumber);
    if (before.ballCount != after.ballCount)
        add(l.ballCount);
    if (before.bote != after.bote)
        add(l.band);
    if (before.last.number != after.last.number || before.last.picture != after.last.picture) {
        add(l.bigBall);
        addCell(before.last.number);
        addCell(after.last.number);
    }
    for (int i = 0; i < PreviousShown; ++i) {
        const HallBall none;
        const HallBall &b = i < before.previous.size() ? before.previous[i] : none;
        const HallBall &a = i < after.previous.size() ? after.previous[i] : none;
        if (b.number != a.number || b.picture != a.picture)
            add(l.previous[i]);
    }
    for (int ball = 1; ball <= BallCount; ++ball) {
        const bool wasLit = ball < before.lit.size() && before.lit[ball];
        const bool isLit = ball < after.lit.size() && after.lit[ball];
        if (wasLit != isLit)
            addCell(ball);
    }
    if (before.linePrize != after.linePrize || before.lineState != after.lineState)
        add(l.lineBox);
    if (before.bingoPrize != after.bingoPrize || before.bingoState != after.bingoState)
        add(l.bingoBox);
    return changed & whole;
}

void PaintHallParts(QPainter &p, const QSizeF &size, const HallView &view, const QRegion &parts,
                    const ThemeRenderer &theme)
{
    // A rectangle at a time: the painter clips to a rectangle far faster than
    // to a region of several.
    for (const QRect &part : parts) {
        p.save();
        p.setClipRect(part, Qt::IntersectClip);
        PaintHall(p, size, view, theme);
        p.restore();
    }
}

} // namespace zq
