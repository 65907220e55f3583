#pragma once

#include "app/core/push_message.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace brevane {

// The device's push service: its token, its topic subscriptions, and the messages it receives.
// A message that arrives while the application is active is announced by messageReceived(); one
// that arrives while it is not goes to the background handler, which runs without the screens
// and state holders. messagesEnded() says that no further message will be announced.
class PushMessaging : public QObject
{
    Q_OBJECT
public:
    using BackgroundHandler = std::function<QCoro::Task<>(PushMessage)>;

    // The device's token; none when the device has none. Throws when the service cannot be
    // reached. The token identifies the device to the service: it never goes to the log.
    virtual QCoro::Task<std::optional<QString>> getToken() = 0;
    // Throw when the service refuses or cannot be reached.
    virtual QCoro::Task<> subscribeToTopic(QString topic) = 0;
    virtual QCoro::Task<> unsubscribeFromTopic(QString topic) = 0;
    // The handler of the messages received while the application is not active.
    virtual void onBackgroundMessage(BackgroundHandler handler) = 0;

    // The service in use; null before the handheld frame installs one.
    static PushMessaging *instance();
    // Installs the service (not owned); null removes it.
    static void setInstance(PushMessaging *messaging);

Q_SIGNALS:
    void messageReceived(const brevane::PushMessage &message);
    void messagesEnded();

protected:
    using QObject::QObject;
};

} // namespace brevane
