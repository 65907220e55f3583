#pragma once

#include <QApplication>

namespace brevane {

// The process's Qt application. An exception that escapes a screen's event handling is logged
// with its stack as an uncaught error, and the application carries on.
class ErrorHookApplication : public QApplication
{
    Q_OBJECT
public:
    ErrorHookApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // Logs an uncaught error (the error hook).
    static void reportUncaught(const QString &error, const QString &stackTrace);
};

} // namespace brevane
