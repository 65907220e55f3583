/*
 * Defines the network log category, whose debug messages are off by default.
 */
#include "app/network/network_log.h"

namespace brevane {

Q_LOGGING_CATEGORY(lcNetwork, "brevane.network", QtInfoMsg)

} // namespace brevane
