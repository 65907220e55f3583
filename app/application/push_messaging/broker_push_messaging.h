#pragma once

#include "app/core/push_messaging.h"

#include <QPointer>
#include <QString>

#include <optional>

namespace brevane {

// The device's push service as a client of the store's push broker (at the store server's
// address): the device gets its token there, subscribes it to topics, and listens for its
// messages with one long poll after another from the moment the token is known until the client
// is destroyed. A message received while the application is active is announced by
// messageReceived(); one received while it is not goes to the background handler. A poll that
// fails is tried again a moment later.
class BrokerPushMessaging : public PushMessaging
{
    Q_OBJECT
public:
    static constexpr int kPollWaitMs = 20000;
    static constexpr int kRetryDelayMs = 1000;

    // `deviceId` names this device to the broker; without one the installation's own id is used
    // (made once and kept in the preferences). With `followApplicationState` the client follows
    // the application's active state; without, setApplicationActive() alone sets it.
    explicit BrokerPushMessaging(std::optional<QString> deviceId = std::nullopt,
                                 bool followApplicationState = true, QObject *parent = nullptr);
    ~BrokerPushMessaging() override;

    QCoro::Task<std::optional<QString>> getToken() override;
    QCoro::Task<> subscribeToTopic(QString topic) override;
    QCoro::Task<> unsubscribeFromTopic(QString topic) override;
    void onBackgroundMessage(BackgroundHandler handler) override;

    void setApplicationActive(bool active) { m_active = active; }
    bool isApplicationActive() const { return m_active; }
    bool isListening() const { return m_listening; }

    // The id this installation gives itself, made on first use and kept in the preferences.
    static QCoro::Task<QString> installationId();

private:
    static QCoro::Task<> listen(QPointer<BrokerPushMessaging> self, QString token);
    void deliver(const PushMessage &message);
    QCoro::Task<QString> requireToken();

    std::optional<QString> m_deviceId;
    std::optional<QString> m_token;
    BackgroundHandler m_background;
    bool m_active = true;
    bool m_listening = false;
};

} // namespace brevane
