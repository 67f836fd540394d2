#include "widgets/messagedialogs.h"

#include "widgets/claimquestion.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace zq {

namespace {

// Back to the window the operator was in: where no window manager hands it
// back, an inactive window takes the next click on a button without the field
// that holds the focus ever being left, and so unchecked, and its keys (the
// next ball, F2, F5, F6) reach no shortcut.
void BackToTheWindow(QWidget *parent)
{
    if (parent)
        parent->window()->activateWindow();
}

// A message box whose texts are shown as written: a file name, a typed text
// or an engine's words never turn into markup.
QMessageBox::StandardButton Ask(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton byDefault)
{
    QMessageBox box(icon, title, LineBreaks(text), buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(byDefault);
    const int answer = box.exec();
    BackToTheWindow(parent);
    return box.clickedButton() ? box.standardButton(box.clickedButton()) : QMessageBox::StandardButton(answer);
}

} // namespace

void MessageDialogs::notice(const QString &text)
{
    Ask(m_parent, QMessageBox::Information, QString::fromUtf8(ApplicationTitle), text, QMessageBox::Ok,
        QMessageBox::Ok);
}

bool MessageDialogs::confirm(const QString &title, const QString &text)
{
    // As the platform's question box has it: Enter confirms; Escape or
    // closing the box is No.
    return Ask(m_parent, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}

bool MessageDialogs::confirmNoByDefault(const QString &title, const QString &text)
{
    return Ask(m_parent, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

ClaimAnswer MessageDialogs::askClaim(const QString &title, const QString &text, const CardCheck &check)
{
    ClaimQuestion question(title, text, check, m_theme, m_parent);
    question.exec();
    BackToTheWindow(m_parent);
    return question.answer();
}

} // namespace zq
