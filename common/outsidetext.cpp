#include "common/outsidetext.h"

#include <QList>

namespace zq {

namespace {

bool IsDirectionControl(char16_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool IsControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

constexpr char16_t FirstStrongIsolate = 0x2068;
constexpr char16_t PopDirectionalIsolate = 0x2069;

} // namespace

QString WithoutDirectionControls(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text)
        if (!IsDirectionControl(c.unicode()))
            kept += c;
    return kept;
}

QString Isolated(const QString &text)
{
    const QString kept = WithoutDirectionControls(text);
    // Left-to-right letters, numbers and signs alone move nothing in a
    // left-to-right line: only a text that holds right-to-left letters or
    // Arabic digits needs the isolate (whose marks no face the program uses
    // draws, so that the line takes a fallback face's height).
    bool rightToLeft = false;
    for (const uint c : kept.toUcs4()) {
        const QChar::Direction direction = QChar::direction(c);
        rightToLeft = rightToLeft || direction == QChar::DirR || direction == QChar::DirAL || direction == QChar::DirAN;
    }
    if (!rightToLeft)
        return kept;
    return QChar(FirstStrongIsolate) + kept + QChar(PopDirectionalIsolate);
}

QString VisibleControls(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code < 0x100 && IsControl(code))
            shown += QStringLiteral("\\x%1").arg(int(code), 2, 16, QLatin1Char('0'));
        else if (IsDirectionControl(code))
            shown += QStringLiteral("\\u%1").arg(int(code), 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

bool HasControlCharacters(const QString &text)
{
    for (const QChar c : text)
        if (IsControl(c.unicode()))
            return true;
    return false;
}

} // namespace zq
