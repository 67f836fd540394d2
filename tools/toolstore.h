#pragma once

#include "common/filewrite.h"

#include <QString>
#include <functional>
#include <stdexcept>

class QCommandLineOption;
class QCommandLineParser;

namespace zq {

class GameStore;

// What the command-line tools share: a refusal whose Spanish message goes to
// stderr with exit status 1, the hall's store found as the program finds it,
// and files written whole or not at all.

// A mistake of the operator or of the world: its message goes to stderr.
struct Refusal : std::runtime_error
{
    explicit Refusal(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// --base ARCHIVO: the store to work on, when not the program's own.
QCommandLineOption StoreOption();

// Runs the tool's work and returns its exit status: 1, with the message on
// stderr, when it was refused or the store failed.
int RunRefusing(const std::function<int()> &work);

// The store named with `base`, or the program's own: the one in the working
// folder the program would use (the user's folder, laid out, for the package).
QString ToolStorePath(const QCommandLineParser &parser, const QCommandLineOption &base);

// Connects `store` to `path`. A store that may not be made (`mayCreate`
// false) must be a hall's store already: a mistyped path is refused rather
// than given a new, empty store.
void OpenToolStore(GameStore &store, const QString &path, bool mayCreate);

// Writes `path` whole or not at all (common/filewrite.h): a Refusal naming
// the file, with the system's words, when it could not be written.
void WriteToolFile(const QString &path, const FileContents &write);
void WriteToolFile(const QString &path, const QByteArray &bytes);

} // namespace zq
