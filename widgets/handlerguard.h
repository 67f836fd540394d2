#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <type_traits>
#include <utility>

namespace zq {

// Qt does not support C++ exceptions thrown through its own code, so no error
// may leave an event handler. Every handler that a window connects runs under
// Guard: an error ends the handler at the failing step (the steps before it
// stay done), the default error report tells the operator what failed, and
// the event loop goes on.

// The default error report: a message box over the active window, captioned
// with the application title, unless a report has been put in its place.
void ReportError(const QString &text);

// Puts `report` in place of the message box (an empty one puts the box back);
// returns the report that was in place.
using ErrorReport = std::function<void(const QString &)>;
ErrorReport SetErrorReport(ErrorReport report);

// The report's text for the error being handled: in Spanish what failed, then
// the words of the part that failed ("Error de la base de datos: database is
// locked"); a file that could not be written is told by its own sentence,
// which names it. Only for use inside a catch block.
QString CurrentErrorText();

template <typename Handler>
void Guard(Handler &&handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        ReportError(CurrentErrorText());
    }
}

// QObject::connect for a window's handler, run under Guard. `handler` is a
// member function of `receiver` or a callable, either taking no arguments:
// the signal's own arguments are not passed on.
template <typename Sender, typename Signal, typename Receiver, typename Handler>
QMetaObject::Connection GuardedConnect(Sender *sender, Signal signal, Receiver *receiver, Handler handler)
{
    return QObject::connect(sender, signal, receiver, [receiver, handler] {
        Guard([&] {
            if constexpr (std::is_member_function_pointer_v<Handler>)
                (receiver->*handler)();
            else
                handler();
        });
    });
}

} // namespace zq
