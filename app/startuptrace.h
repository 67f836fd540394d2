#pragma once

#include <functional>

class QWidget;

namespace zq {

// Runs `work` once, after the first paint of `window` has reached the screen:
// what the first picture does not need waits until it is up. When tracing,
// the end of that paint is marked "painted".
void AfterFirstPaint(QWidget &window, std::function<void()> work);

// The program's start-up, timed for bench_startup. Only when the environment
// variable ZQ_STARTUP_TRACE is set: each step then writes a line to the
// standard error, "zq-startup <step> <CLOCK_MONOTONIC in ns>". Otherwise
// nothing is written.
namespace startuptrace {
void Mark(const char *step);
// Marks "settled", writes the private memory ("zq-startup-rss-anon <kB>")
// and the shared libraries mapped by then ("zq-startup-library <path>", one
// line each), and ends the program, once the events queued by then have run;
// only when tracing.
void FinishWhenSettled();
} // namespace startuptrace

} // namespace zq
