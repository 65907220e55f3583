#include "app/core/local_notifications.h"

namespace brevane {

namespace {

LocalNotifications *&installed()
{
    static LocalNotifications *notifications = nullptr;
    return notifications;
}

} // namespace

LocalNotifications *LocalNotifications::instance()
{
    return installed();
}

void LocalNotifications::setInstance(LocalNotifications *notifications)
{
    installed() = notifications;
}

} // namespace brevane
