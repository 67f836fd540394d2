#include "app/commandline.h"

#include "common/qtspanish.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstring>

namespace zq {

namespace {

// The options Qt's parser answers by itself with its help and version.
bool AsksForHelpOrVersion(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        for (const char *option : {"-h", "-?", "--help", "--help-all", "-v", "--version"}) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

bool AnswerCommandLine(int argc, char *argv[])
{
    if (!AsksForHelpOrVersion(argc, argv))
        return false;
    // A core application only: no display is opened for an answer on the terminal.
    QCoreApplication core(argc, argv);
    QCommandLineParser parser;
    SetUpTool(parser, QStringLiteral("zovev-quelva"),
              QStringLiteral("El cantador de bingo de la sala: saca las 90 bolas una por una, las muestra en grande y "
                             "las canta, comprueba los cartones que cantan línea o bingo, reparte los premios y lleva "
                             "la caja.\nSe maneja desde su ventana; la guía de la sala se abre con F1."),
              {QStringLiteral("zovev-quelva"), QStringLiteral("zovev-quelva --version")});
    // Answers --help or --version and ends the program.
    parser.process(core);
    return true;
}

} // namespace zq
