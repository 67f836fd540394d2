#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace zq {

// What a window that saves files or prints asks of the world outside it. The
// real ones (widgets/filedialogs.h) are the file dialog, the print dialog and
// the system clock; tests answer at once.
struct FileSeams
{
    // The file to write, from a suggested path; empty when the operator cancels.
    std::function<QString(QWidget *parent, const QString &caption, const QString &suggested, const QString &filter)>
        saveFileName;
    // Lets the operator choose and set up the printer; false when cancelled.
    std::function<bool(QWidget *parent, QPrinter &printer)> choosePrinter;
    // When a printout is made, as it says at its foot.
    std::function<QDateTime()> now;
};

} // namespace zq
