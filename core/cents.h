#pragma once

#include <QtGlobal>

namespace zq {

// Money the evening adds to a game (its shares among winners, the bote), and
// every amount the evening, the acta and the reports work with once read from
// the store, in whole cents: one type, turned into an amount only to be shown
// or written.
using Cents = qint64;

} // namespace zq
