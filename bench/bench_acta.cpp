// The acta of a session of 40 games, each with shared prizes, to CSV and to
// PDF (target under 1 s for both). With a file name as argument the PDF is
// also written there, to be looked at.

#include "evening/acta.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPdfWriter>
#include <cstdio>

using namespace zq;
using namespace zq::evening;

namespace {

// Builds the session from the loop index and constants, with no clock or random numbers, so each
// run times the same work.
Acta FortyGames()
{
    Acta acta;
    acta.hall = QStringLiteral("Bingo La Plaza");
    acta.session = 318;
    const QDateTime opened(QDate(2026, 12, 15), QTime(17, 30));
    acta.opened = opened;
    // Eight minutes per game plus ten: 19800 s, so the session closes at 23:00, six minutes after
    // the last game ends at 22:54.
    acta.closed = opened.addSecs(40 * 8 * 60 + 600);
    acta.operatorName = QStringLiteral("Ana Ruiz");
    for (int g = 0; g < 40; ++g) {
        ActaGame game;
        game.number = 1001 + g;
        game.name = g == 39 ? QStringLiteral("Especial") : QStringLiteral("Normal");
        game.start = opened.addSecs(g * 8 * 60 + 300);
        game.end = game.start.addSecs(7 * 60);
        game.price = g == 39 ? 500 : 100 + 50 * (g % 3);
        game.sale = {CardRange{1 + g % 4, 1, 90 + g}};
        game.cards = 90 + g;
        game.collected = game.price * game.cards;
        const int lineCards = 1 + g % 3, bingoCards = 1 + g % 4;
        const Cents line = game.collected / 5 / lineCards, bingo = game.collected * 3 / 4 / bingoCards;
        for (int c = 0; c < lineCards; ++c)
            game.lineWinners << ActaWinner{QStringLiteral("%1-%2").arg(1 + g % 4).arg(10 + c * 7, 6, 10, QLatin1Char('0')), line};
        for (int c = 0; c < bingoCards; ++c)
            game.bingoWinners << ActaWinner{QStringLiteral("%1-%2").arg(1 + g % 4).arg(20 + c * 5, 6, 10, QLatin1Char('0')), bingo};
        // The totals are rebuilt from the shares and the house takes what is left, so the four
        // parts add up to the collected sum whatever the divisions drop.
        game.linePrize = line * lineCards;
        game.bingoPrize = bingo * bingoCards;
        game.boteIn = game.collected * 2 / 100;
        game.house = game.collected - game.linePrize - game.bingoPrize - game.boteIn;
        acta.games << game;
        // Indexes 3, 13, 23 and 33 match, so the session has four incidents.
        if (g % 10 == 3) {
            ActaIncident incident;
            incident.kind = ActaIncident::Kind::ClaimRejected;
            incident.momento = game.start.addSecs(200);
            incident.game = game.number;
            incident.claim = QStringLiteral("LINEA");
            incident.card = QStringLiteral("3-000444");
            incident.verdict = QStringLiteral("NO VALIDO");
            acta.incidents << incident;
        }
    }
    return acta;
}

} // namespace

int main(int argc, char *argv[])
{
    // The platform is chosen when QGuiApplication is constructed, so this must come first; a value
    // already set is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const Acta acta = FortyGames();
    const QLocale locale(QLocale::Spanish, QLocale::Argentina);

    QElapsedTimer clock;
    clock.start();
    const QByteArray csv = ActaCsv(acta, locale);
    const double csvSeconds = double(clock.nsecsElapsed()) / 1e9;
    std::printf("CSV, 40 games:  %.3f s, %lld bytes\n", csvSeconds, qlonglong(csv.size()));

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    clock.start();
    {
        // The block destroys the writer before the clock is read, so its closing work is timed
        // too. Writing to memory keeps disk speed out of the figure.
        QPdfWriter pdf(&buffer);
        if (!PrintActa(acta, pdf, locale)) {
            std::fprintf(stderr, "PDF failed\n");
            return 1;
        }
    }
    const double pdfSeconds = double(clock.nsecsElapsed()) / 1e9;
    std::printf("PDF, 40 games:  %.3f s, %lld bytes\n", pdfSeconds, qlonglong(buffer.size()));
    std::printf("Both:           %.3f s (target < 1 s)\n", csvSeconds + pdfSeconds);

    // The file is written after both timings, so it does not affect them; a short write counts as
    // a failure.
    if (argc > 1) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (!file.open(QIODevice::WriteOnly) || file.write(buffer.data()) != buffer.size()) {
            std::fprintf(stderr, "Could not write %s\n", argv[1]);
            return 1;
        }
    }
    return 0;
}
