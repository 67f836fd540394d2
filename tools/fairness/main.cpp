// zovev-fairness: plays many whole games with the caller's own draw code and
// tests whether the draw is fair. Exit status 0 when every test passes at
// 99 % confidence, 1 when one does not, 2 for a mistake on the command line.

#include "cards/series.h"
#include "tools/fairness/cardfairness.h"
#include "tools/fairness/fairness.h"
#include "tools/fairness/report.h"

#include "common/filewrite.h"
#include "common/qtspanish.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>

#include <cstdio>
#include <limits>
#include <thread>

using namespace zq::fairness;

namespace {

// `value` changes only on success, so a default set by the caller survives a bad text. Text such
// as "12x", a number too large for 64 bits or one below `min` is refused.
bool ReadCount(const QString &text, long long min, long long &value)
{
    bool ok = false;
    const long long read = text.toLongLong(&ok);
    if (!ok || read < min)
        return false;
    value = read;
    return true;
}

// An empty answer from WriteWholeFile means the file was written. The path goes to stdout with the
// results, a failure to stderr.
bool WriteReport(const QString &path, const QString &html)
{
    const QString failure = zq::WriteWholeFile(path, html.toUtf8());
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "No se pudo escribir el informe %s (%s).\n", qPrintable(path), qPrintable(failure));
        return false;
    }
    std::printf("Informe: %s\n", qPrintable(path));
    return true;
}

} // namespace

// Options are all checked before any work starts. The cards are tested first, if asked for, then
// the games, and the exit status joins both verdicts.
int main(int argc, char *argv[])
{
    // The pictures are drawn off screen; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform is chosen when this object is made, so the variable has to be set by now. A
    // value already given by the caller is kept.
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    zq::SetUpTool(parser, QStringLiteral("zovev-fairness"),
              QStringLiteral("Juega muchas partidas con el mismo sorteo que Zovev Quelva y prueba si es justo.\n"
                             "Sale con 0 si pasa todas las pruebas al 99 % de confianza y con 1 si no."),
              {QStringLiteral("zovev-fairness --games 1000000 --seed 20261215 --report justicia.html"),
               QStringLiteral("zovev-fairness --cartones 100000 --report cartones.html"),
               QStringLiteral("zovev-fairness --games 10000 --threads 2")});
    const QCommandLineOption gamesOption(QStringLiteral("games"), QStringLiteral("Partidas a jugar (1.000.000)."),
                                         QStringLiteral("N"), QStringLiteral("1000000"));
    const QCommandLineOption seedOption(QStringLiteral("seed"),
                                        QStringLiteral("Semilla de la tirada, para repetirla (al azar si falta)."),
                                        QStringLiteral("S"));
    const QCommandLineOption reportOption(QStringLiteral("report"), QStringLiteral("Escribe el informe HTML en FILE."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption threadsOption(QStringLiteral("threads"),
                                           QStringLiteral("Hilos de trabajo (tantos como procesadores)."),
                                           QStringLiteral("N"));
    const QCommandLineOption cardsOption(QStringLiteral("cartones"),
                                         QStringLiteral("Prueba también N tiras de cartones de una serie nueva "
                                                        "(sin --games, sólo los cartones)."),
                                         QStringLiteral("N"));
    parser.addOptions({gamesOption, seedOption, reportOption, threadsOption, cardsOption});
    // Ends the program itself on an unknown option, so the code below deals only with the options
    // declared above.
    parser.process(app);

    long long strips = 0;
    if (parser.isSet(cardsOption) && !ReadCount(parser.value(cardsOption), 1, strips)) {
        std::fprintf(stderr, "--cartones: se espera un número entero de tiras, 1 o más\n");
        return 2;
    }
    // TallyStrips counts in int, so a larger request is cut to what an int holds. Zero strips
    // means that the cards were not asked for.
    strips = std::min<long long>(strips, std::numeric_limits<int>::max());
    // Games are played by default; --cartones alone turns them off, and --games next to it brings
    // them back.
    const bool playGames = !parser.isSet(cardsOption) || parser.isSet(gamesOption);

    RunOptions options;
    // Without --games this reads the option's default of 1000000, so the same check serves both
    // cases.
    if (!ReadCount(parser.value(gamesOption), 1, options.games)) {
        std::fprintf(stderr, "--games: se espera un número entero de partidas, 1 o más\n");
        return 2;
    }
    if (parser.isSet(seedOption)) {
        bool ok = false;
        options.seed = parser.value(seedOption).toULongLong(&ok);
        if (!ok) {
            std::fprintf(stderr, "--seed: se espera un número entero entre 0 y 18446744073709551615\n");
            return 2;
        }
    } else {
        // A seed picked here is put in the run's facts below, just like one given by the caller.
        options.seed = QRandomGenerator::system()->generate64();
    }
    // hardware_concurrency() may answer 0 when it cannot tell, hence at least 1.
    long long threads = std::max(1u, std::thread::hardware_concurrency());
    if (parser.isSet(threadsOption) && !ReadCount(parser.value(threadsOption), 1, threads)) {
        std::fprintf(stderr, "--threads: se espera un número entero, 1 o más\n");
        return 2;
    }
    // This is an upper limit: Simulate uses no more threads than it has chunks, so 10000 games run
    // on two at most.
    options.threads = int(std::min(threads, 256LL));

    QElapsedTimer clock;
    QString cardsSection;
    bool cardsPassed = true;
    if (strips > 0) {
        clock.start();
        // The key is made new for the run and takes nothing from --seed, so repeating a seed
        // repeats the games but not the strips.
        const CardTally cardTally = TallyStrips(zq::cards::NewSeriesKey(), int(strips), [&](int done) {
            // The carriage return rewrites the same line, and the spaces at the end cover what a
            // longer one left. Progress goes to stderr to keep stdout for the results.
            std::fprintf(stderr, "\rTiras: %d de %lld (%lld %%)   ", done, strips, done * 100 / strips);
            std::fflush(stderr);
        });
        std::fprintf(stderr, "\n");
        // Read before the evaluation, so it times the making and counting of the strips alone.
        const double seconds = double(clock.elapsed()) / 1000;
        const Evaluation cardEvaluation = EvaluateCards(cardTally);
        std::printf("%lld tiras de cartones en %.1f s\n", strips, seconds);
        std::fputs(ConsoleTestLines(cardEvaluation).toUtf8().constData(), stdout);
        std::printf("%s\n", cardEvaluation.passed ? "Los cartones pasan todas las pruebas al 99 % de confianza."
                                                  : "Los cartones NO pasan todas las pruebas al 99 % de confianza.");
        // Kept as text because it goes either into a report of its own or into the one on the
        // games.
        cardsSection = CardsSection(cardTally, cardEvaluation, seconds);
        cardsPassed = cardEvaluation.passed;
    }
    // A report that cannot be written gives 2 whatever the tests said; otherwise the cards alone
    // decide.
    if (!playGames) {
        if (parser.isSet(reportOption) && !WriteReport(parser.value(reportOption), CardsReport(cardsSection)))
            return 2;
        return cardsPassed ? 0 : 1;
    }

    // Started again so that the time spent on the cards is not counted in that of the games.
    clock.start();
    // Runs on whichever thread finished a chunk. It may refer to local variables because Simulate
    // joins its threads before returning, and its lock keeps two calls from mixing their output.
    options.progress = [&](long long done) {
        std::fprintf(stderr, "\rPartidas: %lld de %lld (%lld %%), %.1f s   ", done, options.games,
                     done * 100 / options.games, double(clock.elapsed()) / 1000);
        std::fflush(stderr);
    };
    const DrawTally tally = Simulate(options);
    RunFacts facts;
    facts.games = options.games;
    facts.seed = options.seed;
    facts.threads = options.threads;
    facts.seconds = double(clock.elapsed()) / 1000;
    std::fprintf(stderr, "\n");

    // The candidate limit is left at its default, DrawAttempts, so the expected fall-backs are
    // worked out for that limit.
    const Evaluation evaluation = Evaluate(tally);
    std::fputs(ConsoleReport(evaluation, facts).toUtf8().constData(), stdout);

    // `cardsSection` is still empty here when no strips were tested. The console results are
    // already printed, so they are not lost if the file fails.
    if (parser.isSet(reportOption)
        && !WriteReport(parser.value(reportOption), HtmlReport(tally, evaluation, facts, cardsSection)))
        return 2;
    // cardsPassed starts as true, so a run without cards is decided by the games alone.
    return evaluation.passed && cardsPassed ? 0 : 1;
}
