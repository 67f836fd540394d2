/*
 * Keeps the programme of games as rows of `programa`, one per game, numbered from 1 in list order.
 * save() checks the whole list before it touches the table, then replaces the rows in one
 * transaction; load() rebuilds the list from them. A word in `reparto` says which prize columns of
 * a row count, and both methods use the same two words for it. They also share one query.
 */
#include "store/programmestore.h"

#include "store/connection.h"

#include <QSqlError>

namespace zq {

using evening::ProgrammeGame;

namespace {

// These words are stored data: with a changed word, load() would throw on rows written before.
const QString SplitWord = QStringLiteral("PORCENTAJE");
const QString FixedWord = QStringLiteral("FIJO");

// A null that still carries the integer type, bound to the columns a fixed-prize game does not
// use.
QVariant NullNumber()
{
    return QVariant(QMetaType(QMetaType::Int));
}

QVariant NullAmount()
{
    return QVariant(QMetaType(QMetaType::Double));
}

} // namespace

QString ProgrammeRefusal::message() const
{
    return QStringLiteral("Juego %1 del programa: %2").arg(game).arg(error.message);
}

ProgrammeStore::ProgrammeStore(StoreConnection &connection)
    : m_db(connection)
    , m_qexe(connection.addQuery())
{
}

evening::Programme ProgrammeStore::load()
{
    m_db.run(m_qexe, QStringLiteral("SELECT orden,nombre,precio,reparto,plin,pbin,pcaja,linea,zovev,bote "
                                    "FROM programa ORDER BY orden"));
    evening::Programme programme;
    // The stored number only sorts the rows and is not kept in the game: rows 1, 2 and 5 load as
    // three games, and the next save numbers them 1, 2 and 3.
    while (NextRow(m_qexe)) {
        ProgrammeGame game;
        game.name = m_qexe.value(1).toString();
        game.price = m_qexe.value(2).toDouble();
        const QString split = m_qexe.value(3).toString();
        // Only the fields of the row's own prize mode are filled; the others keep the defaults of
        // ProgrammeGame.
        if (split == SplitWord) {
            game.prizes = ProgrammeGame::Prizes::Split;
            game.plin = StoredWholeNumber(m_qexe.value(4), "plin");
            game.pbin = StoredWholeNumber(m_qexe.value(5), "pbin");
            game.pcaja = StoredWholeNumber(m_qexe.value(6), "pcaja");
        } else if (split == FixedWord) {
            game.prizes = ProgrammeGame::Prizes::Fixed;
            game.lineFixed = m_qexe.value(7).toDouble();
            game.bingoFixed = m_qexe.value(8).toDouble();
        } else {
            // Copied before finish(), after which the row's values can no longer be read.
            const QString order = m_qexe.value(0).toString();
            m_qexe.finish();
            throw StoreError(QStringLiteral("No se puede leer el juego %1 del programa: su reparto es \"%2\", "
                                            "que no es PORCENTAJE ni FIJO.")
                                 .arg(order, split));
        }
        // Any value but "SI", null included, reads as false.
        game.bote = m_qexe.value(9).toString() == QLatin1String("SI");
        programme << game;
    }
    return programme;
}

ProgrammeRefusal ProgrammeStore::save(const evening::Programme &programme)
{
    // Checked ahead of the transaction, so a refusal leaves the stored programme as it was. A
    // fault at index 2 is returned as game 3.
    for (int i = 0; i < programme.size(); ++i) {
        const evening::FieldError error = evening::CheckProgrammeGame(programme.at(i));
        if (!error.ok())
            return {i + 1, error};
    }
    // The delete and the inserts stand or fall together, so a failed insert does not leave half a
    // programme. An empty list just empties the table.
    m_db.transaction([&] {
        m_db.run(m_qexe, QStringLiteral("DELETE FROM programa"));
        for (int i = 0; i < programme.size(); ++i) {
            const ProgrammeGame &game = programme.at(i);
            const bool split = game.prizes == ProgrammeGame::Prizes::Split;
            m_db.run(m_qexe,
                     QStringLiteral("INSERT INTO programa(orden,nombre,precio,reparto,plin,pbin,pcaja,linea,zovev,bote) "
                                    "VALUES(:OR,:NO,:PR,:RE,:PL,:PB,:PC,:LI,:ZO,:BO)"),
                     {{":OR", i + 1},
                      {":NO", game.name.trimmed()},
                      {":PR", game.price},
                      {":RE", split ? SplitWord : FixedWord},
                      {":PL", split ? QVariant(game.plin) : NullNumber()},
                      {":PB", split ? QVariant(game.pbin) : NullNumber()},
                      {":PC", split ? QVariant(game.pcaja) : NullNumber()},
                      {":LI", split ? NullAmount() : QVariant(game.lineFixed)},
                      {":ZO", split ? NullAmount() : QVariant(game.bingoFixed)},
                      {":BO", game.bote ? QStringLiteral("SI") : QStringLiteral("NO")}});
        }
        m_qexe.finish();
    });
    // The default refusal has game 0, which ok() takes as accepted.
    return {};
}

} // namespace zq
