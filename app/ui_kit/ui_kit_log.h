#pragma once

#include <QLoggingCategory>

namespace brevane {

// The logging category of the UI kit ("brevane.ui_kit"): warnings and errors also reach the day's
// log file; debug lines show only when QT_LOGGING_RULES turns them on.
Q_DECLARE_LOGGING_CATEGORY(lcUiKit)

} // namespace brevane
