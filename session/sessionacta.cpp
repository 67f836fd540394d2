#include "session/sessionacta.h"

#include "evening/storedmoney.h"
#include "evening/shares.h"
#include "store/gamestore.h"

#include <QBuffer>
#include <QHash>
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
// is the stored one. `shares` gets each paid row's share, by its place in
// `claims`.
Cents PaidPrize(const ClaimRecords &claims, int game, const QString &tipo, Cents stored,
                QVector<ActaWinner> &winners, QHash<int, Cents> &shares)
{
    QVector<int> paid;
    for (int i = 0; i < claims.size(); ++i) {
        const ClaimRecord &claim = claims.at(i);
        if (claim.game == game && claim.tipo == tipo && claim.pagadoKnown && claim.pagado)
            paid << i;
    }
    if (paid.isEmpty())
        return stored;
    const bool everyShareKept = std::all_of(paid.cbegin(), paid.cend(),
                                            [&claims](int i) { return claims.at(i).importeKnown; });
    QVector<Cents> parts;
    if (everyShareKept) {
        for (int i : paid)
            parts << claims.at(i).importe;
    } else {
        parts = evening::ShareEqually(stored, int(paid.size())).parts;
    }
    Cents prize = 0;
    for (int p = 0; p < paid.size(); ++p) {
        winners.append({ActaCardText(claims.at(paid.at(p))), parts.at(p)});
        shares.insert(paid.at(p), parts.at(p));
        prize += parts.at(p);
    }
    return prize;
}

// The incidents of the claims log, in its order: a claim rejected with each
// card's verdict; in a confirmed claim, a prize paid to no card (with who
// confirmed it and the amount) and each card whose verdict is not VALIDO,
// paid or not.
void ClaimIncidents(const ClaimRecords &claims, const QHash<int, Cents> &shares, const QString &operatorName,
                    QVector<ActaIncident> &incidents)
{
    const QString valid = QStringLiteral("VALIDO");
    for (int i = 0; i < claims.size(); ++i) {
        const ClaimRecord &claim = claims.at(i);
        if (!claim.answered)
            continue;
        ActaIncident incident;
        incident.momento = claim.momento;
        incident.game = claim.game;
        incident.claim = claim.tipo;
        incident.card = ActaCardText(claim);
        incident.verdict = claim.veredicto;
        if (!claim.respuesta) {
            incident.kind = ActaIncident::Kind::ClaimRejected;
        } else if (claim.override()) {
            incident.kind = ActaIncident::Kind::PaidToNoCard;
            if (shares.contains(i))
                incident.amount = shares.value(i);
            else if (claim.importeKnown)
                incident.amount = claim.importe;
            incident.detail = operatorName.isEmpty()
                                  ? QStringLiteral("Confirmado por el operador de la sesión")
                                  : QStringLiteral("Confirmado por %1").arg(operatorName);
        } else if (!claim.veredicto.isEmpty() && claim.veredicto != valid) {
            incident.kind = ActaIncident::Kind::OtherVerdict;
            if (claim.pagadoKnown && claim.pagado) {
                incident.detail = QStringLiteral("Pagado");
                if (shares.contains(i))
                    incident.amount = shares.value(i);
                else if (claim.importeKnown)
                    incident.amount = claim.importe;
            } else if (claim.pagadoKnown) {
                incident.detail = QStringLiteral("No pagado");
            }
        } else {
            continue;
        }
        incidents << incident;
    }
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
    QHash<int, Cents> shares; // each paid row's share, by its place in `claims`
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
        game.linePrize = PaidPrize(claims, number, LineWord, money.line, game.lineWinners, shares);
        game.bingoPrize = PaidPrize(claims, number, BingoWord, money.bingo, game.bingoWinners, shares);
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

    ClaimIncidents(claims, shares, acta.operatorName, acta.incidents);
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
        case IncidentRecord::Kind::SettingChanged:
            incident.kind = ActaIncident::Kind::SettingChanged;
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
