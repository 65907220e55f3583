/*
 * Turns the push broker's request-and-poll interface into a stream of push messages. The first
 * token request registers the device and starts one detached poll loop, which hands each message
 * to the signal or to the background handler, depending on the active flag. Topic calls obtain the
 * token first, so they too can start the loop. The coroutines may outlive the client, so code that
 * resumes after a wait goes through a guarded pointer or uses locals only.
 */
#include "app/application/push_messaging/broker_push_messaging.h"

#include "app/application/application_log.h"
#include "app/core/shared_preferences_data.h"
#include "app/core/uuid.h"
#include "app/network/api_exception.h"
#include "app/repositories/push_broker_repository.h"

#include <QGuiApplication>

#include <qcoro/qcorotimer.h>

#include <chrono>

namespace brevane {

namespace {

const QString kDeviceIdKey = QStringLiteral("PUSH_DEVICE_ID");

// Runs a background handler to its end on its own; what escapes it is logged.
QCoro::Task<> runDetached(PushMessaging::BackgroundHandler handler, PushMessage message)
{
    // Nobody awaits this task, so an exception leaving it would reach no caller.
    try {
        co_await handler(std::move(message));
    } catch (const std::exception &error) {
        qCWarning(lcApplication).noquote() << "push background handler failed:" << error.what();
    }
}

} // namespace

BrokerPushMessaging::BrokerPushMessaging(std::optional<QString> deviceId,
                                         bool followApplicationState, QObject *parent)
    : m_deviceId(std::move(deviceId))
{
    setParent(parent);
    if (followApplicationState) {
        // The signal reports only changes, so the starting state has to be read here.
        m_active = QGuiApplication::applicationState() == Qt::ApplicationActive;
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { m_active = state == Qt::ApplicationActive; });
    }
}

BrokerPushMessaging::~BrokerPushMessaging()
{
    // Without a started poll loop there was no message stream, so no end is announced.
    if (m_listening)
        Q_EMIT messagesEnded();
}

QCoro::Task<QString> BrokerPushMessaging::installationId()
{
    // Every value the awaited calls take is a named local: the compiler destroys a temporary
    // of a co_await expression twice.
    const std::optional<QString> stored = co_await SharedPreferencesData::fetchString(kDeviceIdKey);
    // An empty stored value counts as missing and is replaced by a new id.
    if (stored && !stored->isEmpty()) {
        const QString known = *stored;
        co_return known;
    }
    const QString made = Uuid::timeBased();
    const QVariant value(made);
    co_await SharedPreferencesData::save(kDeviceIdKey, value);
    co_return made;
}

QCoro::Task<std::optional<QString>> BrokerPushMessaging::getToken()
{
    // Copies: a member named in co_return would be moved from.
    if (m_token) {
        const std::optional<QString> known = m_token;
        co_return known;
    }
    // The client can be destroyed during the waits below; members are touched again only after
    // this pointer is checked.
    QPointer<BrokerPushMessaging> self(this);
    // Not a conditional around co_await: the compiler mishandles the temporary it makes.
    QString deviceId;
    if (m_deviceId)
        deviceId = *m_deviceId;
    else
        deviceId = co_await installationId();
    PushBrokerRepository repository;
    const QString token = co_await repository.registerDevice(deviceId);
    if (!self)
        co_return token;
    // Two callers can both get here when each asked before a token was known. The first to resume
    // stores its token and starts the loop; the later one returns the stored token, so only one
    // loop runs.
    if (!self->m_token) {
        self->m_token = token;
        self->m_listening = true;
        // A QCoro task runs on after its handle is dropped, so the caller does not wait for the
        // endless loop.
        static_cast<void>(listen(self, token));
    }
    const std::optional<QString> known = self->m_token;
    co_return known;
}

QCoro::Task<QString> BrokerPushMessaging::requireToken()
{
    const std::optional<QString> token = co_await getToken();
    if (!token)
        throw ApiException(QStringLiteral("no push token"), std::nullopt, std::nullopt);
    co_return *token;
}

QCoro::Task<> BrokerPushMessaging::subscribeToTopic(QString topic)
{
    const QString token = co_await requireToken();
    PushBrokerRepository repository;
    co_await repository.subscribe(token, topic);
}

QCoro::Task<> BrokerPushMessaging::unsubscribeFromTopic(QString topic)
{
    const QString token = co_await requireToken();
    PushBrokerRepository repository;
    co_await repository.unsubscribe(token, topic);
}

void BrokerPushMessaging::onBackgroundMessage(BackgroundHandler handler)
{
    m_background = std::move(handler);
}

void BrokerPushMessaging::deliver(const PushMessage &message)
{
    if (m_active) {
        Q_EMIT messageReceived(message);
    } else if (m_background) {
        // The handler and message are copied into the coroutine, so it can outlive this client and
        // the poll's list.
        static_cast<void>(runDetached(m_background, message));
    }
}

QCoro::Task<> BrokerPushMessaging::listen(QPointer<BrokerPushMessaging> self, QString token)
{
    // The loop is static and holds only the guarded pointer, so destroying the client ends it once
    // the current poll returns.
    while (self) {
        bool failed = false;
        QList<PushMessage> messages;
        try {
            PushBrokerRepository repository;
            messages = co_await repository.poll(token, kPollWaitMs);
        } catch (const ApiException &) {
            failed = true;
        } catch (const DecodeError &error) {
            qCWarning(lcApplication).noquote() << "unreadable push messages:" << error.what();
            failed = true;
        }
        for (const PushMessage &message : messages) {
            // A receiver of the previous message may have destroyed the client.
            if (!self)
                co_return;
            self->deliver(message);
        }
        // The pause stands outside the catch blocks because C++ forbids co_await in a handler.
        // After a successful poll, even an empty one, the next starts at once; only a failure
        // waits 1000 ms.
        if (failed)
            co_await QCoro::sleepFor(std::chrono::milliseconds(kRetryDelayMs));
    }
}

} // namespace brevane
