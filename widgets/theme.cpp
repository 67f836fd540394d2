#include "widgets/theme.h"

#include "common/logging.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QSet>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <algorithm>
#include <future>
#include <map>
#include <memory>
#include <mutex>

namespace zq::theme {

namespace {

const QString FramePart = QStringLiteral("-frame");
const QColor PlaceholderFill(0xD0, 0xD0, 0xD0);
const QColor PlaceholderEdge(0x80, 0x80, 0x80);

// A theme file's bytes: the one asked for, or the built-in one when that
// cannot be read.
struct Source
{
    QString file;
    QByteArray svg;
};

Source Open(const QString &file)
{
    QFile input(file);
    if (!file.isEmpty() && input.open(QIODevice::ReadOnly)) {
        Source source{file, input.readAll()};
        if (source.svg.contains("<svg"))
            return source;
    }
    if (file == BuiltInFile())
        return {file, QByteArray()};
    qCWarning(lcTheme) << "could not read the theme" << file << "- the built-in one is used";
    return Open(BuiltInFile());
}

struct Document
{
    QString file;
    std::unique_ptr<QSvgRenderer> renderer;
};

std::shared_ptr<Document> Read(const Source &source)
{
    auto document = std::make_shared<Document>();
    document->file = source.file;
    document->renderer = std::make_unique<QSvgRenderer>(source.svg);
    if (!document->renderer->isValid() && source.file != BuiltInFile()) {
        qCWarning(lcTheme) << "could not read the theme" << source.file << "- the built-in one is used";
        return Read(Open(BuiltInFile()));
    }
    qCDebug(lcTheme) << "theme read from" << source.file;
    return document;
}

struct State
{
    // Guards what follows and every use of a document's renderer, which
    // draws for one thread at a time (whichever thread made it).
    std::mutex mutex;
    int generation = 0;
    bool opened = false; // a theme chosen: Load(), or the built-in one at the first request
    QString file;
    QHash<QString, QImage> images;
    QSet<QString> reported;
    std::shared_future<std::shared_ptr<Document>> document;
    // The pictures being drawn ahead, and the end of that drawing; last, so
    // that at exit a thread still drawing is waited for before the rest goes.
    QSet<QString> drawingAhead;
    std::shared_future<void> ahead;
};

State &Shared()
{
    static State state;
    return state;
}

QString KeyOf(const QString &element, const QSize &size)
{
    return QStringLiteral("%1@%2x%3").arg(element).arg(size.width()).arg(size.height());
}

// Logs an element missing from the theme, once per theme. Called under the lock.
void ReportMissing(State &state, const QString &what)
{
    if (!state.reported.contains(what)) {
        state.reported.insert(what);
        qCWarning(lcTheme).noquote() << "the theme has no element" << what << "- a placeholder is drawn";
    }
}

void Placeholder(QPainter &p, const QRectF &target)
{
    p.save();
    p.setPen(QPen(PlaceholderEdge, 1));
    p.setBrush(PlaceholderFill);
    p.drawRect(target.adjusted(0.5, 0.5, -0.5, -0.5));
    p.restore();
}

// Draws the element with its frame filling `target`; false when the theme
// has no such element.
bool Draw(QSvgRenderer &renderer, QPainter &p, const QString &element, const QRectF &target)
{
    if (!renderer.elementExists(element))
        return false;
    // render() maps the element's bounds, in its parent's coordinates, onto
    // the rectangle it is given; the frame is brought to the same coordinates.
    const QRectF bounds = renderer.boundsOnElement(element);
    QRectF frame = bounds;
    const QString frameId = element + FramePart;
    if (renderer.elementExists(frameId)) {
        const QTransform toParent =
            renderer.transformForElement(frameId) * renderer.transformForElement(element).inverted();
        frame = toParent.mapRect(renderer.boundsOnElement(frameId));
    }
    if (frame.isEmpty())
        return false;
    QTransform map;
    map.translate(target.x(), target.y());
    map.scale(target.width() / frame.width(), target.height() / frame.height());
    map.translate(-frame.x(), -frame.y());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p, element, map.mapRect(bounds));
    p.restore();
    return true;
}

QImage Render(QSvgRenderer &renderer, const QString &element, const QSize &size, bool *found)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    *found = Draw(renderer, p, element, QRectF(QPointF(0, 0), QSizeF(size)));
    if (!*found)
        Placeholder(p, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

// The built-in theme, when none was chosen. Called under the lock.
void OpenBuiltIn(State &state)
{
    if (state.opened)
        return;
    state.opened = true;
    Source source = Open(BuiltInFile());
    state.file = source.file;
    state.document = std::async(std::launch::deferred, [source] { return Read(source); }).share();
}

// The document, waiting for it while it is read.
std::shared_ptr<Document> Current()
{
    State &state = Shared();
    std::shared_future<std::shared_ptr<Document>> document;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        OpenBuiltIn(state);
        document = state.document;
    }
    return document.get();
}

// A picture drawn at each size on its first request and kept (and drawn
// again after another theme is loaded).
class ThemeIconEngine : public QIconEngine
{
public:
    ThemeIconEngine(QString element, QList<QSize> sizes)
        : m_element(std::move(element))
        , m_sizes(std::move(sizes))
    {
    }

    QIconEngine *clone() const override { return new ThemeIconEngine(*this); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return m_sizes; }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        if (side <= 0)
            return QPixmap();
        if (m_generation != Generation()) {
            m_made.clear();
            m_generation = Generation();
        }
        QPixmap &made = m_made[{side, mode}];
        if (made.isNull()) {
            made = QPixmap::fromImage(Image(m_element, QSize(side, side)));
            if (mode != QIcon::Normal && qobject_cast<QApplication *>(QCoreApplication::instance())) {
                QStyleOption option(0);
                option.palette = QGuiApplication::palette();
                made = QApplication::style()->generatedIconPixmap(mode, made, &option);
            }
        }
        return made;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const int side = std::min(rect.width(), rect.height());
        QPixmap picture = pixmap((QSizeF(side, side) * ratio).toSize(), mode, state);
        picture.setDevicePixelRatio(ratio);
        const QRect at(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2, side, side);
        painter->drawPixmap(at, picture);
    }

private:
    QString m_element;
    QList<QSize> m_sizes;
    int m_generation = -1;
    std::map<std::pair<int, QIcon::Mode>, QPixmap> m_made;
};

// Pixmaps need a running application; without one there is nothing to draw on.
bool CanDraw() { return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr; }

// The icons hold pixmaps, which must not outlive the application object: the
// icons are dropped when it goes away, and made again on the next request.
std::map<QString, QIcon> &Icons()
{
    static std::map<QString, QIcon> icons;
    static bool dropped = false;
    if (!dropped) {
        dropped = true;
        qAddPostRoutine([] {
            Icons().clear();
            dropped = false;
        });
    }
    return icons;
}

} // namespace

const std::vector<const char *> &ButtonIcons()
{
    static const std::vector<const char *> icons = {
        element::Database, element::New,   element::Save,    element::Cash,  element::Calendar, element::Close,
        element::Play,     element::Trophy, element::Line,   element::Speaker, element::Check,  element::Info,
        element::Board,    element::Ball,  element::Printer, element::Magnifier, element::Globe,
    };
    return icons;
}

QString BuiltInFile() { return QStringLiteral(":/zq/theme/zovev.svg"); }

void Load(const QString &file, const std::vector<Picture> &ahead)
{
    // The file is read here, which is quick; the drawing is read on the
    // other thread.
    const Source source = Open(file.isEmpty() ? BuiltInFile() : file);
    State &state = Shared();
    // The drawing of an earlier load, kept past the lock: the last handle on
    // a thread started with std::async waits for the thread when it goes, and
    // that thread takes the lock to see it is no longer wanted. Dropped under
    // the lock, each would wait for the other.
    std::shared_future<void> earlier;
    std::lock_guard<std::mutex> lock(state.mutex);
    earlier = state.ahead;
    state.opened = true;
    state.file = source.file;
    const int generation = ++state.generation;
    state.images.clear();
    state.reported.clear();
    state.drawingAhead.clear();
    for (const Picture &picture : ahead)
        state.drawingAhead.insert(KeyOf(picture.element, picture.size));
    if (generation == 1) {
        // A thread still drawing ends before the application does.
        qAddPostRoutine([] {
            std::shared_future<void> drawing;
            {
                std::lock_guard<std::mutex> waitLock(Shared().mutex);
                drawing = Shared().ahead;
            }
            if (drawing.valid())
                drawing.wait();
        });
    }
    // The document is there for every thread as soon as it is read; the
    // pictures are drawn after it.
    auto read = std::make_shared<std::promise<std::shared_ptr<Document>>>();
    state.document = read->get_future().share();
    state.ahead = std::async(std::launch::async, [read, source, ahead, generation] {
                      const std::shared_ptr<Document> document = Read(source);
                      read->set_value(document);
                      for (const Picture &picture : ahead) {
                          State &shared = Shared();
                          std::lock_guard<std::mutex> drawLock(shared.mutex);
                          if (shared.generation != generation)
                              return;
                          const QString key = KeyOf(picture.element, picture.size);
                          if (shared.images.contains(key))
                              continue;
                          bool found = false;
                          const QImage drawn = Render(*document->renderer, picture.element, picture.size, &found);
                          if (!found)
                              ReportMissing(shared, picture.element);
                          shared.images.insert(key, drawn);
                      }
                  }).share();
}

QString CurrentFile()
{
    State &state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    OpenBuiltIn(state);
    return state.file;
}

int Generation()
{
    State &state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.generation;
}

bool HasElement(const QString &element)
{
    const std::shared_ptr<Document> document = Current();
    std::lock_guard<std::mutex> lock(Shared().mutex);
    return document->renderer->elementExists(element);
}

void Paint(QPainter &painter, const QString &element, const QRectF &target)
{
    const std::shared_ptr<Document> document = Current();
    State &state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!Draw(*document->renderer, painter, element, target)) {
        ReportMissing(state, element);
        Placeholder(painter, target);
    }
}

QImage Image(const QString &element, const QSize &size)
{
    if (size.isEmpty())
        return QImage();
    const std::shared_ptr<Document> document = Current();
    State &state = Shared();
    const QString key = KeyOf(element, size);
    std::unique_lock<std::mutex> lock(state.mutex);
    if (!state.images.contains(key) && state.drawingAhead.contains(key)) {
        // Being drawn ahead: wait for it rather than draw it twice.
        const std::shared_future<void> drawing = state.ahead;
        lock.unlock();
        drawing.wait();
        lock.lock();
    }
    auto known = state.images.constFind(key);
    if (known != state.images.constEnd())
        return *known;
    bool found = false;
    const QImage drawn = Render(*document->renderer, element, size, &found);
    if (!found)
        ReportMissing(state, element);
    state.images.insert(key, drawn);
    return drawn;
}

QPixmap Pixmap(const QString &element, const QSize &size)
{
    const QString key = QStringLiteral("zq-theme %1 ").arg(Generation()) + KeyOf(element, size);
    QPixmap made;
    if (!QPixmapCache::find(key, &made)) {
        made = QPixmap::fromImage(Image(element, size));
        QPixmapCache::insert(key, made);
    }
    return made;
}

QIcon Icon(const QString &element, const QList<QSize> &sizes)
{
    if (!CanDraw())
        return QIcon();
    QIcon &made = Icons()[element];
    if (made.isNull())
        made = QIcon(new ThemeIconEngine(element, sizes));
    return made;
}

QIcon WindowIcon() { return Icon(QLatin1String(element::WindowIcon), {QSize(16, 16), QSize(32, 32), QSize(64, 64)}); }

} // namespace zq::theme
