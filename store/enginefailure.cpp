#include "store/enginefailure.h"

#include <QSqlError>

#include <sqlite3.h>

namespace zq {

namespace {

QString EngineWords(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

int EngineCode(const QSqlError &error)
{
    // Qt's driver gives SQLite's extended result code.
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    if (ok && code != 0)
        return code;
    // Except for a transaction's BEGIN, COMMIT and ROLLBACK, where it keeps
    // the engine's words alone; a full disk shows at the COMMIT. The words
    // are the engine's own for its result code.
    const QString words = EngineWords(error);
    for (int known : {SQLITE_FULL, SQLITE_BUSY, SQLITE_LOCKED, SQLITE_READONLY, SQLITE_IOERR, SQLITE_CORRUPT,
                      SQLITE_NOTADB, SQLITE_CANTOPEN}) {
        if (words == QLatin1String(sqlite3_errstr(known)))
            return known;
    }
    return 0;
}

// The Spanish sentence for the failures a hall meets, by SQLite's result code.
QString EngineFailureSentence(int code)
{
    if (code == SQLITE_READONLY_DBMOVED)
        return QStringLiteral("La Base de Datos fue borrada o movida mientras el programa la usaba.");
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Otro programa tiene bloqueada la Base de Datos; ciérrelo o espere a que termine "
                              "y vuelva a intentarlo.");
    case SQLITE_FULL:
        return QStringLiteral("El disco está lleno y la Base de Datos no puede guardar más; libere espacio y "
                              "vuelva a intentarlo.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("No se pudo abrir el archivo de la Base de Datos; revise que exista su carpeta "
                              "y sus permisos.");
    case SQLITE_READONLY:
        return QStringLiteral("La Base de Datos no se puede escribir; revise sus permisos.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("La Base de Datos está dañada.");
    case SQLITE_IOERR:
        return QStringLiteral("El disco falló al leer o escribir la Base de Datos.");
    default:
        return QString();
    }
}

StoreError Raised(int code, const QString &words)
{
    return StoreError(EngineFailureText(code, words), code, words);
}

} // namespace

QString EngineFailureText(int engineCode, const QString &engineWords)
{
    QString sentence = EngineFailureSentence(engineCode);
    // A failure without a sentence of its own still reads as Spanish first,
    // the engine's words after it in brackets.
    if (sentence.isEmpty())
        sentence = QStringLiteral("La Base de Datos no pudo hacer lo pedido.");
    return sentence + QStringLiteral("\r(") + engineWords + QLatin1Char(')');
}

StoreError EngineError(const QSqlError &error)
{
    return Raised(EngineCode(error), EngineWords(error));
}

StoreError EngineError(sqlite3 *db)
{
    return Raised(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
}

} // namespace zq
