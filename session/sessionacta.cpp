#include "session/sessionacta.h"

#include "evening/storedmoney.h"
#include "evening/shares.h"
#include "store/gamestore.h"

#include <QBuffer>
#include <QPdfWriter>

#include <algorithm>

namespace zq {

using evening::ActaGame;
using evening::ActaIncident;
using evening::ActaWinner;
using evening::BoteMovement;
using evening::Cents;

namespace {

const QString LineWord = QStringLiteral("LINEA");
const QString BingoWord = QStringLiteral("ZOVEV");

// The winners of one prize and what they were paid: each card's own share
// when the log kept every one, the stored prize shared equally otherwise (the
// cents that do not divide go to the house). Without a paid card the prize
// is the stored one.
Cents PaidPrize(const ClaimRecords &claims, int game, const QString &tipo, Cents stored,
                QVector<ActaWinner> &winners)
{
    ClaimRecords paid;
    for (const ClaimRecord &claim : claims)
        if (claim.game == game && claim.tipo == tipo && claim.pagadoKnown && claim.pagado)
            paid << claim;
    if (paid.isEmpty())
        return stored;
    const bool everyShareKept =
        std::all_of(paid.cbegin(), paid.cend(), [](const ClaimRecord &claim) { return claim.importeKnown; });
    QVector<Cents> shares;
    if (everyShareKept) {
        for (const ClaimRecord &claim : paid)
            shares << claim.importe;
    } else {
        shares = evening::ShareEqually(stored, int(paid.size())).parts;
    }
    Cents prize = 0;
    for (int i = 0; i < paid.size(); ++i) {
        winners.append({ActaCardText(paid.at(i)), shares.at(i)});
        prize += shares.at(i);
    }
    return prize;
}

} // namespace

QString ActaCardText(const ClaimRecord &claim)
{
    if (claim.serie == 0)
        return claim.tecleado;
    return QStringLiteral("%1-%2").arg(claim.serie).arg(claim.carton, 6, 10, QLatin1Char('0'));
}

evening::Acta SessionActa(GameStore &store, int session)
{
    const std::optional<SessionRecord> found = store.sessions().find(session);
    if (!found)
        throw StoreError(QStringLiteral("No existe la sesión %1.").arg(session));
    evening::Acta acta;
    acta.hall = store.settings().value(HallNameKey, DefaultHallName);
    acta.session = session;
    acta.opened = found->opened;
    acta.closed = found->closed;
    acta.operatorName = found->operatorName;

    const QVector<int> numbers = store.sessions().gamesOf(session);
    const ClaimRecords claims = store.claimsLog().claimsOfGames(numbers);
    for (int number : numbers) {
        const std::optional<GameRecord> stored = store.archive().storedGame(number);
        if (!stored)
            continue;
        const evening::GameMoney money = evening::StoredMoneyOf(*stored);
        ActaGame game;
        game.number = number;
        game.name = stored->name;
        game.start = stored->started;
        game.end = stored->ended;
        game.collected = money.collected;
        game.cards = stored->ca;
        // The set-up's price is not kept with the game: the collected amount
        // is the cards times it, to the cent.
        game.price = stored->ca > 0 ? qRound64(double(game.collected) / stored->ca) : 0;
        game.sale = store.archive().saleOfGame(number);
        game.linePrize = PaidPrize(claims, number, LineWord, money.line, game.lineWinners);
        game.bingoPrize = PaidPrize(claims, number, BingoWord, money.bingo, game.bingoWinners);
        game.boteIn = money.bote;
        game.boteOut = stored->boteOut;
        if (game.boteOut > 0 && !game.bingoWinners.isEmpty()) {
            const evening::SharedPrize bote = evening::ShareEqually(game.boteOut, int(game.bingoWinners.size()));
            for (int i = 0; i < game.bingoWinners.size(); ++i)
                game.boteWinners.append({game.bingoWinners.at(i).card, bote.parts.at(i)});
        }
        // The house as what the prizes paid left of the collected amount: a
        // prize shared here in equal parts leaves its odd cents to it.
        game.house = game.collected - game.linePrize - game.bingoPrize - game.boteIn;
        acta.games << game;
    }

    for (const ClaimRecord &claim : claims) {
        if (!claim.answered || claim.respuesta)
            continue;
        ActaIncident incident;
        incident.kind = ActaIncident::Kind::ClaimRejected;
        incident.momento = claim.momento;
        incident.game = claim.game;
        incident.claim = claim.tipo;
        incident.card = ActaCardText(claim);
        incident.verdict = claim.veredicto;
        acta.incidents << incident;
    }
    for (const BoteMovement &movement : store.bote().movementsOfSession(session)) {
        if (movement.tipo != BoteMovement::Tipo::Ajuste)
            continue;
        ActaIncident incident;
        incident.kind = ActaIncident::Kind::BoteAdjusted;
        incident.momento = movement.momento;
        incident.game = movement.id_ju;
        incident.amount = movement.importe;
        incident.detail = movement.motivo;
        acta.incidents << incident;
    }
    for (const IncidentRecord &record : store.incidents().ofSession(session)) {
        ActaIncident incident;
        switch (record.kind) {
        case IncidentRecord::Kind::Resumed:
            incident.kind = ActaIncident::Kind::Resumed;
            break;
        case IncidentRecord::Kind::StoreRestored:
            incident.kind = ActaIncident::Kind::StoreRestored;
            break;
        case IncidentRecord::Kind::ActaLate:
            incident.kind = ActaIncident::Kind::ActaLate;
            break;
        case IncidentRecord::Kind::NoSession:
            incident.kind = ActaIncident::Kind::NoSession;
            break;
        }
        incident.momento = record.momento;
        incident.game = record.game;
        incident.detail = record.detail;
        acta.incidents << incident;
    }
    std::stable_sort(acta.incidents.begin(), acta.incidents.end(),
                     [](const ActaIncident &a, const ActaIncident &b) { return a.momento < b.momento; });
    return acta;
}

QByteArray ActaPdf(const evening::Acta &acta, const QString &creator)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(QStringLiteral("Acta de la sesión %1").arg(acta.session));
        writer.setCreator(creator);
        if (!evening::PrintActa(acta, writer))
            return QByteArray();
    }
    return pdf.data();
}

} // namespace zq
