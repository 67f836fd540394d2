#include "common/storeerror.h"

namespace zq {

StoreError::StoreError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

QString StoreError::message() const
{
    return QString::fromStdString(what());
}

} // namespace zq
