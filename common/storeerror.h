#pragma once

#include <QString>
#include <stdexcept>

namespace zq {

// Raised by every store statement that fails; what() carries the message the
// operator reads. The windows' handler guard reports it as the store's failure.
class StoreError : public std::runtime_error
{
public:
    explicit StoreError(const QString &message);
    // The engine's failure: the message the operator reads, with the engine's
    // result code and its own words kept for whoever needs to tell them apart.
    StoreError(const QString &message, int engineCode, const QString &engineWords);
    QString message() const;
    // SQLite's extended result code, 0 when the failure is not the engine's.
    int engineCode() const { return m_engineCode; }
    // The engine's own words, empty when the failure is not the engine's.
    QString engineWords() const { return m_engineWords; }

private:
    int m_engineCode = 0;
    QString m_engineWords;
};

} // namespace zq
