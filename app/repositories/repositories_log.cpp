/*
 * Defines the repositories' shared logging category, enabled from info level up.
 */
#include "app/repositories/repositories_log.h"

namespace brevane {

Q_LOGGING_CATEGORY(lcRepositories, "brevane.repositories", QtInfoMsg)

} // namespace brevane
