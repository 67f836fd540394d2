#include "messagedialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace zq {

void MessageDialogs::notice(const QString &text)
{
    QMessageBox::information(m_parent, QString::fromUtf8(ApplicationTitle), LineBreaks(text));
}

bool MessageDialogs::confirm(const QString &title, const QString &text)
{
    return QMessageBox::question(m_parent, title, LineBreaks(text),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}

} // namespace zq
