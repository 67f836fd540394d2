#include "cards/barcode.h"

#include "common/librarysymbol.h"

#include <zint.h>

#include <memory>

namespace zq::cards {

namespace {

// zint's functions, from the library opened when the first barcode is made:
// the program starts without it, as most starts make no card.
struct ZintLibrary
{
    decltype(&ZBarcode_Create) create = nullptr;
    decltype(&ZBarcode_Delete) remove = nullptr;
    decltype(&ZBarcode_Encode_and_Buffer_Vector) encode = nullptr;
    QString failure; // why it could not be opened, in the system's words
};

const ZintLibrary &LoadedZint()
{
    static const ZintLibrary loaded = [] {
        ZintLibrary functions;
        // The library the program was built against, by its own name: its
        // symbol's layout is that of the header above.
        QLibrary library(QStringLiteral(ZQ_ZINT_LIBRARY)); // kept loaded for the program's life
        if (!library.load()) {
            functions.failure = library.errorString();
            return functions;
        }
        if (!ResolveSymbol(library, "ZBarcode_Create", functions.create)
            || !ResolveSymbol(library, "ZBarcode_Delete", functions.remove)
            || !ResolveSymbol(library, "ZBarcode_Encode_and_Buffer_Vector", functions.encode)) {
            functions.failure = library.errorString();
            functions.create = nullptr;
        }
        return functions;
    }();
    return loaded;
}

} // namespace

Barcode Code128(const QString &text)
{
    Barcode barcode;
    const ZintLibrary &zint = LoadedZint();
    if (!zint.create) {
        barcode.error = QStringLiteral("no se pudo abrir la biblioteca de códigos de barras (%1)").arg(zint.failure);
        return barcode;
    }
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(zint.create(), zint.remove);
    if (!symbol) {
        barcode.error = QStringLiteral("sin memoria");
        return barcode;
    }
    symbol->symbology = BARCODE_CODE128;
    symbol->show_hrt = 0; // the identifier is printed beside it in the card's own font
    const QByteArray data = text.toLatin1();
    const int result = zint.encode(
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
