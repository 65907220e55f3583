/*
 * Defines the domain code's logging category, with debug messages off by default.
 */
#include "app/domain/domain_log.h"

namespace brevane {

Q_LOGGING_CATEGORY(lcDomain, "brevane.domain", QtInfoMsg)

} // namespace brevane
