/*
 * Asks a yes-or-no question in which cards can be checked before it is answered. Enter in the
 * field is caught by the event filter: new text goes to the check function, and empty or unchanged
 * text closes the dialog with the default answer. Each checked card is added to m_cards, which
 * then decides the default button, the line of earlier cards and the result handed back. The
 * verdict's widgets start hidden and are filled again at each check.
 */
#include "widgets/claimquestion.h"

#include "cards/cardpicture.h"
#include "cards/verdict.h"
#include "common/outsidetext.h"
#include "widgets/handlerguard.h"
#include "widgets/themerenderer.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace zq {

namespace {

cards::CardPalette BoxPalette(const ThemeRenderer &theme)
{
    using namespace swatch;
    // The values go in by position, so their order must follow that of CardPalette.
    return {theme.colour(ClaimPaper),  theme.colour(ClaimBlank),        theme.colour(ClaimCell),
            theme.colour(ClaimNumber), theme.colour(ClaimMarked),       theme.colour(ClaimMarkedNumber),
            theme.colour(ClaimCompleteRow)};
}

QColor VerdictColour(const cards::CheckedCard &card, const ThemeRenderer &theme)
{
    if (card.valid())
        return theme.colour(swatch::VerdictValid);
    if (card.late())
        return theme.colour(swatch::VerdictLate);
    // Whatever is neither valid nor late takes the refused colour.
    return theme.colour(swatch::VerdictRefused);
}

} // namespace

CardView::CardView(const cards::CardPalette &palette, QWidget *parent)
    : QWidget(parent)
    , m_palette(palette)
{
    // Nine columns by three rows: 270 × 84 pixels at least, 396 × 120 by preference.
    setMinimumSize(9 * 30, 3 * 28);
}

void CardView::setCard(const cards::CheckedCard &card)
{
    m_card = card;
    update();
}

QSize CardView::sizeHint() const
{
    return QSize(9 * 44, 3 * 40);
}

void CardView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Nothing is drawn before the first setCard(), nor for a card that came without cells.
    if (m_card.cells.isEmpty())
        return;
    cards::PaintCard(p, QRectF(rect()), m_card.cells, m_card.marked, m_card.completeRows, m_palette);
}

ClaimQuestion::ClaimQuestion(const QString &title, const QString &text, CardCheck check, const ThemeRenderer &theme,
                             QWidget *parent)
    : QDialog(parent)
    , m_check(std::move(check))
    , m_theme(theme)
{
    // m_theme is a copy, because the verdict's colour is looked up at each check, long after this
    // constructor has returned.
    setWindowTitle(title);
    setModal(true);

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icono"));
    const int extent = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(extent, extent));
    icon->setAlignment(Qt::AlignTop);
    m_text = new QLabel(LineBreaks(text), this);

    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("carton"));
    // An identifier is some fifteen characters; a scanner's or a stray
    // paste's longer text is cut here, before it is checked or logged.
    m_field->setMaxLength(MaxTypedLength);
    auto *fieldLabel = new QLabel(QStringLiteral("Nº de cartón"), this);
    fieldLabel->setBuddy(m_field);

    m_identifier = new QLabel(this);
    m_card = new CardView(BoxPalette(theme), this);
    m_verdict = new QLabel(this);
    QFont large = m_verdict->font();
    large.setBold(true);
    large.setPointSizeF(large.pointSizeF() * 1.4);
    m_verdict->setFont(large);
    m_detail = new QLabel(this);
    m_detail->setWordWrap(true);
    m_earlier = new QLabel(this);
    m_earlier->setWordWrap(true);
    // What was typed, and what the store holds, is shown as it is: never as
    // markup that could draw a picture or a heading.
    for (QLabel *label : {m_text, m_identifier, m_verdict, m_detail, m_earlier})
        label->setTextFormat(Qt::PlainText);
    // Hidden until a card is checked, so the question opens as a plain one; verdictText() also
    // reads the hidden state as "no verdict yet".
    for (QWidget *w : {static_cast<QWidget *>(m_identifier), static_cast<QWidget *>(m_card),
                       static_cast<QWidget *>(m_verdict), static_cast<QWidget *>(m_detail),
                       static_cast<QWidget *>(m_earlier)})
        w->hide();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No, this);
    m_yes = buttons->button(QDialogButtonBox::Yes);
    m_no = buttons->button(QDialogButtonBox::No);
    GuardedConnect(m_yes, &QPushButton::clicked, this, &QDialog::accept);
    GuardedConnect(m_no, &QPushButton::clicked, this, &QDialog::reject);

    auto *field = new QHBoxLayout;
    field->addWidget(fieldLabel);
    field->addWidget(m_field, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(m_text);
    right->addLayout(field);
    right->addWidget(m_identifier);
    right->addWidget(m_card, 1);
    right->addWidget(m_verdict);
    right->addWidget(m_detail);
    right->addWidget(m_earlier);
    auto *top = new QHBoxLayout;
    top->addWidget(icon);
    top->addLayout(right, 1);
    auto *all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addWidget(buttons);

    // The filter sees Enter before the field does, and so before the dialog can press its default
    // button.
    m_field->installEventFilter(this);
    showDefault();
    m_field->setFocus(Qt::OtherFocusReason);
}

ClaimAnswer ClaimQuestion::answer() const
{
    // Escape or closing the window leaves a result other than Accepted, which counts as No; the
    // cards checked are handed back either way.
    return ClaimAnswer{result() == QDialog::Accepted, m_cards};
}

QString ClaimQuestion::verdictText() const
{
    // isHidden() tells whether the label itself was hidden, so the verdict can be read even while
    // the dialog is not on screen.
    return m_verdict->isHidden() ? QString() : m_verdict->text();
}

QString ClaimQuestion::text() const
{
    return m_text->text();
}

bool ClaimQuestion::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Guard([this] { enterPressed(); });
            // Taking the key stops it here; passed on, it would also press the default button and
            // close the question on the card just checked.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ClaimQuestion::enterPressed()
{
    const QString typed = m_field->text().trimmed();
    // The checked text stays in the field, so a second Enter finds it equal to m_lastTyped and
    // answers. Only the last text is compared: after A and then B, typing A checks it again.
    if (typed.isEmpty() || typed == m_lastTyped) {
        if (cards::DefaultClaimAnswer(m_cards))
            accept();
        else
            reject();
        return;
    }
    checkCard(typed);
}

void ClaimQuestion::checkCard(const QString &typed)
{
    m_lastTyped = typed;
    const cards::CheckedCard card = m_check(typed);
    // Built before the new card is added, so the line names only the cards that came before it.
    if (!m_cards.isEmpty()) {
        // The newest few, so the question keeps its size however many cards
        // are checked in it.
        QStringList earlier;
        // With six earlier cards `from` is 2: cards 5 down to 2 are named, newest first, and " y 2
        // más" stands for the rest. With four or fewer `from` is 0 and nothing is added.
        const qsizetype from = std::max<qsizetype>(0, m_cards.size() - EarlierShown);
        for (qsizetype i = m_cards.size() - 1; i >= from; --i)
            earlier << QStringLiteral("%1: %2").arg(Isolated(m_cards[i].identifier),
                                                    cards::VerdictWord(m_cards[i].verdict));
        QString text = QStringLiteral("Revisados antes: ") + earlier.join(QStringLiteral("; "));
        if (from > 0)
            text += QStringLiteral(" y %1 más").arg(from);
        m_earlier->setText(text);
        m_earlier->show();
    }
    // Must come before showDefault() below, which works out the answer from the whole list.
    m_cards << card;

    // A card no series has is named as typed: set apart for its direction.
    m_identifier->setText(QStringLiteral("Cartón %1").arg(Isolated(card.identifier)));
    m_identifier->show();
    m_card->setCard(card);
    // A card without cells hides the picture, so the one from the previous check does not stay
    // beside the new verdict.
    m_card->setVisible(!card.cells.isEmpty());
    m_verdict->setText(cards::VerdictWord(card.verdict));
    QPalette palette = m_verdict->palette();
    palette.setColor(QPalette::WindowText, VerdictColour(card, m_theme));
    m_verdict->setPalette(palette);
    m_verdict->show();
    m_detail->setText(card.detail);
    // Hidden when empty, or the detail of an earlier card would keep its place.
    m_detail->setVisible(!card.detail.isEmpty());
    // The next scan replaces what was typed.
    m_field->selectAll();
    showDefault();
    // Grown to what it now shows, so that no line of the verdict is cut off.
    adjustSize();
}

void ClaimQuestion::showDefault()
{
    const bool yes = cards::DefaultClaimAnswer(m_cards);
    // An auto-default button becomes the default when it takes the focus; with that off, the
    // default follows the cards alone.
    m_yes->setAutoDefault(false);
    m_no->setAutoDefault(false);
    m_yes->setDefault(yes);
    m_no->setDefault(!yes);
}

} // namespace zq
