/*
 * Keeps the installed push service in a QPointer, so instance() returns null by itself once that
 * service has been destroyed.
 */
#include "app/core/push_messaging.h"

#include <QPointer>

namespace brevane {

namespace {

QPointer<PushMessaging> &installedMessaging()
{
    static QPointer<PushMessaging> messaging;
    return messaging;
}

} // namespace

PushMessaging *PushMessaging::instance()
{
    return installedMessaging().data();
}

void PushMessaging::setInstance(PushMessaging *messaging)
{
    installedMessaging() = messaging;
}

} // namespace brevane
