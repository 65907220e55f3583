#pragma once

#include <QObject>

namespace brevane {

// The application's lifecycle as the handheld frame sees it: active in the foreground, and every
// other state (hidden, suspended, in the background) counting as paused. The application's own
// source follows Qt's application state; tests install a source of their own and drive it.
class AppLifecycle : public QObject
{
    Q_OBJECT
public:
    // With `followApplication` the source follows QGuiApplication::applicationState().
    explicit AppLifecycle(bool followApplication = false, QObject *parent = nullptr);

    Qt::ApplicationState state() const { return m_state; }
    bool isPaused() const { return m_state != Qt::ApplicationActive; }
    // Takes a new state; a change is announced by stateChanged().
    void setState(Qt::ApplicationState state);

    // The source in use: the installed one, else the application's own.
    static AppLifecycle &instance();
    // Installs a source (not owned); null restores the application's own.
    static void setInstance(AppLifecycle *source);

Q_SIGNALS:
    void stateChanged(Qt::ApplicationState state);

private:
    Qt::ApplicationState m_state = Qt::ApplicationActive;
};

} // namespace brevane
