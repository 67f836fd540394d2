#pragma once

#include <QLibrary>

namespace zq {

// Points `function` at `name` in a library opened at run time, typed as the
// function's own declaration (decltype(&name)); false when the library has no
// such symbol. For libraries the program opens only when it first needs them.
template <typename Function>
bool ResolveSymbol(QLibrary &library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

} // namespace zq
