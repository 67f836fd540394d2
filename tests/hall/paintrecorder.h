#pragma once

// A paint device that draws nothing and keeps, for every primitive painted on
// it, the device rectangle it covers: shapes by their outline (pen included),
// texts by their laid-out line. Lets a test check where a picture goes
// without comparing pixels.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QRectF>
#include <QString>
#include <QVector>
#include <memory>

namespace zq::testing {

struct PaintedItem
{
    QRectF rect;
    QString text; // empty for shapes
};

class PaintRecorder : public QPaintDevice
{
public:
    explicit PaintRecorder(const QSize &size);
    ~PaintRecorder() override;

    QPaintEngine *paintEngine() const override;
    const QVector<PaintedItem> &items() const { return m_items; }
    QVector<PaintedItem> texts() const;
    QSize size() const { return m_size; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    friend class RecordingEngine;
    QSize m_size;
    QVector<PaintedItem> m_items;
    std::unique_ptr<QPaintEngine> m_engine;
};

} // namespace zq::testing
