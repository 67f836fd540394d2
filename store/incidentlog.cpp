/*
 * Writes incidents to the `incidencias` table and reads them back by session. The table holds a
 * kind as a word, and IncidentKindWord() gives that word for the insert, for the filter in has()
 * and for matching rows in ofSession(), so the three agree. The methods share one query of the
 * connection, so each starts its statement on the same object and the rows of an earlier one must
 * be done with by then.
 */
#include "store/incidentlog.h"

#include "store/connection.h"

#include <QSqlError>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace zq {

namespace {

// ofSession() looks stored words up here: a kind left out could still be written, but reading its
// row would throw.
constexpr IncidentRecord::Kind Kinds[] = {IncidentRecord::Kind::Resumed, IncidentRecord::Kind::StoreRestored,
                                          IncidentRecord::Kind::ActaLate, IncidentRecord::Kind::NoSession,
                                          IncidentRecord::Kind::SettingChanged};

// "REANUDADO, RESTAURADA, ACTA, SIN_SESION ni AJUSTES": the words a kind may be.
QString KnownKindWords()
{
    // The last word is taken off so that it follows "ni" instead of a comma. takeLast() needs a
    // list that is not empty, which the array ensures.
    QStringList words;
    for (IncidentRecord::Kind kind : Kinds)
        words << IncidentKindWord(kind);
    const QString last = words.takeLast();
    return words.join(QStringLiteral(", ")) + QStringLiteral(" ni ") + last;
}

} // namespace

QString IncidentKindWord(IncidentRecord::Kind kind)
{
    // Without a default, a compiler can warn of a kind that has no case. SettingChanged breaks out
    // to the final return, which gives its word.
    switch (kind) {
    case IncidentRecord::Kind::Resumed:
        return QStringLiteral("REANUDADO");
    case IncidentRecord::Kind::StoreRestored:
        return QStringLiteral("RESTAURADA");
    case IncidentRecord::Kind::ActaLate:
        return QStringLiteral("ACTA");
    case IncidentRecord::Kind::NoSession:
        return QStringLiteral("SIN_SESION");
    case IncidentRecord::Kind::SettingChanged:
        break;
    }
    return QStringLiteral("AJUSTES");
}

IncidentLog::IncidentLog(StoreConnection &connection)
    : m_db(connection)
    , m_qexe(connection.addQuery())
{
}

qint64 IncidentLog::record(const IncidentRecord &incident)
{
    // The row number is read inside the write, straight after the insert, before another insert on
    // the connection can replace it.
    return m_db.writing([&] {
        m_db.run(m_qexe,
                 QStringLiteral("INSERT INTO incidencias(momento,sesion,id_ju,tipo,detalle) VALUES(:MO,:SE,:IJ,:TI,:DE)"),
                 {{":MO", StoreMoment(incident.momento)},
                  {":SE", OrNull(incident.session)},
                  {":IJ", OrNull(incident.game)},
                  {":TI", IncidentKindWord(incident.kind)},
                  {":DE", OrNull(incident.detail)}});
        const qint64 row = m_qexe.lastInsertId().toLongLong();
        m_qexe.finish();
        return row;
    });
}

QVector<IncidentRecord> IncidentLog::ofSession(int session)
{
    m_db.run(m_qexe,
             QStringLiteral("SELECT id,momento,sesion,id_ju,tipo,detalle FROM incidencias WHERE sesion=:SE ORDER BY id"),
             {{":SE", session}});
    QVector<IncidentRecord> incidents;
    while (NextRow(m_qexe)) {
        IncidentRecord incident;
        incident.id = m_qexe.value(0).toLongLong();
        incident.momento = StoredMoment(m_qexe.value(1));
        incident.session = StoredWholeNumber(m_qexe.value(2), "sesion");
        incident.game = StoredWholeNumber(m_qexe.value(3), "id_ju");
        const QString kind = m_qexe.value(4).toString();
        // The comparison is exact, so "acta" would not match "ACTA".
        const auto known = std::find_if(std::begin(Kinds), std::end(Kinds),
                                        [&kind](IncidentRecord::Kind each) { return IncidentKindWord(each) == kind; });
        if (known == std::end(Kinds)) {
            // Rows may still be unread here, so the shared query is ended before the throw. The
            // incidents gathered so far are dropped.
            m_qexe.finish();
            throw StoreError(QStringLiteral("No se puede leer la incidencia %1: su tipo es \"%2\", que no es %3.")
                                 .arg(incident.id)
                                 .arg(kind, KnownKindWords()));
        }
        incident.kind = *known;
        incident.detail = m_qexe.value(5).toString();
        incidents << incident;
    }
    return incidents;
}

bool IncidentLog::has(int session, IncidentRecord::Kind kind)
{
    m_db.run(m_qexe, QStringLiteral("SELECT 1 FROM incidencias WHERE sesion=:SE AND tipo=:TI LIMIT 1"),
             {{":SE", session}, {":TI", IncidentKindWord(kind)}});
    const bool found = NextRow(m_qexe);
    // The query may still stand on the row it found, so it is ended here.
    m_qexe.finish();
    return found;
}

} // namespace zq
