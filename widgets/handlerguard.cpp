#include "widgets/handlerguard.h"

#include "common/filewrite.h"
#include "common/storeerror.h"
#include "widgets/messagedialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>

namespace zq {

namespace {
ErrorReport &Report()
{
    static ErrorReport report;
    return report;
}
} // namespace

void ReportError(const QString &text)
{
    if (Report()) {
        Report()(text);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), QString::fromUtf8(ApplicationTitle), text);
}

ErrorReport SetErrorReport(ErrorReport report)
{
    return std::exchange(Report(), std::move(report));
}

QString CurrentErrorText()
{
    try {
        throw;
    } catch (const StoreError &error) {
        // The operator should know it is the store, not the game, that failed.
        return QStringLiteral("Error de la base de datos: ") + error.message();
    } catch (const FileWriteError &error) {
        // A file not written says so itself, naming the file; the store is not at fault.
        return error.message();
    } catch (const std::exception &error) {
        return QStringLiteral("Error inesperado: ") + QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Error inesperado");
    }
}

} // namespace zq
