#pragma once

#include "common/storeerror.h"
#include "store/cashreader.h"
#include "store/claimrecord.h"
#include "store/enginefailure.h"
#include "store/gamekeeping.h"
#include "store/records.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVector>
#include <QElapsedTimer>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

namespace zq {

// "Nombre de la sala": the hall's name on its cash report and its cards.
inline const QString HallNameKey = QStringLiteral("sala.nombre");
inline const QString DefaultHallName = QStringLiteral("Zovev Quelva");
// "Reclamos tardíos": "SI" when the hall pays a card whose prize was complete
// before the last ball; anything else, or none, when it does not.
inline const QString LateClaimsKey = QStringLiteral("reclamos.tardios");

// What GameStore::Connect found, in one answer.
struct ConnectResult
{
    enum Kind {
        Connected,  // open and up to date (or already open)
        NotOpened,  // no file named, or it could not be opened or created (its folder missing)
        Damaged,    // it failed the engine's quick check: closed again at once, never written to
        NotUpToDate // a store of an earlier version that could not be brought up to date: closed
    };
    Kind kind = NotOpened;
    // Damaged: the engine's words on the damage; NotUpToDate: why the
    // upgrade failed (the engine's message). Empty otherwise.
    QString message;

    explicit operator bool() const { return kind == Connected; }
};

// The game store: one SQLite file with the tables `juegos`, `sorteos` and
// `temp`, and `partida` for the game in progress.
// Every statement closes the shared query, replaces its text, binds its named
// parameters and runs; a connection that is not open is opened again first.
class GameStore : public GameKeeping
{
public:
    explicit GameStore(const QString &connectionName = QStringLiteral("conex"));
    ~GameStore() override;
    GameStore(const GameStore &) = delete;
    GameStore &operator=(const GameStore &) = delete;

    // What Connect does when the file is not there.
    enum class IfMissing { Create, Refuse };

    // Sets the database file and connects when not connected yet, bringing a
    // store of an earlier version up to date; says what it found. Whatever
    // failed, the connection is left closed. A file that is missing and may
    // not be made (Refuse) is not opened. A connection lost later is opened
    // again on the same file (see EnsureOpen), but a new file is made only
    // here: a store that went away is never replaced by an empty one behind
    // the operator's back.
    ConnectResult Connect(const QString &databasePath, IfMissing ifMissing = IfMissing::Create);
    // Names the store's file without opening it; an open connection keeps
    // the file it has. The next statement opens the file if it is there.
    void SetFile(const QString &databasePath);
    bool IsConnected() const;

    // Told once each time the store's file, deleted or moved while the
    // program used it, has been written back to its place from the open
    // connection (the step that found it gone is then done again).
    void setNotice(std::function<void(const QString &)> notice) { m_notice = std::move(notice); }
    // Told true when a statement starts waiting for another program's lock on
    // the store, false when that wait is over (done or given up).
    void setLockWait(std::function<void(bool waiting)> lockWait) { m_lockWait = std::move(lockWait); }
    const std::function<void(bool waiting)> &lockWait() const { return m_lockWait; }
    // How long a statement waits for another program's lock before it fails
    // with "locked"; 5 s unless told.
    void setLockPatience(int milliseconds) { m_lockPatience = milliseconds; }

    // Writes a consistent copy of the committed store into `path` with the
    // engine's own VACUUM INTO; `path` must not exist. Raises StoreError on failure.
    void CopyInto(const QString &path);
    QSqlDatabase database() const;

    bool BallDrawn(int ball) override;
    void RecordBall(int nro, int ball) override;
    void ClearDraw() override;
    int NextGameNumber() override;
    // Stores the finished game and files the balls of `temp` under the number its
    // row received, then empties `temp`: all in one transaction, all or nothing.
    // Returns the game number. A game whose ball count is not the number of
    // balls in `temp` is refused. On failure nothing is written, `temp` is
    // kept and StoreError is raised.
    // `claims` (the confirmed bingo's rows) go into the claims log under the
    // same number, in the same transaction; the claims logged earlier for the
    // game go with them should the number differ from the one it was played as.
    int SaveGameWithDraws(const GameRecord &game, const ClaimRecords &claims = {}) override;
    // Writes a card checked at a claim into the claims log at once, without
    // an answer; returns its row, which the claim's answer later completes.
    qint64 LogCheckedCard(const ClaimRecord &card) override;
    // Writes the answer of one claim into the claims log, all or none: rows
    // already logged (with their `rowid`) get their answer, the others are
    // written whole.
    void RecordClaims(const ClaimRecords &claims) override;
    // The confirmed line's ball count (kept in the game in progress) and its
    // claim's rows, in one transaction.
    void KeepConfirmedLine(int gl, const ClaimRecords &claims = {}) override;
    // "Nuevo": the claims of a game that was never stored keep no game
    // number, which the next game takes again.
    void SetAsideUnstoredClaims() override;
    // The claims of these games, by game and in the order they were made.
    ClaimRecords ClaimsOfGames(const QVector<int> &games);
    // The game in progress, kept so that it outlives the program: each write is
    // one transaction. The row is replaced at "Jugar!", given the line's ball
    // count when the line is confirmed, and removed when the game closes
    // (SaveGameWithDraws removes it with the balls it files, and files its
    // sale of cards under the game's number).
    void KeepGameInProgress(const GameSetUp &setUp) override;
    void ForgetGameInProgress() override;
    // The game in progress when it has a set-up and at least one ball.
    std::optional<InterruptedGame> FindInterruptedGame();
    // The sale of a stored game, as its game in progress held it.
    CardSale SaleOfGame(int id_ju);

    // The hall's card series. AddSeries stores a new one and returns the
    // number it received (one more than the largest, 1 for the first).
    int AddSeries(const CardSeries &series);
    QList<CardSeries> ListSeries();
    // Removes a series none of whose cards was ever sold, in a stored game or
    // in the game in progress; one that was is refused with the reason
    // (StoreError), and nothing changes.
    void RemoveSeries(int number);
    std::optional<CardSeries> FindSeries(int number);

    // The cash report's selection: the games between two dates, newest first,
    // read by the store's CashReader (see cashreader.h). SearchGames sums
    // them all and reads the first `firstRows` (all when negative);
    // ReadMoreGames reads on; ListGames reads them all at once.
    GameSearch SearchGames(const QDate &from, const QDate &to, bool skipZeroHouseShare, int firstRows,
                           FoundGames &games);
    void ReadMoreGames(GameSearch &search, int rows, FoundGames &games);
    FoundGames ListGames(const QDate &from, const QDate &to, bool skipZeroHouseShare);

    // The hall's settings (`ajustes`): the value kept under `key`, or
    // `fallback` when none is; each write replaces the value in one statement.
    QString Setting(const QString &key, const QString &fallback = QString());
    void SetSetting(const QString &key, const QString &value);

    // For the other stores on this connection (the outbox): a statement run
    // as every statement here is, its values bound in order, the lock wait
    // ended when it is done; and `step` in one transaction through the write
    // path (all or nothing; the file put back and the step done again when it
    // was removed). Both raise StoreError.
    void Statement(QSqlQuery &query, const QString &sql, const QVariantList &values = {});
    void Transaction(const std::function<void()> &step);

    static QString DateText(const QDate &date); // "YYYY-MM-DD"

    // The notice given when the store's file was put back in its place.
    static QString PutBackNotice();

private:
    CashReader &Reader(); // the cash report's connection, opened at its first search
    void EnsureOpen();
    ConnectResult OpenFile(QSqlDatabase &db, IfMissing ifMissing);
    void Run(QSqlQuery &query, const QString &sql,
             std::initializer_list<std::pair<const char *, QVariant>> values);
    void Begin(QSqlDatabase &db);
    void Commit(QSqlDatabase &db);
    void Abandon(QSqlDatabase &db);
    CardSale ReadSale(const QString &sql, std::initializer_list<std::pair<const char *, QVariant>> values);
    QList<CardSeries> ReadSeries(const QString &sql,
                                 std::initializer_list<std::pair<const char *, QVariant>> values);
    // A write step: when it fails because the file was deleted or moved under
    // the open connection, the store is written back to its path, the
    // operator told, and the step done again.
    template <typename Step>
    auto Writing(Step step) -> decltype(step());
    bool MovedAway() const;
    void PutBack(const StoreError &cause);
    // The engine's lock handler: waits up to the patience, telling m_lockWait.
    static int WaitForLock(void *self, int attempts);
    void EndLockWait() noexcept;
    void InsertClaims(int number, const ClaimRecords &claims);
    qint64 insertClaim(int number, const ClaimRecord &claim);

    // The bodies of the write steps, without the putting back.
    void clearDraw();
    void forgetGameInProgress();
    int saveGameWithDraws(const GameRecord &game, const QString &fec, const ClaimRecords &claims);
    void keepConfirmedLine(int gl);
    void keepClaims(int gl, const ClaimRecords &claims);
    void setAsideUnstoredClaims();
    void keepGameInProgress(const GameSetUp &setUp);

    QString m_connectionName;
    QString m_databasePath;
    std::function<void(const QString &)> m_notice;
    std::function<void(bool)> m_lockWait;
    int m_lockPatience = 5000;
    bool m_waitingForLock = false;
    QElapsedTimer m_lockClock;
    std::unique_ptr<QSqlQuery> m_qexe;    // shared by every statement of the game
    std::unique_ptr<QSqlQuery> m_qsorteo; // walks `temp` while a game is filed
    std::unique_ptr<CashReader> m_reader; // the cash report's reading connection
};

} // namespace zq

