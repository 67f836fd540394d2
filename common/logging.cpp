/*
 * Single definition of each declared logging category, with debug and info messages off unless a
 * rule enables them.
 */
#include "common/logging.h"

namespace zq {
Q_LOGGING_CATEGORY(lcStore, "zq.store", QtWarningMsg)
Q_LOGGING_CATEGORY(lcCentral, "zq.central", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSound, "zq.sound", QtWarningMsg)
Q_LOGGING_CATEGORY(lcCards, "zq.cards", QtWarningMsg)
Q_LOGGING_CATEGORY(lcTheme, "zq.theme", QtWarningMsg)
} // namespace zq
