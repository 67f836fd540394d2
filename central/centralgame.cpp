/*
 * Turns a stored game, or a single row, into compact JSON labelled with its origin. Column names
 * come from shared lists and values are matched to them by position, so the order of both must
 * agree. A missing required value is written as null, while empty optional ones are left out
 * altogether.
 */
#include "central/centralgame.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zq {

namespace {

QJsonValue JsonValue(const QVariant &v)
{
    // Nulls must be caught before the type is looked at: a null integer would otherwise be sent as
    // 0 and a null text as an empty string.
    if (v.isNull())
        return QJsonValue(QJsonValue::Null);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QJsonValue(v.toLongLong());
    case QMetaType::Double:
        return QJsonValue(v.toDouble());
    // Any other type travels as text, booleans included.
    default:
        return QJsonValue(v.toString());
    }
}

} // namespace

QByteArray CentralGameJson(const QString &origen, const CentralGame &game)
{
    QJsonObject object;
    object.insert(QStringLiteral("origen"), origen);
    object.insert(QStringLiteral("id_ju"), game.id_ju);
    // A list shorter than the columns yields an invalid variant past its end, so the key is still
    // written, with null.
    for (int c = 0; c < GameColumns().size(); ++c)
        object.insert(GameColumns().at(c), JsonValue(game.values.value(c)));
    for (int c = 0; c < EveningColumns().size(); ++c)
        if (!game.evening.value(c).isNull())
            object.insert(EveningColumns().at(c), JsonValue(game.evening.value(c)));
    QJsonArray balls;
    // Numbers and balls are paired by position, and the length of nros decides how many entries
    // there are.
    for (int b = 0; b < game.nros.size(); ++b)
        balls.append(QJsonObject{{QStringLiteral("nro"), JsonValue(game.nros.at(b))},
                                 {QStringLiteral("bola"), JsonValue(game.bolas.value(b))}});
    object.insert(QStringLiteral("sorteos"), balls);
    for (size_t t = 0; t < AttachedTables().size(); ++t) {
        const AttachedTable &table = AttachedTables()[t];
        QJsonArray rows;
        const QVector<QVariantList> &attached = game.attached.value(int(t));
        for (int r = 0; r < attached.size(); ++r) {
            // Rows are numbered from 1 by their position, so the order of the attached list
            // reaches the receiver.
            QJsonObject row{{QStringLiteral("nro"), r + 1}};
            for (int c = 0; c < table.columns.size(); ++c)
                row.insert(table.columns.at(c), JsonValue(attached.at(r).value(c)));
            for (int c = 0; c < table.optional.size(); ++c) {
                // Optional values follow the required ones in the same list: with four required
                // columns, the first optional value is at index 4.
                const QVariant value = attached.at(r).value(table.columns.size() + c);
                if (!value.isNull())
                    row.insert(table.optional.at(c), JsonValue(value));
            }
            rows.append(row);
        }
        object.insert(table.table, rows);
    }
    // Without movements the key is absent, whereas an attached table without rows is still sent as
    // an empty array.
    if (!game.bote.isEmpty()) {
        QJsonArray rows;
        for (const QVariantList &movement : game.bote) {
            QJsonObject row;
            for (int c = 0; c < BoteColumns().size(); ++c)
                row.insert(BoteColumns().at(c), JsonValue(movement.value(c)));
            rows.append(row);
        }
        object.insert(QStringLiteral("bote"), rows);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray CentralRowJson(const QString &origen, const CentralRow &row)
{
    QJsonObject object;
    object.insert(QStringLiteral("origen"), origen);
    for (auto value = row.values.cbegin(); value != row.values.cend(); ++value)
        object.insert(value.key(), JsonValue(value.value()));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace zq
