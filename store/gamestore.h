#pragma once

#include "store/botestore.h"
#include "store/claimlog.h"
#include "store/connection.h"
#include "store/gamearchive.h"
#include "store/gameinprogress.h"
#include "core/gamekeeping.h"
#include "store/incidentlog.h"
#include "store/programmestore.h"
#include "store/seriesstore.h"
#include "store/sessionstore.h"
#include "store/settingsstore.h"

#include <QSqlDatabase>
#include <QString>

namespace zq {

// The hall's store: one SQLite file, reached through one connection on which
// sit the stores of each domain. It is also what the game keeps its games in
// (GameKeeping), each of whose steps is one of those stores'.
class GameStore : public GameKeeping
{
public:
    using IfMissing = StoreConnection::IfMissing;

    explicit GameStore(const QString &connectionName = QStringLiteral("conex"));
    ~GameStore() override;
    GameStore(const GameStore &) = delete;
    GameStore &operator=(const GameStore &) = delete;

    // See StoreConnection::connect and setFile.
    ConnectResult connect(const QString &databasePath, IfMissing ifMissing = IfMissing::Create)
    {
        return m_connection.connect(databasePath, ifMissing);
    }
    void setFile(const QString &databasePath) { m_connection.setFile(databasePath); }
    bool isConnected() const { return m_connection.isConnected(); }
    QSqlDatabase database() const { return m_connection.database(); }
    void setNotice(std::function<void(const QString &)> notice) { m_connection.setNotice(std::move(notice)); }
    void setLockWait(std::function<void(bool waiting)> lockWait) { m_connection.setLockWait(std::move(lockWait)); }
    const std::function<void(bool waiting)> &lockWait() const { return m_connection.lockWait(); }
    void setLockPatience(int milliseconds) { m_connection.setLockPatience(milliseconds); }

    StoreConnection &connection() { return m_connection; }
    GameInProgressStore &gameInProgress() { return m_inProgress; }
    GameArchive &archive() { return m_archive; }
    ClaimsLog &claimsLog() { return m_claims; }
    SeriesStore &series() { return m_series; }
    SettingsStore &settings() { return m_settings; }
    ProgrammeStore &programme() { return m_programme; }
    SessionStore &sessions() { return m_sessions; }
    BoteStore &bote() { return m_bote; }
    IncidentLog &incidents() { return m_incidents; }

    bool ballDrawn(int ball) override { return m_inProgress.ballDrawn(ball); }
    void recordBall(int nro, int ball) override { m_inProgress.recordBall(nro, ball); }
    void clearDraw() override { m_inProgress.clearDraw(); }
    void keepGameInProgress(const GameSetUp &setUp) override { m_inProgress.keep(setUp); }
    void forgetGameInProgress() override { m_inProgress.forget(); }
    void markStarted(const QDateTime &moment) override { m_inProgress.markStarted(moment); }
    void keepConfirmedLine(int gl, const ClaimRecords &claims = {}) override
    {
        m_inProgress.keepConfirmedLine(gl, claims);
    }
    int nextGameNumber() override { return m_archive.nextGameNumber(); }
    int saveGameWithDraws(const GameRecord &game, const ClaimRecords &claims = {}) override
    {
        return m_archive.saveGameWithDraws(game, claims);
    }
    qint64 logCheckedCard(const ClaimRecord &card) override { return m_claims.logCheckedCard(card); }
    void recordClaims(const ClaimRecords &claims) override { m_claims.recordClaims(claims); }
    void setAsideUnstoredClaims() override { m_claims.setAsideUnstoredClaims(); }

    static QString dateText(const QDate &date) { return StoreDateText(date); } // "YYYY-MM-DD"
    // The notice given when the store's file was put back in its place.
    static QString putBackNotice() { return StoreConnection::putBackNotice(); }

private:
    // The connection is made first and goes last: the stores hold its queries.
    StoreConnection m_connection;
    ClaimsLog m_claims;
    BoteStore m_bote;
    GameInProgressStore m_inProgress;
    GameArchive m_archive;
    SeriesStore m_series;
    SettingsStore m_settings;
    ProgrammeStore m_programme;
    IncidentLog m_incidents;
    SessionStore m_sessions;
};

// The hall's name printed on every card: the name of the cash report's
// heading ("Nombre de la sala" in "Ajustes"), or the program's own while the
// hall has set none.
QString HallName(GameStore &store);

} // namespace zq
