#pragma once

#include "widgets/textline.h"

#include <QPixmap>
#include <QTextLayout>

namespace zq {

// The order of exit: a read-only text line that grows by one entry at every
// ball and shows its newest entries, its caret at its end. A line edit lays
// out and paints its whole text again at every change; this one, while it
// does not hold the focus, keeps its text without a layout of it and paints
// only the entries that fit, so a ball costs what it adds to the view rather
// than the whole game so far; the frame, the same at every ball, is drawn
// once and copied. With the focus it is a line edit in full, for
// the operator to select and copy.
class OrderLine : public TextLine
{
    Q_OBJECT
public:
    explicit OrderLine(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Lays out the last entries of the text that fill `width` pixels.
    void layTail(int width);

    // The style's panel as last drawn, and what it was drawn for: the style
    // draws a line edit's frame as a path, which took four times as long as
    // the text.
    QPixmap m_panel;
    QString m_panelKey;

    QTextLayout m_tail;
    QString m_laidText; // the text whose tail m_tail holds
    int m_laidWidth = -1;
    bool m_whole = false; // the tail is the whole text
};

} // namespace zq
