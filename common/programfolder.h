#pragma once

#include <QString>
#include <functional>

// The program works from the folder of its own executable, never from the
// working directory. These helpers compute that folder and build file paths
// inside it.

namespace zq {

// Everything up to and including the last "\", "/" or ":" of the executable's
// full path. The trailing separator is kept, so names are appended as they are.
QString ProgramFolder(const QString &executablePath);

// The folder followed by a name written with backslashes ("son\7.wav"), with
// each backslash turned into the platform's separator. This is the one place
// where the names of the catalogue become real paths.
QString InFolder(const QString &folder, const QString &name);

// Where the running executable lives; tests replace it with a temporary folder.
using ExecutablePath = std::function<QString()>;
ExecutablePath RunningExecutable();

} // namespace zq
