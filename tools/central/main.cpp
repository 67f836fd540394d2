// zovev-central: the head office's view of the central store.
//   zovev-central informe --desde AAAA-MM-DD --hasta AAAA-MM-DD [--sala NOMBRE]
//                         [--csv ARCHIVO] [--pdf ARCHIVO] [--conexion TEXTO]
// The connection comes from --conexion or else ZQ_CENTRAL (a libpq string);
// the password from ~/.pgpass or a service file, never the command line.

#include "central/connection.h"
#include "central/centralreport.h"

#include "common/qtspanish.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTextStream>

#include <cstdio>

namespace {

int Fail(const QString &message)
{
    QTextStream(stderr) << "zovev-central: " << message << '\n';
    return 1;
}

QDate ReadDate(const QString &text)
{
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

bool WriteFile(const QString &path, const QByteArray &bytes, QString &why)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        why = file.errorString();
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // A PDF needs fonts, not a screen: run anywhere, a server's console included.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    zq::SetUpTool(parser, QStringLiteral("zovev-central"),
              QStringLiteral("Informes de la central de Zovev Quelva: juegos, cartones, recaudación, premios y "
                             "parte de la casa por sala y día, en la terminal, en CSV o en PDF."),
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
    });
    if (!parser.parse(app.arguments()))
        return Fail(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << parser.helpText();
        return 0;
    }
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    const QStringList orders = parser.positionalArguments();
    if (orders != QStringList{QStringLiteral("informe")})
        return Fail(QStringLiteral("indique la orden: zovev-central informe --desde AAAA-MM-DD --hasta AAAA-MM-DD"));

    zq::CentralReportRequest request;
    for (const char *option : {"desde", "hasta"}) {
        const QString name = QLatin1String(option);
        if (!parser.isSet(name))
            return Fail(QStringLiteral("falta --%1 AAAA-MM-DD").arg(name));
        const QDate date = ReadDate(parser.value(name));
        if (!date.isValid())
            return Fail(QStringLiteral("la fecha de --%1 no es válida: \"%2\" (AAAA-MM-DD)").arg(name, parser.value(name)));
        (name == QLatin1String("desde") ? request.from : request.to) = date;
    }
    if (request.from > request.to)
        return Fail(QStringLiteral("--desde es posterior a --hasta"));
    request.hall = parser.value(QStringLiteral("sala"));

    const zq::CentralConnection connection =
        parser.isSet(QStringLiteral("conexion")) ? zq::ReadConnectionString(parser.value(QStringLiteral("conexion")))
                                                 : zq::ChooseCentralConnection(QString());
    if (!connection.error.isEmpty())
        return Fail(connection.error);
    if (connection.conninfo.isEmpty())
        return Fail(QStringLiteral("no se indicó la central: use --conexion o ZQ_CENTRAL"));

    zq::CentralReport report;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("central"));
        if (!db.isValid())
            return Fail(QStringLiteral("falta el controlador PostgreSQL de Qt (paquete libqt6sql6-psql)"));
        db.setConnectOptions(connection.conninfo);
        if (!db.open())
            return Fail(QStringLiteral("no se pudo conectar con la central: %1")
                            .arg(zq::ServerWords(db.lastError())));
        try {
            report = zq::ReadCentralReport(db, request);
        } catch (const zq::CentralReportError &error) {
            return Fail(error.message());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("central"));

    const QLocale locale;
    QString why;
    if (parser.isSet(QStringLiteral("csv"))
        && !WriteFile(parser.value(QStringLiteral("csv")), zq::CentralReportCsv(report, locale), why))
        return Fail(QStringLiteral("no se pudo escribir %1: %2").arg(parser.value(QStringLiteral("csv")), why));
    if (parser.isSet(QStringLiteral("pdf"))) {
        const QString path = parser.value(QStringLiteral("pdf"));
        // Written beside and moved into place, so a failure leaves no half file.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return Fail(QStringLiteral("no se pudo escribir %1: %2").arg(path, file.errorString()));
        {
            QPdfWriter writer(&file);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageOrientation(QPageLayout::Landscape);
            writer.setTitle(QStringLiteral("Informe de la central"));
            if (!zq::PrintCentralReport(report, request, QDateTime::currentDateTime(), writer))
                return Fail(QStringLiteral("no se pudo escribir %1").arg(path));
        }
        if (!file.commit())
            return Fail(QStringLiteral("no se pudo escribir %1: %2").arg(path, file.errorString()));
    }
    if (!parser.isSet(QStringLiteral("csv")) && !parser.isSet(QStringLiteral("pdf")))
        QTextStream(stdout) << zq::CentralReportText(report, request, locale);
    return 0;
}
