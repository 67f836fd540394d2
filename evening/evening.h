#pragma once

#include "common/dialogs.h"
#include "core/cents.h"
#include "core/records.h"
#include "evening/bote.h"
#include "evening/programme.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zq::evening {

// A session of the hall as the evening knows it.
struct SessionMark
{
    int number = 0;
    QDateTime opened;
    QDateTime closed; // null while it is open
};

// What the evening keeps, and where: the sessions, the programme, the bote's
// settings and ledger, the incidents and the acta's files. The store's
// implementation is StoreEveningBooks (session/); a test may give its own.
// Each may throw StoreError; writing an acta throws FileWriteError.
class EveningBooks
{
public:
    virtual ~EveningBooks() = default;
    // The session open, if any.
    virtual std::optional<SessionMark> openSession() = 0;
    // Opens the next session at `moment`, for the operator the settings name.
    virtual SessionMark openNewSession(const QDateTime &moment) = 0;
    // Writes the acta of session `number` as it reads once closed at
    // `closing`, then closes it; the files written (the PDF, then the CSV).
    // FileWriteError, and the session left open, when a file cannot be written.
    virtual QStringList closeSession(int number, const QDateTime &closing) = 0;
    // The session closed last, if any, and whether both its acta files exist.
    virtual std::optional<SessionMark> lastClosed() = 0;
    virtual bool actaWritten(const SessionMark &session) = 0;
    // Notes once in session `number` that its acta was written late, at `moment`.
    virtual void noteActaLate(const SessionMark &session, const QDateTime &moment) = 0;
    // Writes the acta of a closed session again; its files.
    virtual QStringList writeActa(int number) = 0;
    // The games stored in session `number`.
    virtual int gamesPlayed(int number) = 0;
    virtual Programme programme() = 0;
    virtual BoteSettings boteSettings() = 0;
    // The ledger's sum; StoreError when it cannot be read.
    virtual Cents boteBalance() = 0;
    // Why the ledger cannot be summed; empty when it can.
    virtual QString boteProblem() = 0;
};

// The bote's line as both screens show it: "BOTE 1.234,50 — ZOVEV EN 40
// BOLAS". Shown in the main window while the bote is set or holds money.
struct BoteLine
{
    bool shown = false;
    QString text;
};

// The game the window has between "Nuevo" and its end, which keeps a session
// from closing: its number, and whether it is still being set up.
struct GameUnderWay
{
    int number = 0; // 0: none
    bool settingUp = false;
};

// The evening: the session open, the programme's next game, the hall's cards
// sold for the game in set-up and the bote's balance. It performs the
// evening's moves (a game's "Nuevo" and "Jugar!", closing the session) and
// says what the windows show of it; they keep no state of the evening.
class Evening : public QObject
{
    Q_OBJECT
public:
    // `clock` is the computer's local time.
    Evening(EveningBooks &books, Dialogs &dialogs, std::function<QDateTime()> clock, QObject *parent = nullptr);

    // What the window has under way, read before a session closes. None until given.
    void setGameUnderWay(std::function<GameUnderWay()> gameUnderWay) { m_gameUnderWay = std::move(gameUnderWay); }

    // Once the store is open: the session left open, the bote read (a ledger
    // that cannot be summed is told, never mended), and the acta of the
    // session closed last written when the program stopped before it.
    void start();

    // "Nuevo": a session open for more than 12 hours is offered to be closed
    // (No by default); the sale is emptied, the bote read again, and the
    // programme's next game for the session open (its first without one)
    // fills the set-up.
    void newGame();
    // "Jugar!" accepted the set-up: the session the game is played in, the
    // one open or one opened now.
    int sessionForPlay();
    // A game taken up again is played in the session it was kept with.
    void resumeIn(int session);
    // F4: refused with its reason while a game is between "Nuevo" and its
    // end or no session is open; asked (No by default); the acta written,
    // then the session closed, and the files told. FileWriteError, and the
    // session left open, when a file of the acta cannot be written.
    void closeSession();

    // The session open; 0 for none.
    int session() const { return m_session.number; }
    // The programme's game that filled the set-up at the last "Nuevo"; none
    // without a programme, or once it was played through.
    const std::optional<ProgrammeGame> &programmeGame() const { return m_programmeGame; }
    // Whether the bote plays in the game being set up: as its programme says,
    // or without a programme whenever the bote is set.
    bool botePlaysInNextGame() const;
    // The hall's cards sold for the game in set-up, entered in "Cartones".
    const CardSale &sale() const { return m_sale; }
    void setSale(const CardSale &sale) { m_sale = sale; }

    // The bote as the evening holds it: its settings and the ledger's balance,
    // read at start-up, at "Nuevo", when a game is set up or stored, and when
    // "Ajustes" changes them (readBote).
    const BoteSettings &boteSettings() const { return m_boteSettings; }
    Cents boteBalance() const { return m_boteBalance; }
    // The ledger's balance now, for a bingo's payout; StoreError when it
    // cannot be read.
    Cents ledgerBalance() { return m_books.boteBalance(); }
    void readBote();
    BoteLine boteLine() const;

signals:
    // A session opened or closed: the central store hears of it now.
    void sessionOpened(int number);
    void sessionClosed(int number);
    // The bote's settings or balance changed.
    void boteChanged();

private:
    // Closes the session open with its acta and tells the files;
    // FileWriteError, and the session left open, when a file cannot be written.
    void closeWithActa();
    void writeMissingActa();
    QDateTime now() const;

    EveningBooks &m_books;
    Dialogs &m_dialogs;
    std::function<QDateTime()> m_clock;
    std::function<GameUnderWay()> m_gameUnderWay;

    SessionMark m_session; // number 0: none open
    std::optional<ProgrammeGame> m_programmeGame;
    CardSale m_sale;
    BoteSettings m_boteSettings;
    Cents m_boteBalance = 0;
    bool m_boteReadable = true;
};

} // namespace zq::evening
