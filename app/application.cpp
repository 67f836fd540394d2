#include "application.h"
#include "messagedialogs.h"

#include <QMessageBox>
#include <exception>

namespace zq {

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QString::fromUtf8(ApplicationTitle));
    setApplicationDisplayName(QString());
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        reportError(QString::fromUtf8(error.what()));
    } catch (...) {
        reportError(QStringLiteral("Error desconocido"));
    }
    return false;
}

void Application::reportError(const QString &message)
{
    if (m_report) {
        m_report(message);
        return;
    }
    QMessageBox::critical(activeWindow(), QString::fromUtf8(ApplicationTitle), message);
}

} // namespace zq
