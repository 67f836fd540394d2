/*
 * Loads the client library on the first call and shares one table of its functions afterwards; a
 * failed load is kept as null and not tried again.
 */
#include "announcer/pulselibrary.h"
#include "common/librarysymbol.h"

namespace zq {

const PulseLibrary *LoadedPulse()
{
    static const PulseLibrary *const loaded = []() -> const PulseLibrary * {
        static PulseLibrary functions;
        QLibrary library(QStringLiteral("pulse"), 0); // kept loaded for the program's life
        if (!library.load())
            return nullptr;
        bool complete = true;
// The lookup stands left of &&, so it runs even after another has failed.
#define ZQ_PULSE_RESOLVE(name) complete = ResolveSymbol(library, #name, functions.name) && complete;
        ZQ_PULSE_FUNCTIONS(ZQ_PULSE_RESOLVE)
#undef ZQ_PULSE_RESOLVE
        return complete ? &functions : nullptr;
    }();
    return loaded;
}

} // namespace zq
