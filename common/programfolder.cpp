#include "programfolder.h"

#include <QCoreApplication>
#include <QDir>

namespace zq {

QString ProgramFolder(const QString &executablePath)
{
    for (int i = executablePath.size() - 1; i >= 0; --i) {
        const QChar c = executablePath.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(':'))
            return executablePath.left(i + 1);
    }
    return QString();
}

QString InFolder(const QString &folder, const QString &name)
{
    QString native = name;
    native.replace(QLatin1Char('\\'), QDir::separator());
    return folder + native;
}

ExecutablePath RunningExecutable()
{
    return [] { return QCoreApplication::applicationFilePath(); };
}

} // namespace zq
