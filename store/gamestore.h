#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <utility>

namespace zq {

// Raised by every store statement that fails; what() carries the engine's message.
class StoreError : public std::runtime_error
{
public:
    explicit StoreError(const QString &message);
    QString message() const;
};

// One finished game as it is stored in `juegos`.
struct GameRecord
{
    QDate fe;      // date of the game
    int ca = 0;    // cards sold
    int bo = 0;    // balls drawn
    double li = 0; // line prize
    double bi = 0; // bingo prize
    double pc = 0; // house share (an amount)
    double tr = 0; // money collected
    int gl = 0;    // ball count at the confirmed line
    int gb = 0;    // ball count at the confirmed bingo
};

// The game store: one SQLite file with the tables `juegos`, `sorteos` and `temp`.
// Every statement closes the shared query, replaces its text, binds its named
// parameters and runs; a connection that is not open is opened again first.
class GameStore
{
public:
    explicit GameStore(const QString &connectionName = QStringLiteral("conex"));
    ~GameStore();
    GameStore(const GameStore &) = delete;
    GameStore &operator=(const GameStore &) = delete;

    // Sets the database file and connects when not connected yet. Returns false
    // when the file cannot be opened or created (for instance its folder is missing).
    bool Connect(const QString &databasePath);
    bool IsConnected() const;
    QSqlDatabase database() const;

    bool BallDrawn(int ball);
    void RecordBall(int nro, int ball);
    void ClearDraw();
    int NextGameNumber();
    // Stores the finished game and files the balls of `temp` under the number its
    // row received, then empties `temp`: all in one transaction, all or nothing.
    // Returns the game number. On failure nothing is written, `temp` is kept
    // and StoreError is raised.
    int SaveGameWithDraws(const GameRecord &game);
    // Runs the cash report's selection on the given query (of this store's connection).
    void ListGames(QSqlQuery &query, const QDate &from, const QDate &to, bool skipZeroHouseShare);

    static QString DateText(const QDate &date); // "YYYY-MM-DD"

private:
    void EnsureOpen();
    void Run(QSqlQuery &query, const QString &sql,
             std::initializer_list<std::pair<const char *, QVariant>> values);
    void Abandon(QSqlDatabase &db);

    QString m_connectionName;
    QString m_databasePath;
    std::unique_ptr<QSqlQuery> m_qexe;    // shared by every statement of the game
    std::unique_ptr<QSqlQuery> m_qsorteo; // walks `temp` while a game is filed
};

} // namespace zq
