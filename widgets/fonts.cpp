#include "widgets/fonts.h"

#include <QFont>
#include <QStringList>

#include <fontconfig/fontconfig.h>

namespace zq {

std::thread ReadFontConfigurationAhead()
{
    // FcInit is safe from any thread; Qt's own call later finds it done.
    return std::thread([] { FcInit(); });
}

void InstallFontSubstitutes()
{
    // The captions were sized for the original faces and the labels keep
    // those sizes, so each face goes to the first installed free face that is
    // narrow enough to keep its captions inside them. The wider faces come
    // last, for systems without the narrow ones.
    const QStringList sans = {
        QStringLiteral("Liberation Sans Narrow"),
        QStringLiteral("DejaVu Sans Condensed"),
        QStringLiteral("Liberation Sans"),
        QStringLiteral("DejaVu Sans"),
    };
    QFont::insertSubstitutions(QStringLiteral("Segoe UI"), sans);
    QFont::insertSubstitutions(QStringLiteral("Segoe UI Semibold"), sans);
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), sans);
    // The order of exit reads as a band of condensed figures on the dark strip.
    QFont::insertSubstitutions(QStringLiteral("Franklin Gothic Medium"),
                               {QStringLiteral("DejaVu Sans Condensed"),
                                QStringLiteral("Liberation Sans Narrow"),
                                QStringLiteral("DejaVu Sans"),
                                QStringLiteral("Liberation Sans")});
}

} // namespace zq
