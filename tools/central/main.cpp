// zovev-central: the head office's view of the central store.
//   zovev-central informe --desde AAAA-MM-DD --hasta AAAA-MM-DD [--sala NOMBRE]
//                         [--csv ARCHIVO] [--pdf ARCHIVO] [--conexion TEXTO]
//   zovev-central sala alta --rol ROL --nombre NOMBRE [--conexion TEXTO]
//   zovev-central sala baja --rol ROL [--conexion TEXTO]
// The connection comes from --conexion or else ZQ_CENTRAL (a libpq string);
// the password from ~/.pgpass or a service file, never the command line.
// "sala" runs as the store's owner, the only role that registers halls.

#include "central/connection.h"
#include "central/centralreport.h"

#include "common/filewrite.h"
#include "common/outsidetext.h"
#include "common/qtspanish.h"
#include "store/settingsstore.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <cstdio>

namespace {

// Returns the exit status as well as printing, so that a caller can stop with "return Fail(...)".
// It adds the program's name and the line end, so messages come without either.
int Fail(const QString &message)
{
    QTextStream(stderr) << "zovev-central: " << message << '\n';
    return 1;
}

// Text in another form, or a day that does not exist such as 2026-02-30, gives an invalid QDate
// and no error. The caller has to test isValid().
QDate ReadDate(const QString &text)
{
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

// For marzo.pdf and "no se pudo dibujar" the message reads "no se pudo escribir marzo.pdf (no se
// pudo dibujar)".
int NotWritten(const QString &path, const QString &why)
{
    return Fail(QStringLiteral("no se pudo escribir %1 (%2)").arg(path, why));
}

// Opens the connection named "central", or says why it cannot.
QString OpenCentral(const QCommandLineParser &parser)
{
    // --conexion wins whenever it is present, even over a ZQ_CENTRAL that is set. The result is
    // checked in two steps: error says the text could not be used, while an empty conninfo without
    // an error means that no connection was named.
    const zq::CentralConnection connection =
        parser.isSet(QStringLiteral("conexion")) ? zq::ReadConnectionString(parser.value(QStringLiteral("conexion")))
                                                 : zq::ChooseCentralConnection(QString());
    if (!connection.error.isEmpty())
        return connection.error;
    if (connection.conninfo.isEmpty())
        return QStringLiteral("no se indicó la central: use --conexion o ZQ_CENTRAL");
    // Qt keeps the connection under this name, so the function can return just a message and its
    // callers fetch the open connection by name. An empty return means it is open.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("central"));
    if (!db.isValid())
        return QStringLiteral("falta el controlador PostgreSQL de Qt (paquete libqt6sql6-psql)");
    // The QPSQL driver adds its connect options to the string it hands to libpq, so host, dbname
    // and user all travel in conninfo and need no setters of their own.
    db.setConnectOptions(connection.conninfo);
    if (!db.open())
        return QStringLiteral("no se pudo conectar con la central: %1").arg(zq::ServerWords(db.lastError()));
    return QString();
}

// "sala alta" and "sala baja": the office registers a hall by its login
// role, or retires it. Values are bound, never written into the SQL.
int Hall(const QCommandLineParser &parser, const QString &order)
{
    // main lets only "alta" and "baja" through, so whatever is not alta is baja from here on.
    const bool alta = order == QLatin1String("alta");
    const QString role = parser.value(QStringLiteral("rol")).trimmed();
    // simplified() also joins inner runs of white space, so "  Sala   Norte " becomes "Sala
    // Norte". Tabs and line ends turn into spaces here, and the length and control character
    // checks below see the name as it will be sent.
    const QString name = parser.value(QStringLiteral("nombre")).simplified();
    if (role.isEmpty())
        return Fail(QStringLiteral("falta --rol ROL (el rol con el que entra la sala)"));
    if (alta && name.isEmpty())
        return Fail(QStringLiteral("falta --nombre NOMBRE (el nombre de la sala en los informes)"));
    // As "Ajustes" takes a hall's name.
    if (name.size() > zq::MaxHallName)
        return Fail(QStringLiteral("el nombre de una sala tiene hasta %1 caracteres, no %2")
                        .arg(zq::MaxHallName)
                        .arg(name.size()));
    if (zq::HasControlCharacters(name))
        return Fail(QStringLiteral("el nombre de una sala no puede llevar caracteres de control (\"%1\")")
                        .arg(zq::VisibleControls(name)));
    // Without --nombre the name is empty and passes the two checks above, so a plain "sala baja"
    // arrives here unhindered.
    if (!alta && parser.isSet(QStringLiteral("nombre")))
        return Fail(QStringLiteral("sala baja no lleva --nombre"));
    // Comes after the checks on the options, so a wrong command line is reported without
    // contacting the server.
    const QString why = OpenCentral(parser);
    if (!why.isEmpty())
        return Fail(why);
    // The outcome is carried out of the blocks below in these two strings, so that the connection
    // is closed and removed before the function returns, whether the order worked or not.
    QString done, failed;
    {
        // The false tells Qt not to open the connection again, since OpenCentral has just done so.
        // This handle must be destroyed before removeDatabase, hence the block around it.
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("central"), false);
        {
            // An inner block of its own, so that the query lets go of its result before the
            // connection is closed.
            QSqlQuery query(db);
            // The placeholders are filled by position: the role first and then, for alta only, the
            // name. The role is bound as text and cast to name, PostgreSQL's type for identifiers.
            query.prepare(alta ? QStringLiteral("SELECT alta_sala(CAST(? AS name), ?)")
                               : QStringLiteral("SELECT baja_sala(CAST(? AS name))"));
            query.addBindValue(role);
            if (alta)
                query.addBindValue(name);
            // next() is needed as well as exec(): it moves to the row with the function's answer,
            // which the baja case reads. An order that returns no row counts as failed.
            if (!query.exec() || !query.next())
                failed = QStringLiteral("la central no %1 la sala: %2")
                             .arg(alta ? QStringLiteral("dio de alta") : QStringLiteral("dio de baja"),
                                  zq::ServerWords(query.lastError()));
            else if (alta)
                done = QStringLiteral("Sala \"%1\" dada de alta con el rol %2.\n").arg(name, role);
            else if (query.value(0).toBool())
                done = QStringLiteral("Sala del rol %1 dada de baja: sus juegos quedan en la central.\n").arg(role);
            else
                failed = QStringLiteral("no hay ninguna sala con el rol %1 en la central").arg(role);
        }
        db.close();
    }
    // Qt warns that the connection is still in use if a QSqlDatabase or QSqlQuery on it is alive
    // at this point. Both went out of scope above.
    QSqlDatabase::removeDatabase(QStringLiteral("central"));
    if (!failed.isEmpty())
        return Fail(failed);
    QTextStream(stdout) << done;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // A PDF needs fonts, not a screen: run anywhere, a server's console included.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform is chosen while this object is built, so the default above has to be in the
    // environment by now.
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    zq::SetUpTool(parser, QStringLiteral("zovev-central"),
              QStringLiteral("Informes de la central de Zovev Quelva: juegos, cartones, recaudación, premios, "
                             "parte de la casa y bote por sala y día, en la terminal, en CSV o en PDF."),
              {QStringLiteral("zovev-central informe --desde 2026-01-01 --hasta 2026-12-31"),
               QStringLiteral("zovev-central informe --desde 2026-03-01 --hasta 2026-03-31 --sala Norte --pdf marzo.pdf"),
               QStringLiteral("ZQ_CENTRAL='host=central dbname=zq user=oficina' zovev-central informe "
                              "--desde 2026-01-01 --hasta 2026-01-31 --csv enero.csv")});
    parser.addPositionalArgument(QStringLiteral("orden"), QStringLiteral("informe"));
    parser.addOptions({
        {QStringLiteral("desde"), QStringLiteral("Primer día (AAAA-MM-DD)."), QStringLiteral("fecha")},
        {QStringLiteral("hasta"), QStringLiteral("Último día (AAAA-MM-DD)."), QStringLiteral("fecha")},
        {QStringLiteral("sala"), QStringLiteral("Solo la sala de este nombre."), QStringLiteral("nombre")},
        {QStringLiteral("csv"), QStringLiteral("Escribe los días de cada sala en un CSV."), QStringLiteral("archivo")},
        {QStringLiteral("pdf"), QStringLiteral("Escribe el informe en un PDF."), QStringLiteral("archivo")},
        {QStringLiteral("conexion"), QStringLiteral("Conexión de libpq (si no, ZQ_CENTRAL)."), QStringLiteral("texto")},
        {QStringLiteral("rol"), QStringLiteral("sala alta/baja: el rol con el que entra la sala."), QStringLiteral("rol")},
        {QStringLiteral("nombre"), QStringLiteral("sala alta: el nombre de la sala."), QStringLiteral("nombre")},
    });
    // parse() only reports errors, where process() would print them and exit. This way they go out
    // through Fail with the program's name in front, but help and version have to be handled by
    // hand below.
    if (!parser.parse(app.arguments()))
        return Fail(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << parser.helpText();
        return 0;
    }
    // showVersion() prints the version and ends the program, so nothing after it runs.
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    const QStringList orders = parser.positionalArguments();
    // Handled before the check for "informe" because it is the only order with two words. Hall
    // opens and removes the connection itself, and its result is the exit status.
    if (orders.size() == 2 && orders.first() == QLatin1String("sala")
        && (orders.last() == QLatin1String("alta") || orders.last() == QLatin1String("baja")))
        return Hall(parser, orders.last());
    // The whole list is compared, so "informe" followed by an extra word is refused just like no
    // order at all.
    if (orders != QStringList{QStringLiteral("informe")})
        return Fail(QStringLiteral("indique la orden: zovev-central informe --desde AAAA-MM-DD --hasta AAAA-MM-DD, "
                                   "zovev-central sala alta --rol ROL --nombre NOMBRE o zovev-central sala baja --rol ROL"));
    // One parser serves all the orders and accepts these options anywhere, so the report has to
    // turn them down itself.
    if (parser.isSet(QStringLiteral("rol")) || parser.isSet(QStringLiteral("nombre")))
        return Fail(QStringLiteral("--rol y --nombre son de la orden sala"));

    zq::CentralReportRequest request;
    // Both dates go through the same checks, and the conditional at the end of the loop picks the
    // field to fill. With both missing, only --desde is reported, as the first failure returns.
    for (const char *option : {"desde", "hasta"}) {
        const QString name = QLatin1String(option);
        if (!parser.isSet(name))
            return Fail(QStringLiteral("falta --%1 AAAA-MM-DD").arg(name));
        const QDate date = ReadDate(parser.value(name));
        if (!date.isValid())
            return Fail(QStringLiteral("la fecha de --%1 no es válida: \"%2\" (AAAA-MM-DD)").arg(name, parser.value(name)));
        (name == QLatin1String("desde") ? request.from : request.to) = date;
    }
    // Equal dates pass and ask for a single day.
    if (request.from > request.to)
        return Fail(QStringLiteral("--desde es posterior a --hasta"));
    // Stays empty when --sala is not given.
    request.hall = parser.value(QStringLiteral("sala"));

    // Declared outside the block so that it outlives the connection: everything written below
    // comes from this copy, with the central store already closed.
    zq::CentralReport report;
    {
        const QString why = OpenCentral(parser);
        if (!why.isEmpty())
            return Fail(why);
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("central"), false);
        try {
            report = zq::ReadCentralReport(db, request);
        } catch (const zq::CentralReportError &error) {
            // Returns with the connection still registered, which does no more than last until the
            // program ends a moment later.
            return Fail(error.message());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("central"));

    // The CSV and the terminal text share this default locale; PrintCentralReport is not given it.
    const QLocale locale;
    if (parser.isSet(QStringLiteral("csv"))) {
        const QString path = parser.value(QStringLiteral("csv"));
        // The CSV is built in full before it is handed over. If writing it fails, the PDF is not
        // attempted; if the PDF fails later, the CSV already written stays.
        const QString failure = zq::WriteWholeFile(path, zq::CentralReportCsv(report, locale));
        if (!failure.isEmpty())
            return NotWritten(path, failure);
    }
    if (parser.isSet(QStringLiteral("pdf"))) {
        const QString path = parser.value(QStringLiteral("pdf"));
        const QString failure = zq::WriteWholeFile(path, [&](QIODevice &file, QString &why) {
            QPdfWriter writer(&file);
            // Size and orientation are set before PrintCentralReport draws, so that they hold from
            // the first page.
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageOrientation(QPageLayout::Landscape);
            writer.setTitle(QStringLiteral("Informe de la central"));
            if (zq::PrintCentralReport(report, request, QDateTime::currentDateTime(), writer))
                return true;
            // Returning false marks the file as failed, and why carries the reason, since the
            // drawing function gives only a yes or no.
            why = QStringLiteral("no se pudo dibujar");
            return false;
        });
        if (!failure.isEmpty())
            return NotWritten(path, failure);
    }
    // The report goes to the terminal only when no file was asked for. With --csv or --pdf
    // standard output stays empty, and a note about what was set aside goes to stderr without
    // changing the exit status.
    if (!parser.isSet(QStringLiteral("csv")) && !parser.isSet(QStringLiteral("pdf"))) {
        QTextStream(stdout) << zq::CentralReportText(report, request, locale);
    } else if (const QString note = zq::CentralReportSetAsideNote(report); !note.isEmpty()) {
        // The CSV holds data only: what it leaves out is said here.
        QTextStream(stderr) << QStringLiteral("zovev-central: atención: %1\n").arg(note);
    }
    return 0;
}
