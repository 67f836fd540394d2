#pragma once

namespace zq {

// "zovev-quelva --help" and "--version" answer on the terminal in Spanish, as
// the tools do, and the program ends there, before it needs a display or
// opens a window. Returns false when the command line asks for neither: the
// program starts as always. Any other argument is left alone.
bool AnswerCommandLine(int argc, char *argv[]);

} // namespace zq
