/*
 * Defines the log category of the application holders, which leaves out debug messages by default.
 */
#include "app/application/application_log.h"

namespace brevane {

Q_LOGGING_CATEGORY(lcApplication, "brevane.application", QtInfoMsg)

} // namespace brevane
