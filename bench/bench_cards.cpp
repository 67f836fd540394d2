// The hall's cards: 1,000 strips (6,000 cards) to PDF (target under 10 s) and
// to CSV (under 1 s), and one card made again from its typed identifier
// (under 50 µs), on a series with a fresh key.

#include "cards/cardfiles.h"
#include "cards/series.h"
#include "store/settingsstore.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zq;
using namespace zq::cards;

// One series held in memory serves all three timings: both writers fill a QBuffer, so their output
// never goes to disk, and the identifiers are then made from the same series and read back. A
// failed PDF ends the run with 1; a missed target does not.
int main(int argc, char *argv[])
{
    // A platform already chosen in the environment wins. This has to come before the application
    // object, which reads the variable as it is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    Series series;
    series.number = 7;
    series.strips = 1000;
    series.created = QDateTime::currentDateTime();
    series.key = NewSeriesKey();
    const StripRange all{1, series.strips};

    QElapsedTimer clock;
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        clock.start();
        WriteCsv(buffer, series, all);
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        std::printf("CSV, 1000 strips:  %.3f s (target < 1 s), %lld bytes\n", seconds, qlonglong(buffer.size()));
    }
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // Started before the writer is built, so its setup counts too.
        clock.start();
        QPdfWriter pdf(&buffer);
        QString error;
        if (!PrintStrips(pdf, series, all, PrintHeading{zq::DefaultHallName}, {}, &error)) {
            std::fprintf(stderr, "PDF failed: %s\n", qPrintable(error));
            return 1;
        }
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        std::printf("PDF, 1000 strips:  %.3f s (target < 10 s), %lld bytes\n", seconds, qlonglong(buffer.size()));
    }
    {
        // Identifiers as an operator types them, spread over the series.
        std::vector<QString> typed;
        // With 6,000 cards this takes 1, 8, 15 and so on to 6000, 858 in all, formatted before any
        // clock starts.
        for (int card = 1; card <= series.cards(); card += 7)
            typed.push_back(FormatCardId(series, card).toLower());
        std::vector<double> micros;
        int checksum = 0;
        for (const QString &text : typed) {
            clock.start();
            const std::optional<CardId> id = ParseCardId(text);
            // An identifier that fails either test adds nothing to the checksum, yet its time is
            // still recorded.
            if (id && CheckCodeMatches(series, *id))
                checksum += CardOf(series, id->card).cells[1][4];
            micros.push_back(double(clock.nsecsElapsed()) / 1e3);
        }
        // The percentiles are read by position, so the order matters: of 858 times, indexes 429
        // and 849. Printing the checksum keeps the cards' making from being optimised away.
        std::sort(micros.begin(), micros.end());
        std::printf("Card from its identifier: median %.1f µs, p99 %.1f µs over %zu cards (target < 50 µs) [%d]\n",
                    micros[micros.size() / 2], micros[micros.size() * 99 / 100], micros.size(), checksum);
    }
    return 0;
}
