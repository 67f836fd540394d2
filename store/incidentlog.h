#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>

class QSqlQuery;

namespace zq {

class StoreConnection;

// An incident the session's acta lists that no other table records
// (`incidencias`).
struct IncidentRecord
{
    enum class Kind {
        Resumed,       // REANUDADO: a game taken up again after the program stopped
        StoreRestored, // RESTAURADA: the store put back from a copy
        ActaLate,      // ACTA: the acta of a closed session written at the next start
        NoSession,     // SIN_SESION: a game stored in no session, listed in the next one opened
        SettingChanged // AJUSTES: a setting changed in "Ajustes" while the session was open
    };
    qint64 id = 0;     // given by the store
    QDateTime momento; // local time, to the second
    int session = 0;   // 0 for none
    int game = 0;      // 0 when it belongs to no game
    Kind kind = Kind::Resumed;
    QString detail;    // in words: the copy's file, what was taken up, the setting and its values…
};

// "REANUDADO", "RESTAURADA", "ACTA", "SIN_SESION", "AJUSTES", as the table
// keeps them.
QString IncidentKindWord(IncidentRecord::Kind kind);

// The incidents of the sessions.
class IncidentLog
{
public:
    explicit IncidentLog(StoreConnection &connection);

    // Writes the incident in one statement; returns its row.
    qint64 record(const IncidentRecord &incident);
    // The incidents of session `session` in the order they were written;
    // StoreError for a kind the program does not know.
    QVector<IncidentRecord> ofSession(int session);
    // Whether session `session` has an incident of `kind`.
    bool has(int session, IncidentRecord::Kind kind);

private:
    StoreConnection &m_db;
    QSqlQuery &m_qexe;
};

} // namespace zq
