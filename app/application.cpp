/*
 * Names the application and installs Qt's Spanish once the QApplication base exists, as part of
 * constructing the object.
 */
#include "app/application.h"
#include "widgets/messagedialogs.h"

namespace zq {

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QString::fromUtf8(ApplicationTitle));
    setApplicationVersion(ProgramVersion());
    setApplicationDisplayName(QString());
    InstallQtSpanish();
}

} // namespace zq
