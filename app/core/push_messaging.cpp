#include "app/core/push_messaging.h"

#include <QPointer>

namespace brevane {

namespace {

QPointer<PushMessaging> &installed()
{
    static QPointer<PushMessaging> messaging;
    return messaging;
}

} // namespace

PushMessaging *PushMessaging::instance()
{
    return installed().data();
}

void PushMessaging::setInstance(PushMessaging *messaging)
{
    installed() = messaging;
}

} // namespace brevane
