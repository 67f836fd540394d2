// zovev-sesion: the acta of a past session, from the hall's store, as PDF,
// as a spreadsheet's CSV or on the standard output. Exit status 0 when done,
// 1 with a Spanish message on stderr when not. The store is only read (one of
// an earlier version is brought up to date first, as the program does).

#include "common/outsidetext.h"
#include "common/qtspanish.h"
#include "evening/acta.h"
#include "session/sessionacta.h"
#include "store/gamestore.h"
#include "tools/toolstore.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QLocale>

#include <cstdio>

using namespace zq;

namespace {

// Takes the date in one fixed form, whatever the locale, and refuses days that do not exist:
// 2026-02-30 is as invalid as free text. The Refusal is caught by RunRefusing, so the call must be
// made inside it.
QDate DateOf(const QString &text)
{
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        throw Refusal(QStringLiteral("--fecha: se espera una fecha AAAA-MM-DD, como 2026-12-15, no \"%1\".").arg(text));
    return date;
}

// Session numbers start at 1, which leaves 0 free to mean that none was named. toInt also fails on
// a number too large for an int, so 99999999999 is refused and not wrapped.
int SessionNumber(const QString &text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok || number < 1)
        throw Refusal(QStringLiteral("--sesion: se espera el número de una sesión (1 o más), no \"%1\".").arg(text));
    return number;
}

QString DayText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// The session of `date` the acta is of: the one named, which must be of that
// day, or the day's only one.
int ChosenSession(GameStore &store, const QDate &date, int named)
{
    const QList<SessionRecord> sessions = store.sessions().sessionsOn(date);
    if (named != 0) {
        for (const SessionRecord &session : sessions)
            if (session.number == named)
                return named;
        // The number is not of this day; looking it up without the date tells a session that does
        // not exist from one of another day, and the second message can then give the right date.
        const std::optional<SessionRecord> other = store.sessions().find(named);
        if (!other)
            throw Refusal(QStringLiteral("No existe la sesión %1.").arg(named));
        throw Refusal(QStringLiteral("La sesión %1 se abrió el %2, no el %3.")
                          .arg(named)
                          .arg(DayText(other->opened.date()), DayText(date)));
    }
    if (sessions.isEmpty())
        throw Refusal(QStringLiteral("No hubo ninguna sesión el %1.").arg(DayText(date)));
    // The day alone does not settle which session is meant, so none is picked; the message lists
    // the numbers to choose from.
    if (sessions.size() > 1) {
        QStringList numbers;
        for (const SessionRecord &session : sessions)
            numbers << QString::number(session.number);
        throw Refusal(QStringLiteral("El %1 hubo %2 sesiones (%3): indique cuál con --sesion.")
                          .arg(DayText(date))
                          .arg(sessions.size())
                          .arg(numbers.join(QStringLiteral(", "))));
    }
    // Exactly one session is left here, as the empty and the ambiguous cases have thrown.
    return sessions.first().number;
}

} // namespace

int main(int argc, char *argv[])
{
    // The acta is laid out off screen; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin while this object is built, so the variable has to be set
    // before it. A platform already set in the environment is kept.
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    SetUpTool(parser, QStringLiteral("zovev-sesion"),
              QStringLiteral("Hace el acta de una sesión de la sala, en PDF o CSV, desde su Base de Datos.\n"
                             "Sin --pdf ni --csv, escribe sus filas en la salida.\n\n"
                             "  zovev-sesion acta --fecha AAAA-MM-DD [--sesion N] [--pdf ARCHIVO] [--csv ARCHIVO]"),
              {QStringLiteral("zovev-sesion acta --fecha 2026-12-15 --pdf acta.pdf"),
               QStringLiteral("zovev-sesion acta --fecha 2026-12-15 --sesion 42 --csv acta.csv"),
               QStringLiteral("zovev-sesion acta --fecha 2026-12-15 --base /srv/bingo/db/zovev.db")});
    parser.addPositionalArgument(QStringLiteral("orden"), QStringLiteral("acta."));
    const QCommandLineOption base = StoreOption();
    const QCommandLineOption date(QStringLiteral("fecha"), QStringLiteral("El día de la sesión."),
                                  QStringLiteral("AAAA-MM-DD"));
    const QCommandLineOption session(QStringLiteral("sesion"),
                                     QStringLiteral("El número de la sesión, cuando ese día hubo varias."),
                                     QStringLiteral("N"));
    const QCommandLineOption pdf(QStringLiteral("pdf"), QStringLiteral("El acta en PDF, a este archivo."),
                                 QStringLiteral("ARCHIVO"));
    const QCommandLineOption csv(QStringLiteral("csv"), QStringLiteral("El acta en CSV, a este archivo."),
                                 QStringLiteral("ARCHIVO"));
    parser.addOptions({base, date, session, pdf, csv});
    // Leaves the program by itself on an unknown option or a missing value, so nothing below runs
    // then.
    parser.process(app);

    // From here a Refusal or StoreError thrown by a step becomes a message on stderr and status 1.
    // The order, date and session number are checked before the store is opened, so a mistyped one
    // never reaches it.
    return RunRefusing([&] {
        const QStringList words = parser.positionalArguments();
        if (words.size() != 1 || words.first() != QLatin1String("acta")) {
            throw Refusal(words.isEmpty() ? QStringLiteral("Falta la orden: acta.")
                          : words.size() > 1
                              ? QStringLiteral("Una sola orden: acta.")
                              : QStringLiteral("Orden desconocida \"%1\": se espera acta.").arg(words.first()));
        }
        if (!parser.isSet(date))
            throw Refusal(QStringLiteral("Falta --fecha."));
        const QDate day = DateOf(parser.value(date));
        const int named = parser.isSet(session) ? SessionNumber(parser.value(session)) : 0;

        GameStore store;
        // `false` forbids creating the file: a mistyped path is refused rather than answered with
        // a new, empty store.
        OpenToolStore(store, ToolStorePath(parser, base), false);
        const int number = ChosenSession(store, day, named);
        const evening::Acta acta = SessionActa(store, number);

        // With no file asked for, the rows alone go to the output, without the closing summary
        // line.
        if (!parser.isSet(pdf) && !parser.isSet(csv)) {
            // On a terminal: no text of the hall's may move the cursor or change the colours.
            for (const QString &line : evening::ActaCsvLines(acta, QLocale()))
                std::printf("%s\n", qPrintable(VisibleControls(line)));
            return 0;
        }
        // The two options can be given together. The CSV is written first, so it stays on disk if
        // the PDF then fails.
        if (parser.isSet(csv))
            WriteToolFile(parser.value(csv), evening::ActaCsv(acta, QLocale()));
        if (parser.isSet(pdf)) {
            const QByteArray bytes = ActaPdf(acta, QStringLiteral("zovev-sesion"));
            // Empty bytes are taken as a failed drawing; stopping here keeps an empty file from
            // being written at the path given.
            if (bytes.isEmpty())
                throw Refusal(FileNotWrittenText(parser.value(pdf), QStringLiteral("no se pudo dibujar")));
            WriteToolFile(parser.value(pdf), bytes);
        }
        std::printf("Acta de la sesión %d (%s, %lld juegos)\n", number,
                    qPrintable(acta.opened.toString(QStringLiteral("dd/MM/yyyy HH:mm"))),
                    static_cast<long long>(acta.games.size()));
        return 0;
    });
}
