#pragma once

#include <QApplication>
#include <QLibraryInfo>
#include <QString>

class QTranslator;

namespace zq {

// Installs Qt's own Spanish translation (standard buttons, the file and print
// dialogs) from `folder` on the running application, which owns it. Spanish
// whatever the system's language: the interface is Spanish. Null when the
// file is missing or cannot be read: the program goes on in Qt's own words.
QTranslator *InstallQtSpanish(const QString &folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

// The application object, named after the program, with Qt speaking Spanish
// before any window is made. Errors never reach it: every handler runs under
// the guard of handlerguard.h, which reports them.
class Application : public QApplication
{
public:
    Application(int &argc, char **argv);
};

} // namespace zq
