#include "game/money.h"

#include <QLocale>
#include <cfenv>
#include <cmath>

namespace zq {

double RoundToCent(double value)
{
    // nearbyint follows the current rounding mode, which is to-nearest-even
    // unless someone changed it; make sure of it here.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double cents = std::nearbyint(value * 100.0);
    std::fesetround(previous);
    return cents / 100.0;
}

QString FormatAmount(double value, const QLocale &given)
{
    // "#,0.00" always groups thousands, also in the C locale, which leaves
    // grouping out unless asked.
    QLocale locale = given;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(RoundToCent(value), 'f', 2);
}

} // namespace zq
