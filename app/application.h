#pragma once

#include "common/qtspanish.h"

#include <QApplication>

namespace zq {

// The application object, named after the program, with Qt speaking Spanish
// before any window is made. Errors never reach it: every handler runs under
// the guard of handlerguard.h, which reports them.
class Application : public QApplication
{
public:
    Application(int &argc, char **argv);
};

} // namespace zq
