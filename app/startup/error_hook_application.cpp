/*
 * Wraps Qt's event dispatch so that an exception from an event handler is caught here and does not
 * unwind through Qt's event loop, which does not support it.
 */
#include "app/startup/error_hook_application.h"

#include "app/core/logger.h"

#include <exception>

namespace brevane {

ErrorHookApplication::ErrorHookApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool ErrorHookApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        reportUncaught(QString::fromUtf8(error.what()), captureStackTrace());
    } catch (...) {
        reportUncaught(QStringLiteral("unknown error"), captureStackTrace());
    }
    // Reached only after an exception: the event then counts as not handled.
    return false;
}

void ErrorHookApplication::reportUncaught(const QString &error, const QString &stackTrace)
{
    Logger::logError(error, stackTrace);
}

} // namespace brevane
