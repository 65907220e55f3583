/*
 * Keeps one process-wide client pointer, null at first, in a function-local static that both
 * accessors reach by reference; nothing here deletes it.
 */
#include "app/core/local_notifications.h"

namespace brevane {

namespace {

LocalNotifications *&installedNotifications()
{
    static LocalNotifications *notifications = nullptr;
    return notifications;
}

} // namespace

LocalNotifications *LocalNotifications::instance()
{
    return installedNotifications();
}

void LocalNotifications::setInstance(LocalNotifications *notifications)
{
    installedNotifications() = notifications;
}

} // namespace brevane
