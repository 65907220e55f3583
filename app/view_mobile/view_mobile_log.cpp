/*
 * Defines the handheld view's logging category, with debug messages off by default.
 */
#include "app/view_mobile/view_mobile_log.h"

namespace brevane {

Q_LOGGING_CATEGORY(lcViewMobile, "brevane.view_mobile", QtInfoMsg)

} // namespace brevane
