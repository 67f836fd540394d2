#pragma once

#include "common/dialogs.h"
#include "cards/cardpicture.h"
#include "widgets/themerenderer.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zq {

// The card as the claim question shows it: 3 × 9 cells, the drawn numbers
// marked, the complete rows picked out.
class CardView : public QWidget
{
    Q_OBJECT
public:
    explicit CardView(const cards::CardPalette &palette, QWidget *parent = nullptr);
    void setCard(const cards::CheckedCard &card);
    const cards::CheckedCard &card() const { return m_card; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    cards::CheckedCard m_card;
    cards::CardPalette m_palette;
};

// The claim question: its title, its text, the question icon, Yes and No, and
// the field "Nº de cartón", which has the focus. With the field empty, Enter
// answers Yes and Escape No, as a plain question does. An identifier and
// Enter (a barcode reader types both) checks that card and shows it with its
// verdict; Enter again with nothing new typed answers what the cards checked
// make the default: Yes only when one of them is valid.
class ClaimQuestion : public QDialog
{
    Q_OBJECT
public:
    // The longest text the card's field takes.
    static constexpr int MaxTypedLength = 40;
    // How many of the cards checked before the last one the question names.
    static constexpr int EarlierShown = 4;

    // The card and its verdict are shown in the colours of `theme`.
    ClaimQuestion(const QString &title, const QString &text, CardCheck check, const ThemeRenderer &theme,
                  QWidget *parent = nullptr);

    // Yes when the question was closed with Yes; the cards checked in it.
    ClaimAnswer answer() const;

    QLineEdit *cardField() const { return m_field; }
    QPushButton *yesButton() const { return m_yes; }
    QPushButton *noButton() const { return m_no; }
    const CardView *cardView() const { return m_card; }
    QString verdictText() const;
    QString text() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void enterPressed();
    void checkCard(const QString &typed);
    void showDefault();

    CardCheck m_check;
    ThemeRenderer m_theme;
    QVector<cards::CheckedCard> m_cards;
    QString m_lastTyped;
    QLabel *m_text = nullptr;
    QLineEdit *m_field = nullptr;
    CardView *m_card = nullptr;
    QLabel *m_identifier = nullptr;
    QLabel *m_verdict = nullptr;
    QLabel *m_detail = nullptr;
    QLabel *m_earlier = nullptr;
    QPushButton *m_yes = nullptr;
    QPushButton *m_no = nullptr;
};

} // namespace zq
