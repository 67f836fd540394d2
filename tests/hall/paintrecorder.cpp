/*
 * Turns each painter call into one bounding rectangle in device coordinates. State changes arrive
 * before the primitives they affect, so the engine caches transform and pen, and the draw methods
 * read those copies. Shapes become paths that are widened by the pen; images and texts skip that
 * step. All of them end in one append to the recorder's list, which therefore keeps painting
 * order.
 */
#include "paintrecorder.h"

#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QTextItem>
#include <QTransform>

namespace zq::testing {

class RecordingEngine : public QPaintEngine
{
public:
    explicit RecordingEngine(PaintRecorder &device) : QPaintEngine(AllFeatures), m_device(device) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState &changed) override
    {
        // Only the flagged parts are read; an unflagged one keeps its cached value.
        if (changed.state() & DirtyTransform)
            m_transform = changed.transform();
        if (changed.state() & DirtyPen)
            m_pen = changed.pen();
    }

    void drawPath(const QPainterPath &path) override { addShape(path); }
    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            QPainterPath path;
            path.addRect(rects[i]);
            addShape(path);
        }
    }
    void drawEllipse(const QRectF &rect) override
    {
        QPainterPath path;
        path.addEllipse(rect);
        addShape(path);
    }
    // The draw mode doesn't matter here: fill rule and closing edge leave the bounding rectangle
    // unchanged.
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode) override
    {
        QPainterPath path;
        path.addPolygon(QPolygonF(QVector<QPointF>(points, points + count)));
        addShape(path);
    }
    void drawLines(const QLineF *lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            QPainterPath path(lines[i].p1());
            path.lineTo(lines[i].p2());
            addShape(path);
        }
    }
    void drawPixmap(const QRectF &r, const QPixmap &, const QRectF &) override { add(r, {}); }
    void drawImage(const QRectF &r, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
    {
        add(r, {});
    }
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        // The point is on the baseline, so the top is one ascent higher: baseline 100, ascent 20
        // and descent 5 give 80 to 105.
        add(QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent()), item.text());
    }

private:
    void addShape(const QPainterPath &path)
    {
        QRectF r = path.boundingRect();
        if (m_pen.style() != Qt::NoPen) {
            // Half the stroke lies outside the outline: width 4 turns 10,10 100x50 into 8,8
            // 104x54. A cosmetic pen doesn't scale with the transform, so it adds nothing before
            // the mapping.
            const qreal half = (m_pen.isCosmetic() ? 0 : m_pen.widthF()) / 2;
            r.adjust(-half, -half, half, half);
        }
        add(r, {});
    }
    void add(const QRectF &r, const QString &text)
    {
        // Under rotation this is the upright box around the turned rectangle, larger than the
        // shape itself.
        m_device.m_items.append({m_transform.mapRect(r), text});
    }

    PaintRecorder &m_device;
    QTransform m_transform;
    QPen m_pen;
};

PaintRecorder::PaintRecorder(const QSize &size)
    : m_size(size)
    , m_engine(std::make_unique<RecordingEngine>(*this))
{
}

PaintRecorder::~PaintRecorder() = default;

// The recorder keeps ownership, and successive painters add to the same list.
QPaintEngine *PaintRecorder::paintEngine() const
{
    return m_engine.get();
}

QVector<PaintedItem> PaintRecorder::texts() const
{
    QVector<PaintedItem> out;
    for (const PaintedItem &item : m_items)
        if (!item.text.isEmpty())
            out.append(item);
    return out;
}

int PaintRecorder::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDepth:
        return 32;
    case PdmNumColors:
        return INT_MAX;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    case PdmWidthMM:
        // Integer form of 25.4 mm per inch at 96 dpi, rounded down: 1280 pixels give 338 mm.
        return m_size.width() * 254 / 960;
    case PdmHeightMM:
        return m_size.height() * 254 / 960;
    }
    return 0;
}

} // namespace zq::testing
