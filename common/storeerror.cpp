/*
 * Carries a failure's message inside std::runtime_error, with the engine's code and words kept
 * beside it.
 */
#include "common/storeerror.h"

namespace zq {

StoreError::StoreError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

StoreError::StoreError(const QString &message, int engineCode, const QString &engineWords)
    : std::runtime_error(message.toStdString())
    , m_engineCode(engineCode)
    , m_engineWords(engineWords)
{
}

QString StoreError::message() const
{
    // Reverses the constructors' toStdString(): both use UTF-8, so accents survive.
    return QString::fromStdString(what());
}

} // namespace zq
