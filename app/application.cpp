#include "app/application.h"
#include "widgets/messagedialogs.h"

#include <QTranslator>

namespace zq {

namespace {

// Qt's Spanish gives "Aceptar" and "Cancelar" no access key, where "&Sí" and
// "&No" have one: an operator who answers from the keyboard presses Alt+A on
// a notice as Alt+S on a question. Asked before Qt's translation; anything
// else it leaves to that one.
class SpanishAccessKeys : public QTranslator
{
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "QPlatformTheme") != 0)
            return QString();
        if (qstrcmp(sourceText, "OK") == 0)
            return QStringLiteral("&Aceptar");
        if (qstrcmp(sourceText, "Cancel") == 0)
            return QStringLiteral("&Cancelar");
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
    QCoreApplication::installTranslator(new SpanishAccessKeys(translator));
    return translator;
}

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QString::fromUtf8(ApplicationTitle));
    setApplicationDisplayName(QString());
    InstallQtSpanish();
}

} // namespace zq
