#pragma once

// The control-state table of a game, written the same way at both levels:
// the main window's controls and the game core's commands.

#include <QMap>
#include <QString>
#include <QStringList>

namespace zq::testing {

// "b_ini=- b_ok=+ pl=hidden": the changes an event makes; the rest stays.
// "~" stands for a blank; "*" means not looked at. "focus=window": no control
// holds the focus, the window keeps it.
inline void Apply(QMap<QString, QString> &states, const QString &changes)
{
    for (const QString &change : changes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype eq = change.indexOf(QLatin1Char('='));
        states[change.left(eq)] = change.mid(eq + 1).replace(QLatin1Char('~'), QLatin1Char(' '));
    }
}

// Each state that differs from the one expected, empty when none does.
inline QString Diff(const QMap<QString, QString> &expected, const QMap<QString, QString> &actual)
{
    QStringList out;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        if (it.value() != QLatin1String("*") && actual.value(it.key()) != it.value())
            out << QStringLiteral("%1: expected %2, got %3").arg(it.key(), it.value(), actual.value(it.key()));
    return out.join(QStringLiteral("; "));
}

} // namespace zq::testing
