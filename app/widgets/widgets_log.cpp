/*
 * Defines the widgets' logging category, enabled from info level by default.
 */
#include "app/widgets/widgets_log.h"

namespace brevane {

Q_LOGGING_CATEGORY(lcWidgets, "brevane.widgets", QtInfoMsg)

} // namespace brevane
