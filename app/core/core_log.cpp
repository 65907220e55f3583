/*
 * Defines the core logging category, with debug messages off by default.
 */
#include "app/core/core_log.h"

namespace brevane {

Q_LOGGING_CATEGORY(lcCore, "brevane.core", QtInfoMsg)

} // namespace brevane
