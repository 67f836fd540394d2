#pragma once

#include "common/fileseams.h"

namespace zq {

// Qt's file dialog in the program's Spanish, the print dialog and the clock.
FileSeams RealFileSeams();

} // namespace zq
