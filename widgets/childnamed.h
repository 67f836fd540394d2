#pragma once

#include <QObject>
#include <QString>
#include <stdexcept>

namespace zq {

// Raised for a control that a window looks up by name and does not have (a
// name misspelt, a control renamed in the form): the lookup fails loudly in
// every build instead of handing back a null pointer to dereference.
class MissingChild : public std::logic_error
{
public:
    explicit MissingChild(const QString &name)
        : std::logic_error(QStringLiteral("la ventana no tiene el control \"%1\"").arg(name).toStdString())
    {
    }
};

// The descendant of `parent` of type T with this object name.
template <typename T>
T &ChildNamed(const QObject &parent, const char *name)
{
    T *child = parent.findChild<T *>(QLatin1String(name));
    if (!child)
        throw MissingChild(QLatin1String(name));
    return *child;
}

} // namespace zq
