#include "store/cashreader.h"

#include "store/enginefailure.h"

#include <QByteArray>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <iterator>

namespace zq {

namespace {

QString EngineMessage(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// A statement of the report's reading connection, finalised however the
// reading ends.
struct Statement
{
    sqlite3_stmt *handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

// One value of the row the statement stands on, read through the engine's
// value of the column: the type and the value asked of it without the
// statement's checks on every call, which cost as much as the stepping when
// a year of rows is read (the connection is used on one thread only).
QVariant CellValue(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(value));
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_value_blob(value)), sqlite3_value_bytes(value));
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(value)),
                                 sqlite3_value_bytes(value));
    }
}

// A stored "YYYY-MM-DD" as a date, read straight from the engine's bytes: a
// year of games is read at once, and a text per row would cost as much as
// the rest of the row.
QVariant DateValue(sqlite3_value *value)
{
    if (sqlite3_value_type(value) == SQLITE_TEXT && sqlite3_value_bytes(value) == 10) {
        const auto *t = sqlite3_value_text(value);
        const auto digits = [t](int from, int count) {
            int number = 0;
            for (int i = from; i < from + count; ++i) {
                if (t[i] < '0' || t[i] > '9')
                    return -1;
                number = number * 10 + (t[i] - '0');
            }
            return number;
        };
        const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
        if (t[4] == '-' && t[7] == '-' && year >= 0 && month >= 0 && day >= 0) {
            const QDate date(year, month, day);
            if (date.isValid())
                return date;
        }
    }
    return CellValue(value);
}

} // namespace

CashReader::CashReader(const QString &path, int (*lockWait)(void *context, int attempts), void *context)
    : m_path(path)
{
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        const int code = m_db ? sqlite3_extended_errcode(m_db) : opened;
        const QString message = m_db ? EngineMessage(m_db) : QString::fromUtf8(sqlite3_errstr(opened));
        sqlite3_close(m_db);
        throw StoreError(QStringLiteral("No se pudo abrir la Base de Datos para la Caja: %1")
                             .arg(EngineFailureText(code, message)),
                         code, message);
    }
    // Wait for a writer rather than fail at once.
    if (lockWait)
        sqlite3_busy_handler(m_db, lockWait, context);
    else
        sqlite3_busy_timeout(m_db, 5000);
    sqlite3_exec(m_db, "PRAGMA query_only=1", nullptr, nullptr, nullptr);
}

CashReader::~CashReader()
{
    sqlite3_close(m_db);
}

FoundGames CashReader::ListGames(const QString &from, const QString &to, bool skipZeroHouseShare)
{
    const QByteArray fd = from.toLatin1();
    const QByteArray fh = to.toLatin1();
    // The box leaves out the games whose house share is zero; a game without
    // a house share is not one of them: the report lists it and says so
    // rather than give a total that silently leaves it out.
    const QByteArray sql = QByteArrayLiteral("SELECT * FROM juegos WHERE fec BETWEEN :FD AND :FH")
                           + (skipZeroHouseShare ? QByteArrayLiteral(" AND (caja<>0 OR caja IS NULL) ")
                                                 : QByteArrayLiteral(" "))
                           + QByteArrayLiteral("ORDER BY fec DESC");
    sqlite3 *db = m_db;

    Statement statement;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement.handle, nullptr) != SQLITE_OK)
        throw EngineError(db);
    sqlite3_bind_text(statement.handle, sqlite3_bind_parameter_index(statement.handle, ":FD"), fd.constData(),
                      int(fd.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(statement.handle, sqlite3_bind_parameter_index(statement.handle, ":FH"), fh.constData(),
                      int(fh.size()), SQLITE_TRANSIENT);

    const char *const names[] = {"id_ju", "fec", "caja", "trec", "cartones", "linea", "zovev"};
    constexpr int Read = int(std::size(names));
    int columns[Read];
    std::fill(std::begin(columns), std::end(columns), -1);
    for (int c = 0; c < sqlite3_column_count(statement.handle); ++c) {
        for (int i = 0; i < Read; ++i) {
            if (qstricmp(sqlite3_column_name(statement.handle, c), names[i]) == 0 && columns[i] < 0)
                columns[i] = c;
        }
    }
    for (int i = 0; i < Read; ++i) {
        if (columns[i] < 0)
            throw StoreError(QStringLiteral("No se pudo consultar la Caja: falta la columna %1 en juegos")
                                 .arg(QLatin1String(names[i])));
    }

    FoundGames games;
    int step;
    while ((step = sqlite3_step(statement.handle)) == SQLITE_ROW) {
        const auto cell = [&statement](int column) { return sqlite3_column_value(statement.handle, column); };
        games.push_back({CellValue(cell(columns[0])), DateValue(cell(columns[1])), CellValue(cell(columns[2])),
                         CellValue(cell(columns[3])), CellValue(cell(columns[4])), CellValue(cell(columns[5])),
                         CellValue(cell(columns[6]))});
    }
    if (step != SQLITE_DONE) {
        // Said plainly when some games were read: the rest could not be.
        if (games.isEmpty())
            throw EngineError(db);
        throw StoreError(QStringLiteral("No se pudieron leer todos los juegos encontrados: %1").arg(EngineError(db).message()));
    }
    return games;
}

} // namespace zq
