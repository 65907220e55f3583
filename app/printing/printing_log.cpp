/*
 * Defines the logging category lcPrinting, which lets info messages and above through by default.
 */
#include "app/printing/printing_log.h"

namespace brevane {

Q_LOGGING_CATEGORY(lcPrinting, "brevane.printing", QtInfoMsg)

} // namespace brevane
