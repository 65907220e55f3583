/*
 * Defines the start-up logging category, whose debug messages are off by default.
 */
#include "app/startup/startup_log.h"

namespace brevane {

Q_LOGGING_CATEGORY(lcStartup, "brevane.startup", QtInfoMsg)

} // namespace brevane
