/*
 * Defines the UI kit's logging category, with info as its default threshold.
 */
#include "app/ui_kit/ui_kit_log.h"

namespace brevane {

Q_LOGGING_CATEGORY(lcUiKit, "brevane.ui_kit", QtInfoMsg)

} // namespace brevane
