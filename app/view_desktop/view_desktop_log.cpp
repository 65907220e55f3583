/*
 * Defines the desktop view's logging category, with debug messages off by default.
 */
#include "app/view_desktop/view_desktop_log.h"

namespace brevane {

Q_LOGGING_CATEGORY(lcViewDesktop, "brevane.view_desktop", QtInfoMsg)

} // namespace brevane
