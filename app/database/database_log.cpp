/*
 * Defines the database code's log category; by default its debug messages are off.
 */
#include "app/database/database_log.h"

namespace brevane {

Q_LOGGING_CATEGORY(lcDatabase, "brevane.database", QtInfoMsg)

} // namespace brevane
