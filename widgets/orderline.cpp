#include "widgets/orderline.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLine>

namespace zq {

namespace {

// A line edit's own margins around its text, in pixels.
constexpr int HorizontalMargin = 2;

} // namespace

OrderLine::OrderLine(QWidget *parent)
    : TextLine(parent)
{
    // Unfocused, the line edit keeps the text and lays out none of it: the
    // painting below shows it.
    setEchoMode(QLineEdit::NoEcho);
    m_tail.setCacheEnabled(true);
}

void OrderLine::focusInEvent(QFocusEvent *event)
{
    setEchoMode(QLineEdit::Normal);
    TextLine::focusInEvent(event);
}

void OrderLine::focusOutEvent(QFocusEvent *event)
{
    TextLine::focusOutEvent(event);
    // Its own context menu keeps it whole, so that Copy has the text.
    if (event->reason() != Qt::PopupFocusReason)
        setEchoMode(QLineEdit::NoEcho);
}

void OrderLine::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        m_laidWidth = -1;
    TextLine::changeEvent(event);
}

void OrderLine::layTail(int width)
{
    const QString all = text();
    if (all == m_laidText && width == m_laidWidth)
        return;
    m_laidText = all;
    m_laidWidth = width;

    // Enough of the end of the text to fill the width, from the start of an
    // entry, so the characters cut at the left edge are the line edit's own.
    const QFontMetrics metrics = fontMetrics();
    qsizetype count = std::min<qsizetype>(all.size(), 2 * width / std::max(1, metrics.averageCharWidth()) + 8);
    while (count < all.size() && metrics.horizontalAdvance(all.right(count)) <= width)
        count = std::min<qsizetype>(all.size(), count * 2);
    qsizetype from = all.size() - count;
    if (from > 0) {
        const qsizetype space = all.lastIndexOf(QLatin1Char(' '), from);
        from = space < 0 ? 0 : space + 1;
    }
    m_whole = from == 0;

    m_tail.setText(all.mid(from));
    m_tail.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    m_tail.setTextOption(option);
    m_tail.beginLayout();
    QTextLine line = m_tail.createLine();
    if (line.isValid())
        line.setLineWidth(1e6);
    m_tail.endLayout();
}

void OrderLine::paintEvent(QPaintEvent *event)
{
    if (echoMode() != QLineEdit::NoEcho) {
        TextLine::paintEvent(event);
        return;
    }
    // As a line edit paints a line of text with its caret at the end.
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const qreal ratio = devicePixelRatioF();
    const QString key = QStringLiteral("%1 %2 %3 %4 %5 %6")
                            .arg(panel.rect.width())
                            .arg(panel.rect.height())
                            .arg(ratio)
                            .arg(int(panel.state))
                            .arg(panel.palette.cacheKey())
                            .arg(panel.lineWidth);
    if (key != m_panelKey || m_panel.isNull()) {
        m_panel = QPixmap(panel.rect.size() * ratio);
        m_panel.setDevicePixelRatio(ratio);
        m_panel.fill(Qt::transparent);
        QPainter drawing(&m_panel);
        QStyleOptionFrame at = panel;
        at.rect.moveTopLeft(QPoint(0, 0));
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &at, &drawing, this);
        m_panelKey = key;
    }
    QPainter painter(this);
    painter.drawPixmap(panel.rect.topLeft(), m_panel);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                               .marginsRemoved(textMargins());
    painter.setClipRect(contents);

    const QFontMetrics metrics = fontMetrics();
    const int height = metrics.height();
    int top = contents.y() + (contents.height() - height + 1) / 2;
    if (alignment() & Qt::AlignTop)
        top = contents.y() + 1;
    else if (alignment() & Qt::AlignBottom)
        top = contents.bottom() + 1 - height - 1;
    const QRect line(contents.x() + HorizontalMargin, top, contents.width() - 2 * HorizontalMargin, height);

    layTail(line.width());
    if (m_tail.lineCount() == 0)
        return;
    const int leftBearing = std::max(0, -metrics.minLeftBearing());
    const int rightBearing = std::max(0, -metrics.minRightBearing());
    const int end = qRound(m_tail.lineAt(0).naturalTextWidth());
    const int used = end + 1 + leftBearing + rightBearing;
    // The whole text when it fits, from the left; else its end at the right.
    const int scroll = m_whole && used <= line.width() ? -leftBearing : end - line.width() + 1;
    painter.setPen(palette().text().color());
    m_tail.draw(&painter, QPointF(line.topLeft() - QPoint(scroll, 0)));
}

} // namespace zq
