#pragma once

#include <QLibraryInfo>
#include <QString>

class QCommandLineParser;
class QTranslator;

namespace zq {

// Installs Qt's own Spanish translation (standard buttons, the file and print
// dialogs, the command line's "Uso:" and "Opciones:") from `folder` on the
// running application, which owns it. Spanish whatever the system's language:
// the program and its tools speak Spanish. Null when the file is missing or
// cannot be read: the program goes on in Qt's own words.
QTranslator *InstallQtSpanish(const QString &folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

// The program's version, as the package and "Acerca de" give it.
QString ProgramVersion();

// The licence the program is distributed under, as "Acerca de" names it.
QString ProgramLicence();

// What every command-line tool does before reading its arguments: its name
// and version, Qt speaking Spanish, and a parser answering --help (the
// description, then the examples, one a line) and --version.
void SetUpTool(QCommandLineParser &parser, const QString &name, const QString &description,
               const QStringList &examples);

} // namespace zq
