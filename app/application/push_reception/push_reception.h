#pragma once

#include "app/core/local_notifications.h"
#include "app/core/push_messaging.h"

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

namespace brevane {

class PushFcmCookingStatusBloc;

// The handheld's reception of kitchen-status pushes: the start-up set-up, and the two handlers
// that show a local notification for a push that brings a line the waiter has not been told
// about yet (the local cooking-status table decides, and remembers it). A push shown while the
// application is active also tells the cooking-status holder, so an open cooking-status screen
// reloads; one received while it is not reaches no holder.
class PushReception : public QObject
{
    Q_OBJECT
public:
    // The small icon of notifications that name none: the application's launcher icon.
    static constexpr const char *kLauncherIcon = ":/images/logo-halvor-blue.png";
    static constexpr const char *kChannelId = "high_importance_channel";
    static constexpr const char *kChannelName = "High Importance Notifications";
    static constexpr const char *kChannelDescription =
        "This channel is used for important notifications.";

    // The three must outlive the reception (they are app-wide).
    PushReception(PushMessaging &messaging, LocalNotifications &notifications,
                  PushFcmCookingStatusBloc &cookingStatus, QObject *parent = nullptr);

    // Once per start: asks for the device's token (a failure is ignored), registers the
    // background handler, initialises the notifications, listens to the messages received while
    // active, and on Android creates the notification channel. A second call does nothing.
    QCoro::Task<> setupFCM();

    // The handler of a message received while the application is not active: filters the data
    // and shows its own "title" and "body" on the app-wide notifications client.
    static QCoro::Task<> firebaseMessagingBackgroundHandler(PushMessage message);
    // The handler of a message received while active: filters the data, shows the message's
    // notification part and tells the cooking-status holder.
    void firebaseMessagingForegroundHandler(const PushMessage &message);

    // The channel every notification is shown on.
    static NotificationChannel channel();

private:
    PushMessaging &m_messaging;
    LocalNotifications &m_notifications;
    QPointer<PushFcmCookingStatusBloc> m_cookingStatus;
    bool m_setUp = false;
};

} // namespace brevane
