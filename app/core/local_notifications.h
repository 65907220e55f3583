#pragma once

#include <QList>
#include <QString>

namespace brevane {

// The importance of a notification channel, in Android's levels.
enum class NotificationImportance { Default = 3, High = 4 };

// A channel notifications are shown on (created once; creating it again changes nothing).
struct NotificationChannel
{
    QString id;
    QString name;
    QString description;
    NotificationImportance importance = NotificationImportance::Default;
    bool showBadge = true;
    bool playSound = true;
    bool enableVibration = true;
    bool enableLights = false;

    bool operator==(const NotificationChannel &) const = default;
};

// One notification as shown: on the channel named by id, name and description, with default
// importance and priority. An empty small icon means the default one.
struct LocalNotification
{
    int id = 0;
    QString title;
    QString body;
    QString channelId;
    QString channelName;
    QString channelDescription;
    QString smallIcon;

    bool operator==(const LocalNotification &) const = default;
};

// The device's local notifications. One client serves the whole application (the push
// reception's set-up and both of its handlers).
class LocalNotifications
{
public:
    virtual ~LocalNotifications() = default;

    // Prepares the client; `defaultIcon` is the small icon of notifications that name none.
    virtual void initialize(const QString &defaultIcon) = 0;
    virtual void createNotificationChannel(const NotificationChannel &channel) = 0;
    virtual void show(const LocalNotification &notification) = 0;

    // The client in use; null before the handheld frame installs one.
    static LocalNotifications *instance();
    // Installs the client (not owned); null removes it.
    static void setInstance(LocalNotifications *notifications);
};

} // namespace brevane
