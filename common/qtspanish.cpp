#include "common/qtspanish.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTranslator>

namespace zq {

namespace {

// What Qt's Spanish leaves out, asked before it; anything else is left to it.
// "Aceptar" and "Cancelar" get no access key there, where "&Sí" and "&No"
// have one: an operator who answers from the keyboard presses Alt+A on a
// notice as Alt+S on a question. The command line's own help options are
// newer than its translation.
class SpanishAdditions : public QTranslator
{
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "QPlatformTheme") == 0) {
            if (qstrcmp(sourceText, "OK") == 0)
                return QStringLiteral("&Aceptar");
            if (qstrcmp(sourceText, "Cancel") == 0)
                return QStringLiteral("&Cancelar");
        } else if (qstrcmp(context, "QCommandLineParser") == 0) {
            if (qstrcmp(sourceText, "Displays help on commandline options.") == 0)
                return QStringLiteral("Muestra esta ayuda.");
            if (qstrcmp(sourceText, "Displays help including Qt specific options.") == 0)
                return QStringLiteral("Muestra esta ayuda con las opciones propias de Qt.");
        }
        return QString();
    }
};

} // namespace

QTranslator *InstallQtSpanish(const QString &folder)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    // By file name, not by the system's locale: the program speaks Spanish
    // on a computer set up in any language.
    if (!translator->load(QStringLiteral("qtbase_es"), folder) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(new SpanishAdditions(translator));
    return translator;
}

QString ProgramVersion()
{
    return QStringLiteral(ZQ_VERSION);
}

QString ProgramLicence()
{
    return QStringLiteral(ZQ_LICENCE);
}

void SetUpTool(QCommandLineParser &parser, const QString &name, const QString &description,
               const QStringList &examples)
{
    QCoreApplication::setApplicationName(name);
    QCoreApplication::setApplicationVersion(ProgramVersion());
    InstallQtSpanish();
    QString text = description;
    if (!examples.isEmpty())
        text += QStringLiteral("\n\nEjemplos:\n  ") + examples.join(QStringLiteral("\n  "));
    text += QStringLiteral("\n\nManual: man %1").arg(name);
    parser.setApplicationDescription(text);
    parser.addHelpOption();
    parser.addVersionOption();
}

} // namespace zq
