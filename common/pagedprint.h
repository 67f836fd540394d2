#pragma once

#include <QString>

#include <functional>

class QPagedPaintDevice;
class QTextDocument;

namespace zq {

// Prints `document` on `device` page after page, each page keeping at its
// foot two lines of the reports' small face (DejaVu Sans, 8 points) for the
// text `foot` gives it (its number and the number of pages), right-aligned.
// The document is laid out on the device already (its layout's paint device
// set); it gets the page size left above the foot. False when the device
// cannot be painted on or takes no new page.
bool PrintPages(QTextDocument &document, QPagedPaintDevice &device,
                const std::function<QString(int page, int pages)> &foot);

} // namespace zq
