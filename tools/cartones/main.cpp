// zovev-cartones: makes the hall's card series and prints their strips, on
// the program's own store. Exit status 0 when done, 1 with a Spanish message
// on stderr when not, and then nothing is written.

#include "cards/cardfiles.h"
#include "cards/series.h"
#include "common/outsidetext.h"
#include "common/qtspanish.h"
#include "store/gamestore.h"
#include "tools/toolstore.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPdfWriter>

#include <cstdio>

using namespace zq;
using namespace zq::cards;

namespace {

// Both ends of the range are allowed. toInt clears ok for empty text, for stray characters and for
// a number too big for an int, so one test refuses all three: with least 1, " 12 " gives 12, while
// "12x" and "0" throw. The message quotes the text as it was typed, before trimming.
int WholeNumber(const QString &text, const QString &what, int least, int most)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < least || value > most)
        throw Refusal(QStringLiteral("%1: se espera un número entero entre %2 y %3, no \"%4\".")
                          .arg(what)
                          .arg(least)
                          .arg(most)
                          .arg(text));
    return value;
}

// The store must be open already. The text is checked as a number before the store is asked, so a
// typing slip and a series that does not exist get different messages.
Series SeriesNumbered(GameStore &store, const QString &text)
{
    const int number = WholeNumber(text, QStringLiteral("--serie"), 1, 999999999);
    const std::optional<Series> series = store.series().find(number);
    if (!series)
        throw Refusal(QStringLiteral("No existe la serie %1.").arg(number));
    return *series;
}

// Two checks in turn: ParseStripRange judges the form of the text alone, then RangeProblem judges
// the range against this series and answers with an empty string when it fits. Callers need the
// series first for that reason.
StripRange RangeOf(const Series &series, const QString &text)
{
    const std::optional<StripRange> range = ParseStripRange(text);
    if (!range)
        throw Refusal(QStringLiteral("--tiras: se espera un rango de tiras como 1-10, no \"%1\".").arg(text));
    const QString problem = RangeProblem(series, *range);
    if (!problem.isEmpty())
        throw Refusal(problem);
    return *range;
}

// A new series' name as the "Cartones" window takes it: at most its length,
// and no control character (which no typed name has).
QString SeriesName(const QString &text)
{
    // Length is measured after trimming, so spaces around the name do not count towards the limit.
    // An empty name passes, which is what lets "nueva" run without --nombre.
    const QString name = text.trimmed();
    if (name.size() > MaxSeriesName)
        throw Refusal(QStringLiteral("--nombre: el nombre de una serie tiene hasta %1 caracteres, no %2.")
                          .arg(MaxSeriesName)
                          .arg(name.size()));
    if (HasControlCharacters(name))
        throw Refusal(QStringLiteral("--nombre: el nombre de una serie no puede llevar caracteres de control (\"%1\").")
                          .arg(VisibleControls(name)));
    return name;
}

// Makes the callback that the CSV and PDF writers report to. It holds its own copy of the range,
// and the clock sits behind a shared pointer so that the lambda can restart it and every copy of
// the callback goes by the same clock.
StripProgress ShowProgress(const StripRange &range)
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    return [range, clock](int done) {
        // At most about one update every 200 ms, so a fast run does not flood the terminal. The
        // final count is let through whatever the clock says, otherwise the line could stop short
        // of 100 %.
        if (done == range.count() || clock->elapsed() >= 200) {
            // The carriage return writes each update over the one before; only the last one ends
            // the line. The percentage is cut to a whole number: 1 of 3 shows 33 %.
            std::fprintf(stderr, "\rTiras: %d de %d (%d %%)", done, range.count(), done * 100 / range.count());
            if (done == range.count())
                std::fprintf(stderr, "\n");
            std::fflush(stderr);
            clock->restart();
        }
        return true;
    };
}

void Print(const char *line)
{
    std::printf("%s\n", line);
}

} // namespace

int main(int argc, char *argv[])
{
    // The cards are drawn off screen; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin in this constructor, so the variable has to be set before it. A
    // value the user has set is kept.
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    SetUpTool(parser, QStringLiteral("zovev-cartones"),
              QStringLiteral("Hace las series de cartones de la sala y sus tiras en PDF o CSV.\n\n"
                             "  zovev-cartones nueva --tiras N [--nombre TEXTO]\n"
                             "  zovev-cartones pdf --serie S --tiras A-B --salida ARCHIVO\n"
                             "  zovev-cartones csv --serie S --tiras A-B --salida ARCHIVO\n"
                             "  zovev-cartones lista"),
              {QStringLiteral("zovev-cartones nueva --tiras 1000 --nombre \"Navidad\""),
               QStringLiteral("zovev-cartones pdf --serie 1 --tiras 1-10 --salida tiras.pdf"),
               QStringLiteral("zovev-cartones csv --serie 1 --tiras 1-10 --salida tiras.csv"),
               QStringLiteral("zovev-cartones lista --base /srv/bingo/db/zovev.db")});
    parser.addPositionalArgument(QStringLiteral("orden"), QStringLiteral("nueva, pdf, csv o lista."));
    const QCommandLineOption base = StoreOption();
    const QCommandLineOption strips(QStringLiteral("tiras"),
                                    QStringLiteral("Tiras de una serie nueva (N), o las tiras a imprimir (A-B)."),
                                    QStringLiteral("N"));
    const QCommandLineOption name(QStringLiteral("nombre"), QStringLiteral("Nombre de la serie nueva."),
                                  QStringLiteral("TEXTO"));
    const QCommandLineOption series(QStringLiteral("serie"), QStringLiteral("Número de la serie."),
                                    QStringLiteral("S"));
    const QCommandLineOption output(QStringLiteral("salida"), QStringLiteral("El archivo a escribir."),
                                    QStringLiteral("ARCHIVO"));
    parser.addOptions({base, strips, name, series, output});
    // On an unknown option or a missing value, process() prints the error and ends the program
    // itself, so the code below sees only well-formed options.
    parser.process(app);

    return RunRefusing([&] {
        const QStringList words = parser.positionalArguments();
        // Stays empty unless exactly one word was given. Both no word and several words therefore
        // match none of the orders and reach the last branch, which tells them apart by
        // words.size().
        const QString command = words.size() == 1 ? words.first() : QString();
        // Tests that the option is present, not that it has content: an empty value gets through
        // here and is left to the check that follows.
        const auto require = [&parser](const QCommandLineOption &option) {
            if (!parser.isSet(option))
                throw Refusal(QStringLiteral("Falta --%1.").arg(option.names().first()));
            return parser.value(option);
        };
        // Not opened yet. Each order reads its options first and opens the store afterwards, so a
        // missing option is refused before any store is opened or made.
        GameStore store;
        if (command == QLatin1String("nueva")) {
            Series made;
            made.strips = WholeNumber(require(strips), QStringLiteral("--tiras"), 1, MostStrips);
            made.name = SeriesName(parser.value(name));
            made.created = QDateTime::currentDateTime();
            // Drops the milliseconds, so 20:15:30.750 becomes 20:15:30 and the series holds the
            // same moment that is printed below.
            made.created.setTime(QTime(made.created.time().hour(), made.created.time().minute(),
                                       made.created.time().second()));
            made.key = NewSeriesKey();
            // The hall's own store is made when missing; one named with
            // --base must be there already.
            OpenToolStore(store, ToolStorePath(parser, base), !parser.isSet(base));
            // The number is known only once the store has added the series, so name, strips, date
            // and key must be filled in before this call and the printing must come after it.
            made.number = store.series().add(made);
            std::printf("Serie %d: %d tiras, cartones 1 a %d, %s\n", made.number, made.strips, made.cards(),
                        qPrintable(made.created.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))));
            // The bare number comes last on standard output, where a script can take it without
            // parsing the sentence above.
            std::printf("%d\n", made.number);
        } else if (command == QLatin1String("pdf") || command == QLatin1String("csv")) {
            const QString path = require(output);
            const QString seriesText = require(series);
            const QString rangeText = require(strips);
            // Printing needs a series that exists, so a missing store is not made here, with or
            // without --base.
            OpenToolStore(store, ToolStorePath(parser, base), false);
            const Series chosen = SeriesNumbered(store, seriesText);
            const StripRange range = RangeOf(chosen, rangeText);
            const StripProgress progress = ShowProgress(range);
            if (command == QLatin1String("csv")) {
                // The CSV writer gives no reason of its own, so the second parameter, which the
                // PDF branch fills through why, is left unnamed.
                WriteToolFile(path, [&](QIODevice &file, QString &) { return WriteCsv(file, chosen, range, progress); });
            } else {
                // Read from the store before the output file is begun.
                const PrintHeading heading{HallName(store)};
                WriteToolFile(path, [&](QIODevice &file, QString &why) {
                    // Lives only inside the lambda, so it is gone before WriteToolFile goes on
                    // with the device it writes to.
                    QPdfWriter pdf(&file);
                    pdf.setTitle(QStringLiteral("Serie %1, tiras %2-%3").arg(chosen.number).arg(range.first).arg(range.last));
                    pdf.setCreator(QStringLiteral("zovev-cartones"));
                    return PrintStrips(pdf, chosen, range, heading, progress, &why);
                });
            }
            // Cards are numbered on from strip to strip, starting at 1. If CardsPerStrip were 6,
            // strips 2-3 would hold cards (2 - 1) * 6 + 1 = 7 to 3 * 6 = 18.
            std::printf("%s: serie %d, tiras %d-%d, cartones %d a %d\n", qPrintable(path), chosen.number, range.first,
                        range.last, (range.first - 1) * CardsPerStrip + 1, range.last * CardsPerStrip);
        } else if (command == QLatin1String("lista")) {
            OpenToolStore(store, ToolStorePath(parser, base), false);
            const QList<Series> all = store.series().list();
            if (all.isEmpty())
                Print("No hay series.");
            else
                Print("Serie  Fecha                Tiras  Cartones  Nombre");
            for (const Series &one : all) {
                // The widths match the heading above, and 19 is the length of a date such as
                // 31/12/2026 20:15:30. Change the two together. The name comes last because its
                // length varies.
                std::printf("%5d  %-19s  %5d  %8d  %s\n", one.number,
                            qPrintable(one.created.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))), one.strips,
                            one.cards(), qPrintable(VisibleControls(one.name)));
            }
        } else {
            // Several words get the "one order only" message. A single unknown word is quoted
            // back, and with no word at all words.value(0) yields an empty string instead of
            // reading past the end of the list.
            throw Refusal(command.isEmpty() && words.size() > 1
                              ? QStringLiteral("Una sola orden: nueva, pdf, csv o lista.")
                              : QStringLiteral("Orden desconocida \"%1\": se espera nueva, pdf, csv o lista.")
                                    .arg(command.isEmpty() ? words.value(0) : command));
        }
        return 0;
    });
}
