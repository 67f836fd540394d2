/*
 * Sums, checks, extends and lists the movements of bote_movimientos, with amounts stored as
 * decimal numbers and handled here as whole cents. The sum is taken from the rows each time it is
 * asked for, and check() is the one place that takes it: balance() turns its problem into a
 * StoreError, and adjust() runs it before adding a row through write(). The two listing methods
 * run their SELECT and leave the result to read(). All of them share the one query m_qexe, so a
 * result has to be used up or finished before the next statement is run.
 */
#include "store/botestore.h"

#include "game/money.h"
#include "store/connection.h"

#include <QSqlError>

#include <cmath>

namespace zq {

using evening::BoteMovement;
using evening::Cents;

namespace {

// A movement the sum cannot take: an unknown kind, an amount that is not a
// number or not to the cent, a contribution that is not positive or a
// payout that is not negative.
const QString Unreadable = QStringLiteral(
    "(tipo IS NULL OR tipo NOT IN ('APORTE','PAGO','AJUSTE')"
    " OR typeof(importe) NOT IN ('integer','real')"
    " OR abs(importe * 100 - round(importe * 100)) > 0.000001"
    " OR (tipo = 'APORTE' AND importe <= 0)"
    " OR (tipo = 'PAGO' AND importe >= 0))");

// Puts the value in quotes so that an empty text shows as "" and stays distinct from a null, which
// reads vacío.
QString Quoted(const QVariant &value)
{
    return value.isNull() ? QStringLiteral("vacío") : QStringLiteral("\"%1\"").arg(value.toString());
}

// Why the movement `id` (one the sum cannot take) stands in the way.
QString WhyUnreadable(const QVariant &tipo, const QVariant &importe)
{
    // The reasons are tried in turn and the last one is reached by elimination, so this must be
    // given only a movement that has already been refused: a good one would be reported as not
    // being to the cent.
    const QString kind = tipo.toString();
    if (tipo.isNull() || (kind != QLatin1String("APORTE") && kind != QLatin1String("PAGO") &&
                          kind != QLatin1String("AJUSTE")))
        return QStringLiteral("su tipo es %1, que no es APORTE, PAGO ni AJUSTE").arg(Quoted(tipo));
    const int type = importe.metaType().id();
    if (importe.isNull() || (type != QMetaType::Double && type != QMetaType::LongLong && type != QMetaType::Int))
        return QStringLiteral("su importe %1 no es un número").arg(Quoted(importe));
    if (kind == QLatin1String("APORTE"))
        if (importe.toDouble() <= 0)
            return QStringLiteral("es un APORTE de %1, que debe ser positivo").arg(FormatAmount(importe.toDouble()));
    if (kind == QLatin1String("PAGO"))
        if (importe.toDouble() >= 0)
            return QStringLiteral("es un PAGO de %1, que debe ser negativo").arg(FormatAmount(importe.toDouble()));
    // The amount is shown unformatted, so that the digits beyond the cent, as in 2.504, can be
    // seen.
    return QStringLiteral("su importe %1 no está en céntimos").arg(importe.toString());
}

} // namespace

// The query comes from the connection and is held by reference, so the connection has to outlive
// this store.
BoteStore::BoteStore(StoreConnection &connection)
    : m_db(connection)
    , m_qexe(connection.addQuery())
{
}

// A ledger that cannot be read is returned as a problem with balance left at 0; exceptions are
// kept for statements that fail. A good ledger costs only the aggregate and the short lookups, and
// the search by row is paid for only when something is wrong.
BoteCheck BoteStore::check()
{
    // The ledger's one pass, on the narrow index of kinds and amounts: its
    // size, the sum of its amounts each rounded to the cent, and their plain
    // sum, which differs from it when an amount is not to the cent.
    m_db.run(m_qexe, QStringLiteral("SELECT COUNT(*), SUM(CAST(round(importe * 100) AS INTEGER)), TOTAL(importe) "
                                    "FROM bote_movimientos"));
    if (!m_qexe.next())
        throw EngineError(m_qexe.lastError());
    BoteCheck found;
    found.movements = m_qexe.value(0).toLongLong();
    // On an empty ledger SUM gives null, which becomes 0, so a bote without movements is readable
    // and holds 0.
    const Cents sum = m_qexe.value(1).toLongLong();
    // Both sides are in cents. A lone amount of 2.504 gives 250.4 against 250, and the 0.4 is
    // refused; the tolerance lets through binary noise, as when 0.1 + 0.2 gives slightly more than
    // 30.
    bool unreadable = std::abs(m_qexe.value(2).toDouble() * 100 - double(sum)) > 0.0001;
    m_qexe.finish();
    // Then what the index answers at once: a kind that is none of the three
    // (numbers sort before texts, and blobs after them), an amount missing,
    // not a number (texts and blobs sort after every number) or of the
    // wrong sign for its kind.
    const auto first = [this](const QString &sql, const QVariant &tipo = QVariant()) {
        if (tipo.isNull())
            m_db.run(m_qexe, sql);
        else
            m_db.run(m_qexe, sql, {{":T", tipo}});
        if (!m_qexe.next())
            throw EngineError(m_qexe.lastError());
        // The value is copied out before finish(), after which the query has no row to read from.
        const QVariant value = m_qexe.value(0);
        m_qexe.finish();
        return value;
    };
    unreadable = unreadable ||
                 first(QStringLiteral("SELECT EXISTS(SELECT 1 FROM bote_movimientos WHERE tipo IS NULL "
                                      "OR tipo < 'AJUSTE' OR (tipo > 'AJUSTE' AND tipo < 'APORTE') "
                                      "OR (tipo > 'APORTE' AND tipo < 'PAGO') OR tipo > 'PAGO')"))
                     .toBool();
    for (const char *kind : {"APORTE", "PAGO", "AJUSTE"}) {
        // One fault is enough to go on to the search by row, which does its own counting.
        if (unreadable)
            break;
        const QString tipo = QLatin1String(kind);
        // The extremes speak for the whole kind: if the smallest APORTE is above 0 they all are,
        // and if the largest PAGO is below 0 they all are. With APORTEs of 5 and -1, the least is
        // -1 and the ledger is refused. MIN and MAX skip nulls, hence the separate question for
        // them, and both are null for a kind without rows, which passes.
        const QVariant least = first(QStringLiteral("SELECT MIN(importe) FROM bote_movimientos WHERE tipo=:T"), tipo);
        const QVariant most = first(QStringLiteral("SELECT MAX(importe) FROM bote_movimientos WHERE tipo=:T"), tipo);
        const bool numbers = most.isNull() || most.metaType().id() == QMetaType::Double ||
                             most.metaType().id() == QMetaType::LongLong || most.metaType().id() == QMetaType::Int;
        unreadable = !numbers ||
                     first(QStringLiteral("SELECT EXISTS(SELECT 1 FROM bote_movimientos WHERE tipo=:T AND importe IS NULL)"),
                           tipo)
                         .toBool() ||
                     (tipo == QLatin1String("APORTE") && !least.isNull() && least.toDouble() <= 0) ||
                     (tipo == QLatin1String("PAGO") && !most.isNull() && most.toDouble() >= 0);
    }
    if (!unreadable) {
        found.balance = sum;
        return found;
    }
    // Only now the whole ledger row by row, to name what stands in the way.
    m_db.run(m_qexe, QStringLiteral("SELECT COUNT(*), MIN(id) FROM bote_movimientos WHERE %1").arg(Unreadable));
    if (!m_qexe.next())
        throw EngineError(m_qexe.lastError());
    const qint64 wrong = m_qexe.value(0).toLongLong();
    const QVariant id = m_qexe.value(1);
    m_qexe.finish();
    // The sums can disagree though no row is beyond its own tolerance: 200 amounts each off by
    // 0.0000009 of a cent add up to 0.00018, above the 0.0001 allowed to the whole. There is then
    // no movement to name.
    if (wrong == 0) {
        found.problem = QStringLiteral("No se puede leer el bote: la suma de sus movimientos no da céntimos exactos. "
                                       "No se corrige nada por su cuenta: revise la Base de Datos.");
        return found;
    }
    m_db.run(m_qexe, QStringLiteral("SELECT tipo, importe FROM bote_movimientos WHERE id=:ID"), {{":ID", id}});
    if (!m_qexe.next())
        throw EngineError(m_qexe.lastError());
    const QString why = WhyUnreadable(m_qexe.value(0), m_qexe.value(1));
    m_qexe.finish();
    found.problem = QStringLiteral("No se puede leer el bote: el movimiento %1 de bote_movimientos %2")
                        .arg(id.toLongLong())
                        .arg(why);
    // The movement named is not counted again: with 3 wrong, the sentence speaks of 2 others.
    found.problem += wrong == 1 ? QStringLiteral(".")
                                : QStringLiteral(" (y hay otros %1 movimientos que no se pueden leer).").arg(wrong - 1);
    found.problem += QStringLiteral(" No se corrige nada por su cuenta: revise la Base de Datos.");
    return found;
}

// Throws so that the 0 of an unreadable ledger cannot be taken for an empty bote.
Cents BoteStore::balance()
{
    const BoteCheck found = check();
    if (!found.ok())
        throw StoreError(found.problem);
    return found.balance;
}

// Tests neither the sign against the kind nor the resulting balance, so both are up to the caller;
// a row that breaks the sign rule makes the next check() refuse the ledger.
qint64 BoteStore::write(const QDateTime &moment, int game, BoteMovement::Tipo tipo, Cents importe,
                        const QString &motivo)
{
    m_db.run(m_qexe,
             QStringLiteral("INSERT INTO bote_movimientos(momento,id_ju,tipo,importe,motivo) VALUES(:MO,:IJ,:TI,:IM,:MT)"),
             {{":MO", StoreMoment(moment)},
              {":IJ", OrNull(game)},
              {":TI", evening::TipoWord(tipo)},
              {":IM", evening::ToAmount(importe)},
              {":MT", OrNull(motivo)}});
    // The row's id is asked for while the query is still active; after finish() it would no longer
    // be given.
    const qint64 row = m_qexe.lastInsertId().toLongLong();
    m_qexe.finish();
    return row;
}

qint64 BoteStore::adjust(Cents amount, const QString &motivo, const QDateTime &moment, int game)
{
    // Trimmed first, so a reason of blanks counts as none, and blanks around it neither count
    // towards the limit nor get stored.
    const QString reason = motivo.trimmed();
    if (reason.isEmpty())
        throw StoreError(QStringLiteral("Un ajuste del bote necesita su motivo."));
    if (reason.size() > MaxAdjustmentReason)
        throw StoreError(QStringLiteral("El motivo de un ajuste del bote tiene %1 caracteres: como mucho %2.")
                             .arg(reason.size())
                             .arg(MaxAdjustmentReason));
    if (amount == 0)
        throw StoreError(QStringLiteral("Un ajuste del bote de 0 no cambia nada."));
    if (amount > MaxAdjustment || amount < -MaxAdjustment)
        throw StoreError(QStringLiteral("Un ajuste del bote va como mucho de %1 a %2.")
                             .arg(FormatAmount(evening::ToAmount(-MaxAdjustment)),
                                  FormatAmount(evening::ToAmount(MaxAdjustment))));
    qint64 row = 0;
    // The check and the insert share a transaction, so the balance tested is the one the new row
    // is added to. A throw in here leaves before write() is reached.
    m_db.transaction([&] {
        const BoteCheck found = check();
        if (!found.ok())
            throw StoreError(found.problem);
        // With 500 cents in the bote, an adjustment of -700 would leave -200 and is refused, while
        // -500 leaves exactly 0 and is accepted.
        if (found.balance + amount < 0) {
            throw StoreError(QStringLiteral("El ajuste de %1 dejaría el bote en %2: el bote tiene %3.")
                                 .arg(FormatAmount(evening::ToAmount(amount)),
                                      FormatAmount(evening::ToAmount(found.balance + amount)),
                                      FormatAmount(evening::ToAmount(found.balance))));
        }
        row = write(moment, game, BoteMovement::Tipo::Ajuste, amount, reason);
    });
    return row;
}

// Takes over the result its caller has just run on m_qexe, and reads by position: both SELECTs
// must keep the order id, momento, id_ju, tipo, importe, motivo.
evening::BoteLedger BoteStore::read()
{
    evening::BoteLedger ledger;
    while (NextRow(m_qexe)) {
        BoteMovement movement;
        movement.id = m_qexe.value(0).toLongLong();
        movement.momento = StoredMoment(m_qexe.value(1));
        movement.id_ju = StoredWholeNumber(m_qexe.value(2), "id_ju");
        const QVariant tipo = m_qexe.value(3);
        const QVariant importe = m_qexe.value(4);
        bool number = false;
        const double amount = importe.toDouble(&number);
        // Stops only at what cannot be made into a movement at all; the rules on signs and on
        // whole cents are left to check().
        if (!evening::TipoOfWord(tipo.toString(), movement.tipo) || importe.isNull() || !number) {
            const QString why = WhyUnreadable(tipo, importe);
            // The rows are abandoned midway, so the query is finished by hand before throwing; the
            // movements read so far are lost with the exception.
            m_qexe.finish();
            throw StoreError(QStringLiteral("No se puede leer el bote: el movimiento %1 de bote_movimientos %2.")
                                 .arg(movement.id)
                                 .arg(why));
        }
        movement.importe = evening::ToCents(amount);
        movement.motivo = m_qexe.value(5).toString();
        ledger << movement;
    }
    return ledger;
}

// A game without movements gives an empty ledger. Rows whose id_ju is null equal no number, so no
// game number brings them in.
evening::BoteLedger BoteStore::movementsOfGame(int game)
{
    m_db.run(m_qexe,
             QStringLiteral("SELECT id,momento,id_ju,tipo,importe,motivo FROM bote_movimientos WHERE id_ju=:IJ ORDER BY id"),
             {{":IJ", game}});
    return read();
}

// A game's movements belong to its session whatever their moment; only those without a game are
// placed by time, both ends included, and with no upper end while cerrada is null. For a session
// open from 20:00 to 23:00, an adjustment at 23:00 is in and one at 23:01 is not. An unknown
// session joins no row and gives an empty ledger.
evening::BoteLedger BoteStore::movementsOfSession(int session)
{
    m_db.run(m_qexe,
             QStringLiteral("SELECT b.id,b.momento,b.id_ju,b.tipo,b.importe,b.motivo "
                            "FROM bote_movimientos b JOIN sesiones s ON s.sesion=:S1 "
                            "WHERE b.id_ju IN (SELECT id_ju FROM juegos WHERE sesion=:S2) "
                            "OR (b.id_ju IS NULL AND b.momento >= s.abierta "
                            "AND (s.cerrada IS NULL OR b.momento <= s.cerrada)) "
                            "ORDER BY b.id"),
             {{":S1", session}, {":S2", session}});
    return read();
}

} // namespace zq
