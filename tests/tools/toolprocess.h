#pragma once

// A command-line tool run as an operator runs it, and what it left.

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

namespace zq::test {

struct Outcome
{
    int status = -1; // -1 when it did not end by itself within two minutes
    QString out;
    QString err;
};

inline QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs `program` from `folder` with this system's environment and `extra`;
// `childSetUp` runs in the child before the program starts (a limit on the
// files it may write, say).
inline Outcome RunTool(const QString &program, const QStringList &arguments, const QString &folder,
                       const QProcessEnvironment &extra, const std::function<void()> &childSetUp = {})
{
    QProcess process;
    if (childSetUp)
        process.setChildProcessModifier(childSetUp);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : extra.keys())
        environment.insert(name, extra.value(name));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    Outcome outcome;
    if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit)
        outcome.status = process.exitCode();
    outcome.out = QString::fromUtf8(process.readAllStandardOutput());
    outcome.err = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

} // namespace zq::test
