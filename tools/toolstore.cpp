/*
 * Gives the command-line tools their common ground: finding and opening the hall's store, writing
 * result files and turning failures into messages. ToolStorePath settles the path, which
 * OpenToolStore then checks and connects. Trouble is reported by throwing Refusal or StoreError,
 * so these calls are meant to run inside RunRefusing, which prints the text on stderr and returns
 * 1 as the exit status.
 */
#include "tools/toolstore.h"

#include "common/programfolder.h"
#include "store/gamestore.h"

#include <QCommandLineParser>
#include <QFile>

#include <cstdio>

namespace zq {

namespace {

void RequireHallStore(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        throw Refusal(QStringLiteral("No existe la Base de Datos %1.").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw Refusal(QStringLiteral("No se pudo leer la Base de Datos %1 (%2).").arg(path, file.errorString()));
    // The length is given because the header's sixteenth byte is a NUL, which would otherwise end
    // the array at 15. A shorter or empty file fails the comparison too.
    static const QByteArray SqliteHeader("SQLite format 3\0", 16);
    if (file.read(SqliteHeader.size()) != SqliteHeader)
        throw Refusal(QStringLiteral("%1 no es una Base de Datos de la sala.").arg(path));
}

} // namespace

QCommandLineOption StoreOption()
{
    return QCommandLineOption(QStringLiteral("base"),
                              QStringLiteral("La Base de Datos (la de la carpeta del programa si falta)."),
                              QStringLiteral("ARCHIVO"));
}

int RunRefusing(const std::function<int()> &work)
{
    try {
        return work();
    } catch (const Refusal &refusal) {
        std::fprintf(stderr, "%s\n", refusal.what());
    } catch (const StoreError &error) {
        std::fprintf(stderr, "Error de la Base de Datos: %s\n", error.what());
    }
    return 1;
}

QString ToolStorePath(const QCommandLineParser &parser, const QCommandLineOption &base)
{
    if (parser.isSet(base))
        return parser.value(base);
    const QString programFolder = ProgramFolder(RunningExecutable()());
    const QString folder = WorkingFolder(programFolder, UsersDataFolder()());
    // Only a folder other than the program's own is laid out first; an empty answer means it went
    // well.
    if (folder != programFolder) {
        const QString problem = LayOutUserFolder(programFolder, folder);
        if (!problem.isEmpty())
            throw Refusal(problem);
    }
    return InFolder(folder, QLatin1String(place::Store));
}

void OpenToolStore(GameStore &store, const QString &path, bool mayCreate)
{
    // Looks at the file before connecting, so a missing or foreign file gets its own message.
    if (!mayCreate)
        RequireHallStore(path);
    const ConnectResult connected =
        store.connect(path, mayCreate ? GameStore::IfMissing::Create : GameStore::IfMissing::Refuse);
    switch (connected.kind) {
    case ConnectResult::Connected:
        return;
    case ConnectResult::Damaged:
        throw Refusal(QStringLiteral("La Base de Datos %1 está dañada (%2).").arg(path, connected.message));
    case ConnectResult::NotUpToDate:
        throw StoreError(connected.message);
    case ConnectResult::NotOpened:
        // Leaves the switch for the general refusal below it.
        break;
    }
    throw Refusal(QStringLiteral("No se pudo abrir la Base de Datos %1.").arg(path));
}

void WriteToolFile(const QString &path, const FileContents &write)
{
    const QString failure = WriteWholeFile(path, write);
    if (!failure.isEmpty())
        throw Refusal(FileNotWrittenText(path, failure));
}

void WriteToolFile(const QString &path, const QByteArray &bytes)
{
    const QString failure = WriteWholeFile(path, bytes);
    if (!failure.isEmpty())
        throw Refusal(FileNotWrittenText(path, failure));
}

} // namespace zq
