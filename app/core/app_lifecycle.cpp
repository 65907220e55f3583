/*
 * Keeps the current application state and announces its changes. instance() prefers the source
 * given to setInstance() and otherwise makes its own, which forwards Qt's state changes to
 * setState().
 */
#include "app/core/app_lifecycle.h"

#include <QGuiApplication>
#include <QPointer>

namespace brevane {

namespace {

QPointer<AppLifecycle> &installedLifecycle()
{
    static QPointer<AppLifecycle> source;
    return source;
}

} // namespace

AppLifecycle::AppLifecycle(bool followApplication, QObject *parent) : QObject(parent)
{
    if (!followApplication)
        return;
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // The signal reports only later changes, so the present state is read first.
        m_state = QGuiApplication::applicationState();
        connect(application, &QGuiApplication::applicationStateChanged, this,
                &AppLifecycle::setState);
    }
}

void AppLifecycle::setState(Qt::ApplicationState state)
{
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

AppLifecycle &AppLifecycle::instance()
{
    // The guarded pointer becomes null when an installed source is destroyed, and the
    // application's own takes over again.
    if (AppLifecycle *source = installedLifecycle().data())
        return *source;
    // Made once the Qt application exists, and kept as a child of it.
    static QPointer<AppLifecycle> own;
    if (!own)
        own = new AppLifecycle(true, QCoreApplication::instance());
    return *own;
}

void AppLifecycle::setInstance(AppLifecycle *source)
{
    installedLifecycle() = source;
}

} // namespace brevane
