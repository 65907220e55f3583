/*
 * Decides which cooking-status pushes become local notifications and tells the screens about those
 * shown in the foreground. Setup asks for the token, then connects one handler for each
 * application state. Both handlers use the same display test, which also records the message's
 * lines in the local table, so it must run once per message. Only the foreground path raises the
 * cooking-status event.
 */
#include "app/application/push_reception/push_reception.h"

#include "app/application/application_log.h"
#include "app/application/push_fcm_cooking_status/push_fcm_cooking_status_bloc.h"
#include "app/core/platform.h"
#include "app/database/fcm_format_data.h"

namespace brevane {

namespace {

// A message is shown only with a notification part that has an Android part, and only when its
// data holds at least one line the device has not been told about (those lines are recorded,
// shown or not).
bool isShown(const PushMessage &message)
{
    // Reading the data comes before the other tests because it also records the lines; behind the
    // && a message without a notification part would leave them unrecorded.
    const std::optional<FCMCookingStatus> status = FCMFormatData::messageDataToObject(message.data);
    return message.notification && message.notification->android && status &&
           !status->menuList.isEmpty();
}

// Without a small icon, as in the background path, the field stays empty.
LocalNotification onChannel(int id, QString title, QString body, QString smallIcon = {})
{
    LocalNotification notification;
    notification.id = id;
    notification.title = std::move(title);
    notification.body = std::move(body);
    notification.channelId = QString::fromLatin1(PushReception::kChannelId);
    notification.channelName = QString::fromLatin1(PushReception::kChannelName);
    notification.channelDescription = QString::fromLatin1(PushReception::kChannelDescription);
    notification.smallIcon = std::move(smallIcon);
    return notification;
}

} // namespace

PushReception::PushReception(PushMessaging &messaging, LocalNotifications &notifications,
                             PushFcmCookingStatusBloc &cookingStatus, QObject *parent)
    : QObject(parent), m_messaging(messaging), m_notifications(notifications),
      m_cookingStatus(&cookingStatus)
{
}

NotificationChannel PushReception::channel()
{
    NotificationChannel channel;
    channel.id = QString::fromLatin1(kChannelId);
    channel.name = QString::fromLatin1(kChannelName);
    channel.description = QString::fromLatin1(kChannelDescription);
    channel.importance = NotificationImportance::High;
    channel.showBadge = true;
    channel.playSound = true;
    channel.enableVibration = true;
    channel.enableLights = false;
    return channel;
}

QCoro::Task<> PushReception::setupFCM()
{
    if (m_setUp)
        co_return;
    // Set before the first wait, so a second call made while the token is still being fetched
    // returns instead of connecting the handlers twice.
    m_setUp = true;
    QPointer<PushReception> self(this);
    // A missing token or a failed request is only logged and setup goes on, so the handlers are in
    // place if the messaging client gets its token later.
    try {
        // The token itself is never logged.
        const std::optional<QString> token = co_await m_messaging.getToken();
        if (!token)
            qCInfo(lcApplication) << "this device has no push token";
    } catch (const std::exception &error) {
        qCInfo(lcApplication).noquote() << "push token not available:" << error.what();
    }
    // Everything below uses members, which are gone if this object was destroyed during the wait.
    if (!self)
        co_return;
    m_messaging.onBackgroundMessage(&PushReception::firebaseMessagingBackgroundHandler);
    m_notifications.initialize(QString::fromLatin1(kLauncherIcon));
    connect(&m_messaging, &PushMessaging::messageReceived, this,
            &PushReception::firebaseMessagingForegroundHandler);
    connect(&m_messaging, &PushMessaging::messagesEnded, this,
            [] { qCInfo(lcApplication) << "listen onDone FCM"; });
    if (Platform::isAndroid())
        m_notifications.createNotificationChannel(channel());
}

QCoro::Task<> PushReception::firebaseMessagingBackgroundHandler(PushMessage message)
{
    // Runs without the screens and holders: only the local table and the notifications client.
    LocalNotifications *notifications = LocalNotifications::instance();
    // The display test stands first, so the lines are recorded even when there is no notifications
    // client.
    if (!isShown(message) || !notifications) {
        qCInfo(lcApplication)
            << "the notification do not display because i do not know, Background";
        co_return;
    }
    // Title and text come from the data map here, while the foreground handler takes them from the
    // notification part. The id is a hash of the same source, so it follows the message content.
    notifications->show(onChannel(message.dataHashCode(),
                                  message.data.value(QStringLiteral("title")).toString(),
                                  message.data.value(QStringLiteral("body")).toString()));
    qCInfo(lcApplication) << "the notification is display, Background";
}

void PushReception::firebaseMessagingForegroundHandler(const PushMessage &message)
{
    if (!isShown(message)) {
        qCInfo(lcApplication)
            << "the notification do not display because i do not know, Foreground";
        return;
    }
    // The display test has already established that the notification part and its Android part
    // exist, so both can be dereferenced without another check.
    const PushNotification &part = *message.notification;
    m_notifications.show(
        onChannel(message.notificationHashCode(), part.title, part.body, part.android->smallIcon));
    qCInfo(lcApplication) << "the notification is display, Foreground";
    // Reached only for a shown message: one with no new lines returned earlier and causes no
    // reload.
    if (m_cookingStatus)
        m_cookingStatus->add(EPushFcmCookingStatusReceive{});
}

} // namespace brevane
