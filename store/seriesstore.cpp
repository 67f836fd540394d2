/*
 * Keeps card series as rows of one table and guards their removal against recorded sales. Every
 * statement here goes through the one query object taken from the connection at construction, so a
 * result must be read out before the next statement runs. Listing and finding share one reader,
 * which expects its five columns in a fixed order. Refusals and engine errors leave as exceptions.
 */
#include "store/seriesstore.h"

#include "store/connection.h"

#include <QSqlError>

namespace zq {

namespace {
// Writing and parsing use this same format; changing it would make dates already stored read back
// as invalid. Fractions of a second are dropped.
const QString CreatedFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
} // namespace

SeriesStore::SeriesStore(StoreConnection &connection)
    : m_db(connection)
    , m_qexe(connection.addQuery())
{
}

int SeriesStore::add(const CardSeries &series)
{
    // An invalid moment would turn into an empty text and be stored as the date.
    if (!series.created.isValid())
        throw StoreError(QStringLiteral("Fecha no válida"));
    return m_db.writing([&] {
        // The row id is the series' number: one more than the largest.
        m_db.run(m_qexe, QStringLiteral("INSERT INTO series(fec,nombre,tiras,clave) VALUES(:FE,:NO,:TI,:CL)"),
                 {{":FE", series.created.toString(CreatedFormat)},
                  {":NO", series.name},
                  {":TI", series.strips},
                  {":CL", series.key}});
        // Read before finish(), while the insert is still the query's active statement.
        const int number = StoredWholeNumber(m_qexe.lastInsertId(), "serie");
        m_qexe.finish();
        return number;
    });
}

void SeriesStore::remove(int number)
{
    // The checks and the delete share one transaction, so a refusal thrown by either check leaves
    // the series in place.
    m_db.transaction([&] {
        m_db.run(m_qexe, QStringLiteral("SELECT MIN(id_ju) FROM ventas WHERE serie=:SE"), {{":SE", number}});
        // MIN over no rows still gives one row, holding NULL, so a null value is what says the
        // series was never sold. Otherwise it is the lowest game number, named in the refusal.
        const QVariant game = m_qexe.next() ? m_qexe.value(0) : QVariant();
        m_qexe.finish();
        if (!game.isNull()) {
            throw StoreError(QStringLiteral("La serie %1 no se puede quitar: se vendieron cartones suyos en el juego %2.")
                                 .arg(number)
                                 .arg(game.toInt()));
        }
        // Sales of the game in progress are kept in a table of their own, which the first check
        // does not see.
        m_db.run(m_qexe, QStringLiteral("SELECT COUNT(*) FROM partida_ventas WHERE serie=:SE"), {{":SE", number}});
        const int inProgress = m_qexe.next() ? m_qexe.value(0).toInt() : 0;
        m_qexe.finish();
        if (inProgress > 0) {
            throw StoreError(
                QStringLiteral("La serie %1 no se puede quitar: se vendieron cartones suyos para el juego en curso.")
                    .arg(number));
        }
        m_db.run(m_qexe, QStringLiteral("DELETE FROM series WHERE serie=:SE"), {{":SE", number}});
    });
}

SoldRanges SeriesStore::soldRanges(int number)
{
    m_db.run(m_qexe, QStringLiteral("SELECT id_ju,primero,ultimo FROM ventas WHERE serie=:SE ORDER BY id_ju,rowid"),
             {{":SE", number}});
    SoldRanges sold;
    while (m_qexe.next()) {
        SoldRange range;
        range.game = StoredWholeNumber(m_qexe.value(0), "id_ju");
        range.range = {number, StoredWholeNumber(m_qexe.value(1), "primero"), StoredWholeNumber(m_qexe.value(2), "ultimo")};
        sold.append(range);
    }
    // next() returns false at the end and on an error alike; without this test a broken read would
    // pass for a complete list. It must come before finish(), which clears the error.
    if (m_qexe.lastError().isValid())
        throw EngineError(m_qexe.lastError());
    m_qexe.finish();
    return sold;
}

QList<CardSeries> SeriesStore::read(const QString &sql, const QVariant &number)
{
    // Null means the statement has no :SE to bind, as in list(). The int passed by find() is never
    // null, not even 0.
    if (number.isNull())
        m_db.run(m_qexe, sql);
    else
        m_db.run(m_qexe, sql, {{":SE", number}});
    QList<CardSeries> found;
    while (NextRow(m_qexe)) {
        CardSeries series;
        series.number = StoredWholeNumber(m_qexe.value(0), "serie");
        series.created = QDateTime::fromString(m_qexe.value(1).toString(), CreatedFormat);
        series.name = m_qexe.value(2).toString();
        series.strips = StoredWholeNumber(m_qexe.value(3), "tiras");
        series.key = m_qexe.value(4).toByteArray();
        found.append(series);
    }
    return found;
}

QList<CardSeries> SeriesStore::list()
{
    return read(QStringLiteral("SELECT serie,fec,nombre,tiras,clave FROM series ORDER BY serie"));
}

std::optional<CardSeries> SeriesStore::find(int number)
{
    const QList<CardSeries> found =
        read(QStringLiteral("SELECT serie,fec,nombre,tiras,clave FROM series WHERE serie=:SE"), number);
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

} // namespace zq
