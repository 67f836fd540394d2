#pragma once

#include <QString>
#include <stdexcept>

namespace zq {

// Raised by every store statement that fails; what() carries the engine's
// message. The windows' handler guard reports it as the store's failure.
class StoreError : public std::runtime_error
{
public:
    explicit StoreError(const QString &message);
    QString message() const;
};

} // namespace zq
