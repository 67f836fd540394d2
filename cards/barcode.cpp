#include "cards/barcode.h"

#include <zint.h>

#include <memory>

namespace zq::cards {

Barcode Code128(const QString &text)
{
    Barcode barcode;
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol) {
        barcode.error = QStringLiteral("sin memoria");
        return barcode;
    }
    symbol->symbology = BARCODE_CODE128;
    symbol->show_hrt = 0; // the identifier is printed beside it in the card's own font
    const QByteArray data = text.toLatin1();
    const int result = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()), 0);
    if (result >= ZINT_ERROR || !symbol->vector || symbol->vector->width <= 0 || symbol->vector->height <= 0) {
        barcode.error = QString::fromLatin1(symbol->errtxt);
        return barcode;
    }
    const zint_vector &vector = *symbol->vector;
    for (const zint_vector_rect *rect = vector.rectangles; rect; rect = rect->next) {
        barcode.bars.append(QRectF(rect->x / vector.width, rect->y / vector.height, rect->width / vector.width,
                                   rect->height / vector.height));
    }
    barcode.modules = symbol->width;
    return barcode;
}

} // namespace zq::cards
