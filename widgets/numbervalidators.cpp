/*
 * Turns a rule's two answers into the validator's three states, keeping the last refusal until
 * takeRefusal hands it out and clears it.
 */
#include "widgets/numbervalidators.h"

#include <utility>

namespace zq {

QValidator::State NumberRule::validate(QString &input, int &) const
{
    const QString why = refusal(input);
    if (!why.isEmpty()) {
        m_refused = why;
        return Invalid;
    }
    return complete(input) ? Acceptable : Intermediate;
}

QString NumberRule::takeRefusal()
{
    QString why;
    std::swap(why, m_refused);
    return why;
}

} // namespace zq
