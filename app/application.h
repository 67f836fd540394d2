#pragma once

#include <QApplication>
#include <functional>

namespace zq {

// The application object. An error that escapes an event handler ends that
// handler; its message is shown in a message box and the event loop goes on.
class Application : public QApplication
{
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Where the messages of escaped errors go; a message box by default.
    void setErrorReport(std::function<void(const QString &)> report) { m_report = std::move(report); }
    void reportError(const QString &message);

private:
    std::function<void(const QString &)> m_report;
};

} // namespace zq
