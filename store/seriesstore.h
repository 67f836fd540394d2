#pragma once

#include "core/records.h"

#include <QList>
#include <optional>

class QSqlQuery;

namespace zq {

class StoreConnection;

// The hall's card series (`series`).
class SeriesStore
{
public:
    explicit SeriesStore(StoreConnection &connection);

    // Stores a new series and returns the number it received (one more than
    // the largest, 1 for the first).
    int add(const CardSeries &series);
    QList<CardSeries> list();
    std::optional<CardSeries> find(int number);
    // Removes a series none of whose cards was ever sold, in a stored game or
    // in the game in progress; one that was is refused with the reason
    // (StoreError), and nothing changes.
    void remove(int number);
    // The ranges of series `number` sold for stored games, in the order they
    // were sold (by game, then as entered).
    SoldRanges soldRanges(int number);

private:
    QList<CardSeries> read(const QString &sql, const QVariant &number = QVariant());

    StoreConnection &m_db;
    QSqlQuery &m_qexe;
};

} // namespace zq
