#pragma once

#include "evening/programme.h"

class QSqlQuery;

namespace zq {

class StoreConnection;

// A programme refused: the game (1 for the first) and what is wrong with it.
struct ProgrammeRefusal
{
    int game = 0; // 0 when the programme is accepted
    evening::FieldError error;
    bool ok() const { return game == 0; }
    // "Juego 3 del programa (Especial): …"
    QString message() const;
};

// The programme of the session (`programa`), kept until it is changed.
class ProgrammeStore
{
public:
    explicit ProgrammeStore(StoreConnection &connection);

    // The programme's games in their order; empty when there is none.
    // StoreError for a row the program cannot read (an unknown split).
    evening::Programme load();
    // Replaces the whole programme in one transaction. Each game is checked
    // first (evening::CheckProgrammeGame): the first one refused is returned
    // and nothing is written.
    ProgrammeRefusal save(const evening::Programme &programme);

private:
    StoreConnection &m_db;
    QSqlQuery &m_qexe;
};

} // namespace zq
