#pragma once

#include "widgets/theme.h"

#include <QColor>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace zq::testing {

// A theme file in `dir`: the built-in one with each swatch given a new fill,
// as a designer changes it. Empty when a swatch is missing or the file
// cannot be written.
inline QString ThemeWithSwatches(const QTemporaryDir &dir, const std::vector<std::pair<QString, QColor>> &fills)
{
    QFile builtIn(theme::BuiltInFile());
    if (!builtIn.open(QIODevice::ReadOnly))
        return QString();
    QString svg = QString::fromUtf8(builtIn.readAll());
    for (const auto &[element, colour] : fills) {
        const QRegularExpression tag(QStringLiteral("(<[^>]*id=\"%1\"[^>]*fill=\")#[0-9a-fA-F]{6}")
                                         .arg(QRegularExpression::escape(element)));
        if (!svg.contains(tag))
            return QString();
        svg.replace(tag, QStringLiteral("\\1") + colour.name());
    }
    const QString path = dir.filePath(QStringLiteral("zovev.svg"));
    QFile file(path);
    const QByteArray bytes = svg.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

} // namespace zq::testing
