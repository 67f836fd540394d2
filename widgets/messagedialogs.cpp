#include "widgets/messagedialogs.h"

#include "widgets/claimquestion.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace zq {

void MessageDialogs::notice(const QString &text)
{
    QMessageBox::information(m_parent, QString::fromUtf8(ApplicationTitle), LineBreaks(text));
    // Back to the window the operator was in: where no window manager hands
    // it back, an inactive window takes the next click on a button without
    // the field that holds the focus ever being left, and so unchecked.
    if (m_parent)
        m_parent->window()->activateWindow();
}

bool MessageDialogs::confirm(const QString &title, const QString &text)
{
    // As the platform's question box has it: Enter confirms; Escape or
    // closing the box is No.
    return QMessageBox::question(m_parent, title, LineBreaks(text),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}

ClaimAnswer MessageDialogs::askClaim(const QString &title, const QString &text, const CardCheck &check)
{
    ClaimQuestion question(title, text, check, m_parent);
    question.exec();
    return question.answer();
}

} // namespace zq
