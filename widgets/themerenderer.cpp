#include "widgets/themerenderer.h"

#include "common/logging.h"
#include "widgets/theme.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include <mutex>

namespace zq {

namespace {

// A swatch that no theme has: the grey of a missing picture's edge.
const QColor MissingSwatch(0x80, 0x80, 0x80);

// The fill of an element: its fill attribute, or the fill of its style
// attribute, which is where Inkscape writes it.
QString FillOf(const QXmlStreamAttributes &attributes)
{
    const QStringView style = attributes.value(QLatin1String("style"));
    for (QStringView property : style.split(QLatin1Char(';'))) {
        const qsizetype colon = property.indexOf(QLatin1Char(':'));
        if (colon > 0 && property.left(colon).trimmed() == QLatin1String("fill"))
            return property.mid(colon + 1).trimmed().toString();
    }
    return attributes.value(QLatin1String("fill")).toString();
}

} // namespace

struct ThemeRenderer::Swatches
{
    QString file;
    // The plain fill of every element that has one, by the element's id.
    QHash<QString, QColor> fills;
    // Those asked for and found in no theme, each logged once.
    mutable std::mutex mutex;
    mutable QSet<QString> reported;
};

namespace {

// The fills of the document's elements; false when it is not an SVG that
// reads whole.
bool ReadFills(const QByteArray &svg, QHash<QString, QColor> &fills)
{
    QXmlStreamReader xml(svg);
    bool root = true;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (root && xml.name() != QLatin1String("svg"))
            return false;
        root = false;
        const QXmlStreamAttributes attributes = xml.attributes();
        const QString id = attributes.value(QLatin1String("id")).toString();
        if (id.isEmpty())
            continue;
        const QColor colour = QColor::fromString(FillOf(attributes));
        if (colour.isValid())
            fills.insert(id, colour);
        else if (id.startsWith(QLatin1String("colour-")))
            qCWarning(lcTheme) << "the swatch" << id << "has no plain fill colour";
    }
    return !root && !xml.hasError();
}

std::shared_ptr<const ThemeRenderer::Swatches> Read(const QString &file)
{
    auto swatches = std::make_shared<ThemeRenderer::Swatches>();
    swatches->file = file;
    QFile input(file);
    if (!file.isEmpty() && input.open(QIODevice::ReadOnly) && ReadFills(input.readAll(), swatches->fills))
        return swatches;
    if (file == theme::BuiltInFile()) {
        qCWarning(lcTheme) << "the built-in theme has no colours";
        return swatches;
    }
    if (!file.isEmpty())
        qCWarning(lcTheme) << "could not read the colours of the theme" << file << "- the built-in ones are used";
    return Read(theme::BuiltInFile());
}

// The built-in theme, read once: it is part of the program and never changes.
const std::shared_ptr<const ThemeRenderer::Swatches> &BuiltIn()
{
    static const std::shared_ptr<const ThemeRenderer::Swatches> builtIn = Read(theme::BuiltInFile());
    return builtIn;
}

} // namespace

ThemeRenderer::ThemeRenderer()
    : m_swatches(BuiltIn())
{
}

ThemeRenderer::ThemeRenderer(const QString &file)
    : m_swatches(file.isEmpty() || file == theme::BuiltInFile() ? BuiltIn() : Read(file))
{
}

QColor ThemeRenderer::colour(const QString &element) const
{
    const auto found = m_swatches->fills.constFind(element);
    if (found != m_swatches->fills.constEnd())
        return *found;
    // A theme made before the swatch was: the built-in theme's colour.
    const auto builtIn = BuiltIn()->fills.constFind(element);
    if (builtIn != BuiltIn()->fills.constEnd())
        return *builtIn;
    std::lock_guard<std::mutex> lock(m_swatches->mutex);
    if (!m_swatches->reported.contains(element)) {
        m_swatches->reported.insert(element);
        qCWarning(lcTheme).noquote() << "the theme has no element" << element << "- grey is used";
    }
    return MissingSwatch;
}

QString ThemeRenderer::file() const
{
    return m_swatches->file;
}

} // namespace zq
