/*
 * Talks to the push service: a device is registered for a token, and that token is then used to
 * join or leave topics and to poll for messages. Each call makes its own client through
 * quietClient, so failures are thrown to the caller without being shown. The token is not kept
 * here; the caller passes it each time.
 */
#include "app/repositories/push_broker_repository.h"

#include "app/network/api_client.h"
#include "app/repositories/base_repository/reply_handling.h"

namespace brevane {

namespace {

QCoro::Task<ApiClient> quietClient(std::chrono::milliseconds replyTimeout)
{
    const auto settings = BasePosRepository::settings();
    ApiClient client =
        co_await ApiClient::create(std::nullopt, settings->connectTimeout, replyTimeout);
    client.setShowsFailures(false);
    client.setReplyCaps(settings->replyCaps);
    co_return client;
}

QCoro::Task<> changeTopic(QString path, QString token, QString topic)
{
    ApiClient client = co_await quietClient(BasePosRepository::settings()->replyTimeout);
    Json body = Json::object();
    body["token"] = json::str(token);
    body["topic"] = json::str(topic);
    co_await client.post(path, body);
}

} // namespace

QCoro::Task<QString> PushBrokerRepository::registerDevice(QString deviceId)
{
    ApiClient client = co_await quietClient(settings()->replyTimeout);
    Json body = Json::object();
    body["device_id"] = json::str(deviceId);
    const ApiResponse reply = co_await client.post(QStringLiteral("/push/tokens/"), body);
    // An empty token is refused like a missing one, since the other calls identify the device by
    // it.
    const Json token = replyValue(reply.data, "token");
    if (!token.is_string() || token.get<std::string>().empty())
        throw DecodeError("token", "expected a text");
    co_return QString::fromStdString(token.get<std::string>());
}

QCoro::Task<> PushBrokerRepository::subscribe(QString token, QString topic)
{
    // Not a coroutine itself: the task of changeTopic is returned directly, and the moved strings
    // live in that coroutine's own parameters.
    return changeTopic(QStringLiteral("/push/topics/subscribe/"), std::move(token),
                       std::move(topic));
}

QCoro::Task<> PushBrokerRepository::unsubscribe(QString token, QString topic)
{
    return changeTopic(QStringLiteral("/push/topics/unsubscribe/"), std::move(token),
                       std::move(topic));
}

QCoro::Task<QList<PushMessage>> PushBrokerRepository::poll(QString token, int waitMs)
{
    // The service may hold the request for the whole wait before it answers.
    ApiClient client =
        co_await quietClient(std::chrono::milliseconds(waitMs) + settings()->replyTimeout);
    Json body = Json::object();
    body["token"] = json::str(token);
    // The same wait also lengthened the client's timeout: with 30000 here and a reply timeout of
    // 10 seconds, the client waits up to 40 seconds.
    body["wait_ms"] = waitMs;
    const ApiResponse reply = co_await client.post(QStringLiteral("/push/messages/"), body);
    co_return decodeReplyList<PushMessage>(replyValue(reply.data, "result"), "result",
                                           PushMessage::fromJson);
}

} // namespace brevane
