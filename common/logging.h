#pragma once

#include <QLoggingCategory>

// One logging category per subsystem. Only warnings are on by default; the
// rest is turned on with QT_LOGGING_RULES, for example
//   QT_LOGGING_RULES="zq.*.debug=true"      everything
//   QT_LOGGING_RULES="zq.store.debug=true"  the store's steps only
namespace zq {
Q_DECLARE_LOGGING_CATEGORY(lcStore)   // "zq.store": opening, checks, lock waits, put-backs
Q_DECLARE_LOGGING_CATEGORY(lcCentral) // "zq.central": the link to the central store
Q_DECLARE_LOGGING_CATEGORY(lcSound)   // "zq.sound": what is played, what could not be
Q_DECLARE_LOGGING_CATEGORY(lcCards)   // "zq.cards": series, card checks
Q_DECLARE_LOGGING_CATEGORY(lcTheme)   // "zq.theme": the artwork file and its elements
} // namespace zq
