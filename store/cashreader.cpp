#include "store/cashreader.h"

#include "evening/cents.h"
#include "store/enginefailure.h"

#include <QByteArray>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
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

// The engine's value of one cell, kept in `field` of `game`: the type and the
// value asked of it without the statement's checks on every call, which cost
// as much as the stepping when a year of rows is read (the connection is
// used on one thread only).
void ReadCell(sqlite3_value *value, FoundGame &game, FoundGame::Field field)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        if (FoundGame::isAmount(field))
            game.setCents(field, evening::ToCents(double(sqlite3_value_int64(value))));
        else
            game.setInteger(field, sqlite3_value_int64(value));
        return;
    case SQLITE_FLOAT:
        if (FoundGame::isAmount(field))
            game.setCents(field, evening::ToCents(sqlite3_value_double(value)));
        else
            game.setReal(field, sqlite3_value_double(value));
        return;
    case SQLITE_NULL:
        game.setNull(field);
        return;
    case SQLITE_BLOB:
        game.setValue(field, QByteArray(static_cast<const char *>(sqlite3_value_blob(value)),
                                        sqlite3_value_bytes(value)));
        return;
    default:
        game.setValue(field, QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(value)),
                                               sqlite3_value_bytes(value)));
    }
}

// A stored "YYYY-MM-DD" as a date, read straight from the engine's bytes: a
// year of games is read at once, and a text per row would cost as much as
// the rest of the row.
void ReadDate(sqlite3_value *value, FoundGame &game, FoundGame::Field field)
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
            if (date.isValid()) {
                game.setDate(field, date);
                return;
            }
        }
    }
    ReadCell(value, game, field);
}

// The search's condition, shared by its sums and its pages. The box leaves
// out the games whose house share is zero; a game without a house share is
// not one of them: the report lists it and says so rather than give a total
// that silently leaves it out.
QByteArray Condition(bool skipZeroHouseShare)
{
    return QByteArrayLiteral(" FROM juegos WHERE fec BETWEEN :FD AND :FH")
           + (skipZeroHouseShare ? QByteArrayLiteral(" AND (caja<>0 OR caja IS NULL)") : QByteArray());
}

// The report's sums add amounts as the report shows them: each rounded to
// the cent once, as whole cents, so a year of games adds up to the cent of its
// rows. `cents(x)` is that rounding inside the engine: null for a value that
// is not a number, which the sums leave out (and the search reports).
void CentsFunction(sqlite3_context *context, int, sqlite3_value **arguments)
{
    const int type = sqlite3_value_type(arguments[0]);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        sqlite3_result_int64(context, evening::ToCents(sqlite3_value_double(arguments[0])));
    else
        sqlite3_result_null(context);
}

// What the bote's ledger holds for each game found: its contribution (the
// APORTE rows) and its payout (the PAGO rows, stored negative, shown as the
// amount paid), each a lookup on the ledger's index of games; 0 for a game
// without either.
const QByteArray BoteColumns = QByteArrayLiteral(
    ", (SELECT TOTAL(importe) FROM bote_movimientos b WHERE b.id_ju = juegos.id_ju AND b.tipo = 'APORTE')"
    " AS zq_bote_aporte"
    ", -(SELECT TOTAL(importe) FROM bote_movimientos b WHERE b.id_ju = juegos.id_ju AND b.tipo = 'PAGO')"
    " AS zq_bote_pago");

void BindText(sqlite3_stmt *statement, const char *name, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    sqlite3_bind_text(statement, sqlite3_bind_parameter_index(statement, name), bytes.constData(),
                      int(bytes.size()), SQLITE_TRANSIENT);
}

// Whether the statement stopped on the file itself (a damaged page, a read
// that failed) rather than on a lock or the statement.
bool Unreadable(sqlite3 *db)
{
    const int code = sqlite3_errcode(db);
    return code == SQLITE_CORRUPT || code == SQLITE_IOERR || code == SQLITE_NOTADB;
}

} // namespace

FoundGame::FoundGame(const QVariant &id_ju, const QVariant &fec, const QVariant &caja, const QVariant &trec,
                     const QVariant &cartones, const QVariant &linea, const QVariant &zovev,
                     const QVariant &boteAporte, const QVariant &botePago)
{
    const QVariant *values[] = {&id_ju, &fec, &caja, &trec, &cartones, &linea, &zovev, &boteAporte, &botePago};
    static_assert(std::size(values) == FieldCount);
    for (int i = 0; i < FieldCount; ++i)
        setValue(Field(i), *values[i]);
}

QVariant FoundGame::value(Field field) const
{
    switch (m_kinds[field]) {
    case Integer:
        return QVariant(qlonglong(m_cells[field].integer));
    case Real:
        return QVariant(m_cells[field].real);
    case Date:
        return QVariant(QDate::fromJulianDay(m_cells[field].integer));
    case Amount:
        return QVariant(evening::ToAmount(m_cells[field].integer));
    case Other:
        return m_others.at(qsizetype(m_cells[field].integer));
    case Null:
        break;
    }
    return QVariant();
}

void FoundGame::setInteger(Field field, qint64 integer)
{
    m_kinds[field] = Integer;
    m_cells[field].integer = integer;
}

void FoundGame::setReal(Field field, double real)
{
    m_kinds[field] = Real;
    m_cells[field].real = real;
}

void FoundGame::setCents(Field field, Cents cents)
{
    m_kinds[field] = Amount;
    m_cells[field].integer = cents;
}

void FoundGame::setDate(Field field, const QDate &date)
{
    m_kinds[field] = Date;
    m_cells[field].integer = date.toJulianDay();
}

void FoundGame::setValue(Field field, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        setNull(field);
        return;
    case QMetaType::LongLong:
    case QMetaType::Int:
        if (isAmount(field))
            setCents(field, evening::ToCents(value.toDouble()));
        else
            setInteger(field, value.toLongLong());
        return;
    case QMetaType::Double:
        if (isAmount(field))
            setCents(field, evening::ToCents(value.toDouble()));
        else
            setReal(field, value.toDouble());
        return;
    case QMetaType::QDate:
        if (value.toDate().isValid()) {
            setDate(field, value.toDate());
            return;
        }
        break;
    default:
        break;
    }
    if (value.isNull() && value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray) {
        setNull(field);
        return;
    }
    m_kinds[field] = Other;
    m_cells[field].integer = m_others.size();
    m_others.append(value);
}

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
    sqlite3_create_function_v2(m_db, "cents", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               &CentsFunction, nullptr, nullptr, nullptr);
}

CashReader::~CashReader()
{
    sqlite3_close(m_db);
}

GameSearch CashReader::search(const QString &from, const QString &to, bool skipZeroHouseShare, int firstRows,
                              FoundGames &games)
{
    GameSearch search;
    search.from = from;
    search.to = to;
    search.skipZeroHouseShare = skipZeroHouseShare;
    sqlite3 *db = m_db;

    // The sums and the first page at one moment of the store.
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw EngineError(db);
    struct Transaction
    {
        sqlite3 *db;
        ~Transaction() { sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); }
    } transaction{db};

    const QByteArray sql = QByteArrayLiteral("SELECT COUNT(*), TOTAL(cents(caja)), "
                                             "SUM(typeof(caja) NOT IN ('integer','real'))")
                           + Condition(skipZeroHouseShare);
    Statement statement;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement.handle, nullptr) != SQLITE_OK)
        throw EngineError(db);
    BindText(statement.handle, ":FD", from);
    BindText(statement.handle, ":FH", to);
    if (sqlite3_step(statement.handle) != SQLITE_ROW) {
        // The sums read every game found: a damaged page among them is found here.
        if (!Unreadable(db))
            throw EngineError(db);
        throw StoreError(QStringLiteral("No se pudieron leer todos los juegos encontrados: %1").arg(EngineError(db).message()));
    }
    search.count = sqlite3_column_int(statement.handle, 0);
    search.total = Cents(std::llround(sqlite3_column_double(statement.handle, 1)));
    search.oddShares = sqlite3_column_int(statement.handle, 2);
    search.done = search.count == 0;
    if (firstRows != 0 && !search.done)
        readMore(search, firstRows, games);
    return search;
}

void CashReader::readMore(GameSearch &search, int rows, FoundGames &games)
{
    if (search.done)
        return;
    // Newest first, and within a day the last filed first, as the date's
    // index holds them: each page starts after the last game read.
    const QByteArray sql = QByteArrayLiteral("SELECT *") + BoteColumns + QByteArrayLiteral(", rowid") + Condition(search.skipZeroHouseShare)
                           + (search.started ? QByteArrayLiteral(" AND (fec < :FH OR rowid < :LR)") : QByteArray())
                           + QByteArrayLiteral(" ORDER BY fec DESC, rowid DESC")
                           + (rows >= 0 ? QByteArrayLiteral(" LIMIT :N") : QByteArray());
    sqlite3 *db = m_db;

    Statement statement;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement.handle, nullptr) != SQLITE_OK)
        throw EngineError(db);
    BindText(statement.handle, ":FD", search.from);
    BindText(statement.handle, ":FH", search.started ? search.lastDate : search.to);
    if (search.started)
        sqlite3_bind_int64(statement.handle, sqlite3_bind_parameter_index(statement.handle, ":LR"), search.lastRow);
    if (rows >= 0)
        sqlite3_bind_int(statement.handle, sqlite3_bind_parameter_index(statement.handle, ":N"), rows);

    const char *const names[] = {"id_ju", "fec", "caja", "trec", "cartones", "linea", "zovev", "zq_bote_aporte",
                                 "zq_bote_pago"};
    static_assert(std::size(names) == FoundGame::FieldCount);
    constexpr int Read = FoundGame::FieldCount;
    const int rowColumn = sqlite3_column_count(statement.handle) - 1;
    int columns[Read];
    std::fill(std::begin(columns), std::end(columns), -1);
    for (int c = 0; c < rowColumn; ++c) {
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

    if (rows > 0)
        games.reserve(games.size() + rows);
    const qsizetype before = games.size();
    int step;
    while ((step = sqlite3_step(statement.handle)) == SQLITE_ROW) {
        const auto cell = [&statement](int column) { return sqlite3_column_value(statement.handle, column); };
        FoundGame &game = games.emplace_back();
        for (int i = 0; i < Read; ++i) {
            const auto field = FoundGame::Field(i);
            if (field == FoundGame::Day)
                ReadDate(cell(columns[i]), game, field);
            else
                ReadCell(cell(columns[i]), game, field);
        }
        search.lastRow = sqlite3_column_int64(statement.handle, rowColumn);
    }
    if (step != SQLITE_DONE) {
        const bool none = games.size() == before && !search.started;
        games.resize(before);
        // Said plainly when some games were read: the rest could not be.
        if (none || !Unreadable(db))
            throw EngineError(db);
        throw StoreError(QStringLiteral("No se pudieron leer todos los juegos encontrados: %1").arg(EngineError(db).message()));
    }
    const qsizetype read = games.size() - before;
    if (read > 0) {
        search.started = true;
        search.lastDate = games.constLast().kind(FoundGame::Day) == FoundGame::Date
                              ? QDate::fromJulianDay(games.constLast().integer(FoundGame::Day)).toString(Qt::ISODate)
                              : games.constLast().fec().toString();
    }
    search.done = rows < 0 || read < rows;
}

} // namespace zq
