#include "game/gamecore.h"

#include <algorithm>

#include "cards/verdict.h"
#include "game/board.h"
#include "game/prizesplit.h"
#include "common/dialogs.h"

namespace zq {

GameCore::GameCore(GameKeeping &store, SoundOutput &sound, Pause &pause, Dialogs &dialogs,
                   std::function<SeedWords()> drawSeed, std::function<bool()> voiceOn, QObject *parent)
    : QObject(parent)
    , m_inProgress(store)
    , m_archive(store)
    , m_claimsLog(store)
    , m_sound(sound)
    , m_pause(pause)
    , m_dialogs(dialogs)
    , m_announcer(sound)
    , m_drawSeed(std::move(drawSeed))
    , m_voiceOn(std::move(voiceOn))
    , m_clock([] { return QDateTime::currentDateTime(); })
{
}

GameCommands GameCore::commands() const
{
    GameCommands c;
    const bool playing = m_phase == Phase::Play;
    // A game that ran out of balls keeps its claims open: the bingo can still
    // be confirmed and stored. A confirmed and closed bingo closes them both.
    const bool claimsOpen = playing || (m_phase == Phase::Ended && !m_closedByBingo);
    c.newGame = m_phase == Phase::Idle || m_phase == Phase::Ended;
    c.setUp = m_phase == Phase::SetUp;
    // A confirmed bingo waiting to be stored leaves its claim alone open: a
    // ball or a line now would change the game it confirmed.
    c.draw = playing && !m_bingoUnsaved;
    // A ball opens a claim once it has been called and is on the board.
    c.line = claimsOpen && !m_bingoUnsaved && !m_lineSettled && m_called >= LineOpensAt;
    c.bingo = claimsOpen && (m_bingoUnsaved || m_lineSettled || m_called >= BingoOpensAt);
    c.cashReport = m_phase == Phase::Idle || (m_phase == Phase::Ended && m_closedByBingo);
    c.houseSwitch = m_phase != Phase::Idle;
    c.collected = !m_setUpAcceptedInRun;
    c.prizeStatus = playing || m_phase == Phase::Ended;
    return c;
}

QString GameCore::img_bola() const
{
    return m_phase == Phase::Idle ? QString() : BallPictureAt(ballCount() + 1);
}

int GameCore::fil() const
{
    return m_called > 0 ? BoardRow(m_balls[m_called - 1]) : 0;
}

int GameCore::col() const
{
    return m_called > 0 ? BoardColumn(digito()) : 0;
}

QString GameCore::digito() const
{
    return m_called > 0 ? LastDigit(m_balls[m_called - 1]) : QString();
}

void GameCore::prepareDraw(const QString &folder)
{
    m_folder = folder;
    m_sound.preload(folder);
    m_generator.seed(m_drawSeed());
}

void GameCore::newGame(const QString &folder)
{
    // A confirmed bingo waiting to be stored is not thrown away with its balls.
    if (m_bingoUnsaved)
        return;
    // Without a usable store this fails first and nothing changes. The game
    // in progress, if any, is given up: its balls and then its set-up go.
    m_inProgress.clearDraw();
    m_inProgress.forgetGameInProgress();
    // The claims of a game that was not stored must not pass to this one,
    // which takes its number again.
    m_claimsLog.setAsideUnstoredClaims();
    const int number = m_archive.nextGameNumber();
    prepareDraw(folder);

    m_setUp = GameSetUp();
    m_setUp.number = number;
    m_balls.clear();
    m_called = 0;
    m_lineBalls = 0;
    m_bingoBalls = 0;
    m_pending = Claim::None;
    m_checked.clear();
    m_winners.clear();
    m_closedByBingo = false;
    m_bingoUnsaved = false;
    m_lineSettled = false;
    m_keepFailureTold = false;
    m_prizeShares.clear();
    m_boteShares.clear();
    m_lineLeft = m_bingoLeft = 0;
    m_storedMoney.reset();
    m_phase = Phase::SetUp;
    emit newGameBegun();
}

GameCore::Refusal GameCore::acceptSetUp(const GameSetUp &setUp, const evening::ProgrammeGame *programmeGame)
{
    if (m_phase != Phase::SetUp)
        return Refusal::None;
    // Without a date the game could never be filed.
    if (!setUp.fe.isValid()) {
        m_dialogs.notice(QStringLiteral("Debe ingresar la Fecha del Sorteo!"));
        return Refusal::NoDate;
    }
    if (!PercentagesFit(setUp.pcaja, setUp.plin, setUp.pbin)) {
        m_dialogs.notice(QStringLiteral(
            "La suma de los 3 porcentajes es superior a 100,\rRevise los datos e Intente nuevamente!"));
        return Refusal::PercentagesOver100;
    }

    GameSetUp accepted = setUp;
    accepted.number = m_setUp.number;
    PrizeShares shares = SplitPrizes(accepted.tr, accepted.plin, accepted.pbin);
    const bool fixedPrizes = programmeGame && programmeGame->prizes == evening::ProgrammeGame::Prizes::Fixed
                             && setUp.plin == 0 && setUp.pbin == 0 && setUp.pcaja == 0;
    // A split's house percentage must leave the bote its own; with fixed
    // prizes the house has what the prizes leave, of which the bote takes
    // its part as far as it goes.
    if (setUp.bote && !fixedPrizes) {
        const QString refusal = evening::BoteRefusal(boteSettings().porcentaje, setUp.pcaja);
        if (!refusal.isEmpty()) {
            m_dialogs.notice(refusal);
            return Refusal::BoteOverHouse;
        }
    }
    if (fixedPrizes) {
        const evening::FixedPrizesCheck check = evening::CheckFixedPrizes(*programmeGame, accepted.tr);
        if (check.exceeds && !m_dialogs.confirmNoByDefault(QStringLiteral("Premios fijos"), check.question))
            return Refusal::FixedPrizesNotPlayed;
        shares = evening::ProgrammeShares(*programmeGame, accepted.tr);
    }
    accepted.li = shares.tlin;
    accepted.bi = shares.tbin;
    accepted.pc = shares.tcaja;
    // Played in the evening's session, opened now when none is.
    if (m_sessionForPlay)
        accepted.session = m_sessionForPlay();
    // Kept before the game opens, so a game that is under way can be taken
    // up again. When it cannot be, no earlier game's set-up may stay behind
    // to be taken up with this game's balls.
    keepInProgress([&] {
        try {
            m_inProgress.keepGameInProgress(accepted);
        } catch (const StoreError &) {
            try {
                m_inProgress.forgetGameInProgress();
            } catch (const StoreError &) {
            }
            throw;
        }
    });
    m_setUp = accepted;
    m_setUpAcceptedInRun = true;
    m_phase = Phase::Play;
    emit gameSetUp();
    return Refusal::None;
}

void GameCore::resume(const InterruptedGame &game, const QString &folder)
{
    prepareDraw(folder);
    m_storedMoney.reset();
    m_setUp = game.setUp;
    m_balls = game.balls;
    m_pending = Claim::None;
    m_checked.clear();
    m_winners.clear();
    m_closedByBingo = false;
    m_bingoUnsaved = false;
    m_keepFailureTold = false;
    m_called = ballCount();
    m_lineBalls = game.gl;
    m_bingoBalls = 0;
    m_lineSettled = game.gl > 0;
    m_prizeShares.clear();
    m_boteShares.clear();
    m_lineLeft = m_bingoLeft = 0;
    // The cents of the line's prize its winners did not divide, as the
    // claims log keeps their shares.
    if (!game.lineShares.isEmpty()) {
        evening::Cents paid = 0;
        for (Cents share : game.lineShares)
            paid += share;
        m_lineLeft = std::max<evening::Cents>(0, evening::ToCents(m_setUp.li) - paid);
    }
    // The set-up was accepted and the run is under way, as the draw left them.
    m_setUpAcceptedInRun = true;
    m_runOpened = true;
    m_phase = Phase::Play;
    emit gameResumed();
}

void GameCore::openRun()
{
    if (m_runOpened || m_phase != Phase::Play)
        return;
    if (voiceOn()) {
        announceAndPause(sounds::Comenzamos, 4000);
    } else {
        m_dialogs.notice(QStringLiteral("Presione Aceptar y el Juego del ZOVEV comienza,\rEsperando..."));
    }
}

bool GameCore::drawBall()
{
    if (!commands().draw)
        return false;
    const int candidate = m_generator.candidate();

    if (ballCount() >= BallCount) {
        // The balls are out, not the game: its claims stay open, and it stays
        // the game in progress in the store, to be taken up again after a
        // stop, until a bingo stores it or "Nuevo" gives it up.
        m_dialogs.notice(QStringLiteral("Se han tirado las 90 Bolas!\rJuego Finalizado."));
        m_phase = Phase::Ended;
        emit gameEnded();
        return false;
    }

    if (!m_runOpened) {
        m_runOpened = true;
        emit runOpenedChanged();
    }

    // A ball this game has drawn is out without asking the store; any other
    // candidate is checked there, so the one chosen is the store's free one.
    const int ball =
        FreeBall(m_generator, candidate, [this](int b) { return m_balls.contains(b) || m_inProgress.ballDrawn(b); })
            .ball;
    if (ball == 0)
        throw StoreError(QStringLiteral("No queda ninguna bola libre en la tabla del juego actual."));

    // A ball is either fully drawn or leaves no trace: nothing changes before
    // the store has taken it, and nothing after that can fail.
    m_inProgress.recordBall(nsal(), ball);
    m_balls.append(ball);
    if (!m_setUp.started.isValid()) {
        m_setUp.started = m_clock();
        keepInProgress([this] { m_inProgress.markStarted(m_setUp.started); });
    }
    // A claim can only be pending here if its move was cut short.
    m_pending = Claim::None;
    m_checked.clear();
    emit ballDrawn(ball);

    // Heard once the ball is shown and counted, before it is on the board.
    if (voiceOn())
        m_announcer.AnnounceNumber(m_folder, std::uint8_t(ball), m_numberSound);

    m_called = ballCount();
    emit ballCalled(ball);
    return true;
}

void GameCore::callAgain()
{
    // Only a ball of the game in progress is called again: "Nuevo" clears them.
    if (m_balls.isEmpty() || !voiceOn())
        return;
    m_announcer.PlayAnnouncement(m_folder, NumberSoundName(lastBall()));
}

void GameCore::keepInProgress(const std::function<void()> &write)
{
    try {
        write();
    } catch (const StoreError &error) {
        if (m_keepFailureTold)
            return;
        m_keepFailureTold = true;
        m_dialogs.notice(QStringLiteral("No se pudo anotar el juego en curso en la Base de Datos:\r%1\r"
                                        "El juego sigue. Si el programa se cierra, no se podrá retomar tal como está.")
                             .arg(error.message()));
    }
}

void GameCore::announce(const char *name)
{
    // The voice switch is read afresh for every sound.
    if (voiceOn())
        m_announcer.PlayAnnouncement(m_folder, QString::fromLatin1(name));
}

void GameCore::announceAndPause(const char *name, int milliseconds)
{
    // The pause belongs to the sound: no voice, no pause.
    if (voiceOn()) {
        m_announcer.PlayAnnouncement(m_folder, QString::fromLatin1(name));
        m_pause.wait(milliseconds);
    }
}

bool GameCore::claimConfirmedByOperator(Claim claim, const char *claimSound, const QString &title)
{
    const int balls = ballCount();
    const QDateTime moment = m_clock();
    m_pending = claim;
    m_checked.clear();
    m_loggedCards.clear();
    emit claimAsked(claim);
    announce(claimSound);
    const CardCheck check = [this, claim, balls, moment](const QString &typed) {
        cards::CheckedCard card;
        if (m_cardChecker) {
            card = m_cardChecker(typed, claim == Claim::Bingo, m_balls);
        } else {
            card.identifier = typed;
            card.kind = claim == Claim::Bingo ? cards::ClaimKind::Bingo : cards::ClaimKind::Line;
        }
        // A late card is paid where the hall pays late claims.
        card.latePaid = card.late() && m_lateClaimsPaid && m_lateClaimsPaid();
        // The check is in the log before it is shown: a claim cut short by a
        // crash still says which cards were checked, "sin respuesta".
        ClaimRecord row = claimRow(claim, balls, moment);
        row.tecleado = typed;
        if (card.known()) {
            row.serie = card.serie;
            row.carton = card.carton;
        }
        row.veredicto = cards::VerdictWord(card.verdict);
        keepInProgress([this, &row] { row.rowid = m_claimsLog.logCheckedCard(row); });
        m_loggedCards << row;
        m_checked << card;
        emit cardChecked();
        return card;
    };
    ClaimAnswer answer = m_dialogs.askClaim(title, QStringLiteral("Se confirma el premio ?"), check);
    // Where the hall sold its own cards for the game, a prize that no card
    // checked would be paid is asked again, and Enter says No.
    const bool cardPaid = std::any_of(answer.cards.cbegin(), answer.cards.cend(),
                                      [](const cards::CheckedCard &card) { return card.valid(); });
    if (answer.yes && !cardPaid && !m_setUp.sale.isEmpty())
        answer.yes = m_dialogs.confirmNoByDefault(
            title, QStringLiteral("Ningún cartón válido: ¿pagar el premio igualmente?"));
    m_claimRows = claimRows(claim, balls, moment, answer);
    m_prizeShares.clear();
    m_boteShares.clear();
    if (answer.yes) {
        if (claim == Claim::Line)
            m_lineLeft = sharePrize(m_setUp.li, m_claimRows);
        else
            m_bingoLeft = sharePrize(m_setUp.bi, m_claimRows);
        return true;
    }
    // A rejected claim is logged too; the claim stays open for the next one.
    keepInProgress([this] { m_claimsLog.recordClaims(m_claimRows); });
    m_pending = Claim::None;
    emit claimRejected(claim);
    announce(sounds::NoGana);
    return false;
}

ClaimRecord GameCore::claimRow(Claim claim, int balls, const QDateTime &moment) const
{
    ClaimRecord row;
    row.game = m_setUp.number;
    row.tipo = claim == Claim::Line ? QStringLiteral("LINEA") : QStringLiteral("ZOVEV");
    row.bolas = balls;
    row.momento = moment;
    return row;
}

ClaimRecords GameCore::claimRows(Claim claim, int balls, const QDateTime &moment, const ClaimAnswer &answer) const
{
    ClaimRecords rows;
    bool paidCard = false;
    for (int i = 0; i < m_loggedCards.size() && i < answer.cards.size(); ++i) {
        ClaimRecord row = m_loggedCards[i];
        row.answered = true;
        row.respuesta = answer.yes;
        // Only a card the verdict pays is paid: a valid one, or a late one
        // where the hall pays late claims.
        row.pagado = answer.yes && answer.cards[i].valid();
        row.pagadoKnown = true;
        paidCard = paidCard || row.pagado;
        rows << row;
    }
    // No card was typed, or the operator confirmed with no card the verdicts
    // pay: the claim's own row says what was answered and paid.
    if (rows.isEmpty() || (answer.yes && !paidCard)) {
        ClaimRecord row = claimRow(claim, balls, moment);
        row.answered = true;
        row.respuesta = answer.yes;
        row.pagado = answer.yes;
        row.pagadoKnown = true;
        rows << row;
    }
    return rows;
}

evening::GameMoney GameCore::money() const
{
    if (m_storedMoney)
        return *m_storedMoney;
    evening::GameMoney money;
    if (m_phase == Phase::Idle || m_phase == Phase::SetUp)
        return money;
    using evening::ToCents;
    money.collected = ToCents(m_setUp.tr);
    money.line = ToCents(m_setUp.li) - m_lineLeft;
    money.bingo = ToCents(m_setUp.bi) - m_bingoLeft;
    const evening::Cents house = ToCents(m_setUp.pc) + m_lineLeft + m_bingoLeft;
    if (m_setUp.bote)
        money.bote = evening::BoteContribution(money.collected, house, boteSettings().porcentaje);
    money.house = house - money.bote;
    return money;
}

evening::Cents GameCore::sharePrize(double prize, ClaimRecords &rows)
{
    const int paid = int(std::count_if(rows.cbegin(), rows.cend(), [](const ClaimRecord &row) { return row.pagado; }));
    const evening::SharedPrize shared = evening::ShareEqually(evening::ToCents(prize), paid);
    int part = 0;
    for (ClaimRecord &row : rows) {
        if (!row.pagado || part >= shared.parts.size())
            continue;
        row.importe = shared.parts.at(part++);
        row.importeKnown = true;
        m_prizeShares << row.importe;
    }
    return shared.remainder;
}

void GameCore::claimLine()
{
    if (!commands().line)
        return;
    if (!claimConfirmedByOperator(Claim::Line, sounds::HayLinea, QStringLiteral("Se ha cantado LINEA!")))
        return;
    keepInProgress([this] { m_inProgress.keepConfirmedLine(ballCount(), m_claimRows); });
    m_pending = Claim::None;
    m_lineBalls = ballCount();
    emit claimConfirmed(Claim::Line);
    announceAndPause(sounds::ConfirmaLinea, 2000);
    announce(sounds::SigueZovev);
    // Once it has been told, the line's claim closes and the bingo's opens.
    m_lineSettled = true;
    emit lineSettled();
}

void GameCore::claimBingo(bool saving)
{
    if (!commands().bingo)
        return;
    if (!m_bingoUnsaved) {
        if (!claimConfirmedByOperator(Claim::Bingo, sounds::HayZovev, QStringLiteral("Se ha cantado ZOVEV!")))
            return;
        m_pending = Claim::None;
        m_bingoBalls = ballCount();
        emit claimConfirmed(Claim::Bingo);
        announceAndPause(sounds::ConfirmaZovev, 2000);
        // Heard while the game is being stored.
        announce(sounds::Finalizado);
    }
    closeBingo(saving);
}

void GameCore::closeBingo(bool saving)
{
    if (saving) {
        GameRecord game;
        game.fe = m_setUp.fe;
        game.ca = m_setUp.ca;
        game.bo = ballCount();
        game.tr = m_setUp.tr;
        game.gl = m_lineBalls;
        game.gb = m_bingoBalls;
        game.session = m_setUp.session;
        game.name = m_setUp.name;
        game.started = m_setUp.started;
        game.ended = m_clock();
        // The prizes as their winners were paid; the cents that did not
        // divide among them, and what the bote takes, come out of the house's
        // share, so the game's amounts still add up to what was collected.
        const evening::GameMoney money = this->money();
        evening::Cents boteOut = 0;
        m_boteShares.clear();
        if (m_setUp.bote) {
            const int winners = int(m_prizeShares.size());
            const evening::Cents balance = (m_boteBalance ? m_boteBalance() : 0) + money.bote;
            const evening::SharedPrize won = evening::BotePayout(balance, boteSettings(), m_bingoBalls, winners);
            boteOut = won.paid();
            m_boteShares = won.parts;
        }
        game.li = evening::ToAmount(money.line);
        game.bi = evening::ToAmount(money.bingo);
        game.pc = evening::ToAmount(money.house);
        game.boteIn = money.bote;
        game.boteOut = boteOut;
        int number = 0;
        try {
            // The claim's rows go in with the game: neither is kept without the other.
            number = m_archive.saveGameWithDraws(game, m_claimRows);
        } catch (const StoreError &error) {
            // Nothing was stored, and it is never shown as confirmed: the game
            // stays open, its balls in the store, for the claim that stores it.
            m_bingoUnsaved = true;
            emit bingoNotStored();
            m_dialogs.notice(QStringLiteral("El juego %1 no se guardó:\r%2\r\r"
                                            "Cuando se resuelva la causa, presione PREMIO para guardarlo.")
                                 .arg(m_setUp.number)
                                 .arg(error.message()));
            return;
        }
        m_bingoUnsaved = false;
        m_storedMoney = money;
        emit gameStored(number);
    } else {
        // The balls stay in `temp` until "Nuevo", but the game is closed.
        keepInProgress([this] { m_claimsLog.recordClaims(m_claimRows); });
        keepInProgress([this] { m_inProgress.forgetGameInProgress(); });
        m_bingoUnsaved = false;
    }
    for (const cards::CheckedCard &card : m_checked)
        if (card.valid())
            m_winners << card;
    // Closed for every claim: a second bingo or a line now would file it, or
    // a made-up one, again.
    m_closedByBingo = true;
    m_phase = Phase::Ended;
    emit gameEnded();
}

} // namespace zq
