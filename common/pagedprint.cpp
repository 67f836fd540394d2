/*
 * Lays the document out on pages shortened by the foot's height, then paints each page's slice at
 * the top of a device page with its foot beneath.
 */
#include "common/pagedprint.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>

namespace zq {

bool PrintPages(QTextDocument &document, QPagedPaintDevice &device,
                const std::function<QString(int page, int pages)> &foot)
{
    QFont footFont(QStringLiteral("DejaVu Sans"));
    footFont.setPointSizeF(8);
    const qreal footHeight = QFontMetricsF(footFont, &device).height() * 2;
    const QSizeF page(device.width(), device.height() - footHeight);
    document.setPageSize(page);

    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const int pages = document.pageCount();
    for (int p = 0; p < pages; ++p) {
        // The painter begins on the first page, so only later ones are requested.
        if (p > 0 && !device.newPage())
            return false;
        painter.save();
        // With pages 1000 high, p = 2 shifts up by 2000, so the slice from 2000 to 3000 lands at
        // 0; restore() undoes this before the foot is drawn.
        painter.translate(0, -p * page.height());
        document.drawContents(&painter, QRectF(0, p * page.height(), page.width(), page.height()));
        painter.restore();
        painter.setFont(footFont);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, page.height(), page.width(), footHeight), Qt::AlignRight | Qt::AlignBottom,
                         foot(p + 1, pages));
    }
    return painter.end();
}

} // namespace zq
